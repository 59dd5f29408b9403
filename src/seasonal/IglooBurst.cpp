/*
 * Animates a burst from its age: start records how each piece was placed, and update works out
 * position, scale and alpha afresh from those records, so rounding does not build up from frame to
 * frame. The children are held as raw pointers and must stay alive as long as update runs.
 */
#include "seasonal/IglooBurst.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Time.h"

namespace hv {

void IglooBurst::start() {
    age_ = 0;
    chunks_.clear();
    for (GameObject* c : gameObject().children()) {
        const std::string& n = c->name();
        if (n == "Flash") {
            flash_ = c;
            flashScale_ = c->transform().localScale();
            if (auto* r = c->renderer()) flashAlpha_ = r->material().color.a;
        } else if (n.rfind("Chunk", 0) == 0) {
            // Each chunk flies out along the way it is placed from the middle.
            Vec3 p = c->transform().localPosition();
            // The offset is not normalised, so a chunk placed twice as far out flies twice as
            // fast. The added lift is 4.2 at the default speed of 7.
            chunks_.push_back({c, p, p * speed + Vec3(0, speed * 0.6f, 0)});
        }
    }
}

void IglooBurst::update() {
    age_ += Time::deltaTime();
    float t = age_;
    for (auto& ch : chunks_) {
        Vec3 p = ch.from + ch.velocity * t - Vec3(0, 0.5f * gravity * t * t, 0);
        // Stops the fall at local height -0.4 while x and z keep moving.
        ch.object->transform().setLocalPosition(Vec3(p.x, std::max(p.y, -0.4f), p.z));
    }
    if (flash_) {
        // Swells fast and is gone within the first third of the burst.
        float f = std::clamp(t / (life / 3), 0.0f, 1.0f);
        // With life 0.9, f is 0.5 at 0.15 s: 1.75 times the size, half the alpha.
        flash_->transform().setLocalScale(flashScale_ * (1 + 1.5f * f));
        if (auto* r = flash_->renderer()) r->material().color.a = flashAlpha_ * (1 - f);
        if (f >= 1) flash_->setActive(false);
    }
    if (age_ >= life) Objects::destroy(&gameObject());
}

void IglooBurst::describe(ClassBuilder<IglooBurst>& c) {
    c.field("life", &IglooBurst::life).field("speed", &IglooBurst::speed).field("gravity", &IglooBurst::gravity);
}

}  // namespace hv
