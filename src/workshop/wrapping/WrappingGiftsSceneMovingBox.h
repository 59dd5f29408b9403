#pragma once
// A box of the wrapping game: its colour, drawn at its start, and its arrival
// at the wrapping place.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class WrappingGiftsSceneMovingBox : public Component {
public:
    Color color;

    void start() override;
    void update() override;
    static void describe(ClassBuilder<WrappingGiftsSceneMovingBox>& c);
};

}  // namespace hv
