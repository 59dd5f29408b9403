/*
 * Walks the active objects and lets each visible modal panel replace the last found; takePointer()
 * stores the result, which ownControls() then hands out.
 */
#include "engine/ModalPanels.h"

#include "engine/Game.h"
#include "platform/UI.h"

namespace hv {

GameObject* topModalPanel(const Game& game) {
    GameObject* top = nullptr;
    game.forEachObject(
        [&](GameObject& o) {
            if (auto* ui = o.ui(); ui && ui->modal && ui->effectiveAlpha() > 0.001f) top = &o;
        },
        false);
    return top;
}

bool ModalPanels::takePointer(const PointerFrame&) {
    shown_ = topModalPanel(game_);
    return shown_.get() != nullptr;
}

}  // namespace hv
