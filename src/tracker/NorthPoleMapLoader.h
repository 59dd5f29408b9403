#pragma once
// The North Pole map: like the live map, with Santa waiting at latitude 80 on
// the player's meridian; the screen's three controls are its operations.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Gui.h"
#include "platform/Registry.h"

namespace hv {

class NorthPoleMapLoader : public Component {
public:
    struct Statics {
        int32_t showingButtons = 0;
        int32_t gpsStatus = 0;
    };
    static Statics& S() { return statics<Statics>(); }
    static constexpr int32_t GPS_STATUS_LOCATING = 10;
    static constexpr int32_t GPS_STATUS_FAILED = 11;
    static constexpr int32_t GPS_STATUS_DOWNLOADINGMAP = 12;
    static constexpr int32_t GPS_STATUS_READY = 13;
    static constexpr float kSantaLatitude = 80;

    float lat = -1;
    float lng = -1;
    GuiStyle labelStyle;

    void start() override;
    Task locationWorks();
    Task downloadMap();
    void gotoNorthPole();
    void btnGoBack();
    void share();

    static void describe(ClassBuilder<NorthPoleMapLoader>& c);

private:
    float daysToChristmas();
    float dishtance(float currentlat, float currentlon, float targetlat, float targetlon);
};

}  // namespace hv
