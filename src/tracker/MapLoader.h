#pragma once
// The live tracking map: locates the player, places Santa as many degrees
// away as there are days left, and downloads a map with both markers.
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Gui.h"
#include "platform/Registry.h"
#include "tracker/StaticMap.h"

namespace hv {

class MapLoader : public Component, public MapLoaderStatus {
public:
    // Its own copy of the class-wide fields, distinct from the other loader's.
    struct Statics : MapLoaderStatus::Statics {};
    static Statics& S() { return statics<Statics>(); }

    float lat = -1;
    float lng = -1;
    Ref<GameObject> theCanvas;
    float currentDistance = 0;
    GuiStyle labelStyle;

    void start() override;
    void update() override;
    void onGUI() override;
    Task locationWorks();
    Task downloadMap();

    struct Placement {
        float santaLat, santaLng;
        int32_t distance;  // whole metres
    };
    // Santa at `days` degrees from the player along the bearing `angle` (radians).
    static Placement placeSanta(float lat, float lng, float days, float angle);
    static std::string statusText(int32_t status, float currentDistance);
    static int32_t labelFontSize(int screenHeight);

    static void describe(ClassBuilder<MapLoader>& c);
};

}  // namespace hv
