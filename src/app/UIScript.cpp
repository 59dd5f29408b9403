/*
 * Switches between the home canvas and the privacy policy canvas, and loads the scenes behind the
 * home screen's operations. The policy starts hidden and is closed by hidePrivacyPolicy, either as
 * an operation or through the escape key in update. Only trackSanta has a choice to make, from the
 * time left to Christmas.
 */
#include "app/UIScript.h"

#include "common/ChristmasCalendar.h"
#include "platform/DeviceClock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

namespace hv {

void UIScript::start() {
    // Only the policy is touched here; thecanvas keeps whatever state it already has.
    if (privacypolicyCanvas) privacypolicyCanvas->setActive(false);
}

void UIScript::update() {
    // The back key over the open policy closes it (the quit prompt, which
    // runs earlier in the frame, leaves the key alone while the policy is up).
    if (Input::getKeyDown(Key::Escape) && privacypolicyCanvas && privacypolicyCanvas->activeSelf()) hidePrivacyPolicy();
}

float UIScript::daysToChristmas() {
    // The clock is read once, so the logged target and the returned days refer to the same moment.
    LocalTime now = DeviceClock::now();
    Log::info("Christmas Eve target: " + formatLocalTime(christmasEveTarget(now)));
    return daysToChristmasAt(now);
}

// The limit itself counts as far off: 1.9 days opens "one", exactly 2.0 opens "northpole".
void UIScript::trackSanta() { SceneManager::loadScene(daysToChristmas() < 2.0f ? "one" : "northpole"); }
void UIScript::showTree() { SceneManager::loadScene("tree"); }
void UIScript::showCountdown() { SceneManager::loadScene("countdown"); }
void UIScript::showIglooGame() { SceneManager::loadScene("popigloo"); }
void UIScript::showNorthPoleGamesMenu() { SceneManager::loadScene("northpolemenu"); }

void UIScript::privacyPolicyButtonPressed() {
    if (privacypolicyCanvas) privacypolicyCanvas->setActive(true);
    if (thecanvas) thecanvas->setActive(false);
}

void UIScript::hidePrivacyPolicy() {
    // This undoes privacyPolicyButtonPressed; both canvases must change together, or the screen
    // would show both or neither.
    if (privacypolicyCanvas) privacypolicyCanvas->setActive(false);
    if (thecanvas) thecanvas->setActive(true);
}

void UIScript::describe(ClassBuilder<UIScript>& c) {
    c.field("thecanvas", &UIScript::thecanvas)
        .field("privacypolicyCanvas", &UIScript::privacypolicyCanvas)
        .op("trackSanta", &UIScript::trackSanta)
        .op("showTree", &UIScript::showTree)
        .op("showCountdown", &UIScript::showCountdown)
        .op("showIglooGame", &UIScript::showIglooGame)
        .op("showNorthPoleGamesMenu", &UIScript::showNorthPoleGamesMenu)
        .op("privacyPolicyButtonPressed", &UIScript::privacyPolicyButtonPressed)
        .op("hidePrivacyPolicy", &UIScript::hidePrivacyPolicy);
}

}  // namespace hv
