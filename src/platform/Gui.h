#pragma once
// The immediate-mode GUI pass (inside Component::onGUI). GUI space: pixels,
// origin top-left, y down. Texts may carry rich-text size tags
// ("<size=30>Yes</size>").
#include <string>

#include "platform/Math.h"
#include "platform/Picture.h"
#include "platform/Registry.h"
#include "platform/UI.h"

namespace hv {

struct GuiStyle {
    int fontSize = 0;  // 0: the default size
    Color textColor{1, 1, 1, 1};
    TextAlign align = TextAlign::UpperLeft;
    bool wordWrap = true;
    PictureRef background;
    Color backgroundColor{0, 0, 0, 0};
};

namespace Gui {
void label(const Rect& r, const std::string& text, const GuiStyle* style = nullptr);
void box(const Rect& r, const std::string& text, const GuiStyle* style = nullptr);
// True in the pass in which the button was clicked.
bool button(const Rect& r, const std::string& text, const GuiStyle* style = nullptr);
// Removes rich-text tags.
std::string stripTags(const std::string& text);
}  // namespace Gui

template <>
struct FieldCodec<GuiStyle> {
    static void read(const Json& j, GuiStyle& s, LoadContext& ctx);
    static Json write(const GuiStyle& s);
};
template <>
struct FieldCodec<PictureRef> {
    static void read(const Json& j, PictureRef& p, LoadContext& ctx);
    static Json write(const PictureRef& p);
};

}  // namespace hv
