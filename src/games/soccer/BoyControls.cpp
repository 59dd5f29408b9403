/*
 * Plays the chosen kicker's kick and puts the figure back where it stood. Figures with another
 * number switch themselves off in awake; start hands the figure to the ball, whose delayed Shoot
 * calls Shoot here, and ResetState follows three seconds later.
 */
#include "games/soccer/BoyControls.h"

#include "games/soccer/CharacterSelect.h"
#include "games/soccer/FootballScript.h"
#include "platform/Animator.h"

namespace hv {

void BoyControls::awake() {
    if (playerNumber != CharacterSelect::shared().characterSelected) gameObject().setActive(false);
}

void BoyControls::start() {
    // The ball reaches the kick animation through boyControls; unset, the shot would still fly but
    // no figure would kick.
    if (FootballScript* ball = FootballScript::shared().instance.get()) {
        ball->boy = &gameObject();
        ball->boyControls = this;
    }
    anim = gameObject().animator();
    originalPos = transform().position();
    originalRot = transform().rotation();
}

void BoyControls::Shoot() {
    if (anim) anim->play("Kick");
    invoke("ResetState", 3);
}

void BoyControls::ResetState() {
    transform().setPosition(originalPos);
    transform().setRotation(originalRot);
}

void BoyControls::describe(ClassBuilder<BoyControls>& c) {
    c.field("playerNumber", &BoyControls::playerNumber)
        .state("originalPos", &BoyControls::originalPos)
        .state("originalRot", &BoyControls::originalRot)
        .op("Shoot", &BoyControls::Shoot)
        .op("ResetState", &BoyControls::ResetState);
}

}  // namespace hv
