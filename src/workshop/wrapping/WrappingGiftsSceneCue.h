#pragma once
// The wrapping game's cue above the colour buttons: it says whether the box
// takes a press yet (presses while it rides in or closes are ignored, so the
// player must see that it is not ready), and after a wrong press which
// colour the box really is, on the game-over panel too when that press ended
// the game. It only shows; the manager decides.
#include <string>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class WrappingGiftsSceneCue : public Component {
public:
    Ref<GameObject> manager;          // the object with the game's manager
    Ref<GameObject> gameOverMessage;  // the game-over panel's message text

    void update() override;
    static void describe(ClassBuilder<WrappingGiftsSceneCue>& c);

    static const char* colourName(int colour);

private:
    int seenWrong_ = 0;
    float wrongUntil_ = -1;
    bool toldGameOver_ = false;
};

}  // namespace hv
