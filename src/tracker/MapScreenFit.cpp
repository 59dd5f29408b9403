/*
 * Moves and scales its object so that it fills the free part of the screen as a square. start
 * keeps the original position and scale; fit works out the square in screen pixels, then converts
 * its centre and top edge to world units through the map camera. update repeats this when the
 * screen size changes.
 */
#include "tracker/MapScreenFit.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/UI.h"

namespace hv {

void MapScreenFit::start() {
    placed_ = transform().position();
    scale_ = transform().localScale();
    fit();
}

void MapScreenFit::update() {
    if (Screen::width() != width_ || Screen::height() != height_) fit();
}

void MapScreenFit::fit() {
    width_ = Screen::width();
    height_ = Screen::height();
    GameObject* cam = Objects::find("mapCamera");
    if (!cam || !cam->camera() || width_ <= 0 || height_ <= 0) return;
    const Camera& c = *cam->camera();
    // Measured from the original position, not the current one, so repeated fits keep the same
    // depth.
    float depth = c.worldToScreenPoint(placed_).z;
    if (depth <= 0) return;
    float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Screen points have their origin at the bottom left; the square sits in
    // the middle of the free band.
    float bottom = width_ > height_ ? h * bottomLandscape : bottomControls * UI::scale();
    float ceiling = h * (1 - top);
    if (statusLine && statusLine->ui()) ceiling = std::min(ceiling, statusLine->ui()->screenRect().y - 0.01f * h);
    // On a 1280 by 720 screen with the default margins and no status line, bottom is 180 and
    // ceiling 619.2, so side is 439.2 and centreY 399.6.
    float side = std::clamp(ceiling - bottom, h * 0.2f, w * 0.99f);
    float centreY = bottom + (ceiling - bottom) / 2;
    Vec3 centre = c.screenToWorldPoint(Vec3(w / 2, centreY, depth));
    Vec3 edge = c.screenToWorldPoint(Vec3(w / 2, centreY + side / 2, depth));
    float half = glm::length(edge - centre);
    transform().setPosition(centre);
    // The scale is the square's full side, which suits a mesh one unit across; the z scale stays
    // as placed.
    transform().setLocalScale(Vec3(2 * half, 2 * half, scale_.z));
}

void MapScreenFit::describe(ClassBuilder<MapScreenFit>& c) {
    c.field("top", &MapScreenFit::top)
        .field("statusLine", &MapScreenFit::statusLine)
        .field("bottomControls", &MapScreenFit::bottomControls)
        .field("bottomLandscape", &MapScreenFit::bottomLandscape);
}

}  // namespace hv
