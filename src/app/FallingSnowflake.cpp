/*
 * Sinks a UI picture at a steady speed while a sine swings it about its starting x, then lifts it
 * by a whole screen plus its own height once it is out of sight.
 */
#include "app/FallingSnowflake.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace hv {

void FallingSnowflake::start() {
    // The swing is measured from this x, so it has to be read before update() first moves the
    // picture.
    if (auto* ui = gameObject().ui()) baseX_ = ui->rect.offset.x;
    t_ = phase;
}

void FallingSnowflake::update() {
    UIElement* ui = gameObject().ui();
    if (!ui) return;
    float dt = Time::deltaTime();
    t_ += dt;
    float k = UI::scale();
    // Guards the division below.
    if (k <= 0) return;
    float screenH = static_cast<float>(Screen::height()) / k;  // in reference pixels
    UIRectSpec& r = ui->rect;
    r.offset.y -= speed * dt;
    // Set from the base rather than added to, so the sway cannot drift.
    r.offset.x = baseX_ + sway * std::sin(t_ * 1.3f);
    // Out past the bottom edge: wrap round to just above the top.
    float top = r.anchorMin.y * screenH + r.offset.y + r.size.y * 0.5f;
    // On a 1920 high screen, a flake 40 high with its top at -1 moves to 1959, its lower edge at
    // 1919.
    if (top < 0) r.offset.y += screenH + r.size.y;
}

void FallingSnowflake::describe(ClassBuilder<FallingSnowflake>& c) {
    c.field("speed", &FallingSnowflake::speed).field("sway", &FallingSnowflake::sway).field("phase", &FallingSnowflake::phase);
}

}  // namespace hv
