/*
 * Computes where UI elements lie on the screen, in pixels, and which of them are under a point.
 * Each rectangle is worked out on demand from the nearest UI ancestor's, recursively up to the
 * screen. Hit testing combines that rectangle with the alpha multiplied along the ancestors. The
 * selection is held by the running game.
 */
#include "platform/UI.h"

#include <algorithm>

#include "engine/Game.h"
#include "platform/GameObject.h"

namespace hv {

float UI::scale() {
    auto& s = Game::current().screen();
    return static_cast<float>(std::min(s.width, s.height)) / 1080.0f;
}

void UIElement::setFill(float f) { fill = f < 0 ? 0 : (f > 1 ? 1 : f); }
// The bounds are put in order first because std::clamp is undefined when low exceeds high; bounds
// of 10 and 0 still limit to 0..10.
void UIElement::setValue(float v) { value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue)); }

Rect UIElement::screenRect() const {
    Rect parent;
    GameObject* p = owner_.parent();
    while (p && !p->ui()) p = p->parent();
    if (p)
        parent = p->ui()->screenRect();
    else {
        auto& s = Game::current().screen();
        parent = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    }
    float k = UI::scale();
    auto& screen = Game::current().screen();
    const UIRectSpec& rect = (landscapeRect && screen.width > screen.height) ? *landscapeRect : this->rect;
    // Anchors are fractions of the parent and are not scaled by k. With a parent 1000 wide,
    // anchors 0 and 1, size.x -40 and k 0.5, the width is 1000 - 20 = 980.
    float ax0 = parent.x + rect.anchorMin.x * parent.width, ay0 = parent.y + rect.anchorMin.y * parent.height;
    float ax1 = parent.x + rect.anchorMax.x * parent.width, ay1 = parent.y + rect.anchorMax.y * parent.height;
    float w = (ax1 - ax0) + rect.size.x * k, h = (ay1 - ay0) + rect.size.y * k;
    // The pivot sits at the anchor span's pivot point plus the offset.
    float px = ax0 + (ax1 - ax0) * rect.pivot.x + rect.offset.x * k;
    float py = ay0 + (ay1 - ay0) * rect.pivot.y + rect.offset.y * k;
    return {px - w * rect.pivot.x, py - h * rect.pivot.y, w, h};
}

bool UIElement::visible() const { return owner_.activeInHierarchy(); }

float UIElement::effectiveAlpha() const {
    float a = alpha;
    for (GameObject* p = owner_.parent(); p; p = p->parent())
        if (p->ui()) a *= p->ui()->alpha;
    return a;
}

namespace UI {
GameObject* selected() { return Game::current().selectedUI.get(); }
void setSelected(GameObject* obj) { Game::current().selectedUI = obj; }

std::vector<GameObject*> raycastAll(Vec2 pt) {
    // Drawing order is the object order; later elements lie on top.
    std::vector<GameObject*> hits;
    Game::current().forEachObject(
        [&](GameObject& o) {
            auto* ui = o.ui();
            if (!ui || !ui->raycastTarget || ui->effectiveAlpha() <= 0.001f) return;
            if (ui->screenRect().contains(pt)) hits.push_back(&o);
        },
        false);
    // Callers get the topmost element first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}
}  // namespace UI

}  // namespace hv
