/*
 * Each control call appends an item to the current game's GuiPass, and a button also answers at
 * once from the press and release that guiPass stored there before calling onGUI. Drawing and
 * clicking are thus one call, and call order decides which of two overlapping buttons gets a
 * click. The codecs below turn styles and picture references into JSON and back, looking pictures
 * up by name.
 */
#include "platform/Gui.h"

#include <regex>

#include "engine/Game.h"
#include "engine/GuiPass.h"

namespace hv {

TextAlign parseAlign(const Json& j, const char* key, TextAlign def, LoadContext& ctx);

namespace Gui {

namespace {
// The style is copied into the item, so the caller's need not outlive the call; null gives a
// default GuiStyle.
void add(const char* kind, const Rect& r, const std::string& text, const GuiStyle* style) {
    Game::current().gui().items.push_back({kind, r, text, style ? *style : GuiStyle{}});
}
}  // namespace

void label(const Rect& r, const std::string& text, const GuiStyle* style) { add("label", r, text, style); }
void box(const Rect& r, const std::string& text, const GuiStyle* style) { add("box", r, text, style); }

bool button(const Rect& r, const std::string& text, const GuiStyle* style) {
    add("button", r, text, style);
    auto& g = Game::current().gui();
    // A pending caption presses the first button that matches without its tags, wherever the
    // pointer is: "Play" matches "<b>Play</b>". The reset stops a second button from firing and
    // tells guiPass the caption was found.
    if (g.pendingCaption && *g.pendingCaption == stripTags(text)) {
        g.pendingCaption.reset();
        return true;
    }
    // Press and release must both fall inside, so dragging off a button cancels it.
    if (g.clickThisPass && r.contains(g.downPos) && r.contains(g.upPos)) {
        g.clickThisPass = false;  // one control takes the click
        return true;
    }
    return false;
}

std::string stripTags(const std::string& text) {
    static const std::regex tags("</?(size|b|i|color)(=[^>]*)?>");
    return std::regex_replace(text, tags, "");
}

}  // namespace Gui

// Keys are applied over what s already holds, so a field the JSON leaves out keeps its value.
void FieldCodec<GuiStyle>::read(const Json& j, GuiStyle& s, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("a style must be a JSON object");
    for (auto& [k, v] : j.items()) {
        if (k == "fontSize")
            FieldCodec<int32_t>::read(v, s.fontSize, ctx);
        else if (k == "textColor")
            FieldCodec<Color>::read(v, s.textColor, ctx);
        else if (k == "backgroundColor")
            FieldCodec<Color>::read(v, s.backgroundColor, ctx);
        else if (k == "wordWrap")
            FieldCodec<bool>::read(v, s.wordWrap, ctx);
        else if (k == "background")
            FieldCodec<PictureRef>::read(v, s.background, ctx);
        else if (k == "align")
            s.align = parseAlign(j, "align", s.align, ctx);
        else
            ctx.fail("unknown style key \"" + k + "\"");
    }
}

Json FieldCodec<GuiStyle>::write(const GuiStyle& s) {
    Json j = {{"fontSize", s.fontSize}, {"textColor", FieldCodec<Color>::write(s.textColor)}, {"wordWrap", s.wordWrap}};
    if (s.background) j["background"] = s.background->name;
    return j;
}

void FieldCodec<PictureRef>::read(const Json& j, PictureRef& p, LoadContext& ctx) {
    if (j.is_null()) {
        p = nullptr;
        return;
    }
    if (!j.is_string()) ctx.fail("expected a picture name");
    p = Pictures::get(j.get<std::string>());
    if (!p) ctx.fail("no picture named \"" + j.get<std::string>() + "\"");
}

Json FieldCodec<PictureRef>::write(const PictureRef& p) { return p ? Json(p->name) : Json(); }

}  // namespace hv
