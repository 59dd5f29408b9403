/*
 * Each frame turns the manager's public state into one line of text with its colours. A wrong
 * press is noticed by comparing the manager's running count with the last one seen here, so the
 * manager needs no link back. A finished game overrides everything else; otherwise the state of
 * the current box decides the line.
 */
#include "workshop/wrapping/WrappingGiftsSceneCue.h"

#include "platform/Animator.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "workshop/wrapping/WrappingGiftsSceneManager.h"

namespace hv {

namespace {
constexpr float kWrongShown = 1.2f;  // seconds the wrong-colour line stays
const Color kWaitBack{0.12f, 0.12f, 0.16f, 0.75f}, kWaitText{0.75f, 0.75f, 0.8f, 1};
const Color kReadyBack{1, 0.8f, 0.2f, 0.95f}, kReadyText{0.3f, 0.12f, 0.02f, 1};
const Color kWrongBack{0.75f, 0.08f, 0.1f, 0.95f}, kWrongText{1, 1, 1, 1};
const Color kDoneBack{0.1f, 0.5f, 0.2f, 0.95f}, kDoneText{1, 1, 1, 1};

void say(UIElement* ui, const std::string& text, Color back, Color fore) {
    ui->setText(text);
    ui->color = back;
    ui->textColor = fore;
}
}  // namespace

// The names follow the order of COLORS in the manager's start(); -1, a colour not found there,
// gets the fallback.
const char* WrappingGiftsSceneCue::colourName(int colour) {
    static const char* names[] = {"grey", "red", "blue", "green", "yellow"};
    return colour >= 0 && colour < 5 ? names[colour] : "another colour";
}

void WrappingGiftsSceneCue::update() {
    UIElement* ui = gameObject().ui();
    auto* m = manager ? manager->getComponent<WrappingGiftsSceneManager>() : nullptr;
    if (!ui || !m) return;
    if (m->wrongPresses != seenWrong_) {
        seenWrong_ = m->wrongPresses;
        // A further mistake moves the deadline: wrong presses at 10.0 and 10.8 s keep the line up
        // until 12.0 s.
        wrongUntil_ = Time::timeSinceLevelLoad() + kWrongShown;
    }
    const std::string wrong = std::string("Wrong colour! This box is ") + colourName(m->wrongColour) + ".";
    if (m->ownGameOver) {
        // The press that ended the game says why on the panel as well.
        if (!toldGameOver_ && seenWrong_ > 0) {
            // Written once, so text put there later is not overwritten.
            if (UIElement* msg = gameOverMessage ? gameOverMessage->ui() : nullptr)
                msg->setText(std::string("Wrong colour! It was ") + colourName(m->wrongColour) + ".");
            toldGameOver_ = true;
        }
        say(ui, wrong, kWrongBack, kWrongText);
        return;
    }
    GameObject* box = m->newBox.get();
    Animator* a = box ? box->animator() : nullptr;
    bool closing = a && a->isInState("MovingBoxFallAnimation");
    // Closing beats the deadline, so a right press soon after a wrong one shows its success at
    // once. The z test below must agree with colourButton(), or the player would be told to press
    // while presses are still ignored.
    if (Time::timeSinceLevelLoad() < wrongUntil_ && !closing)
        say(ui, wrong, kWrongBack, kWrongText);
    else if (closing)
        say(ui, "Wrapped!", kDoneBack, kDoneText);
    else if (!box || box->transform().position().z > 0)
        say(ui, "Wait for the box\u2026", kWaitBack, kWaitText);
    else
        say(ui, "Now! Press its colour.", kReadyBack, kReadyText);
}

void WrappingGiftsSceneCue::describe(ClassBuilder<WrappingGiftsSceneCue>& c) {
    c.field("manager", &WrappingGiftsSceneCue::manager).field("gameOverMessage", &WrappingGiftsSceneCue::gameOverMessage);
}

}  // namespace hv
