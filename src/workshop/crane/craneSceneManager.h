#pragma once
// The crane game's hook: a full sack hangs from it while the crane carries it
// over the yard; the drop button lets the sack fall, and a new one hangs a
// second later. Pause, menu, restart, dance and the back key live here; the
// sledge's loading zone (craneSceneScoreCounter) keeps the count.
#include "platform/Component.h"
#include "platform/Registry.h"
#include "workshop/frame/WorkshopFrame.h"

namespace hv {

class craneSceneManager : public WorkshopFrame {
public:
    craneSceneManager();

    TemplateRef sack;
    Ref<GameObject> newSack;
    Ref<GameObject> dropButton;

    void start() override;
    void update() override;

    void throwGift();
    void makeNewSack();
    void ButtonOff();

    static void describe(ClassBuilder<craneSceneManager>& c);
};

}  // namespace hv
