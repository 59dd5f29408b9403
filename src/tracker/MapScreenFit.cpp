#include "tracker/MapScreenFit.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Input.h"

namespace hv {

void MapScreenFit::start() {
    portraitPosition_ = transform().position();
    portraitScale_ = transform().localScale();
    fit();
}

void MapScreenFit::update() {
    if (Screen::width() != width_ || Screen::height() != height_) fit();
}

void MapScreenFit::fit() {
    width_ = Screen::width();
    height_ = Screen::height();
    transform().setPosition(portraitPosition_);
    transform().setLocalScale(portraitScale_);
    GameObject* cam = Objects::find("mapCamera");
    if (width_ <= height_ || !cam || !cam->camera()) return;
    const Camera& c = *cam->camera();
    float depth = c.worldToScreenPoint(portraitPosition_).z;
    if (depth <= 0) return;
    float w = static_cast<float>(width_), h = static_cast<float>(height_);
    float side = std::min(h * std::max(0.1f, 1 - landscapeTop - landscapeBottom), w);
    // Screen points have their origin at the bottom left.
    Vec3 centre = c.screenToWorldPoint(Vec3(w / 2, h * landscapeBottom + side / 2, depth));
    Vec3 top = c.screenToWorldPoint(Vec3(w / 2, h * landscapeBottom + side, depth));
    float half = glm::length(top - centre);
    transform().setPosition(centre);
    transform().setLocalScale(Vec3(2 * half, 2 * half, portraitScale_.z));
}

void MapScreenFit::describe(ClassBuilder<MapScreenFit>& c) {
    c.field("landscapeTop", &MapScreenFit::landscapeTop).field("landscapeBottom", &MapScreenFit::landscapeBottom);
}

}  // namespace hv
