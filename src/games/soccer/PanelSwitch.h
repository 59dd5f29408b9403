#pragma once
// Shows and hides one panel from buttons: the soccer scenes' quit prompt opens
// from their quit button and closes on its No.
#include "platform/Component.h"
#include "platform/Registry.h"

namespace hv {

class PanelSwitch : public Component {
public:
    Ref<GameObject> panel;
    void show() {
        if (panel) panel->setActive(true);
    }
    void hide() {
        if (panel) panel->setActive(false);
    }
    static void describe(ClassBuilder<PanelSwitch>& c) {
        c.field("panel", &PanelSwitch::panel).op("show", &PanelSwitch::show).op("hide", &PanelSwitch::hide);
    }
};

}  // namespace hv
