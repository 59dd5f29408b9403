/*
 * Runs the choice of kicker ahead of the penalty game. At the start the first kicker is shown and
 * the unlock flags and gift total are loaded from Store, where FootballScript writes them. Each
 * step to the next kicker swaps the figure and then offers either the play button or the text on
 * how to unlock. The choice is kept in shared(), where the kicker figures, Santa and the ball read
 * it once the game scene runs.
 */
#include "games/soccer/CharacterSelect.h"

#include "common/ShareSheet.h"
#include "platform/Application.h"
#include "platform/SceneManager.h"
#include "platform/Settings.h"
#include "platform/Social.h"
#include "platform/Store.h"
#include "platform/UI.h"

namespace hv {

namespace {
void show(const Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void CharacterSelect::awake() {
    if (!shared().instance) shared().instance = this;
}

void CharacterSelect::start() {
    auto& s = shared();
    s.characterSelected = 0;
    // Only the first figure stays visible, in step with characterSelected being reset to 0 above.
    for (size_t i = 0; i < players.size(); ++i) show(players[i], i == 0);
    show(info, false);
    show(playButton, true);
    for (int i = 0; i < 3; ++i) {
        // A flag that was never stored keeps the value the list already holds, by default 1, 0, 0:
        // kicker 0 open, the others locked.
        if (!Store::hasKey(unlockKey(i))) continue;
        // A short list is padded with 0, which means locked: with one entry and i = 2 it grows to
        // three, and entry 1 stays locked.
        if (unlockedCharacters.size() <= static_cast<size_t>(i)) unlockedCharacters.resize(i + 1, 0);
        unlockedCharacters[i] = Store::getInt(unlockKey(i));
    }
    if (Store::hasKey("giftsWon")) {
        giftsWon = Store::getInt("giftsWon");
        if (giftsWonText && giftsWonText->ui()) giftsWonText->ui()->setText("Gifts: " + std::to_string(giftsWon));
    }
}

// A number outside the list counts as locked, so callers need no range check of their own.
bool CharacterSelect::unlocked(int kicker) const {
    return kicker >= 0 && static_cast<size_t>(kicker) < unlockedCharacters.size() && unlockedCharacters[kicker] != 0;
}

void CharacterSelect::_NextCharacter() {
    auto& s = shared();
    int last = static_cast<int>(players.size()) - 1;
    // With no players last is -1, and going on would index an empty list below.
    if (last < 0) return;
    if (s.characterSelected >= 0 && s.characterSelected <= last) show(players[s.characterSelected], false);
    // Wraps after the last kicker: with three players last is 2, and the steps run 0, 1, 2, 0.
    s.characterSelected = s.characterSelected < last ? s.characterSelected + 1 : 0;
    show(players[s.characterSelected], true);
    LockUnlockCharacter();
}

void CharacterSelect::LockUnlockCharacter() {
    int k = shared().characterSelected;
    if (unlocked(k)) {
        show(info, false);
        show(playButton, true);
        return;
    }
    show(info, true);
    // A kicker without a text still gets the info panel, which then keeps the words it had.
    if (infoText && infoText->ui() && k >= 0 && k < static_cast<int>(infoTextStrings.size())) infoText->ui()->setText(infoTextStrings[k]);
    show(playButton, false);
}

void CharacterSelect::_Play() {
    // The play button is hidden for a locked kicker; a stray call must not start one either.
    if (!unlocked(shared().characterSelected)) return;
    SceneManager::loadScene("SoccerGamePlay");
}
void CharacterSelect::_Home() { SceneManager::loadScene("main"); }
void CharacterSelect::_Back() { SceneManager::loadScene("northpolemenu"); }

void CharacterSelect::_Share() {
    ShareSheet::share("Pinewhirl", "Checkout this cool penalty shootout with Santa and win gifts. " + Settings::get("link.soccer"));
}
void CharacterSelect::_LikeUs() { Application::openURL(Settings::get("link.soccer")); }
void CharacterSelect::_Leaderboard() { Social::showLeaderboardUI(); }
void CharacterSelect::_Achievement() { Social::showAchievementsUI(); }
void CharacterSelect::_Quit() { Application::quit(); }

void CharacterSelect::describe(ClassBuilder<CharacterSelect>& c) {
    c.field("players", &CharacterSelect::players)
        .field("info", &CharacterSelect::info)
        .field("infoText", &CharacterSelect::infoText)
        .field("playButton", &CharacterSelect::playButton)
        .field("giftsWonText", &CharacterSelect::giftsWonText)
        .field("unlockedCharacters", &CharacterSelect::unlockedCharacters)
        .state("giftsWon", &CharacterSelect::giftsWon)
        .state("infoTextStrings", &CharacterSelect::infoTextStrings)
        .classField("instance", &Statics::instance)
        .classField("characterSelected", &Statics::characterSelected)
        .op("_NextCharacter", &CharacterSelect::_NextCharacter)
        .op("_Play", &CharacterSelect::_Play)
        .op("_Home", &CharacterSelect::_Home)
        .op("_Back", &CharacterSelect::_Back)
        .op("_Share", &CharacterSelect::_Share)
        .op("_LikeUs", &CharacterSelect::_LikeUs)
        .op("_Leaderboard", &CharacterSelect::_Leaderboard)
        .op("_Achievement", &CharacterSelect::_Achievement)
        .op("_Quit", &CharacterSelect::_Quit)
        .op("LockUnlockCharacter", &CharacterSelect::LockUnlockCharacter);
}

}  // namespace hv
