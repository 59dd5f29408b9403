#pragma once
// An elf beside the sack game's belt: faces one way for 2 to 4 seconds, then
// the other way (its sprite mirrored) for 3, over and over.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class santaSackSceneElfs : public Component {
public:
    bool rotateCheck = false;

    void start() override;
    void update() override;
    void rotateElf();
    void turnOnRotateCheck();

    static void describe(ClassBuilder<santaSackSceneElfs>& c);
};

}  // namespace hv
