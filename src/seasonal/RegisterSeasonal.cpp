#include "app/GameComponents.h"
#include "platform/Registry.h"
#include "seasonal/ChristmasCountdownScript.h"
#include "seasonal/CountdownScriptCS.h"
#include "seasonal/IglooSceneCS.h"
#include "seasonal/RotationNewTreeScript.h"

namespace hv {

void registerSeasonalComponents(Registry& r) {
    r.add<CountdownScriptCS>("CountdownScriptCS", &CountdownScriptCS::describe);
    r.add<ChristmasCountdownScript>("ChristmasCountdownScript", &ChristmasCountdownScript::describe);
    r.add<RotationNewTreeScript>("RotationNewTreeScript", &RotationNewTreeScript::describe);
    r.add<IglooSceneCS>("IglooSceneCS", &IglooSceneCS::describe);
}

}  // namespace hv
