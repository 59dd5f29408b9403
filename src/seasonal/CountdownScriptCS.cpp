/*
 * Splits the countdown between two passes: update refreshes the string at a limited rate, and
 * onGUI draws the last string made, with a back button. They share timeToChristmas, which is empty
 * until the first refresh, so the label starts blank. Escape and the button both load scene 0, but
 * only the button calls IntersititalHider first.
 */
#include "seasonal/CountdownScriptCS.h"

#include <algorithm>

#include "platform/DeviceClock.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "seasonal/CountdownTime.h"
#include "services/IntersititalHider.h"

namespace hv {

void CountdownScriptCS::start() {
    timeToChristmas.clear();
    lastUpdate = Time::timeSinceLevelLoad();
    updateFrequency = kRefreshFrequency;
    // Font size grows with screen height from 34 at 800 pixels, so 1600 gives 68; the cast drops
    // any fraction. It is computed once, not on later size changes.
    labelStyle.fontSize = static_cast<int32_t>(static_cast<float>(Screen::height()) / 800.0f * 34.0f);
}

void CountdownScriptCS::setTimes() {
    CountdownTime t = countdownAt(DeviceClock::now());
    daysleft = t.days;
    hoursleft = t.hours;
    minutesleft = t.minutes;
    secondsleft = t.seconds;
}

void CountdownScriptCS::update() {
    if (Input::getKeyDown(Key::Escape)) SceneManager::loadScene(0);
    if (refreshGate(updateFrequency, lastUpdate)) {
        setTimes();
        timeToChristmas = countdownText({daysleft, hoursleft, minutesleft, secondsleft});
    }
}

CountdownScriptCS::Layout CountdownScriptCS::layout(int w, int h) {
    // Multiplying before dividing matters, as 10 / 100 alone is 0 in integers. At 1080 by 1920
    // both m and x are 108, so the label starts at (108, 118), 10 pixels past the button's size.
    int m = std::min(w, h) * 10 / 100, x = w * 10 / 100;
    auto f = [](int v) { return static_cast<float>(v); };
    return {{f(x), f(m + 10), f(w), f(h)}, {f(x), 10, f(m), f(m)}};
}

void CountdownScriptCS::onGUI() {
    Layout l = layout(Screen::width(), Screen::height());
    Gui::label(l.label, timeToChristmas, &labelStyle);
    if (Gui::button(l.button, "", &backButtonStyle)) {
        IntersititalHider::pacedShowing();
        SceneManager::loadScene(0);
    }
}

void CountdownScriptCS::describe(ClassBuilder<CountdownScriptCS>& c) {
    c.state("timeToChristmas", &CountdownScriptCS::timeToChristmas)
        .field("labelStyle", &CountdownScriptCS::labelStyle)
        .field("backButtonStyle", &CountdownScriptCS::backButtonStyle)
        .state("daysleft", &CountdownScriptCS::daysleft)
        .state("hoursleft", &CountdownScriptCS::hoursleft)
        .state("minutesleft", &CountdownScriptCS::minutesleft)
        .state("secondsleft", &CountdownScriptCS::secondsleft)
        .state("updateFrequency", &CountdownScriptCS::updateFrequency)
        .state("lastUpdate", &CountdownScriptCS::lastUpdate);
}

}  // namespace hv
