/*
 * Offers the map's share text through the share sheet, as an operation that does nothing on
 * Android.
 */
#include "tracker/MapShareElsewhere.h"

#include "common/ShareSheet.h"
#include "platform/Application.h"

namespace hv {

void MapShareElsewhere::share() {
    if (!Application::isAndroid()) ShareSheet::share("Hollyvane", ShareSheet::mapScreensText());
}

// Bindings reach share() by this operation text, so the two must match.
void MapShareElsewhere::describe(ClassBuilder<MapShareElsewhere>& c) { c.op("share", &MapShareElsewhere::share); }

}  // namespace hv
