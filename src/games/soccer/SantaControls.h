#pragma once
// Santa in goal: dives to one of the six places of the goal when the ball is
// kicked and stands up again three seconds later.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class Animator;

class SantaControls : public Component {
public:
    Animator* anim = nullptr;
    Vec3 originalPos{0};
    Quat originalRot{1, 0, 0, 0};
    std::vector<std::string> directions{"CatchBL", "CatchBC", "CatchBR", "CatchTR", "CatchTC", "CatchTL"};

    void start() override;
    // dir: the place shot at; currentStreak: goals in a row before this shot.
    void Catch(int dir, int currentStreak);
    void ResetSantaPosition();

    // The place Santa dives to. Kickers 1 and 2 dodge him: he never picks dir.
    // Against kicker 0 he guesses, and from a streak of 5 on he reads half the
    // shots.
    static int chooseDive(int dir, int currentStreak, int kicker);

    static void describe(ClassBuilder<SantaControls>& c);
};

}  // namespace hv
