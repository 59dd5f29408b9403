/*
 * Turns the menu's named operations into scene loads. playGame() takes its choice from the
 * destinationSceneID that ObjectClicker keeps on the object named "Main Camera"; the other
 * operations load one fixed scene each. describe() registers them by name.
 */
#include "app/NorthPoleButtonsScript.h"

#include "app/ObjectClicker.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace hv {

void NorthPoleButtonsScript::start() {
    // Sets the time scale back to 1, so a different value left by another scene does not carry
    // over into this menu.
    Time::setTimeScale(1);
    Screen::setOrientation(Orientation::Portrait);
}

void NorthPoleButtonsScript::playGame() {
    GameObject* cam = Objects::find("Main Camera");
    ObjectClicker* clicker = cam ? cam->getComponent<ObjectClicker>() : nullptr;
    // Without the camera or its ObjectClicker there is no pick to read, so nothing loads.
    if (!clicker) return;
    // The numbers are the ids that ObjectClicker::update() passes to showCard(), not positions in
    // its clickables: "Football" sits at index 4 there but has id 5. With no card open the id is
    // -1, which falls to default.
    switch (clicker->destinationSceneID) {
        case 0: openPackGifts(); break;
        case 1: openLoadSledge(); break;
        case 2: openFillGifts(); break;
        case 3: openFeedReindeer(); break;
        case 4: openIglooGame(); break;
        case 5: openSoccerGame(); break;
        default: break;
    }
}

void NorthPoleButtonsScript::openPackGifts() { SceneManager::loadScene("packingGiftsScene"); }
void NorthPoleButtonsScript::openLoadSledge() { SceneManager::loadScene("craneScene"); }
void NorthPoleButtonsScript::openFillGifts() { SceneManager::loadScene("santaSackScene"); }
void NorthPoleButtonsScript::openFeedReindeer() { SceneManager::loadScene("runningReindeerScene"); }
void NorthPoleButtonsScript::openIglooGame() { SceneManager::loadScene("popigloo"); }
void NorthPoleButtonsScript::openSoccerGame() { SceneManager::loadScene("SoccerCharacterSelect"); }
// Has no id in playGame(), so it is reached only as its own operation.
void NorthPoleButtonsScript::openWrapGifts() { SceneManager::loadScene("wrappingGiftsScene"); }
void NorthPoleButtonsScript::goBack() { SceneManager::loadScene("main"); }

void NorthPoleButtonsScript::describe(ClassBuilder<NorthPoleButtonsScript>& c) {
    c.op("playGame", &NorthPoleButtonsScript::playGame)
        .op("openPackGifts", &NorthPoleButtonsScript::openPackGifts)
        .op("openLoadSledge", &NorthPoleButtonsScript::openLoadSledge)
        .op("openFillGifts", &NorthPoleButtonsScript::openFillGifts)
        .op("openFeedReindeer", &NorthPoleButtonsScript::openFeedReindeer)
        .op("openIglooGame", &NorthPoleButtonsScript::openIglooGame)
        .op("openSoccerGame", &NorthPoleButtonsScript::openSoccerGame)
        .op("openWrapGifts", &NorthPoleButtonsScript::openWrapGifts)
        .op("goBack", &NorthPoleButtonsScript::goBack);
}

}  // namespace hv
