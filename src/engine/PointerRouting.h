#pragma once
// One path for the pointer each frame: the overlays first (house ads, modal
// panels), then the retained UI (buttons and sliders, the topmost element
// under the pointer takes it), with the last GUI pass's boxes and buttons
// lying above the retained UI. What is left reaches the GUI pass and the
// components that read the pointer themselves.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/PointerOverlay.h"
#include "platform/Ref.h"

namespace hv {

class Game;

class PointerRouter {
public:
    PointerRouter();
    ~PointerRouter();

    void add(PointerOverlay& overlay, int layer);
    void remove(PointerOverlay& overlay);

    // Runs once a frame after input is read: the overlays, then the UI.
    void route(Game& game);
    // Whether an overlay took this frame's pointer.
    bool taken() const { return taken_; }
    // The controls that still answer while an overlay has the pointer, or null.
    GameObject* takenControls() const { return takenControls_.get(); }
    // The overlay that took this frame's pointer, or null. Only for comparing:
    // it may be gone by the time it is asked.
    const PointerOverlay* takenBy() const { return taken_ ? takenBy_ : nullptr; }
    // The listed overlays, in the order they are asked.
    std::vector<PointerOverlay*> overlays() const;

    // UI presses requested by a script: their bindings run at the next route.
    void queuePress(GameObject* button) { pendingPresses_.emplace_back(button); }
    // Runs a button's bindings now, as a click would.
    void pressNow(Game& game, GameObject* button);
    // A scene ended: presses in progress and queued go with it.
    void sceneEnded();

    struct Entry {
        PointerOverlay* overlay;
        int layer;
        uint64_t order;
    };
    // Shared with the overlays (weakly), so one that outlives the game or
    // goes first never leaves a dangling entry.
    struct List {
        std::vector<Entry> entries;  // asked in this order
        uint64_t nextOrder = 0;
        void remove(const PointerOverlay* o);
    };

private:
    void routeOverlays(Game& game);
    void routeUI(Game& game);

    std::shared_ptr<List> list_;
    bool taken_ = false;
    const PointerOverlay* takenBy_ = nullptr;
    Ref<GameObject> takenControls_;  // the taking overlay's own controls
    std::vector<Ref<GameObject>> pendingPresses_;
    Ref<GameObject> uiPressed_;
};

}  // namespace hv
