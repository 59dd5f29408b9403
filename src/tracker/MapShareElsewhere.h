#pragma once
// The map screens' share control away from Android: the map's own share
// does nothing there, so a second binding of the control hands the same
// subject and text to the send intent, which the desktop puts on the
// clipboard with a notice, as every other share control of the game does.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class MapShareElsewhere : public Component {
public:
    // Off Android: the share sheet with the map screens' subject and text; on Android nothing (the map shares).
    void share();
    static void describe(ClassBuilder<MapShareElsewhere>& c);
};

}  // namespace hv
