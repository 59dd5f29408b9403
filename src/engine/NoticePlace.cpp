#include "engine/NoticePlace.h"

#include <algorithm>
#include <vector>

#include "engine/Game.h"
#include "engine/GuiPass.h"
#include "engine/services/AdsState.h"
#include "engine/services/Services.h"
#include "platform/UI.h"

namespace hv {

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

Rect noticePlace(Game& game, float width, float height) {
    const float w = static_cast<float>(game.screen().width), h = static_cast<float>(game.screen().height);
    const float s = std::min(w, h);
    // Controls must stay clear; texts (a panel's message) should, where there is room.
    std::vector<Rect> controls, texts;
    game.forEachObject(
        [&](GameObject& o) {
            UIElement* ui = o.ui();
            if (!ui || !ui->visible() || ui->effectiveAlpha() <= 0.01f) return;
            if (ui->kind == UIKind::Button || ui->kind == UIKind::Slider) controls.push_back(ui->screenRect());
            if (ui->kind == UIKind::Text && !ui->text.empty()) texts.push_back(ui->screenRect());
        },
        false);
    // GUI labels and boxes are laid out in generous rectangles (the
    // countdown's fills the screen), so only the GUI's buttons count.
    for (const auto& item : game.gui().lastItems)
        if (item.kind == "button") controls.push_back(Rect{item.rect.x, h - item.rect.y - item.rect.height, item.rect.width, item.rect.height});
    AdsLayout ads = adsLayout(game.services().ads->draw, game.screen().width, game.screen().height, game.screen().dpi);
    // Above a bottom banner, and never over one at the top.
    float floor = std::max(s * 0.12f, ads.banner.height > 0 && ads.banner.y == 0 ? ads.banner.height + s * 0.04f : 0.0f);
    float ceiling = h - (ads.banner.height > 0 && ads.banner.y > 0 ? ads.banner.height : 0.0f);
    const float x = (w - width) / 2, gap = s * 0.02f;
    auto clearOf = [&](const std::vector<Rect>& what, float y) {
        Rect r{x - gap, y - gap, width + 2 * gap, height + 2 * gap};
        return std::none_of(what.begin(), what.end(), [&](const Rect& c) { return overlaps(r, c); });
    };
    // Upwards from the first place, then below it, in steps of a tenth of the notice.
    const float step = std::max(1.0f, height / 10);
    std::vector<float> heights;
    for (float y = floor; y + height <= ceiling; y += step) heights.push_back(y);
    for (float y = floor - step; y >= 0; y -= step) heights.push_back(y);
    for (float y : heights)
        if (clearOf(controls, y) && clearOf(texts, y)) return {x, y, width, height};
    for (float y : heights)
        if (clearOf(controls, y)) return {x, y, width, height};
    return {x, floor, width, height};
}

}  // namespace hv
