#pragma once
// Lays the map quad out for the screen's shape: the largest square, seen
// through "mapCamera", below the status line and, on a screen taller than
// wide, above the row of controls, or on a wider one above the ad strip (the controls
// stand beside the map there). Follows the window when it is resized.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class MapScreenFit : public Component {
public:
    float top = 0.14f;              // of the screen height, kept free above the map
    Ref<GameObject> statusLine;     // a text the map also keeps below, when set
    float bottomControls = 420;     // reference pixels kept free below it, taller than wide
    float bottomLandscape = 0.25f;  // of the screen height kept free below it, wider than tall

    void start() override;
    void update() override;
    static void describe(ClassBuilder<MapScreenFit>& c);

private:
    void fit();
    Vec3 placed_{0}, scale_{1};
    int width_ = 0, height_ = 0;
};

}  // namespace hv
