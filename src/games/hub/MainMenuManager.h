#pragma once
// The games hub of the workshop games and the dance show: gift total, play,
// dance, sound off/on, the levels picture and share.
#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class AudioSource;

class MainMenuManager : public Component {
public:
    struct Statics {
        std::vector<AudioSource*> SOUNDS;
    };
    static Statics& S() { return statics<Statics>(); }

    Ref<GameObject> turnSoundOnButton, turnSoundOffButton;
    Ref<GameObject> LevelsImage;
    Ref<GameObject> LoadingPanel;
    Ref<GameObject> Lights, Stockings;
    Ref<GameObject> backToMenuButton;
    Ref<GameObject> TotalGifts;

    void start() override;
    void update() override;
    void onDestroy() override;

    void playButtonFunction();
    void danceButtonFunction();
    void turnSoundOffButtonFunction();
    void turnSoundOnButtonFunction();
    void closeLevelsImageFunction();
    void turnOffLevelImage();
    // The levels control: brings the levels picture up with its back control.
    void showLevelsImage();
    void shareButtonFunction();
    void load();
    static void playClickSound();

    static void describe(ClassBuilder<MainMenuManager>& c);

private:
    void loadDance();
};

}  // namespace hv
