/*
 * Works out at scene start which dances may be played, then answers taps on the dance buttons. The
 * flags share their index with kDances, and a button is matched to its dance by object name. A tap
 * on a playable dance switches Santa's animation, while OKAY opens the play-more panel for a
 * button whose lock child is still showing. The shared pause flag silences these handlers.
 */
#include "games/dance/DanceList.h"

#include <string>

#include "common/SharedPause.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Store.h"
#include "platform/UI.h"

namespace hv {

// Gives false for a name outside the table, and for each dance until start() has filled the flags.
bool DanceList::isPlayable(std::string_view dance) {
    for (size_t i = 0; i < kDances.size(); ++i)
        if (kDances[i].name == dance) return S().playable[i];
    return false;
}

void DanceList::sound(size_t i) {
    if (i < ASource.size()) ASource[i]->play();
}

void DanceList::start() {
    if (playMoreGamePanel) playMoreGamePanel->setActive(false);
    ASource = gameObject().audioSources();
    for (size_t i = 0; i < kDances.size(); ++i) {
        std::string name(kDances[i].name);
        // The table supplies the default when nothing is stored: salsa_dancing_16 then reads 1 and
        // is playable, headspin_5 reads 0 and stays locked. A stored value other than 1 also
        // locks.
        S().playable[i] = Store::getInt(name, kDances[i].playableFromStart ? 1 : 0) == 1;
        if (!S().playable[i]) continue;
        GameObject* button = Objects::find(name);
        // Child 1 is the lock mark; OKAY() later reads its active state to tell a locked button
        // from an open one.
        if (button && button->childCount() > 1) button->child(1)->setActive(false);
    }
    if (ScrollViewBGPanel) ScrollViewBGPanel->setActive(false);
}

void DanceList::danceListButtonsFunction() {
    if (sharedPauseFlag()) return;
    // The click comes before the checks below, so a tap on a locked dance is heard too.
    sound(3);
    GameObject* tapped = UI::selected();
    if (!tapped) return;
    for (size_t i = 0; i < kDances.size(); ++i) {
        if (tapped->name() != kDances[i].name || !S().playable[i]) continue;
        if (santa && santa->animator()) santa->animator()->play(tapped->name());
    }
}

void DanceList::OKAY() {
    if (sharedPauseFlag()) return;
    GameObject* tapped = UI::selected();
    if (!tapped || tapped->childCount() < 2 || !tapped->child(1)->activeSelf()) return;
    sound(4);
    showPlayMorGamePanel();
}

void DanceList::showPlayMorGamePanel() {
    if (sharedPauseFlag()) return;
    if (playMoreGamePanel) playMoreGamePanel->setActive(true);
}

void DanceList::closePlayMoreGamePanel() {
    if (sharedPauseFlag()) return;
    sound(3);
    if (playMoreGamePanel) playMoreGamePanel->setActive(false);
}

void DanceList::describe(ClassBuilder<DanceList>& c) {
    c.field("santa", &DanceList::santa)
        .field("ScrollViewBGPanel", &DanceList::ScrollViewBGPanel)
        .field("playMoreGamePanel", &DanceList::playMoreGamePanel)
        .op("danceListButtonsFunction", &DanceList::danceListButtonsFunction)
        .op("OKAY", &DanceList::OKAY)
        .op("closePlayMoreGamePanel", &DanceList::closePlayMoreGamePanel);
    // The index is captured by value, so each entry reads its own slot, and reads it afresh
    // whenever the value is asked for.
    for (size_t i = 0; i < kDances.size(); ++i) c.classValue(std::string(kDances[i].name).c_str(), [i] { return S().playable[i]; });
}

}  // namespace hv
