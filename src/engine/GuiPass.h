#pragma once
// The immediate-mode GUI pass: what was drawn in the last pass (for the
// window and for dumps) and the clicks it answers.
#include <optional>
#include <string>
#include <vector>

#include "platform/Gui.h"

namespace hv {

struct GuiItem {
    std::string kind;  // label, box, button
    Rect rect;         // GUI space
    std::string text;
    GuiStyle style;
};

struct GuiPass {
    std::vector<GuiItem> items;      // being drawn
    std::vector<GuiItem> lastItems;  // the last finished pass
    std::optional<std::string> pendingCaption;
    bool captionMissed = false;
    std::string missedCaption;
    // Pointer in GUI space.
    bool clickThisPass = false;
    Vec2 downPos{0}, upPos{0};
    bool downValid = false;
    // The modal panel (a component drawing in this pass) that had the pointer
    // when the press began: only its buttons answer the click. Null: any.
    const void* downOwner = nullptr;
    int screenHeight = 0;
    // Index of the first item a modal panel drew, the screen behind it dimmed
    // (-1: none); for the items being drawn and the last finished pass.
    int dimBefore = -1, lastDimBefore = -1;
};

}  // namespace hv
