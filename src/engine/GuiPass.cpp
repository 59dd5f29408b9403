// The immediate-mode GUI pass, once a frame after the frame ticks: the press
// and release it answers (none the pointer overlays took), then every live
// component's onGUI.
#include "engine/GuiPass.h"

#include "engine/Game.h"
#include "platform/Component.h"

namespace hv {

void Game::guiPass() {
    auto& g = *gui_;
    g.items.clear();
    g.screenHeight = opts_.screen.height;
    Vec2 mp = input_.mousePosition();
    Vec2 guiPos(mp.x, static_cast<float>(opts_.screen.height) - mp.y);
    g.clickThisPass = false;
    if (pointer_.taken()) g.downValid = false;
    if (input_.mouseDown(0) && !pointer_.taken()) {
        g.downPos = guiPos;
        g.downValid = true;
    }
    if (input_.mouseUp(0) && g.downValid) {
        g.upPos = guiPos;
        g.clickThisPass = true;
        g.downValid = false;
    }
    for (auto& r : liveComponents())
        if (auto* c = r.get(); c && c->started && c->enabled() && c->gameObject().activeInHierarchy()) c->onGUI();
    if (g.pendingCaption) {
        g.captionMissed = true;
        g.missedCaption = *g.pendingCaption;
        g.pendingCaption.reset();
    }
    g.lastItems = g.items;
}

}  // namespace hv
