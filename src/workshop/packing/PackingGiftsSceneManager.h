#pragma once
// The packing game: gifts fall one at a time, the player drags an open box
// under them; twenty packed gifts open the wrapping game.
#include "platform/Component.h"
#include "platform/Registry.h"
#include "workshop/frame/WorkshopFrame.h"
#include "workshop/packing/PackingGiftsStatics.h"

namespace hv {

class PackingGiftsSceneManager : public WorkshopFrame {
public:
    using Statics = PackingGiftsStatics;
    static Statics& S() { return packingStatics(); }
    static const char* const kGiftNames[11];

    PackingGiftsSceneManager() : WorkshopFrame(WorkshopGames::packing) {}

    bool wait = true;
    Ref<GameObject> Gift;
    TemplateRef box;
    Vec3 bottomLeftCorner{0};
    Quat fixedRotation{1, 0, 0, 0};

    bool& gameOverFlag() override { return S().gameOver; }
    void start() override;
    void update() override;
    void turnOffStartupMessage() override;
    void createGift();

    static void describe(ClassBuilder<PackingGiftsSceneManager>& c);
};

}  // namespace hv
