/*
 * Handles a gift that was not caught: it plays the miss sound, removes the object and takes one
 * from both the saved count and the round's points, or ends the game.
 */
#include "workshop/packing/PackingGiftSceneObjectDestroyer.h"

#include "app/PlayerPrefsManager.h"
#include "platform/Audio.h"
#include "workshop/frame/WorkshopFrame.h"
#include "workshop/packing/PackingGiftsStatics.h"

namespace hv {

void PackingGiftSceneObjectDestroyer::onCollisionEnter(GameObject& other) {
    if (auto sounds = gameObject().audioSources(); !sounds.empty()) sounds.front()->play();
    Objects::destroy(&other);
    auto& count = PlayerPrefsManager::S().packedGiftsCount;
    // The saved count stops at zero.
    if (count > 0) --count;
    auto& s = packingStatics();
    // Points are tested before they are lowered: with 1 in hand a miss leaves 0, and the next miss
    // ends the game.
    if (s.points < 1)
        WorkshopFrame::gameOverWith(gameOverPanel.get(), pausebutton.get(), s.gameOver);
    else
        --s.points;
}

void PackingGiftSceneObjectDestroyer::describe(ClassBuilder<PackingGiftSceneObjectDestroyer>& c) {
    c.field("gameOverPanel", &PackingGiftSceneObjectDestroyer::gameOverPanel)
        .field("pausebutton", &PackingGiftSceneObjectDestroyer::pausebutton);
}

}  // namespace hv
