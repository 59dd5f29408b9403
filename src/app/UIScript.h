/*
 * Declares the component that holds the home and privacy policy canvases, swaps them, loads scenes
 * on request and uses the days left to Christmas to choose trackSanta's scene.
 */
#pragma once
// The home screen's controls.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class UIScript : public Component {
public:
    Ref<GameObject> thecanvas;
    Ref<GameObject> privacypolicyCanvas;

    void start() override;
    void update() override;
    void trackSanta();
    void showTree();
    void showCountdown();
    void showIglooGame();
    void showNorthPoleGamesMenu();
    void privacyPolicyButtonPressed();
    void hidePrivacyPolicy();

    static void describe(ClassBuilder<UIScript>& c);

private:
    float daysToChristmas();
};

}  // namespace hv
