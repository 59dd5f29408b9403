#pragma once
// The reindeer run's runner: it carries the reindeer between the three lanes
// on left and right swipes, one change at a time, and shows the crash when an
// obstacle hits it. The run's pause toggle lives here too.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/Statics.h"
#include "workshop/frame/WorkshopFrame.h"

namespace hv {

class Animator;

class RunningSanta : public WorkshopFrame {
public:
    struct Statics {
        bool isDead = false;
        int32_t jumpForce = 5000;  // kept for a jump the run does not have
    };
    static Statics& S() { return statics<Statics>(); }

    RunningSanta();

    int32_t position = 0;  // lane: -1 left, 0 middle, 1 right
    Animator* ANIMATOR = nullptr;
    bool farig = false;
    Ref<GameObject> gameOverPanel;

    void start() override;
    void update() override;

    void moveLeft();
    void moveRight();
    void jump() {}
    void pauseFunction();

    static void describe(ClassBuilder<RunningSanta>& c);

private:
    void showCrash();
    bool changing() const;
    void playSlot(int slot, bool on);
};

}  // namespace hv
