/*
 * Turns the screen to portrait on start, writes the active scene's name into the title if that
 * object has a UI element, and loads "main" from goHome.
 */
#include "app/PlaceholderScreen.h"

#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"

namespace hv {

void PlaceholderScreen::start() {
    Screen::setOrientation(Orientation::Portrait);
    if (title && title->ui()) title->ui()->setText("\"" + SceneManager::activeSceneName() + "\"\nis not built yet");
}

void PlaceholderScreen::goHome() { SceneManager::loadScene("main"); }

void PlaceholderScreen::describe(ClassBuilder<PlaceholderScreen>& c) {
    c.field("title", &PlaceholderScreen::title).op("goHome", &PlaceholderScreen::goHome);
}

}  // namespace hv
