#pragma once
// The home screen's quit prompt, opened and closed with the back key. While
// it is open it is a modal panel: it takes the pointer, only its own buttons
// answer, and the home screen behind it is dimmed.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Gui.h"
#include "platform/Math.h"
#include "platform/PointerOverlay.h"
#include "platform/Registry.h"

namespace hv {

class TouchGoMainMenuCS : public Component, public PointerOverlay {
public:
    struct Statics {
        int32_t fontsize = 1;
    };
    int32_t gamestate = 0;
    int32_t GAME_STATE_NORMAL = 0;
    int32_t GAME_STATE_AREYOUSURE = 1;
    Ref<GameObject> mainCanvas;
    // The look of the prompt's box and of its two answers (scene data: the
    // game's panel card, a confirm and a cancel button).
    GuiStyle boxStyle, yesStyle, noStyle;

    void awake() override;
    void start() override;
    void update() override;
    void onGUI() override;

    bool takePointer(const PointerFrame& pointer) override;
    bool dimsBehind() const override { return gamestate == GAME_STATE_AREYOUSURE; }

    struct Layout {
        Rect box, yes, no;
    };
    // The prompt's rectangles in GUI space for a W x H screen.
    static Layout layout(int32_t w, int32_t h);

    static void describe(ClassBuilder<TouchGoMainMenuCS>& c);
};

}  // namespace hv
