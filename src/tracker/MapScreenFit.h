#pragma once
// Lays the map quad out for the screen's shape: as the scene puts it on a
// screen taller than wide; on a wider one, the largest square between the
// status line and the ad strip, seen through "mapCamera" (the controls stand
// beside it there). Follows the window when it is resized.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class MapScreenFit : public Component {
public:
    float landscapeTop = 0.13f;     // of the screen height, kept free above the map
    float landscapeBottom = 0.25f;  // and below it

    void start() override;
    void update() override;
    static void describe(ClassBuilder<MapScreenFit>& c);

private:
    void fit();
    Vec3 portraitPosition_{0}, portraitScale_{1};
    int width_ = 0, height_ = 0;
};

}  // namespace hv
