#include "platform/Animator.h"

namespace hv {

void Animator::play(const std::string& state) {
    state_ = state;
    time_ = 0;
}

bool Animator::getBool(const std::string& p) const {
    auto it = bools_.find(p);
    return it != bools_.end() && it->second;
}

float Animator::getFloat(const std::string& p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}

void Animator::advance(float dt) {
    if (enabled) time_ += dt * speed;
}

}  // namespace hv
