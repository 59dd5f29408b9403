#pragma once
// The countdown screen drawn in the GUI pass, with its own back button.
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Gui.h"
#include "platform/Registry.h"

namespace hv {

class CountdownScriptCS : public Component {
public:
    std::string timeToChristmas;
    GuiStyle labelStyle;
    GuiStyle backButtonStyle;
    int32_t daysleft = 0, hoursleft = 0, minutesleft = 0, secondsleft = 0;
    float updateFrequency = 0.033333335f;
    float lastUpdate = 0;

    void start() override;
    void update() override;
    void onGUI() override;

    struct Layout {
        Rect label, button;
    };
    static Layout layout(int width, int height);

    static void describe(ClassBuilder<CountdownScriptCS>& c);

private:
    void setTimes();
};

}  // namespace hv
