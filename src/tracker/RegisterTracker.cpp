/*
 * Adds the map screens' pictures, then registers the components of the live map, the North Pole
 * map and their scenery with the caller's registry.
 */
#include "GameComponents.h"
#include "platform/Registry.h"
#include "tracker/BillboardLaub.h"
#include "tracker/CameraScriptEarth.h"
#include "tracker/EarthScriptCS.h"
#include "tracker/Fog.h"
#include "tracker/FullSackFlyScript.h"
#include "tracker/MapCameraScriptCS.h"
#include "tracker/MapLoader.h"
#include "tracker/MapPictures.h"
#include "tracker/MapScreenFit.h"
#include "tracker/MapShareElsewhere.h"
#include "tracker/MapUIScript.h"
#include "tracker/NorthPoleCameraScriptEarth.h"
#include "tracker/NorthPoleMapLoader.h"
#include "tracker/RotateObject.h"
#include "tracker/SantaScriptCS.h"
#include "tracker/SantaSwivel.h"
#include "tracker/Spawner.h"

namespace hv {

void registerTrackerComponents(Registry& r) {
    addMapPictures();
    HV_REGISTER(r, MapLoader);
    // Shares the MapLoaderStatus base with MapLoader, but its Statics is a separate type and
    // statics() picks the slot by type, so neither loader overwrites the other's status.
    HV_REGISTER(r, NorthPoleMapLoader);
    HV_REGISTER(r, MapUIScript);
    HV_REGISTER(r, MapShareElsewhere);
    HV_REGISTER(r, SantaScriptCS);
    HV_REGISTER(r, CameraScriptEarth);
    // Flies in during the physics step; CameraScriptEarth::flyInStep serves both cameras, so
    // changing it affects both openings.
    HV_REGISTER(r, NorthPoleCameraScriptEarth);
    HV_REGISTER(r, MapCameraScriptCS);
    HV_REGISTER(r, MapScreenFit);
    HV_REGISTER(r, EarthScriptCS);
    HV_REGISTER(r, SantaSwivel);
    HV_REGISTER(r, FullSackFlyScript);
    HV_REGISTER(r, BillboardLaub);
    HV_REGISTER(r, Fog);
    HV_REGISTER(r, RotateObject);
    HV_REGISTER(r, Spawner);
}

}  // namespace hv
