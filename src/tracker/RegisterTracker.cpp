#include "app/GameComponents.h"
#include "platform/Registry.h"
#include "tracker/BillboardLaub.h"
#include "tracker/CameraScriptEarth.h"
#include "tracker/EarthScriptCS.h"
#include "tracker/Fog.h"
#include "tracker/FullSackFlyScript.h"
#include "tracker/MapCameraScriptCS.h"
#include "tracker/MapLoader.h"
#include "tracker/MapUIScript.h"
#include "tracker/NorthPoleCameraScriptEarth.h"
#include "tracker/NorthPoleMapLoader.h"
#include "tracker/RotateObject.h"
#include "tracker/SantaScriptCS.h"
#include "tracker/SantaSwivel.h"
#include "tracker/Spawner.h"

namespace hv {

void registerTrackerComponents(Registry& r) {
    r.add<MapLoader>("MapLoader", &MapLoader::describe);
    r.add<NorthPoleMapLoader>("NorthPoleMapLoader", &NorthPoleMapLoader::describe);
    r.add<MapUIScript>("MapUIScript", &MapUIScript::describe);
    r.add<SantaScriptCS>("SantaScriptCS", &SantaScriptCS::describe);
    r.add<CameraScriptEarth>("CameraScriptEarth", &CameraScriptEarth::describe);
    r.add<NorthPoleCameraScriptEarth>("NorthPoleCameraScriptEarth", &NorthPoleCameraScriptEarth::describe);
    r.add<MapCameraScriptCS>("MapCameraScriptCS", &MapCameraScriptCS::describe);
    r.add<EarthScriptCS>("EarthScriptCS", &EarthScriptCS::describe);
    r.add<SantaSwivel>("SantaSwivel", &SantaSwivel::describe);
    r.add<FullSackFlyScript>("FullSackFlyScript", &FullSackFlyScript::describe);
    r.add<BillboardLaub>("BillboardLaub", &BillboardLaub::describe);
    r.add<Fog>("Fog", &Fog::describe);
    r.add<RotateObject>("RotateObject", &RotateObject::describe);
    r.add<Spawner>("Spawner", &Spawner::describe);
}

}  // namespace hv
