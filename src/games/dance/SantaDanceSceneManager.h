/*
 * Declares the show's controller, whose progress sits in class-wide statics while scene objects,
 * audio sources and the next corner belong to the instance.
 */
#pragma once
// The dance show: a warm-up of corner buttons fills the bar, then Santa
// dances with the dance list, zoom and pause.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class AudioSource;

class SantaDanceSceneManager : public Component {
public:
    // Kept outside the instance, so the values outlast a scene reload until start() resets them.
    struct Statics {
        // Decides which zoom button returns after a pause.
        bool zoomed = false;
        bool danceON = false;
        // A request for another corner button: update() consumes it, hiding a corner raises it.
        bool goForNextButton = true;
        // Warm-up progress from 0 to 100, not a number of taps: each tap adds 10.
        int32_t tapCount = 0;
    };
    static Statics& S() { return statics<Statics>(); }

    Ref<GameObject> loadingBar;
    Ref<GameObject> loadingText;
    Ref<GameObject> ScrollViewBGPanel;
    Ref<GameObject> topLeftButton, topRightButton, buttomLeftButton, buttomRightButton;
    Ref<GameObject> maximizeButton;
    Ref<GameObject> pausePanel;
    Ref<GameObject> pauseButton;
    Ref<GameObject> zoomButton, zoomOutButton;
    // The corner to show next: 0 top left, 1 top right, 2 bottom left, otherwise bottom right.
    int32_t randomNumber = 0;
    std::vector<AudioSource*> ASource;

    void start() override;
    void update() override;

    void buttonClick();
    void zoomButtonFunction();
    void pauseFunction();
    void restartFunction();
    void goToMainMenuFunction();
    void minimizePanel();
    void maximizePanel();
    void playFunction();

    // Called by name through invoke, so these names must agree with the strings built in the
    // source file.
    void turnOffTopLeftButton();
    void turnOffTopRightButton();
    void turnOffBottomLeftButton();
    void turnOffButtomLeftButton();
    void turnOffBottomRightButton();

    static void describe(ClassBuilder<SantaDanceSceneManager>& c);

private:
    void sound(size_t i);
    void hideCorner(Ref<GameObject>& button);
    // Corner buttons up now.
    int cornersShown();
};

}  // namespace hv
