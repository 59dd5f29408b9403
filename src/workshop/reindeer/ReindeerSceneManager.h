#pragma once
// The reindeer run's manager: the count of carrots eaten, the target of
// thirty that ends the pass through the workshop, and the waves of carrots
// and obstacles it spawns ahead of the runner. The pause toggle and the crash
// live on the runner (RunningSanta).
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/Statics.h"
#include "workshop/frame/WorkshopFrame.h"

namespace hv {

class ReindeerSceneManager : public WorkshopFrame {
public:
    struct Statics {
        int32_t points = 0;
        bool unlockCheck = false;
        int32_t carrotCount = 0;
        bool carrotCheck = false;
        int32_t hurdleCount = 0;
    };
    static Statics& S() { return statics<Statics>(); }

    ReindeerSceneManager() : WorkshopFrame(WorkshopGames::reindeer) {}

    TemplateRef carrot;
    Ref<GameObject> newCarrot;
    Vec3 carrotPosition{0};
    std::vector<TemplateRef> Hurdles;
    int32_t randomIndex = 0;
    Ref<GameObject> newHurdle;

    void start() override;
    void update() override;

    static void describe(ClassBuilder<ReindeerSceneManager>& c);

private:
    void spawnCarrot();
    void spawnHurdles();
};

}  // namespace hv
