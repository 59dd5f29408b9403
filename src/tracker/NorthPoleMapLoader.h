#pragma once
// The North Pole map: like the live map, with Santa waiting at latitude 80 on
// the player's meridian; the screen's three controls are its operations.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Gui.h"
#include "platform/Registry.h"
#include "tracker/StaticMap.h"

namespace hv {

class NorthPoleMapLoader : public Component, public MapLoaderStatus {
public:
    // Its own copy of the class-wide fields, distinct from the other loader's.
    struct Statics : MapLoaderStatus::Statics {};
    static Statics& S() { return statics<Statics>(); }
    static constexpr float kSantaLatitude = 80;

    float lat = -1;
    float lng = -1;
    GuiStyle labelStyle;

    void start() override;
    Task locationWorks();
    Task downloadMap();
    void gotoNorthPole();
    void btnGoBack();

    static void describe(ClassBuilder<NorthPoleMapLoader>& c);
};

}  // namespace hv
