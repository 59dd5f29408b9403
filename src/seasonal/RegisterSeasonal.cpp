/*
 * Adds the igloo game's content, then registers the component classes of the countdowns, the
 * Christmas tree and the igloo game with the caller's registry. A new seasonal component needs its
 * own line here.
 */
#include "GameComponents.h"
#include "platform/Registry.h"
#include "seasonal/ChristmasCountdownScript.h"
#include "seasonal/CountdownScriptCS.h"
#include "seasonal/IglooBurst.h"
#include "seasonal/IglooContent.h"
#include "seasonal/IglooSceneCS.h"
#include "seasonal/RotationNewTreeScript.h"

namespace hv {

void registerSeasonalComponents(Registry& r) {
    addIglooContent();
    HV_REGISTER(r, CountdownScriptCS);
    HV_REGISTER(r, ChristmasCountdownScript);
    HV_REGISTER(r, RotationNewTreeScript);
    HV_REGISTER(r, IglooSceneCS);
    HV_REGISTER(r, IglooBurst);
}

}  // namespace hv
