// Game content: the pictures and clips the game defines, drawn and
// synthesised exactly as before they moved out of the engine, and pictures
// rasterised only when something reads their pixels.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "TestGame.h"
#include "engine/PicturesAhead.h"
#include "engine/audio/Synth.h"
#include "engine/services/AdsState.h"
#include "platform/Content.h"

namespace hv {
namespace {

uint64_t fnv(const void* data, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
    return h;
}

struct Registered {
    Registered() { registerGameComponents(registry()); }
};

// Recorded from the pictures as the engine drew them before they became game
// content; a deliberate redraw records new values.
void expectRecordedPixels() {
    struct Case {
        const char* name;
        int w, h;
        uint64_t hash;
    };
    const Case cases[] = {
        {"gift", 256, 256, 0xbc8dfda2e9880c98},         {"goalkeeper", 256, 256, 0x780ec6904740d2b7},
        {"igloo", 256, 256, 0x6182aec76002f967},        {"reindeer", 256, 256, 0x64e7a2a7a3f8f8ab},
        {"sack", 256, 256, 0x2e383cc59491cdf1},         {"sledge", 256, 256, 0x3dd74ea4db76204f},
        {"ui-clock", 128, 128, 0xa8c71b69aab1670a},     {"ui-gift", 128, 128, 0x9c336897e3a7342e},
        {"ui-glow", 128, 128, 0x2bc0dcf7b190db33},      {"ui-igloo", 128, 128, 0xfb092aa5abd84290},
        {"ui-rounded", 128, 128, 0x7159e7b01013960b},   {"ui-sky", 256, 512, 0xdc337266991cfb18},
        {"ui-snowflake", 128, 128, 0x4d689088311e4f23}, {"ui-star", 128, 128, 0x9e3106c09c8b4c93},
        {"ui-tree", 128, 128, 0x4f953b2007a56d3a},
    };
    for (const auto& c : cases) {
        PictureRef p = Pictures::get(c.name);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->width, c.w) << c.name;
        EXPECT_EQ(p->height, c.h) << c.name;
        const auto& px = p->pixels();
        ASSERT_EQ(px.size(), static_cast<size_t>(c.w) * c.h * 4) << c.name;
        EXPECT_EQ(fnv(px.data(), px.size()), c.hash) << c.name;
    }
    // The sign's text depends on the installed font: it is drawn, white on red.
    PictureRef sign = Pictures::get("tryagain");
    ASSERT_TRUE(sign);
    const auto& px = sign->pixels();
    ASSERT_EQ(px.size(), 512u * 256 * 4);
    const uint8_t* mid = &px[(40u * 512 + 100) * 4];
    EXPECT_EQ(mid[0], 228);
    EXPECT_EQ(mid[1], 50);
}

TEST(GamePictures, DrawTheSamePixelsAsBefore) {
    Registered r;
    expectRecordedPixels();
}

// The window draws the scenes' pictures ahead on a worker; what its
// pictures' first use takes from there is what they would have drawn.
TEST(GamePictures, DrawnAheadTheSameAsOnFirstUse) {
    Registered r;
    Pictures::drawAheadForFirstScene("");
    Pictures::drawAheadForOtherScenes();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // most of them drawn by then; any left are drawn here
    Pictures::stopDrawingAhead();
    expectRecordedPixels();
}

// Closing the window stops the worker in the middle of a picture, however
// long that picture would take; the picture's first use draws it instead.
TEST(GamePictures, StoppingTheWorkerStopsThePictureBeingDrawn) {
    std::atomic<bool> started{false}, finished{false};
    Content::addPicture("test-drawn-card", 64, 64, [&](Canvas& c) {
        started = true;
        for (int i = 0; i < 10'000'000; ++i) c.rect(0, static_cast<float>(i % 64), 64, 1, rgb(0, 0, 255, 0.01f));
        finished = true;
    });
    Pictures::drawAheadForFirstScene(std::string(HV_TEST_ASSETS) + "/content");
    while (!started) std::this_thread::yield();
    Pictures::stopDrawingAhead();
    EXPECT_FALSE(finished);

    // A canvas on a thread of its own stops only while its flag is set.
    std::atomic<bool> stop{false};
    Canvas::stopWhen(&stop);
    Canvas c(8, 8);
    c.roundRect(0, 0, 8, 8, 2, rgb(255, 0, 0));
    stop = true;
    EXPECT_THROW(c.roundRect(0, 0, 8, 8, 2, rgb(255, 0, 0)), Canvas::Stopped);
    EXPECT_THROW(c.fill([](float, float) { return -1.0f; }, rgb(255, 0, 0)), Canvas::Stopped);
    Canvas::stopWhen(nullptr);
    c.roundRect(0, 0, 8, 8, 2, rgb(255, 0, 0));
}

TEST(GamePictures, RasteriseOnFirstReadOnlyAndKeepTheirVersion) {
    int draws = 0;
    Content::addPicture("test-counted", 8, 4, [&](Canvas& c) {
        ++draws;
        c.rect(0, 0, 4, 4, rgb(255, 0, 0));
    });
    PictureRef p = Pictures::get("test-counted");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 8);
    EXPECT_EQ(p->height, 4);
    EXPECT_EQ(draws, 0);
    uint64_t version = p->version;
    const auto& px = p->pixels();
    p->pixels();
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(p->version, version);
    ASSERT_EQ(px.size(), 8u * 4 * 4);
    EXPECT_EQ(px[0], 255);  // left half red
    EXPECT_EQ(px[3], 255);
    EXPECT_EQ(px[4 * 4 + 3], 0);  // right half untouched
    EXPECT_EQ(Pictures::get("test-counted"), p);

