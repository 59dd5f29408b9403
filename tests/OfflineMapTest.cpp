// What the built-in map draws: the world near the player, the markers'
// names, place names and the scale bar, at near and far zooms.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/http/OfflineMap.h"

using namespace hv;

namespace {

const std::string kMaps = std::string(HV_ASSETS_DIR) + "/maps";

// Builds a query centred on the player, with a marker for each of the two and a path joining them.
// Points are "latitude,longitude" text and %7C is an escaped "|". The extra text is appended as it
// is, so it must bring its own "&", as in "&zoom=1".
std::string request(const std::string& you, const std::string& santa, const std::string& extra = "") {
    return "/maps/api/staticmap?center=" + you + "&size=640x640&maptype=roadmap&sensor=true" +
           "&markers=icon:https://127.0.0.1:8443/icons/ulocation.png%7C" + you + "&markers=icon:https://127.0.0.1:8443/icons/SK.png%7C" +
           santa + "&path=color:0x0000ff%7Cweight:5%7C" + you + "%7C" + santa + extra;
}

// Packs a pixel as 0xRRGGBB and leaves alpha out. Rows follow one another at four bytes a pixel:
// in a picture 640 wide, x 2 and y 1 start at byte (640 + 2) * 4 = 2568. Nothing is clipped, so x
// and y must lie inside the picture.
uint32_t pixel(const OfflineMapDrawing& d, int x, int y) {
    const uint8_t* p = &d.rgba[(static_cast<size_t>(y) * d.width + x) * 4];
    return p[0] << 16 | p[1] << 8 | p[2];
}

// The largest difference in any one channel, not a sum: 0x142030 against 0x102018 differs by 4, 0
// and 24, which gives 24.
int channelGap(uint32_t a, uint32_t b) {
    int g = 0;
    for (int s : {0, 8, 16}) g = std::max(g, std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)));
    return g;
}

// Stands in for the background colour. The drawing must have at least one pixel, so callers check
// its status first; on a tie the lowest colour value wins.
uint32_t commonest(const OfflineMapDrawing& d) {
    std::map<uint32_t, int> n;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) ++n[pixel(d, x, y)];
    return std::max_element(n.begin(), n.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// The text must match exactly. The pointer goes into the drawing's own list, so it is good only as
// long as the drawing is.
const MapLabel* label(const OfflineMapDrawing& d, const std::string& text) {
    for (auto& l : d.labels)
        if (l.text == text) return &l;
    return nullptr;
}

// Share of a label's box in pixels far from the background: its glyphs.
double inked(const OfflineMapDrawing& d, const MapLabel& l, uint32_t background) {
    int n = 0, all = 0;
    // The box is cut to whole pixels and is not clipped to the picture. A gap of more than 60
    // leaves out pale map tints and counts strong contrast; a box with no pixels gives 0 instead
    // of a division by zero.
    for (int y = static_cast<int>(l.y0); y < static_cast<int>(l.y1); ++y)
        for (int x = static_cast<int>(l.x0); x < static_cast<int>(l.x1); ++x, ++all) n += channelGap(pixel(d, x, y), background) > 60;
    return all ? static_cast<double>(n) / all : 0;
}

}  // namespace

TEST(OfflineMapDrawing, TwelveKilometresAcrossIsNoEmptySquare) {
    // Copenhagen, Santa five kilometres off: the sound, the coast, the city.
    OfflineMapDrawing d = drawOfflineMap(request("55.68,12.57", "55.71,12.63"), kMaps);
    ASSERT_EQ(d.status, 200) << d.error;
    ASSERT_GT(d.scaleBarPixels, 0);
    // Scales the bar up to the full width: a 2 km bar 100 pixels long in a 640 pixel picture means
    // 12.8 km across.
    double spanKm = d.width * d.scaleBarKm / d.scaleBarPixels;
    EXPECT_GT(spanKm, 10);
    EXPECT_LT(spanKm, 16);

    // Most of it is more than the background: eight by eight cells, each with
    // some pixels that are not the commonest colour.
    uint32_t background = commonest(d);
    int cells = 0;
    for (int cy = 0; cy < 8; ++cy)
        for (int cx = 0; cx < 8; ++cx) {
            int other = 0;
            for (int y = cy * 80; y < cy * 80 + 80; ++y)
                for (int x = cx * 80; x < cx * 80 + 80; ++x) other += channelGap(pixel(d, x, y), background) > 8;
            // A cell is 80 by 80, or 6400 pixels, and counts once 80 of them, 1.25 percent, differ
            // visibly from the background. More than half of the 64 cells must do so.
            cells += other >= 80;
        }
    EXPECT_GT(cells, 32) << "cells with more than the background, of 64";

    for (const char* name : {"You", "Santa"}) {
        const MapLabel* l = label(d, name);
        ASSERT_TRUE(l) << name;
        EXPECT_EQ(l->kind, MapLabel::Marker);
        EXPECT_GT(inked(d, *l, background), 0.12) << name << ": the text is drawn where it is said to be";
    }
    const MapLabel* city = label(d, "København");
    ASSERT_TRUE(city);
    EXPECT_EQ(city->kind, MapLabel::Place);
    EXPECT_GT(inked(d, *city, background), 0.08);
}

