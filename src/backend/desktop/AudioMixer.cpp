/*
 * Keeps a list of voices and adds them together into float frames. play puts a voice on the list,
 * and mix advances it, called either by SDL through callback or directly through render. A voice
 * leaves when it is stopped, replaced under the same key, dropped by keepOnly or played to its
 * end. The mutex guards the list because SDL may call back on its own thread, while the master
 * volume is atomic and needs no lock.
 */
#include "backend/desktop/AudioMixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Log.h"

namespace hv {

namespace {
// Without a sound card or a sound server, ALSA would print a page of errors
// before SDL gives up; go to the silent driver straight away.
bool soundPossible() {
    // A driver named in the environment is taken at its word, without looking for hardware.
    if (std::getenv("SDL_AUDIODRIVER")) return true;
    if (std::filesystem::exists("/dev/snd")) return true;
#ifdef __EMSCRIPTEN__
    return true;  // the browser's Web Audio
#endif
    if (std::getenv("PULSE_SERVER")) return true;
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    return run &&
           (std::filesystem::exists(std::string(run) + "/pulse/native") || std::filesystem::exists(std::string(run) + "/pipewire-0"));
}

SDL_AudioDeviceID openDevice(void* self, SDL_AudioSpec& have, void (*cb)(void*, Uint8*, int)) {
    SDL_AudioSpec want{};
    want.freq = Synth::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = cb;
    want.userdata = self;
    // SDL may change the rate and channel count but not the sample format, so the callback can
    // rely on floats. The values granted come back in have.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
}
}  // namespace

AudioMixer::AudioMixer(bool withDevice) {
    if (!withDevice) return;
    SDL_AudioSpec have{};
    std::string why;
    bool possible = soundPossible();
    if (!possible) {
        why = "no sound card or sound server";
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        device_ = openDevice(this, have, &AudioMixer::callback);
        // The dummy driver also yields a valid device, so a device alone does not mean there is
        // sound.
        silent_ = !possible || !device_;
    }
    if (!device_) {
        why = SDL_GetError();
        // SDL does not fall back to the silent driver by itself.
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) device_ = openDevice(this, have, &AudioMixer::callback);
    }
    if (silent_) Log::warn("sound: no audio device (" + why + "); the game runs silent");
    if (device_) {
        rate_ = have.freq;
        channels_ = have.channels;
        // Devices open paused. The rate and channel count must be set before this, since the
        // callback uses both.
        SDL_PauseAudioDevice(device_, 0);
    }
}

AudioMixer::~AudioMixer() {
    if (!device_) return;
    // Closing the device ends the callbacks before the voices they read are destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::play(Key key, const std::string& clip, float volume, bool loop) {
    Voice v{key, {}, Synth::cached(clip), 0.0, 1.0, volume, loop, {}};
    // The step is clip samples per output frame: a 22050 Hz clip on a 44100 Hz device advances by
    // 0.5.
    if (v.clip)
        v.step = static_cast<double>(v.clip->rate) / rate_;
#ifdef __EMSCRIPTEN__
    // No threads in the browser: the page synthesises it in slices between frames.
    else
        v.name = clip, Synth::want(clip);
#else
    else
        v.pending = std::async(std::launch::async, [clip] { return Synth::clip(clip); }).share();
#endif
    // The lock is taken only now, so the clip lookup above does not hold up the mix. A source has
    // one voice at most: playing it again replaces the old one.
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(voices_, [&](const Voice& old) { return old.key == key; });
    voices_.push_back(std::move(v));
    ++started_;
}

void AudioMixer::render(float* out, int frames) {
    {
        // This lock must end before mix, which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& v : voices_)
#ifdef __EMSCRIPTEN__
            if (!v.clip) v.clip = Synth::clip(v.name), v.step = static_cast<double>(v.clip->rate) / rate_;
#else
            if (!v.clip) v.pending.wait();
#endif
    }
    mix(out, frames);
}

void AudioMixer::stop(Key key) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.key == key; });
}

void AudioMixer::keepOnly(const std::set<Key>& live) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.loop && !live.count(v.key); });
}

int AudioMixer::voices() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(voices_.size());
}

void AudioMixer::callback(void* self, Uint8* stream, int len) {
    auto* m = static_cast<AudioMixer*>(self);
    // From bytes to frames: 8192 bytes are 2048 floats, or 1024 stereo frames.
    m->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)) / m->channels_);
}

void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * channels_, 0.0f);
    float master = std::clamp(master_.load(), 0.0f, 1.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_) {
        if (!v.clip) {
#ifdef __EMSCRIPTEN__
            if (!(v.clip = Synth::cached(v.name))) continue;
#else
            // A zero wait only asks whether the clip is ready. Until then the voice is skipped
            // with its position at 0, so its beginning is not lost.
            if (v.pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
            v.clip = v.pending.get();
#endif
            v.step = static_cast<double>(v.clip->rate) / rate_;
        }
        const auto& s = v.clip->samples;
        if (s.empty()) continue;
        float g = v.volume * master;
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= static_cast<double>(s.size())) {
                if (!v.loop) break;
                // The remainder keeps the fraction across the loop: position 100.5 in a 100-sample
                // clip becomes 0.5.
                v.pos = std::fmod(v.pos, static_cast<double>(s.size()));
            }
            auto k = static_cast<size_t>(v.pos);
            float frac = static_cast<float>(v.pos - static_cast<double>(k));
            // Blends neighbouring samples, so position 2.25 is three quarters of sample 2 and one
            // quarter of sample 3. The last sample leads into the first when looping, otherwise
            // into silence.
            float a = s[k], b = k + 1 < s.size() ? s[k + 1] : (v.loop ? s[0] : 0.0f);
            float x = (a + (b - a) * frac) * g;
            for (int c = 0; c < channels_; ++c) out[static_cast<size_t>(i) * channels_ + c] += x;
            v.pos += v.step;
        }
    }
    // Voices still waiting for a clip stay. An empty one-shot goes here too, as its position 0
    // already equals its length.
    std::erase_if(voices_, [](const Voice& v) { return v.clip && !v.loop && v.pos >= static_cast<double>(v.clip->samples.size()); });
    // A soft limit keeps several loud voices from clipping harshly.
    for (int i = 0; i < frames * channels_; ++i) out[i] = std::tanh(out[i]);
}

}  // namespace hv
