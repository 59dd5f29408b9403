/*
 * Makes Santa dive once per shot and puts him back afterwards. The ball calls Catch, chooseDive
 * picks a place from the shot, the streak and the chosen kicker, and that number selects the
 * animation to play.
 */
#include "games/soccer/SantaControls.h"

#include "games/soccer/CharacterSelect.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace hv {

void SantaControls::start() {
    originalPos = transform().position();
    originalRot = transform().rotation();
    anim = gameObject().animator();
}

int SantaControls::chooseDive(int dir, int currentStreak, int kicker) {
    if (kicker == 1 || kicker == 2) {
        int a;
        // Draws again until the place differs from the shot's.
        do a = Random::range(0, 6);
        while (a == dir);
        return a;
    }
    if (currentStreak < 5) return Random::range(0, 6);
    // The guess can also land on dir, so from a streak of 5 he is right more than half the time.
    return Random::range(0, 2) == 0 ? Random::range(0, 6) : dir;
}

void SantaControls::Catch(int dir, int currentStreak) {
    int a = chooseDive(dir, currentStreak, CharacterSelect::shared().characterSelected);
    Log::info("santa dives to " + std::to_string(a) + " for a shot at " + std::to_string(dir));
    // Without an animation for the place he stays standing, but the reset is still scheduled.
    if (anim && a >= 0 && a < static_cast<int>(directions.size())) anim->play(directions[a]);
    invoke("ResetSantaPosition", 3);
}

void SantaControls::ResetSantaPosition() {
    transform().setPosition(originalPos);
    transform().setRotation(originalRot);
}

void SantaControls::describe(ClassBuilder<SantaControls>& c) {
    c.field("directions", &SantaControls::directions)
        .state("originalPos", &SantaControls::originalPos)
        .state("originalRot", &SantaControls::originalRot)
        .op("ResetSantaPosition", &SantaControls::ResetSantaPosition);
}

}  // namespace hv
