#include "workshop/sacks/SackPictures.h"

#include "platform/Content.h"

namespace hv {

namespace {

// 256 x 384, transparent around the figure; it looks and points to the right.
void elf(Canvas& c) {
    const Color skin = rgb(250, 205, 170), cheek = rgb(240, 140, 130), tunic = rgb(30, 150, 60), dark = rgb(18, 95, 40);
    const Color red = rgb(210, 30, 40), gold = rgb(255, 205, 60), white = rgb(255, 255, 255), boot = rgb(110, 50, 25);
    c.clear({0, 0, 0, 0});
    // Legs in striped stockings and curled boots.
    for (float x : {98.0f, 146.0f}) {
        c.rect(x, 268, 22, 70, white);
        for (int k = 0; k < 4; ++k) c.rect(x, 272 + k * 17, 22, 8, red);
        c.roundRect(x - 6, 330, 44, 24, 10, boot);
        c.circle(x + 42, 330, 8, boot);
    }
    // Tunic with a zigzag hem and a belt.
    c.polygon({{72, 170}, {184, 170}, {200, 278}, {56, 278}}, tunic);
    for (int k = 0; k < 6; ++k) c.polygon({{56.0f + k * 24, 276}, {80.0f + k * 24, 276}, {68.0f + k * 24, 292}}, tunic);
    c.rect(62, 226, 132, 16, dark);
    c.roundRect(118, 222, 24, 24, 4, gold);
    // The back arm hangs, the front one points ahead holding a candy cane.
    c.line(80, 186, 60, 250, 22, tunic);
    c.circle(60, 252, 12, skin);
    c.line(176, 190, 226, 212, 22, tunic);
    c.circle(230, 212, 12, skin);
    c.line(232, 150, 232, 236, 9, white);
    for (int k = 0; k < 4; ++k) c.line(232, 156.0f + k * 22, 232, 166.0f + k * 22, 9, red);
    c.line(232, 150, 218, 138, 9, red);
    c.line(218, 138, 206, 146, 9, white);
    // Head: face turned to the right, a pointed ear, rosy cheek, a smile.
    c.circle(128, 132, 46, skin);
    c.polygon({{86, 124}, {60, 104}, {90, 144}}, skin);
    c.circle(164, 144, 10, cheek);
    c.circle(150, 122, 6, rgb(40, 30, 30));
    c.circle(176, 132, 9, skin);
    c.line(138, 154, 162, 158, 4, rgb(150, 50, 50));
    // Hat: its tip flops back to the left, with a bell, and a white brim.
    c.polygon({{78, 110}, {182, 106}, {120, 30}, {60, 24}}, red);
    c.circle(52, 24, 14, gold);
    c.roundRect(74, 96, 114, 22, 10, white);
}

}  // namespace

void addSackPictures() { Content::addPicture("elf", 256, 384, elf); }

}  // namespace hv
