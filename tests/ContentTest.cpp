// Game content: the pictures and clips the game defines, drawn and
// synthesised exactly as before they moved out of the engine, and pictures
// rasterised only when something reads their pixels.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "Golden.h"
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
// content (tests/assets/golden/pictures.json); a deliberate redraw records
// new values (HV_RECORD_GOLDEN=1).
void expectRecordedPixels() {
    nlohmann::json golden = test::readGolden("pictures");
    for (auto& [name, want] : golden.items()) {
        PictureRef p = Pictures::get(name);
        ASSERT_TRUE(p) << name;
        const auto& px = p->pixels();
        ASSERT_EQ(px.size(), static_cast<size_t>(p->width) * p->height * 4) << name;
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv(px.data(), px.size())));
        if (test::recordingGolden()) {
            want = {{"width", p->width}, {"height", p->height}, {"fnv1a64", hash}};
            continue;
        }
        EXPECT_EQ(p->width, want.at("width").get<int>()) << name;
        EXPECT_EQ(p->height, want.at("height").get<int>()) << name;
        EXPECT_EQ(hash, want.at("fnv1a64").get<std::string>()) << name;
    }
    if (test::recordingGolden()) test::writeGolden("pictures", golden);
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
// became game data: sample count, energy and summed magnitude
// (tests/assets/golden/sounds.json, HV_RECORD_GOLDEN=1 to record). Among them
// names without a recipe: a blip, or a tune chosen by the name.
TEST(GameSounds, SynthesiseTheSameClipsAsBefore) {
    Registered r;
    nlohmann::json golden = test::readGolden("sounds");
    for (auto& [name, want] : golden.items()) {
        auto clip = Synth::clip(name);
        double e = 0, m = 0;
        for (float v : clip->samples) e += static_cast<double>(v) * v, m += std::fabs(v);
        if (test::recordingGolden()) {
            want = {{"samples", clip->samples.size()}, {"energy", e}, {"magnitude", m}};
            continue;
        }
        ASSERT_EQ(clip->samples.size(), want.at("samples").get<size_t>()) << name;
        double energy = want.at("energy").get<double>(), magnitude = want.at("magnitude").get<double>();
        EXPECT_NEAR(e, energy, energy * 1e-6) << name;
        EXPECT_NEAR(m, magnitude, magnitude * 1e-6) << name;
    }
    if (test::recordingGolden()) test::writeGolden("sounds", golden);
}

// Where there are no workers the clips are synthesised a slice at a time
// between frames: here a stroke (a tone, a noise, a note) per slice, the
// finest cut. The clips are the same, and the long ones take many slices.
TEST(GameSounds, SlicedSynthesisGivesTheSameClips) {
    Registered r;
    nlohmann::json golden = test::readGolden("sounds");
    size_t mostSlices = 0;
    for (auto& [name, want] : golden.items()) {
        ASSERT_FALSE(Synth::cached(name)) << name;
        Synth::want(name);
        size_t slices = 0;
        for (bool done = false; !done && slices < 1000000; ++slices) done = Synth::synthesiseWanted([] { return false; });
        auto clip = Synth::cached(name);
        ASSERT_TRUE(clip) << name;
        mostSlices = std::max(mostSlices, slices);
        double e = 0, m = 0;
        for (float v : clip->samples) e += static_cast<double>(v) * v, m += std::fabs(v);
        ASSERT_EQ(clip->samples.size(), want.at("samples").get<size_t>()) << name;
        double energy = want.at("energy").get<double>(), magnitude = want.at("magnitude").get<double>();
        EXPECT_NEAR(e, energy, energy * 1e-6) << name;
        EXPECT_NEAR(m, magnitude, magnitude * 1e-6) << name;
        EXPECT_EQ(Synth::clip(name), clip) << name << ": the sliced clip is the one kept";
    }
    EXPECT_GT(mostSlices, 20u);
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
