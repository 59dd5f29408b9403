#pragma once
// Sound sources on objects, played by index in a component's sound list, and
// the global listener volume.
#include <string>

namespace hv {

class GameObject;

class AudioSource {
public:
    explicit AudioSource(GameObject& owner) : owner_(owner) {}
    GameObject& gameObject() const { return owner_; }

    std::string clip;  // sound name (assets/sounds/NAME.json or a built-in)
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void play();
    void stop();
    bool isPlaying() const;
    int index() const;  // position among the object's sound sources

    // Engine use.
    double startedAt = -1;  // realtime seconds, -1 when stopped
    double length = 0;      // seconds; 0 for unknown

private:
    GameObject& owner_;
};

namespace AudioListener {
float volume();
void setVolume(float v);
}  // namespace AudioListener

}  // namespace hv
