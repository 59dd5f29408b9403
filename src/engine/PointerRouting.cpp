/*
 * Decides, once per route() call, who gets the pointer. Overlays are asked first in list order,
 * and the first to take it shuts out those after it; then the queued scripted presses run, and
 * last the retained UI turns the mouse state into clicks and slider values. The order matters,
 * because the later steps read the taken_ and takenControls_ that the overlays have just set. That
 * result stands until the next route(), and pointerTaken() reports it to the game code.
 */
#include "engine/PointerRouting.h"

#include <algorithm>

#include "engine/Game.h"
#include "engine/GuiPass.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/UI.h"

namespace hv {

void PointerRouter::List::remove(const PointerOverlay* o) {
    std::erase_if(entries, [o](const Entry& e) { return e.overlay == o; });
}

// The list is shared so that overlays can refer to it without owning it: one that outlives the
// router finds nothing to lock and skips its removal.
PointerRouter::PointerRouter() : list_(std::make_shared<List>()) {}

PointerRouter::~PointerRouter() {
    for (auto& e : list_->entries) e.overlay->list.reset();
}

void PointerRouter::add(PointerOverlay& overlay, int layer) {
    // An overlay is in one list at most, once. Adding it again moves it to the new layer with a
    // fresh order number.
    if (auto old = overlay.list.lock()) static_cast<List*>(old.get())->remove(&overlay);
    list_->remove(&overlay);
    list_->entries.push_back({&overlay, layer, list_->nextOrder++});
    // Higher layers come first, and within a layer the latest added: layer/order pairs 1/0, 5/1,
    // 5/2 sort to 5/2, 5/1, 1/0.
    std::stable_sort(list_->entries.begin(), list_->entries.end(),
                     [](const Entry& a, const Entry& b) { return a.layer != b.layer ? a.layer > b.layer : a.order > b.order; });
    overlay.list = list_;
}

void PointerRouter::remove(PointerOverlay& overlay) {
    list_->remove(&overlay);
    overlay.list.reset();
}

void PointerRouter::sceneEnded() {
    uiPressed_ = nullptr;
    pendingPresses_.clear();
}

namespace {
// An object counts as within itself. A null root contains nothing, so when the overlay has no
// controls of its own, scripted presses are all refused.
bool within(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

void PointerRouter::route(Game& game) {
    // Taken out first, so a press queued while these run waits for the next route() and does not
    // disturb the loop.
    auto presses = std::move(pendingPresses_);
    pendingPresses_.clear();
    routeOverlays(game);
    // A scripted press is a click: behind a panel that has the pointer it does nothing.
    for (auto& p : presses) {
        GameObject* o = p.get();
        if (!o) continue;
        if (taken_ && !within(o, takenControls_.get())) {
            Log::info("press " + o->path() + ": behind a panel that has the pointer, nothing happens");
            continue;
        }
        pressNow(game, o);
    }
    routeUI(game);
}

std::vector<PointerOverlay*> PointerRouter::overlays() const {
    std::vector<PointerOverlay*> out;
    for (auto& e : list_->entries) out.push_back(e.overlay);
    return out;
}

void PointerRouter::routeOverlays(Game& game) {
    taken_ = false;
    takenBy_ = nullptr;
    takenControls_ = nullptr;
    auto& in = game.input();
    PointerFrame p{in.mousePosition(), in.mouseDown(0), in.mouseHeld(0), in.mouseUp(0)};
    // A copy: an overlay may add or remove overlays while it is asked.
    auto entries = list_->entries;
    auto stillListed = [&](const PointerOverlay* o) {
        return std::any_of(list_->entries.begin(), list_->entries.end(), [o](const Entry& e) { return e.overlay == o; });
    };
    for (auto& e : entries) {
        // An overlay asked earlier may have removed this one, or destroyed it, so its address is
        // looked up before anything is read through it.
        if (!stillListed(e.overlay)) continue;
        // A panel that is a component is asked only while it is live and shown.
        if (auto* c = dynamic_cast<const Component*>(e.overlay);
            c && (!c->alive() || !c->enabled() || !c->gameObject().activeInHierarchy()))
            continue;
        if (taken_) {
            e.overlay->pointerCancelled();
        } else if (e.overlay->takePointer(p)) {
            taken_ = true;
            takenBy_ = e.overlay;
            // Asked now: the overlay may be gone by the time the UI is routed.
            if (stillListed(e.overlay)) takenControls_ = e.overlay->ownControls();
        }
    }
}

void PointerRouter::routeUI(Game& game) {
    auto& in = game.input();
    // While an overlay has the pointer only its own controls answer.
    GameObject* only = nullptr;
    if (taken_) {
        // With no controls to answer, a press already under way is dropped too, so a later release
        // cannot click.
        only = takenControls_.get();
        if (!only) {
            uiPressed_ = nullptr;
            return;
        }
    }
    auto inside = [only](GameObject* o) { return !only || within(o, only); };
    auto buttonAt = [&](Vec2 pos) -> GameObject* {
        // Only the first hit counts. From it the search climbs to the nearest button or slider, so
        // a press on a label inside a button reaches the button.
        for (auto* hit : UI::raycastAll(pos)) {
            for (GameObject* o = hit; o; o = o->parent())
                if (o->ui() && (o->ui()->kind == UIKind::Button || o->ui()->kind == UIKind::Slider)) return inside(o) ? o : nullptr;
            return nullptr;  // the topmost element takes the pointer
        }
        return nullptr;
    };
    Vec2 pos = in.mousePosition();
    // A box or button of the last GUI pass lies above the retained UI: a press
    // there is the GUI's, not the control's underneath.
    auto underGui = [&](Vec2 p) {
        // GUI rectangles are tested with y flipped: on a screen 1080 high, 1000 becomes 80.
        Vec2 g(p.x, static_cast<float>(game.screen().height) - p.y);
        for (auto& item : game.gui().lastItems)
            if (item.kind != "label" && item.rect.contains(g)) return true;
        return false;
    };
    if (in.mouseDown(0)) {
        GameObject* b = underGui(pos) ? nullptr : buttonAt(pos);
        uiPressed_ = b;
        // A press on empty space or on a control that is not interactable clears the selection.
        game.selectedUI = b && b->ui()->interactable ? b : nullptr;
    }
    if (auto* p = uiPressed_.get(); p && p->ui() && p->ui()->kind == UIKind::Slider && in.mouseHeld(0) && p->ui()->interactable) {
        Rect r = p->ui()->screenRect();
        // The slider follows the pointer even outside its rectangle. With x 100, width 200 and
        // range 0 to 10, a pointer at 150 gives t 0.25 and value 2.5; at 400, t is 1.5, cut to 1,
        // and the value 10. A zero width gives the minimum instead of a division by zero.
        float t = r.width > 0 ? (pos.x - r.x) / r.width : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        p->ui()->setValue(p->ui()->minValue + (p->ui()->maxValue - p->ui()->minValue) * t);
    }
    if (in.mouseUp(0)) {
        GameObject* b = buttonAt(pos);
        GameObject* p = uiPressed_.get();
        // A click needs press and release on the same button. Its state is tested again because it
        // may have changed while held.
        if (p && b == p && p->ui()->kind == UIKind::Button && p->ui()->interactable && p->ui()->visible()) pressNow(game, p);
        uiPressed_ = nullptr;
    }
}

void PointerRouter::pressNow(Game& game, GameObject* button) {
    if (!button || !button->ui()) return;
    game.selectedUI = button;
    for (auto& b : button->ui()->onClick) {
        // Inactive targets are found too, so a button can call a component on a hidden object. A
        // binding that cannot be resolved is logged and the rest still run.
        GameObject* target = game.findAnyByPath(b.target);
        Component* comp = target ? target->getComponent(b.component) : nullptr;
        const ClassDesc* d = registry().find(b.component);
        if (!comp || !d || !d->operations.count(b.operation)) {
            Log::error("button " + button->path() + ": cannot call " + b.component + "." + b.operation + " on " + b.target);
            continue;
        }
        d->operations.at(b.operation).call(*comp, b.argument.value_or(0));
    }
}

// ---- the overlays' side ----

PointerOverlay::~PointerOverlay() { removePointerOverlay(); }

void PointerOverlay::addPointerOverlay(int layer) { Game::current().pointer().add(*this, layer); }

void PointerOverlay::removePointerOverlay() {
    if (auto l = list.lock()) static_cast<PointerRouter::List*>(l.get())->remove(this);
    list.reset();
}

namespace PointerOverlays {
bool pointerTaken() { return Game::current().pointer().taken(); }
}  // namespace PointerOverlays

}  // namespace hv
