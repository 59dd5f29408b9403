#pragma once
// Draws the retained UI (in object order) and the last immediate-mode GUI
// pass with Dear ImGui's draw lists. ImGui only draws here: no widgets, no
// input; where things are comes from the engine's own layout
// (UIElement::screenRect, GuiItem rects), so what is drawn is what clicks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "backend/desktop/Gl.h"
#include "backend/desktop/RichText.h"
#include "backend/desktop/TextureCache.h"
#include "platform/Math.h"

struct ImFont;
struct ImFontAtlas;
struct ImDrawList;
struct ImGuiContext;

namespace hv {

class Game;
class UIElement;
struct GuiItem;

class UiPainter {
public:
    explicit UiPainter(TextureCache& textures);
    // Starts rasterising the fonts on a worker, so that it overlaps opening
    // the window; the next UiPainter takes the result (or bakes its own).
    static void startBakingFonts();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Records this frame's draw lists for a screen of the game's size.
    void build(Game& game, float dt);
    // Draws the recorded lists into the bound framebuffer (which may be a
    // multiple of the screen size, for captures).
    void render(int framebufferWidth, int framebufferHeight);
    // A fingerprint of the recorded lists: equal lists draw equal pixels.
    uint64_t fingerprint() const;

    // What a frame's recorded lists drew, to tell later which of its
    // elements a frame draws again unchanged: a summary of each element
    // (its vertices, pictures and clips hashed, and its bounds), not a copy.
    struct SpanInfo {
        uint64_t hash;
        float x0, y0, x1, y1;
    };
    struct Recording {
        struct Cmd {
            uintptr_t tex;
            float clip[4];
            unsigned elems, idxOffset, vtxOffset;
        };
        size_t lists = 0;
        std::vector<Cmd> cmds;  // the first list's
        // Index ranges of the first list, one per UI element, GUI item, ad or notice.
        std::vector<std::pair<size_t, size_t>> spans;
        std::vector<SpanInfo> info;  // one per span; empty unless there is one list
        size_t elements = 0;  // indices over all lists, in drawing order
    };
    using Ranges = std::vector<std::pair<size_t, size_t>>;
    void record(Recording& into) const;
    // Splits `now` into what may be drawn ahead (back) and what must be
    // drawn over it each frame (front): the elements that changed since
    // `last`, and any later one that overlaps them. Drawing back then front
    // gives the same pixels as drawing all in order, as the elements moved
    // ahead touch none of the ones they skip. False when the two frames'
    // elements do not pair up; `backKey` tells back parts apart.
    static bool split(const Recording& now, const Recording& last, Ranges& back, Ranges& front, uint64_t& backKey);
    // Boxes around what the given index ranges of the last recording draw,
    // one per element they hold (screen pixels, origin top-left, y down);
    // empty when unknown. Reads the lists as built: call before the next build.
    std::vector<Rect> boxes(const Recording& r, const Ranges& ranges) const;
    // Draws the given index ranges of the recorded lists, in drawing order.
    void render(int framebufferWidth, int framebufferHeight, const Ranges& ranges);

    // The smallest text size drawn in the GUI pass, in pixels, for a screen.
    static float minGuiTextSize(int screenWidth, int screenHeight);
    // Whether the font atlas holds this character at every baked size (a
    // character it lacks is drawn as a stand-in mark).
    static bool bakedAtEverySize(uint32_t codepoint);

private:
    void pointAttributes(unsigned firstVertex);
    struct Baked {
        ImFont* font;
        float size;
        bool bold;
    };
    void takeFonts();
    ImFont* pick(float size, bool bold) const;
    float measure(const std::string& t, const rich::Style& s) const;
    void text(ImDrawList* dl, const Rect& guiRect, const std::string& text, const rich::Style& base, int align, bool wrap, float tagScale,
              float minSize, float alpha, bool shadow);
    void element(ImDrawList* dl, UIElement& ui, float screenH);
    void guiItem(ImDrawList* dl, Game& game, const GuiItem& item);
    void image(ImDrawList* dl, GLuint tex, const Rect& r, Color tint, float alpha, float fill, int method, float rounding);
    // The raised face of a coloured button: shadow, fill, top highlight and rim.
    void buttonFace(ImDrawList* dl, const Rect& g, Color color, float alpha, float shade, float round, float k);
    // House ads (banner strip, interstitial card) and the short notice, above everything else.
    void houseAds(ImDrawList* dl, Game& game);
    void notice(ImDrawList* dl, Game& game);
    // One line of text centred in r, shrunk to fit its width.
    void fitLine(ImDrawList* dl, const Rect& r, const std::string& str, float size, bool bold, Color color, float alpha);

    TextureCache& textures_;
    ImGuiContext* ctx_ = nullptr;
    ImFontAtlas* atlas_ = nullptr;  // ours: the context only borrows it
    std::vector<Baked> fonts_;
    GLuint fontTex_ = 0, program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLint projLoc_ = -1, texLoc_ = -1;
    float screenW_ = 1, screenH_ = 1;
    Vec2 mouseGui_{-1};
    std::vector<std::pair<size_t, size_t>> spans_;
    bool mouseHeld_ = false;
};

}  // namespace hv
