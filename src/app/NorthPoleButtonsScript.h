#pragma once
// The North Pole menu's controls: play the picked game, open the wrapping
// game, go home.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class NorthPoleButtonsScript : public Component {
public:
    void start() override;
    void playGame();
    void openPackGifts();
    void openLoadSledge();
    void openFillGifts();
    void openFeedReindeer();
    void openIglooGame();
    void openSoccerGame();
    void openWrapGifts();
    void goBack();

    static void describe(ClassBuilder<NorthPoleButtonsScript>& c);
};

}  // namespace hv
