#pragma once
// A screen whose game is not built yet: it says so and leads home.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class PlaceholderScreen : public Component {
public:
    Ref<GameObject> title;
    void start() override;
    void goHome();
    static void describe(ClassBuilder<PlaceholderScreen>& c);
};

}  // namespace hv
