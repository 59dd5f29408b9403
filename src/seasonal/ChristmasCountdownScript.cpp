/*
 * Recomputes the countdown on each update and pushes it into a UI text. The device clock gives the
 * time, countdownAt splits the gap into parts kept in fields, and countdownText builds the string
 * from them. The text object is optional: without it the fields still advance.
 */
#include "seasonal/ChristmasCountdownScript.h"

#include "platform/DeviceClock.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "seasonal/CountdownTime.h"

namespace hv {

void ChristmasCountdownScript::start() {
    timeToChristmas.clear();
    // Stays on screen until the first update overwrites it. The object can be set yet have no UI
    // element, hence the two checks.
    if (text && text->ui()) text->ui()->setText("wa wa wa");
}

void ChristmasCountdownScript::setTimes() {
    CountdownTime t = countdownAt(DeviceClock::now());
    daysleft = t.days;
    hoursleft = t.hours;
    minutesleft = t.minutes;
    secondsleft = t.seconds;
}

void ChristmasCountdownScript::update() {
    setTimes();
    timeToChristmas = countdownText({daysleft, hoursleft, minutesleft, secondsleft});
    if (text && text->ui()) text->ui()->setText(timeToChristmas);
}

void ChristmasCountdownScript::goHome() { SceneManager::loadScene("main"); }

void ChristmasCountdownScript::describe(ClassBuilder<ChristmasCountdownScript>& c) {
    c.field("text", &ChristmasCountdownScript::text)
        .state("daysleft", &ChristmasCountdownScript::daysleft)
        .state("hoursleft", &ChristmasCountdownScript::hoursleft)
        .state("minutesleft", &ChristmasCountdownScript::minutesleft)
        .state("secondsleft", &ChristmasCountdownScript::secondsleft)
        .state("timeToChristmas", &ChristmasCountdownScript::timeToChristmas)
        .op("goHome", &ChristmasCountdownScript::goHome);
}

}  // namespace hv
