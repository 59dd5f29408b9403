#pragma once
// SDL audio output: mixes the synthesised clips of playing sound sources,
// scaled by the listener volume. With no sound device it runs silently on
// SDL's dummy driver.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

namespace hv {

class AudioMixer {
public:
    // Without a device nothing is sent anywhere; render() pulls the mix (tests).
    explicit AudioMixer(bool withDevice = true);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // A source is known by its object's id and its index in the object's list.
    struct Key {
        uint64_t object;
        int index;
        auto operator<=>(const Key&) const = default;
    };
    void play(Key key, const std::string& clip, float volume, bool loop);
    void stop(Key key);
    void setMasterVolume(float v) { master_.store(v); }
    // Looping voices whose source is gone stop; one-shots play out.
    void keepOnly(const std::set<Key>& live);
    int voices();
    // Mixes the next frames (interleaved stereo) as the device would, once
    // every clip asked for is ready.
    void render(float* out, int frames);
    // Voices started since the mixer opened.
    long started() const { return started_.load(); }
    bool silent() const { return silent_; }

private:
    static void callback(void* self, Uint8* stream, int len);
    void mix(float* out, int frames);

    struct Voice {
        Key key;
        // A clip heard for the first time is synthesised on a worker; the
        // voice starts once it is ready, never holding up a frame.
        std::shared_future<std::shared_ptr<const Synth::Clip>> pending;
        std::shared_ptr<const Synth::Clip> clip;
        double pos = 0;
        double step = 1;
        float volume = 1;
        bool loop = false;
        std::string name;  // the clip waited for, in the browser (no workers there)
    };
    SDL_AudioDeviceID device_ = 0;
    int rate_ = Synth::kRate, channels_ = 2;
    bool silent_ = true;
    std::mutex mutex_;
    std::vector<Voice> voices_;
    std::atomic<float> master_{1.0f};
    std::atomic<long> started_{0};
};

}  // namespace hv
