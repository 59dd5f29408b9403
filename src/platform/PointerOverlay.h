#pragma once
// Layers above the scene that see the pointer before anything else: the house
// ads, modal panels (a quit prompt, a pause menu, a game-over panel).
//
// Every frame the overlays are asked in order, the highest layer first (the
// latest added first within a layer). The first that takes the pointer ends
// the round: nothing behind it (lower overlays, the retained UI, the GUI pass,
// components reading touches and the mouse through Input) answers this frame's
// press, drag or release, except the overlay's own controls when it names
// them. An overlay that is also a component is asked only while it is enabled
// and its object active; the GUI buttons it draws in its own onGUI are its
// controls too.
//
// A retained-UI panel needs none of this code: "modal": true on its ui part
// makes it such an overlay while it is shown, its children its controls.
#include <memory>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace hv {

// The primary pointer (the mouse, or the first finger) this frame.
struct PointerFrame {
    Vec2 position{0};   // screen pixels, origin bottom-left
    bool down = false;  // pressed this frame
    bool held = false;  // down during this frame
    bool up = false;    // released this frame
};

class PointerOverlay {
public:
    // Modal panels sit above the scene's UI; the house ads above them.
    static constexpr int kModalLayer = 0;
    static constexpr int kHouseAdsLayer = 100;

    PointerOverlay() = default;
    PointerOverlay(const PointerOverlay&) = delete;
    PointerOverlay& operator=(const PointerOverlay&) = delete;
    virtual ~PointerOverlay();  // leaves the list

    // Asked every frame while nothing above took the pointer; true takes it.
    virtual bool takePointer(const PointerFrame& pointer) = 0;
    // Something above took the pointer this frame instead: forget a press in
    // progress.
    virtual void pointerCancelled() {}
    // While this overlay has the pointer, the retained-UI controls under this
    // object still answer it (a modal panel's own buttons); none by default.
    virtual GameObject* ownControls() const { return nullptr; }
    // A modal panel drawn in the GUI pass (an overlay that is a component):
    // while this is true the screen behind what it draws is dimmed.
    virtual bool dimsBehind() const { return false; }

    // Joins the running game's list at a layer (again: moves to the top of
    // that layer); leaves it on removePointerOverlay or destruction.
    void addPointerOverlay(int layer = kModalLayer);
    void removePointerOverlay();

    // Engine use: the list this overlay is in, or null.
    std::weak_ptr<void> list;
};

namespace PointerOverlays {
// Whether an overlay took this frame's pointer (for components that read the
// pointer themselves and must not answer a press meant for a panel above).
bool pointerTaken();
}  // namespace PointerOverlays

}  // namespace hv
