#pragma once
// Marks the wall behind the runner that takes missed carrots away; the
// carrots themselves act on meeting it.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class ReindeerSceneCarrotDestroyer : public Component {
public:
    static void describe(ClassBuilder<ReindeerSceneCarrotDestroyer>&) {}
};

}  // namespace hv
