#pragma once
// The frame the five workshop games share: scene start, back key, startup
// message, pause toggle, reaching the target (unlock, panel, gifts, dances),
// ending a pass, game over and the panel buttons. Each game's manager derives
// from it, names the fields as the game does and hands in its WorkshopGame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Registry.h"
#include "workshop/frame/WorkshopGame.h"

namespace hv {

class WorkshopFrame : public Component {
public:
    explicit WorkshopFrame(const WorkshopGame& g) : game(&g) {}

    const WorkshopGame* game;

    int32_t time = 0;  // cycle number
    std::vector<AudioSource*> ASource;
    Ref<GameObject> LevelUnlockedPanel;
    Ref<GameObject> letsText, letsBackground, arrowImage;
    Ref<GameObject> pausePanel;
    Ref<GameObject> pauseButton;
    Ref<GameObject> score;
    Ref<GameObject> progressBar;
    bool showed = false;
    bool ownPause = false;
    bool ownGameOver = false;
    bool passEnded = false;
    // Controls that pausing hides and continuing shows again.
    std::vector<Ref<GameObject>*> pauseHides;

    // The pause state: the shared flag or the game's own.
    bool& pauseState();
    virtual bool& gameOverFlag() { return ownGameOver; }

    // Frame operations (buttons).
    void pauseFunction();
    void continueFunction();
    void nextLevel();
    void restartFunction();
    void goToMainMenuFunction();
    void danceButtonFunction();
    virtual void turnOffStartupMessage();

    // Scene start, common part.
    void frameStart();
    // The back key, polled while held: save, then the games hub.
    void backKey();
    // The target test right after the count rose; true when the panel opened.
    bool reachTarget();
    void saveGifts();
    // The reindeer run's win, once per visit.
    void endPass();
    void refreshScore();
    void playSound(int slot);

    // Game over: the panel appears, the pause button goes, time stops.
    static void gameOverWith(GameObject* panel, GameObject* pauseButton, bool& flag, AudioSource* sound = nullptr);
    // A count with at least two digits.
    static std::string twoDigits(int32_t n);
    // The dance key a game unlocks in a cycle, or empty.
    static std::string danceFor(const WorkshopGame& g, int32_t cycle);

    // Registers the frame's fields and operations shared by every game.
    template <class T, class F>
    static F T::*as(F WorkshopFrame::*m) {
        return static_cast<F T::*>(m);
    }
    template <class T>
    static void describeFrame(ClassBuilder<T>& c) {
        c.state("time", as<T>(&WorkshopFrame::time))
            .computed("ASource", [](const T& t) { return t.clipNames(); })
            .field("LevelUnlockedPanel", as<T>(&WorkshopFrame::LevelUnlockedPanel))
            .state("letsText", as<T>(&WorkshopFrame::letsText))
            .field("pausePanel", as<T>(&WorkshopFrame::pausePanel))
            .field("pauseButton", as<T>(&WorkshopFrame::pauseButton))
            .field("score", as<T>(&WorkshopFrame::score))
            .op("pauseFunction", &WorkshopFrame::pauseFunction)
            .op("continueFunction", &WorkshopFrame::continueFunction)
            .op("nextLevel", &WorkshopFrame::nextLevel)
            .op("restartFunction", &WorkshopFrame::restartFunction)
            .op("goToMainMenuFunction", &WorkshopFrame::goToMainMenuFunction)
            .op("danceButtonFunction", &WorkshopFrame::danceButtonFunction)
            .op("turnOffStartupMessage", &WorkshopFrame::turnOffStartupMessage);
    }
    std::vector<std::string> clipNames() const;

private:
    void showControls(bool show);
};

}  // namespace hv
