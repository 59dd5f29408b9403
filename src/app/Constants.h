#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

// Carries the ad spacing constant; no behaviour.
class Constants : public Component {
public:
    static constexpr int32_t interstitialDelay = 60;
    static void describe(ClassBuilder<Constants>& c) {
        c.classValue("interstitialDelay", [] { return interstitialDelay; });
    }
};

// An empty capture helper; only resets its counter.
class DelmeCapScript : public Component {
public:
    int32_t i = 0;
    void start() override { i = 0; }
    static void describe(ClassBuilder<DelmeCapScript>& c) { c.field("i", &DelmeCapScript::i); }
};

}  // namespace hv
