#pragma once
// The sledge's loading zone in the crane game: a sack that lands in it shows
// on the sledge; three send the sledge off with its reindeer and it comes
// back empty. Counts sledges toward the target, and ends the game after the
// third missed sack. Continue and next level are pressed here.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/Statics.h"
#include "workshop/frame/WorkshopFrame.h"

namespace hv {

class craneSceneScoreCounter : public WorkshopFrame {
public:
    struct Statics {
        int32_t droppedGifts = 0;
    };
    static Statics& S() { return statics<Statics>(); }

    craneSceneScoreCounter();

    Ref<GameObject> sack_1, sack_2, sack_3;
    Ref<GameObject> ReindeerMover;
    Ref<GameObject> GameOverPanel;
    int32_t sackCount = 0;

    void start() override;
    void update() override;
    void onTriggerEnter(GameObject& other) override;

    void turnOffSacks();
    void playReindeerIdle();

    static void describe(ClassBuilder<craneSceneScoreCounter>& c);

private:
    void sendSledge();
    void stopDepartureSounds();
};

}  // namespace hv
