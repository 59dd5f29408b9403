#pragma once
// Animation players: a state machine per object whose controller is data
// (assets/animations/NAME.json). States are played by name; bool and float
// parameters drive transitions.
#include <map>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace hv {

class GameObject;

class Animator {
public:
    explicit Animator(GameObject& owner) : owner_(owner) {}
    GameObject& gameObject() const { return owner_; }

    std::string controller;  // controller name
    bool enabled = true;
    float speed = 1;

    void play(const std::string& state);
    const std::string& currentStateName() const { return state_; }
    bool isInState(const std::string& s) const { return state_ == s; }
    float stateTime() const { return time_; }
    void setBool(const std::string& p, bool v) { bools_[p] = v; }
    bool getBool(const std::string& p) const;
    void setFloat(const std::string& p, float v) { floats_[p] = v; }
    float getFloat(const std::string& p) const;

    // Engine use.
    void advance(float dt);
    void setStateRaw(const std::string& s, float t) { state_ = s, time_ = t, heldEnd = false; }
    const std::map<std::string, bool>& bools() const { return bools_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    void* runtime = nullptr;  // controller playback data
    bool heldEnd = false;     // a held clip has written its last frame
    // A state with a blend time eases from the pose its curves found.
    struct BlendFrom {
        Vec3 value{0};
        Quat rotation{1, 0, 0, 0};
    };
    std::vector<BlendFrom> blendFrom;  // one per curve of the blending state's clip
    float blendLength = 0, blendElapsed = 0;

private:
    GameObject& owner_;
    std::string state_;
    float time_ = 0;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
};

}  // namespace hv
