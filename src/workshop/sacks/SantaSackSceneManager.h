#pragma once
// The sack game: coloured boxes drop onto the belt in one of three lanes and
// ride to its end, where Santa's open sack stands in the lane the player
// swiped it to. Ten boxes in the sack send it off full; five sacks open the
// crane game. Three boxes dropped past the sack end the game.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/Statics.h"
#include "workshop/frame/WorkshopFrame.h"

namespace hv {

class SantaSackSceneManager : public WorkshopFrame {
public:
    struct Statics {
        int32_t giftCount = 0;  // boxes in the open sack
        bool newBoxCheck = false;
        int32_t droppedGifts = 0;
        std::vector<Color> COLORS;
    };
    static Statics& S() { return statics<Statics>(); }

    SantaSackSceneManager();

    TemplateRef conveyorBox;
    Ref<GameObject> newConveyorBox;
    Ref<GameObject> openSack;
    TemplateRef closedSack;
    Ref<GameObject> newClosedSack;
    Vec3 leftPosition{0}, midPosition{0}, rightPosition{0};
    int32_t randomLocation = 0;
    Ref<GameObject> GameOverPanel;

    void start() override;
    void update() override;

    void makeABox(const TemplateRef& box, Vec3 location);
    void newBoxAanayDo();
    void DeleteSack();

    static void describe(ClassBuilder<SantaSackSceneManager>& c);

private:
    void sendSack();
};

}  // namespace hv