TEST(OfflineMapDrawing, LabelsStayInsideAndApartWithARoundScaleAtEveryZoom) {
    struct Case {
        const char *what, *you, *santa, *extra;
        // You and Santa are checked for every row anyway; the Berlin row is the one that asks for
        // a place name.
        const char* mustShow;
    } cases[] = {
        {"a street apart", "48.8566,2.3522", "48.8656,2.3522", "", "You"},
        {"across Europe", "48.85,2.35", "40.85,8.35", "", "Berlin"},
        {"to the North Pole", "40,-3", "80,-3", "", "Santa"},
        {"inland, out of sight of towns", "50.5,10.5", "50.51,10.5", "", "You"},
        {"the whole world at zoom 1", "0,0", "10,10", "&zoom=1", "Santa"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        OfflineMapDrawing d = drawOfflineMap(request(c.you, c.santa, c.extra), kMaps);
        ASSERT_EQ(d.status, 200) << d.error;
        EXPECT_TRUE(label(d, "You"));
        EXPECT_TRUE(label(d, "Santa"));
        EXPECT_TRUE(label(d, c.mustShow));
        for (size_t i = 0; i < d.labels.size(); ++i) {
            const MapLabel& a = d.labels[i];
            EXPECT_GE(a.x0, 0) << a.text;
            EXPECT_GE(a.y0, 0) << a.text;
            EXPECT_LE(a.x1, d.width) << a.text;
            EXPECT_LE(a.y1, d.height) << a.text;
            // Starting at i + 1 compares each pair once and never a label with itself.
            for (size_t j = i + 1; j < d.labels.size(); ++j) {
                const MapLabel& b = d.labels[j];
                // Two boxes overlap only if they do so on both axes. The comparisons are strict,
                // so labels that just touch are allowed.
                EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) << a.text << " over " << b.text;
            }
        }
        // A round distance: one, two or five times a power of ten, its bar at most a third across.
        double mantissa = d.scaleBarKm / std::pow(10.0, std::floor(std::log10(d.scaleBarKm) + 1e-9));
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 || std::fabs(mantissa - 5) < 1e-6) << d.scaleBarKm;
        EXPECT_GT(d.scaleBarPixels, d.width * 0.1);
        EXPECT_LE(d.scaleBarPixels, d.width * 0.3 + 1e-6);
    }
}

TEST(OfflineMapDrawing, NearATownOutOfSightTheEdgeSaysWhichWayAndHowFar) {
    // Thirty kilometres west of Paris, zoomed to a few kilometres.
    OfflineMapDrawing d = drawOfflineMap(request("48.85,1.94", "48.86,1.94"), kMaps);
    ASSERT_EQ(d.status, 200) << d.error;
    const MapLabel* hint = nullptr;
    // The kind keeps an ordinary place label out, and rfind at position 0 tests for a prefix, so
    // the distance may be wrong here and still reach the clearer check below.
    for (auto& l : d.labels)
        if (l.kind == MapLabel::Hint && l.text.rfind("Paris ", 0) == 0) hint = &l;
    ASSERT_TRUE(hint);
    // Paris lies near longitude 2.35, so the gap is about 0.41 degrees. At 111.3 km a degree,
    // times the cosine of 48.85 degrees (0.658), that is 30 km.
    EXPECT_EQ(hint->text, "Paris 30 km");
    EXPECT_GT(hint->x0, d.width / 2) << "on the east side";
}

TEST(OfflineMapDrawing, LakesThatNoStateCoversAreWater) {
    struct Case {
        const char *what, *at;
        bool water;
    } cases[] = {
        {"Lake Michigan", "43.8,-86.9", true},
        {"Iowa", "42.03,-93.6", false},
        {"the Mediterranean", "37.5,17.5", true},
    };
    for (auto& c : cases) {
        // No markers or path are asked for, so nothing of that kind can cover the centre pixel
        // (200, 200) of the 400 by 400 picture.
        OfflineMapDrawing d = drawOfflineMap(std::string("/maps/api/staticmap?center=") + c.at + "&size=400x400&zoom=7", kMaps);
        ASSERT_EQ(d.status, 200) << d.error;
        // Compared with the flag both ways: the Iowa row fails if land is painted in the water
        // colour too.
        EXPECT_EQ(pixel(d, 200, 200) == 0xaad3df, c.water) << c.what << " " << std::hex << pixel(d, 200, 200);
    }
}
