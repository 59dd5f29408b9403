// The immediate-mode GUI pass, once a frame after the frame ticks: the press
// and release it answers (none the pointer overlays took), then every live
// component's onGUI.
#include "engine/GuiPass.h"

#include <algorithm>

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
    // While an overlay has the pointer nothing here answers it, unless that
    // overlay is a component drawing here (a modal prompt): then its own buttons do.
    const Component* only = pointer_.taken() ? dynamic_cast<const Component*>(pointer_.takenBy()) : nullptr;
    bool blocked = pointer_.taken() && !only;
    if (blocked || (only && g.downOwner != only)) g.downValid = false;
    if (input_.mouseDown(0) && !blocked) {
        g.downPos = guiPos;
        g.downValid = true;
        g.downOwner = only;
    }
    bool click = false;
    if (input_.mouseUp(0) && g.downValid) {
        g.upPos = guiPos;
        click = true;
        g.downValid = false;
    }
    std::vector<const Component*> dimmers;
    for (PointerOverlay* o : pointer_.overlays())
        if (auto* c = dynamic_cast<const Component*>(o); c && o->dimsBehind()) dimmers.push_back(c);
    g.dimBefore = -1;
    for (auto& r : liveComponents()) {
        auto* c = r.get();
        if (!c || !c->started || !c->enabled() || !c->gameObject().activeInHierarchy()) continue;
        if (std::find(dimmers.begin(), dimmers.end(), c) != dimmers.end()) g.dimBefore = static_cast<int>(g.items.size());
        bool mayClick = click && (!g.downOwner || g.downOwner == c);
        g.clickThisPass = mayClick;
        c->onGUI();
        if (mayClick && !g.clickThisPass) click = false;  // one control takes the click
    }
    g.clickThisPass = false;
    if (g.pendingCaption) {
        g.captionMissed = true;
        g.missedCaption = *g.pendingCaption;
        g.pendingCaption.reset();
    }
    g.lastItems = g.items;
    g.lastDimBefore = g.dimBefore;
}

}  // namespace hv
