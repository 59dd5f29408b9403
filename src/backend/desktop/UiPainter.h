#pragma once
// Draws the retained UI (in object order) and the last immediate-mode GUI
// pass with Dear ImGui's draw lists. ImGui only draws here: no widgets, no
// input; where things are comes from the engine's own layout
// (UIElement::screenRect, GuiItem rects), so what is drawn is what clicks.
#include <string>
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

    // The smallest text size drawn in the GUI pass, in pixels, for a screen.
    static float minGuiTextSize(int screenWidth, int screenHeight);

private:
    struct Baked {
        ImFont* font;
        float size;
        bool bold;
    };
    ImFont* pick(float size, bool bold) const;
    float measure(const std::string& t, const rich::Style& s) const;
    void text(ImDrawList* dl, const Rect& guiRect, const std::string& text, const rich::Style& base, int align, bool wrap, float tagScale,
              float minSize, float alpha, bool shadow);
    void element(ImDrawList* dl, UIElement& ui, float screenH);
    void guiItem(ImDrawList* dl, Game& game, const GuiItem& item);
    void image(ImDrawList* dl, GLuint tex, const Rect& r, Color tint, float alpha, float fill, int method, float rounding);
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
    bool mouseHeld_ = false;
};

}  // namespace hv
