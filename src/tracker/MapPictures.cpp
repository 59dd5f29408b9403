/*
 * Draws the picture shown when the player's location is unknown: a pale gradient, a pin with a
 * question mark, and five lines of text. addMapPictures registers the drawing function under the
 * picture's name at 640 by 640. Positions and sizes are fractions of the canvas's width and
 * height, so the layout follows the registered size.
 */
#include "tracker/MapPictures.h"

#include <cmath>

#include "platform/Content.h"

namespace hv {

// The setting is the one the README lists: `location`, given per run with --set.
const char* const kLocationUnknownLines[5] = {"Your location is unknown", "Switch on the device's location,", "or start the game with",
                                              "--set location=LAT,LON", "(for example location=51.5,-0.12)"};

namespace {

void locationUnknown(Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.fillShaded([](float, float) { return -1.0f; },
                 [h](float, float y) {
                     // t runs from 0 to 1 down the canvas, taking the colour from 236, 242, 248 to
                     // 216, 226, 248.
                     float t = y / h;
                     return rgb(static_cast<int>(236 - 20 * t), static_cast<int>(242 - 16 * t), 248);
                 });
    // A map pin with a question mark, faded like the missing map.
    const float cx = w / 2, cy = h * 0.25f, r = w * 0.09f;
    // The order matters: the disc covers the triangle's broad end, the smaller pale disc turns it
    // into a ring, and the question mark goes on top.
    c.polygon({{cx - r * 0.8f, cy + r * 0.45f}, {cx + r * 0.8f, cy + r * 0.45f}, {cx, cy + r * 2.1f}}, rgb(150, 162, 180));
    c.circle(cx, cy, r, rgb(150, 162, 180));
    c.circle(cx, cy, r * 0.62f, rgb(236, 242, 248));
    c.text("?", cx, cy, r * 1.05f, rgb(150, 162, 180));
    const Color ink = rgb(40, 46, 60), soft = rgb(70, 78, 96), code = rgb(16, 84, 178);
    c.text(kLocationUnknownLines[0], cx, h * 0.53f, w * 0.068f, ink);
    c.text(kLocationUnknownLines[1], cx, h * 0.65f, w * 0.05f, soft);
    c.text(kLocationUnknownLines[2], cx, h * 0.725f, w * 0.05f, soft);
    c.text(kLocationUnknownLines[3], cx, h * 0.81f, w * 0.058f, code);
    c.text(kLocationUnknownLines[4], cx, h * 0.89f, w * 0.042f, soft);
}

}  // namespace

void addMapPictures() { Content::addPicture(kLocationUnknownPicture, 640, 640, locationUnknown); }

}  // namespace hv
