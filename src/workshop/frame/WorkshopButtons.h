#pragma once
// The shared panels' buttons (pause menu, level unlocked, game over, pause
// button) are one set of templates for every workshop game, so they call this
// relay on the scene's "GameManager", which hands the press to the game's own
// manager there: the first component on that object whose class has the
// operation. A game whose frame is split over other objects names them in
// `also`, asked in order when nothing here answers.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class WorkshopButtons : public Component {
public:
    std::vector<Ref<GameObject>> also;

    void pauseFunction() { forward("pauseFunction"); }
    void continueFunction() { forward("continueFunction"); }
    void nextLevel() { forward("nextLevel"); }
    void restartFunction() { forward("restartFunction"); }
    void goToMainMenuFunction() { forward("goToMainMenuFunction"); }
    void danceButtonFunction() { forward("danceButtonFunction"); }

    static void describe(ClassBuilder<WorkshopButtons>& c);

private:
    void forward(const std::string& op);
};

}  // namespace hv
