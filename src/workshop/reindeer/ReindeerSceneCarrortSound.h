#pragma once
// Plays the crunch of an eaten carrot, once per frame tick however many were
// eaten since the last one.
#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/Statics.h"

namespace hv {

class ReindeerSceneCarrortSound : public Component {
public:
    struct Statics {
        bool play = false;
    };
    static Statics& S() { return statics<Statics>(); }

    void start() override;
    void update() override;

    static void describe(ClassBuilder<ReindeerSceneCarrortSound>& c);
};

}  // namespace hv
