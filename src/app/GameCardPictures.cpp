// The game card's six pictures in the North Pole games menu.
#include "app/GameCardPictures.h"

#include "platform/Content.h"

namespace hv {

namespace {

// The drawings use plain coordinates for a 256 square, with y growing downwards. Changing this
// alone would resize the canvas and the card's background but leave the drawings as they are.
constexpr int kSize = 256;

// Pictures are opaque: the cream behind the rounded corners matches the game
// card, and an opaque picture on a sign board is drawn like any solid face.
void card(Canvas& c, Color top, Color bottom) {
    // Covers the whole canvas, so card() has to be the first call in each picture.
    c.clear(rgb(247, 242, 230));
    c.gradientRoundRect(4, 4, kSize - 8, kSize - 8, 36, top, bottom);
}

// The ellipse is centred below the canvas, so only its upper arc shows, as a hill with its crest
// at y 200 (262 - 62). Call it after card() and before the objects that stand on the snow.
void snowGround(Canvas& c) {
    c.ellipse(128, 262, 170, 62, rgb(240, 246, 255));
    for (auto [x, y] : {std::pair{40, 40}, {200, 30}, {90, 70}, {228, 96}, {24, 120}, {160, 58}})
        c.circle(x, y, 3.5f, rgb(255, 255, 255, 0.9f));
}

// x and y are the corner of the lid, not of the whole drawing: the lid sticks out 6% of the width
// on both sides and the bow rises 16% of the height above y. With y 86 and h 130 the bow starts
// near y 65 and the box ends at 216.
void giftBox(Canvas& c, float x, float y, float w, float h, Color box, Color ribbon) {
    Color shade{box.r * 0.75f, box.g * 0.75f, box.b * 0.75f, 1};
    c.roundRect(x, y + h * 0.22f, w, h * 0.78f, 6, box);
    c.roundRect(x - w * 0.06f, y, w * 1.12f, h * 0.26f, 6, shade);
    // Centred, as 0.42 plus half of 0.16 is 0.5. The ribbons follow the body and lid so that they
    // lie on top of both.
    c.rect(x + w * 0.42f, y, w * 0.16f, h, ribbon);
    c.rect(x - w * 0.06f, y + h * 0.08f, w * 1.12f, h * 0.1f, ribbon);
    c.ellipse(x + w * 0.34f, y - h * 0.06f, w * 0.16f, h * 0.1f, ribbon);
    c.ellipse(x + w * 0.66f, y - h * 0.06f, w * 0.16f, h * 0.1f, ribbon);
    c.circle(x + w * 0.5f, y - h * 0.02f, w * 0.07f, shade);
}

void gift(Canvas& c) {
    card(c, rgb(40, 70, 140), rgb(18, 30, 80));
    snowGround(c);
    giftBox(c, 64, 86, 128, 130, rgb(205, 30, 45), rgb(255, 206, 60));
}

void sack(Canvas& c) {
    card(c, rgb(46, 110, 70), rgb(18, 50, 34));
    snowGround(c);
    // The gifts come before the sack so that its neck, which starts at y 92, overlaps the foot of
    // the second box, which reaches 96.
    giftBox(c, 92, 46, 44, 44, rgb(40, 120, 210), rgb(255, 255, 255));
    giftBox(c, 124, 56, 40, 40, rgb(240, 180, 30), rgb(200, 30, 40));
    c.ellipse(128, 168, 76, 68, rgb(150, 95, 50));
    c.polygon({{84, 120}, {172, 120}, {150, 92}, {106, 92}}, rgb(150, 95, 50));
    c.ellipse(128, 176, 56, 44, rgb(170, 112, 62));
    c.rect(96, 112, 64, 12, rgb(200, 30, 40));
    c.circle(128, 118, 9, rgb(200, 30, 40));
}

void sledge(Canvas& c) {
    card(c, rgb(90, 60, 150), rgb(30, 20, 70));
    snowGround(c);
    // Both boxes end at y 120 (70 + 50 and 80 + 40), the upper edge of the body, so they stand on
    // it. Moving one means keeping that sum.
    giftBox(c, 74, 70, 46, 50, rgb(40, 160, 80), rgb(255, 215, 80));
    giftBox(c, 126, 80, 50, 40, rgb(40, 110, 210), rgb(255, 255, 255));
    // Body with a curled front.
    c.polygon({{42, 120}, {200, 120}, {222, 96}, {232, 104}, {214, 160}, {58, 160}}, rgb(200, 28, 40));
    c.rect(50, 128, 160, 8, rgb(255, 206, 60));
    Color runner = rgb(230, 190, 70);
    c.line(64, 160, 70, 188, 8, runner);
    c.line(188, 160, 182, 188, 8, runner);
    // Drawn after the two struts, whose ends at y 188 fall within this 9 thick rail.
    c.line(34, 190, 212, 190, 9, runner);
    c.line(212, 190, 232, 172, 9, runner);
}

void reindeer(Canvas& c) {
    card(c, rgb(70, 130, 190), rgb(25, 55, 110));
    snowGround(c);
    Color antler = rgb(120, 80, 40), fur = rgb(150, 95, 55), light = rgb(205, 160, 110);
    // s mirrors each x about the centre line: the antler's outer end, 62 away, lands at 66 and
    // 190. The ears' inner ends reach just inside the head, which is drawn next and covers them.
    for (float s : {-1.0f, 1.0f}) {
        c.line(128 + s * 30, 84, 128 + s * 62, 30, 9, antler);
        c.line(128 + s * 48, 56, 128 + s * 82, 50, 8, antler);
        c.line(128 + s * 56, 42, 128 + s * 50, 18, 7, antler);
        c.ellipse(128 + s * 58, 96, 22, 11, fur);
    }
    c.ellipse(128, 130, 48, 56, fur);
    c.ellipse(128, 170, 34, 26, light);
    c.circle(110, 118, 8, rgb(255, 255, 255));
    c.circle(146, 118, 8, rgb(255, 255, 255));
    c.circle(111, 120, 4.5f, rgb(20, 20, 20));
    c.circle(145, 120, 4.5f, rgb(20, 20, 20));
    c.circle(128, 176, 15, rgb(230, 30, 30));
    c.circle(123, 171, 4, rgb(255, 150, 150));
    c.rect(98, 196, 60, 10, rgb(200, 30, 40));
}

void igloo(Canvas& c) {
    card(c, rgb(30, 40, 100), rgb(90, 140, 210));
    c.circle(200, 54, 20, rgb(255, 250, 220));
    snowGround(c);
    Color ice = rgb(236, 244, 255), line = rgb(170, 195, 225);
    c.ellipse(128, 200, 96, 100, ice);
    // Hides the lower half of the ice ellipse in the ground's colour, which turns it into a dome
    // standing on y 200. It must follow the ellipse.
    c.rect(20, 200, 216, 60, rgb(240, 246, 255));
    for (float y : {130.0f, 160.0f, 185.0f}) c.line(44, y, 212, y, 3, line);
    for (float x : {92.0f, 128.0f, 164.0f}) c.line(x, 105, x, 130, 3, line);
    // Set between the uprights of the row above, so the blocks are staggered like bricks.
    for (float x : {72.0f, 110.0f, 146.0f, 184.0f}) c.line(x, 130, x, 160, 3, line);
    // Follows the joints so that the doorway covers those crossing it.
    c.ellipse(128, 200, 30, 36, rgb(60, 75, 110));
    c.rect(98, 200, 60, 4, rgb(240, 246, 255));
}

void goalkeeper(Canvas& c) {
    card(c, rgb(40, 140, 80), rgb(20, 80, 40));
    // The same hill as in snowGround(), in green and without the flakes.
    c.ellipse(128, 262, 170, 62, rgb(60, 170, 90));
    Color post = rgb(250, 250, 250), net = rgb(255, 255, 255, 0.35f);
    // Whole-number steps are exact in float, so the last upright falls on 216 itself. The rows
    // below stop at 188, since the next would be 204.
    for (float x = 40; x <= 216; x += 16) c.line(x, 60, x, 200, 2, net);
    for (float y = 60; y <= 200; y += 16) c.line(32, y, 224, y, 2, net);
    // The frame goes over the net's ends, and the three bars share their corner points.
    c.line(32, 56, 224, 56, 9, post);
    c.line(32, 56, 32, 204, 9, post);
    c.line(224, 56, 224, 204, 9, post);
    // Santa diving for the ball.
    Color red = rgb(210, 30, 40), white = rgb(255, 255, 255);
    c.ellipse(128, 150, 30, 40, red);
    c.rect(98, 150, 60, 8, rgb(30, 30, 30));
    c.line(102, 130, 66, 100, 14, red);
    c.line(154, 130, 190, 100, 14, red);
    c.circle(64, 98, 9, white);
    c.circle(192, 98, 9, white);
    c.line(116, 184, 108, 210, 14, red);
    c.line(140, 184, 148, 210, 14, red);
    c.circle(128, 100, 20, rgb(250, 210, 180));
    c.ellipse(128, 114, 18, 14, white);
    c.polygon({{106, 94}, {150, 94}, {138, 62}}, red);
    c.circle(140, 62, 6, white);
    // The brim comes after the hat so that it covers the hat's lower edge at y 94.
    c.rect(104, 90, 48, 8, white);
    // The ball.
    c.circle(196, 196, 20, white);
    c.polygon({{196, 186}, {205, 193}, {202, 203}, {190, 203}, {187, 193}}, rgb(30, 30, 30));
}

}  // namespace

// These names carry no "ui-" prefix, which keeps "gift" and "igloo" apart from the menu pictures
// "ui-gift" and "ui-igloo".
void addGameCardPictures() {
    Content::addPicture("gift", kSize, kSize, gift);
    Content::addPicture("sack", kSize, kSize, sack);
    Content::addPicture("sledge", kSize, kSize, sledge);
    Content::addPicture("reindeer", kSize, kSize, reindeer);
    Content::addPicture("igloo", kSize, kSize, igloo);
    Content::addPicture("goalkeeper", kSize, kSize, goalkeeper);
}

}  // namespace hv
