#pragma once
// A short burst where an igloo popped: its children named "Chunk..." fly out
// from the middle and fall, the child "Flash" swells and fades; then the
// whole burst removes itself.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Registry.h"

namespace hv {

class IglooBurst : public Component {
public:
    float life = 0.9f;   // seconds until the burst is gone
    float speed = 7;     // chunk speed out from the middle, units per second
    float gravity = 14;  // units per second squared

    void start() override;
    void update() override;

    static void describe(ClassBuilder<IglooBurst>& c);

private:
    struct Chunk {
        GameObject* object;
        Vec3 from, velocity;
    };
    std::vector<Chunk> chunks_;
    GameObject* flash_ = nullptr;
    Vec3 flashScale_{1};
    float flashAlpha_ = 1;
    float age_ = 0;
};

}  // namespace hv
