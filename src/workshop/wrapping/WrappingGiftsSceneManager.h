#pragma once
// The wrapping game: boxes arrive one at a time in one of five colours; the
// player presses the matching colour button. Twenty wrapped gifts open the
// sack game.
#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"
#include "workshop/frame/WorkshopFrame.h"

namespace hv {

class WrappingGiftsSceneManager : public WorkshopFrame {
public:
    struct Statics {
        bool boxCheck = false;
        std::vector<Color> COLORS;
    };
    static Statics& S() { return statics<Statics>(); }

    WrappingGiftsSceneManager();

    TemplateRef MovingBox;
    Ref<GameObject> newBox, oldBox;
    Ref<GameObject> gameoverpanel;
    Ref<GameObject> button1, button2, button3, button4, button5;
    // Wrong presses in this visit and the colour (index in COLORS) the box
    // had at the last one, for the cue that tells the player.
    int wrongPresses = 0;
    int wrongColour = -1;

    void start() override;
    void update() override;

    void greyButton() { colourButton(0, nullptr); }
    void redButton() { colourButton(1, nullptr); }
    void blueButton() { colourButton(2, "blueButton"); }
    void greenButton() { colourButton(3, "greenButton"); }
    void yellowButton() { colourButton(4, nullptr); }
    void onScreenButtonsFunction() {}
    void deleteBox();

    static void describe(ClassBuilder<WrappingGiftsSceneManager>& c);

private:
    void colourButton(int colour, const char* mustBeSelected);
    void check();
    void playBoxCloseAnimation();
    void playBoxShakeAnimation();
    void gamoverFunction();
};

}  // namespace hv
