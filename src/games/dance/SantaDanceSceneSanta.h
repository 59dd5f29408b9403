#pragma once
// The dancing Santa: starts the opening dance when the show begins.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class Animator;

class SantaDanceSceneSanta : public Component {
public:
    struct Statics {
        bool danceCheck = false;
    };
    static Statics& S() { return statics<Statics>(); }

    Animator* ANIMATOR = nullptr;

    void start() override;
    void update() override;

    static void describe(ClassBuilder<SantaDanceSceneSanta>& c);
};

}  // namespace hv
