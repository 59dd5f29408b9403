#pragma once
// What draws the game and feeds it input: the headless backend records, the
// desktop backend opens a window.
#include <string>

namespace hv {

class Game;
class AudioSource;

class Backend {
public:
    virtual ~Backend() = default;
    // Called at the start of each frame, before the game reads input.
    virtual void pollInput(Game&) {}
    // Called at the end of each frame, after the GUI pass.
    virtual void present(Game&) {}
    virtual void captureScreenshot(Game&, const std::string& /*path*/, int /*superSize*/) {}
    virtual void openURL(const std::string& /*url*/) {}
    virtual void audioPlay(AudioSource&) {}
    virtual void audioStop(AudioSource&) {}
    virtual void orientationChanged(Game&) {}
    // A scene started without setting an orientation: it takes either.
    virtual void orientationFree(Game&) {}
};

}  // namespace hv
