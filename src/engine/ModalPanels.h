#pragma once
// UI panels that scene files mark "modal": true. While one is shown (active
// and not faded out) it is a pointer overlay: it takes every press, only the
// controls inside it answer, and the window dims the screen behind it.
#include "platform/PointerOverlay.h"
#include "platform/Ref.h"

namespace hv {

class Game;

class ModalPanels : public PointerOverlay {
public:
    explicit ModalPanels(Game& game) : game_(game) {}
    bool takePointer(const PointerFrame& pointer) override;
    GameObject* ownControls() const override { return shown_.get(); }

private:
    Game& game_;
    Ref<GameObject> shown_;
};

// The topmost shown modal panel of the running scene (the last in drawing
// order), or null.
GameObject* topModalPanel(const Game& game);

// How dark the screen behind a modal panel is, at the panel's full alpha.
inline constexpr Color kModalDim{0.02f, 0.03f, 0.08f, 0.62f};

}  // namespace hv
