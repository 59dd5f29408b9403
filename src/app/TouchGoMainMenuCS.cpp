/*
 * Runs the quit prompt from one value, gamestate. The back key flips it in update, onGUI draws the
 * box and acts on the answers while it is open, and takePointer claims the pointer for just as
 * long. The rectangles are worked out again on each GUI call, so they follow a change of screen
 * size.
 */
#include "app/TouchGoMainMenuCS.h"

#include "platform/Application.h"
#include "platform/Gui.h"
#include "platform/Input.h"

namespace hv {

void TouchGoMainMenuCS::awake() { addPointerOverlay(); }

bool TouchGoMainMenuCS::takePointer(const PointerFrame&) { return gamestate == GAME_STATE_AREYOUSURE; }

void TouchGoMainMenuCS::start() {
    gamestate = GAME_STATE_NORMAL;
    if (mainCanvas) mainCanvas->setActive(true);
    (void)Screen::height();  // read and not used, as ever
}

void TouchGoMainMenuCS::update() {
    if (!Input::getKeyDown(Key::Escape)) return;
    // A panel in place of the home panel (the privacy policy) takes the key.
    if (mainCanvas && !mainCanvas->activeSelf()) return;
    // The else keeps one key press to one change; two separate tests would open the prompt and
    // close it again at once.
    if (gamestate == GAME_STATE_NORMAL)
        gamestate = GAME_STATE_AREYOUSURE;
    else if (gamestate == GAME_STATE_AREYOUSURE)
        gamestate = GAME_STATE_NORMAL;
}

TouchGoMainMenuCS::Layout TouchGoMainMenuCS::layout(int32_t W, int32_t H) {
    auto r = [](int32_t l, int32_t t, int32_t w, int32_t h) {
        return Rect{static_cast<float>(l), static_cast<float>(t), static_cast<float>(w), static_cast<float>(h)};
    };
    // Heights and vertical offsets come from W, so the prompt keeps its shape on any screen. For
    // 1000 x 2000 the box is 800 x 400 at (100, 800), Yes spans y 880 to 1000 and No 1030 to 1150.
    Layout L;
    L.box = r(W / 2 - (W * 40) / 100, H / 2 - (W * 40) / 200, (W * 80) / 100, (W * 80) / 200);
    L.yes = r(W / 2 - (W * 30) / 100, H / 2 - (((W * 40) / 100) * 30) / 100, (W * 60) / 100, (W * 60) / 500);
    L.no = r(W / 2 - (W * 30) / 100, H / 2 + (W * 3) / 100, (W * 60) / 100, (W * 60) / 500);
    return L;
}

void TouchGoMainMenuCS::onGUI() {
    if (gamestate != GAME_STATE_AREYOUSURE) return;
    Layout L = layout(Screen::width(), Screen::height());
    // The tag is left open here; each label below begins with the closing bracket.
    std::string size = "<size=" + std::to_string(statics<Statics>().fontsize);
    Gui::box(L.box, size + ">Are you sure you want to quit?</size>", &boxStyle);
    if (Gui::button(L.yes, size + ">Yes</size>", &yesStyle)) Application::quit();
    if (Gui::button(L.no, size + ">No</size>", &noStyle)) gamestate = GAME_STATE_NORMAL;
}

void TouchGoMainMenuCS::describe(ClassBuilder<TouchGoMainMenuCS>& c) {
    c.state("gamestate", &TouchGoMainMenuCS::gamestate)
        .state("GAME_STATE_NORMAL", &TouchGoMainMenuCS::GAME_STATE_NORMAL)
        .state("GAME_STATE_AREYOUSURE", &TouchGoMainMenuCS::GAME_STATE_AREYOUSURE)
        .field("mainCanvas", &TouchGoMainMenuCS::mainCanvas)
        .field("boxStyle", &TouchGoMainMenuCS::boxStyle)
        .field("yesStyle", &TouchGoMainMenuCS::yesStyle)
        .field("noStyle", &TouchGoMainMenuCS::noStyle)
        .classField("fontsize", &Statics::fontsize);
}

}  // namespace hv
