#pragma once
// The house ads as the topmost pointer overlay: while a card is shown it takes
// every press (a tap on its close control closes it, one on its call to
// action opens the advertised game's store page); a tap on the banner strip
// is the banner's click.
#include "platform/PointerOverlay.h"

namespace hv {

class Game;

class AdsOverlay : public PointerOverlay {
public:
    explicit AdsOverlay(Game& game) : game_(game) {}
    bool takePointer(const PointerFrame& pointer) override;
    void pointerCancelled() override;

private:
    Game& game_;
};

}  // namespace hv
