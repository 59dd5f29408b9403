#pragma once
// The countdown written into a retained-UI text every frame.
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class ChristmasCountdownScript : public Component {
public:
    Ref<GameObject> text;
    int32_t daysleft = 0, hoursleft = 0, minutesleft = 0, secondsleft = 0;
    std::string timeToChristmas;

    void start() override;
    void update() override;
    void goHome();

    static void describe(ClassBuilder<ChristmasCountdownScript>& c);

private:
    void setTimes();
};

}  // namespace hv