    // A shipped file under a name of the game's: its size at once, pixels when read.
    Content::addPictureFile("test-file", "pictures/countdown-back.png");
    PictureRef f = Pictures::get("test-file");
    ASSERT_TRUE(f);
    EXPECT_GT(f->width, 0);
    EXPECT_TRUE(f->rgba.empty());
    EXPECT_EQ(f->pixels().size(), static_cast<size_t>(f->width) * f->height * 4);
    Content::addPictureFile("test-missing", "pictures/no-such-file.png");
    EXPECT_FALSE(Pictures::get("test-missing"));
}

// A headless run builds scenes that name drawn pictures but never needs
// their pixels.
TEST(GamePictures, HeadlessRunsNeverRasterise) {
    int draws = 0;
    Content::addPicture("test-drawn-card", 64, 64, [&](Canvas& c) {
        ++draws;
        c.clear(rgb(0, 0, 255));
    });
    test::TestGame g;
    g.opts.assetsDir = std::string(HV_TEST_ASSETS) + "/content";
    g.start();
    g.frames(10);
    ASSERT_TRUE(g.find("Card"));
    PictureRef p = Pictures::get("test-drawn-card");
    ASSERT_TRUE(p);
    EXPECT_EQ(draws, 0);
    EXPECT_TRUE(p->rgba.empty());
}

// Recorded from the clips as the engine's own recipes made them before they
// became game data: sample count, energy and summed magnitude.
TEST(GameSounds, SynthesiseTheSameClipsAsBefore) {
    Registered r;
    struct Case {
        const char* name;
        size_t samples;
        double energy, magnitude;
    };
    const Case cases[] = {
        {"chime", 57331, 964.714779, 5033.76479},
        {"click", 1765, 32.297455, 138.076188},
        {"crash", 30870, 294.237439, 1500.19117},
        {"eat", 13231, 83.3550548, 534.733376},
        {"explode", 48511, 534.537497, 3003.80977},
        {"gameover", 66151, 1389.74603, 8726.65027},
        {"goal", 70561, 1070.11387, 6759.29301},
        {"jingle1", 566686, 10948.671, 58058.4713},
        {"jingle2", 415643, 12234.2554, 55478.5844},
        {"jingle3", 342406, 7742.49692, 38918.7235},
        {"kick", 11026, 261.584069, 1038.03953},
        {"landed", 15435, 420.574552, 1485.85378},
        {"levelup", 44101, 1172.45823, 5158.67066},
        {"miss", 30870, 392.542199, 2747.05773},
        {"pop", 5293, 84.8101038, 409.89593},
        {"right", 17641, 428.604066, 2183.16861},
        {"run", 22051, 64.833729, 513.092151},
        {"sledge", 44101, 362.452289, 2592.55483},
        {"whoosh", 24256, 643.863598, 2673.98484},
        {"wrong", 22051, 422.379031, 2753.01312},
        {"blip", 5293, 48.9323196, 346.218832},
        // Names without a recipe: a blip, or a tune chosen by the name.
        {"noSuchSound", 5293, 48.9323196, 346.218832},
        {"backgroundMusic", 342406, 7742.49692, 38918.7235},
        {"Chime", 57331, 964.714779, 5033.76479},
        {"MainTheme", 415643, 12234.2554, 55478.5844},
    };
    for (const auto& c : cases) {
        auto clip = Synth::clip(c.name);
        ASSERT_EQ(clip->samples.size(), c.samples) << c.name;
        double e = 0, m = 0;
        for (float v : clip->samples) e += static_cast<double>(v) * v, m += std::fabs(v);
        EXPECT_NEAR(e, c.energy, c.energy * 1e-6) << c.name;
        EXPECT_NEAR(m, c.magnitude, c.magnitude * 1e-6) << c.name;
    }
}

TEST(GameSounds, GameCodeAddsAClip) {
    Content::addSound("test-beep", {0.2, {Sound::tone(0, 0.1, {.f0 = 1000})}});
    EXPECT_TRUE(Synth::known("test-beep"));
    auto clip = Synth::clip("test-beep");
    EXPECT_EQ(clip->samples.size(), static_cast<size_t>(0.2 * Synth::kRate) + 1);
    float peak = 0;
    for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
}

TEST(HouseAds, ComeFromTheGameInTurnEachWithItsStorePage) {
    Registered r;
    AdsState st;
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i, ++st.nextAd) {
        auto ad = st.houseAd();
        seen.push_back(ad.text());
        EXPECT_EQ(ad.storeLink.rfind("https://play.google.com/store/apps/details?id=", 0), 0u) << ad.storeLink;
        EXPECT_NE(ad.storeLink.find(ad.game == "Frostjig" ? "frostjig" : "pinewhirl"), std::string::npos) << ad.storeLink;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Pinewhirl: penalty shoot-out with Santa", "Frostjig: Santa's dance show",
                                              "Pinewhirl: penalty shoot-out with Santa"}));
}

}  // namespace
}  // namespace hv
