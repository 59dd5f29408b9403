// The clip synthesiser and the clip lengths that sound sources report.
#include <gtest/gtest.h>

#include <cmath>

#include "TestGame.h"
#include "engine/audio/Synth.h"
#include "platform/Audio.h"

namespace hv {
namespace {

// The clips are the game's: register its content first.
struct Registered {
    Registered() { registerGameComponents(registry()); }
};

TEST(Synth, EveryNamedClipIsAudibleAndWithinRange) {
    Registered r;
    for (const auto& name : Synth::names()) {
        auto c = Synth::clip(name);
        ASSERT_FALSE(c->samples.empty()) << name;
        float peak = 0;
        bool finite = true;
        for (float v : c->samples) {
            peak = std::max(peak, std::fabs(v));
            finite = finite && std::isfinite(v);
        }
        EXPECT_TRUE(finite) << name;
        EXPECT_LE(peak, 0.8001f) << name;
        EXPECT_GT(peak, 0.05f) << name << " is silent";
        // The last sample fades out, so stopping or looping does not click.
        EXPECT_LT(std::fabs(c->samples.back()), 0.02f) << name;
    }
}

TEST(Synth, LengthsFitWhatTheSoundsAre) {
    Registered r;
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"click", 0.01, 0.1},
        {"pop", 0.05, 0.2},
        {"chime", 0.8, 2.0},
        {"jingle1", 5, 30},
        {"jingle2", 5, 30},
        {"jingle3", 5, 30},
        {"kick", 0.1, 0.4},
        {"explode", 0.5, 2.0},
        {"levelup", 0.4, 1.5},
        // Unknown names: a short blip, or a tune when the name sounds like music.
        {"noSuchSound", 0.05, 0.3},
        {"backgroundMusic", 5, 30},
    };
    for (const auto& c : cases) {
        double len = Synth::length(c.name);
        EXPECT_GE(len, c.minSeconds) << c.name;
        EXPECT_LE(len, c.maxSeconds) << c.name;
        // Told from the recipe, it is the rendered clip's own length.
        EXPECT_DOUBLE_EQ(len, Synth::clip(c.name)->seconds()) << c.name;
    }
    EXPECT_EQ(Synth::length(""), 0.0);
    EXPECT_TRUE(Synth::known("gameover"));
    EXPECT_FALSE(Synth::known("noSuchSound"));
}

TEST(Synth, ClipsDifferFromOneAnother) {
    Registered r;
    auto a = Synth::clip("right"), b = Synth::clip("wrong");
    EXPECT_NE(a->samples, b->samples);
    // The same name always sounds the same (noise is seeded by the name).
    EXPECT_EQ(Synth::clip("crash")->samples.size(), static_cast<size_t>(std::lround(Synth::length("crash") * Synth::kRate)));
}

TEST(Synth, SourcesPlayForTheirClipsLength) {
    test::TestGame tg;
    Game& g = tg.start();
    auto speaker = std::make_unique<GameObject>("Speaker");
    AudioSource& shortOne = speaker->addAudioSource();
    shortOne.clip = "click";
    AudioSource& longOne = speaker->addAudioSource();
    longOne.clip = "chime";
    g.addRoot(std::move(speaker));
    shortOne.play();
    longOne.play();
    EXPECT_DOUBLE_EQ(shortOne.length, Synth::length("click"));
    EXPECT_TRUE(shortOne.isPlaying());
    tg.frames(10);  // 1/6 s: the click is over, the chime rings on
    EXPECT_FALSE(shortOne.isPlaying());
    EXPECT_TRUE(longOne.isPlaying());
    tg.frames(120);
    EXPECT_FALSE(longOne.isPlaying());
    longOne.play();
    longOne.stop();
    EXPECT_FALSE(longOne.isPlaying());
}

}  // namespace
}  // namespace hv

#ifdef HV_HAVE_DESKTOP
#include "backend/desktop/AudioMixer.h"

namespace hv {
namespace {

float loudest(AudioMixer& m, int frames = 2048) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    m.render(out.data(), frames);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
}

TEST(SynthMixer, ListenerVolumeMutesAndLoopsEndWithTheirSource) {
    registerGameComponents(registry());
    AudioMixer m(false);
    AudioMixer::Key music{7, 0}, shot{8, 0};
    m.play(music, "jingle1", 1, true);
    loudest(m, 4410);  // past the first note's attack
    EXPECT_GT(loudest(m), 0.01f);
    m.setMasterVolume(0);
    EXPECT_EQ(loudest(m), 0.0f);
    m.setMasterVolume(1);
    EXPECT_GT(loudest(m), 0.01f);
    // The scene ended: its music stops, a one-shot plays out.
    m.play(shot, "chime", 1, false);
    m.keepOnly({});
    EXPECT_EQ(m.voices(), 1);
    loudest(m, static_cast<int>(Synth::length("chime") * Synth::kRate) + 10);
    EXPECT_EQ(m.voices(), 0);
    EXPECT_EQ(loudest(m), 0.0f);
    // Playing a source again restarts it rather than doubling it.
    m.play(music, "jingle2", 1, true);
    m.play(music, "jingle2", 1, true);
    EXPECT_EQ(m.voices(), 1);
    m.stop(music);
    EXPECT_EQ(m.voices(), 0);
}

}  // namespace
}  // namespace hv
#endif
