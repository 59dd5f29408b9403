/*
 * Turns the game's UI objects, immediate GUI items, house ads and notice into one ImGui draw list,
 * then sends it to OpenGL. build() comes first: it takes the baked fonts on its first call, draws
 * in stacking order and notes which run of indices each element produced. fingerprint(), record(),
 * boxes() and render() read the draw data that build() left in the ImGui context, so they describe
 * the latest build. split() compares two recordings and divides the indices into a back that stood
 * still and a front that changed or lies over a change; render() can draw either part by its index
 * ranges.
 */
#include "backend/desktop/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <string_view>
#include <vector>

#include "backend/desktop/FontAtlasCache.h"
#include "engine/Fonts.h"
#include "engine/Game.h"
#include "engine/GuiPass.h"
#include "engine/ModalPanels.h"
#include "engine/NoticePlace.h"
#include "engine/services/AdsState.h"
#include "engine/services/DesktopRequests.h"
#include "engine/services/Services.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace hv {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUV;
out vec4 vColor;
void main() { vUV = aUV; vColor = aColor; gl_Position = uProj * vec4(aPos, 0.0, 1.0); }
)";

const char* kFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() { outColor = vColor * texture(uTex, vUV); }
)";

// Shade scales the colour channels and leaves alpha alone. The clamp lets callers brighten freely:
// 0.95 at shade 1.08 would be 1.026 and stays at 1.
ImU32 rgba(Color c, float alpha = 1, float shade = 1) {
    auto ch = [&](float v) { return std::clamp(v * shade, 0.0f, 1.0f); };
    return ImGui::ColorConvertFloat4ToU32(ImVec4(ch(c.r), ch(c.g), ch(c.b), std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

ImTextureID texId(GLuint t) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t)); }

// Converts between an origin at the bottom left and one at the top left. On a 100 high screen, a
// rect at y 10 with height 20 moves to 100 - 10 - 20 = 70. Applying it twice gives the first rect
// back.
Rect toGui(const Rect& r, float screenH) { return {r.x, screenH - r.y - r.height, r.width, r.height}; }

// guiItem() centres the text of boxes and buttons whose style passes this test, so a field added
// here changes which items keep their own alignment. The background colour counts by its alpha
// alone, since at zero alpha it draws nothing.
bool isDefaultStyle(const GuiStyle& s) {
    GuiStyle d;
    return s.fontSize == d.fontSize && s.align == d.align && !s.background && s.backgroundColor.a <= 0 && s.textColor == d.textColor &&
           s.wordWrap == d.wordWrap;
}

// Large sizes (titles) get the common glyphs only: baking is most of the
// window's start-up. Single symbols, not whole blocks, keep the atlas small.
ImVector<ImWchar> buildRanges(bool large) {
    ImFontAtlas defaults;
    ImFontGlyphRangesBuilder b;
    b.AddRanges(defaults.GetGlyphRangesDefault());
    static const ImWchar latinExtended[] = {0x0100, 0x017F, 0};
    if (!large) b.AddRanges(latinExtended);
    static const ImWchar extra[] = {0x2010, 0x2044,  // dashes, quotes, bullets, ellipsis
                                    0x20AC, 0x20AC,  // euro
                                    0x2190, 0x2193,  // arrows
                                    0x2196, 0x2199,  // diagonal arrows (the soccer aiming pad)
                                    0x2600, 0x2606,  // sun, cloud, snowman, stars
                                    0x2660, 0x2667,  // card suits (hearts)
                                    0x2713, 0x2717,  // ticks and crosses
                                    0x2744, 0x2746,  // snowflakes
                                    0};
    b.AddRanges(extra);
    ImVector<ImWchar> ranges;
    b.BuildRanges(&ranges);
    return ranges;
}

// Built once, also from the baking worker.
const ImVector<ImWchar>& glyphRangeList(bool large) {
    // ImGui keeps the pointer to a font's ranges until the atlas is built, so the lists must
    // outlive the call that hands them over. Function-local statics do, and their initialisation
    // is safe when the worker and the main thread arrive together.
    static const ImVector<ImWchar> full = buildRanges(false), common = buildRanges(true);
    return large ? common : full;
}

const ImWchar* glyphRanges(bool large) { return glyphRangeList(large).Data; }

}  // namespace

bool UiPainter::bakedAtEverySize(uint32_t codepoint) {
    // The short list is contained in the full one, so a code point found here is asked for at
    // every size. The ranges are pairs of first and last code point, ended by a zero.
    const ImVector<ImWchar>& r = glyphRangeList(true);
    for (int i = 0; i + 1 < r.Size && r[i]; i += 2)
        if (codepoint >= r[i] && codepoint <= r[i + 1]) return true;
    return false;
}

// 3.6% of the shorter side, with a floor of 12: a 1280 by 720 screen gives 25.92, while a shorter
// side of 300 would give 10.8 and gets 12.
float UiPainter::minGuiTextSize(int w, int h) { return std::max(12.0f, 0.036f * static_cast<float>(std::min(w, h))); }

namespace {

// The font pointers and the pixels belong to the atlas and live no longer than it does. Whoever
// takes the atlas out must finish with the pixels before clearing its texture data.
struct BakedFonts {
    std::unique_ptr<ImFontAtlas> atlas;
    std::vector<std::pair<ImFont*, std::pair<float, bool>>> fonts;  // font, size and boldness
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
};

// What the atlas is baked from, for the cache's key: the font files as they
// are now, every size, the glyph ranges and the builder's version.
std::string atlasKey(const std::vector<std::pair<std::string, std::pair<float, bool>>>& faces) {
    // A setting that changes the baked result has to show up in this text, or a cached atlas baked
    // with the old setting would still match. That covers the flags and oversampling in bake() and
    // the limit of 64 that selects the glyph list.
    std::string key = std::string("imgui ") + IMGUI_VERSION + ", alpha8, oversample 1x1, no cursors, no power-of-two height\n";
    for (auto& [file, sb] : faces) {
        key += fontcache::fileStamp(file) + " size " + std::to_string(sb.first) + (sb.second ? " bold" : "") + " ranges";
        for (const ImWchar* r = glyphRanges(sb.first >= 64); *r; ++r) key += " " + std::to_string(*r);
        key += "\n";
    }
    return key;
}

// Rasterises the atlas: pure CPU work that needs no ImGui context and no GL.
// A start that finds the atlas it would bake in the cache takes it from there.
BakedFonts bake() {
    BakedFonts b;
    b.atlas = std::make_unique<ImFontAtlas>();
    ImFontAtlas& atlas = *b.atlas;
    atlas.Flags |= ImFontAtlasFlags_NoMouseCursors | ImFontAtlasFlags_NoPowerOfTwoHeight;
    struct Want {
        const char* file;
        float size;
        bool bold;
    };
    const char* regular = fonts::sansFile(false).c_str();
    const char* bold = fonts::sansFile(true).c_str();
    const Want wants[] = {{regular, 18, false}, {regular, 36, false}, {regular, 72, false},
                          {bold, 36, true},     {bold, 72, true},     {bold, 120, true}};
    std::vector<std::pair<std::string, std::pair<float, bool>>> faces;
    std::vector<float> sizes;
    // A face without a file is skipped in both lists together, so faces and sizes keep the same
    // indices. Fonts from the cache rely on that: loaded[i] takes its size and boldness from
    // faces[i].
    for (auto& w : wants)
        if (*w.file) faces.push_back({w.file, {w.size, w.bold}}), sizes.push_back(w.size);
    // With no font file the path stays empty, which turns off both loading and saving, so the
    // built-in fallback font is not cached.
    std::string cache = faces.empty() ? std::string() : fontcache::defaultPath(), key = cache.empty() ? std::string() : atlasKey(faces);
    std::vector<ImFont*> loaded;
    if (!cache.empty() && fontcache::load(cache, key, atlas, sizes, loaded)) {
        for (size_t i = 0; i < loaded.size(); ++i) b.fonts.push_back({loaded[i], faces[i].second});
    } else {
        for (auto& [file, sb] : faces) {
            ImFontConfig cfg;
            cfg.OversampleH = 1;
            cfg.OversampleV = 1;
            cfg.PixelSnapH = false;
            // Sizes 18 and 36 get the full glyph list, 72 and 120 the common one. The limit must
            // agree with the one in atlasKey(). A file that fails to load yields null and is left
            // out of the list.
            if (ImFont* f = atlas.AddFontFromFileTTF(file.c_str(), sb.first, &cfg, glyphRanges(sb.first >= 64))) b.fonts.push_back({f, sb});
        }
        // The size of 13 also serves as a mark: takeFonts() recognises the fallback by a single
        // font of exactly this size.
        if (b.fonts.empty()) b.fonts.push_back({atlas.AddFontDefault(), {13.0f, false}});
    }
    // One channel: the glyphs are white with coverage for alpha, which the
    // texture's swizzle gives back to the shader. No power-of-two height: the
    // rows past the last glyph would be 1.5 MB of nothing.
    atlas.GetTexDataAsAlpha8(&b.pixels, &b.width, &b.height);
    // Saved after the pixels are asked for, as that call is what builds the atlas. An atlas that
    // came from the cache is not written back, nor is one where some face failed to load, since
    // its fonts would no longer line up with the faces in the key.
    if (!cache.empty() && loaded.empty() && b.fonts.size() == faces.size()) fontcache::save(cache, key, atlas);
    // The glyphs are baked: the font files (six copies, 4.4 MB) go.
    atlas.ClearInputData();
    return b;
}

// The one future shared by startBakingFonts() and takeFonts(). It is valid from the start of a
// bake until its result is taken, so repeated starts in between do nothing.
std::future<BakedFonts>& baking() {
    static std::future<BakedFonts> f;
    return f;
}

}  // namespace

void UiPainter::startBakingFonts() {
#ifdef __EMSCRIPTEN__
    // No threads in the browser: baked when the painter is made.
    if (!baking().valid()) baking() = std::async(std::launch::deferred, bake);
#else
    if (!baking().valid()) baking() = std::async(std::launch::async, bake);
#endif
}

UiPainter::UiPainter(TextureCache& textures) : textures_(textures) {
    program_ = gl::program(kVertex, kFragment);
    projLoc_ = glGetUniformLocation(program_, "uProj");
    texLoc_ = glGetUniformLocation(program_, "uTex");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    // The vertex array remembers the index buffer and, for each attribute, the array buffer bound
    // when its pointer is set. Both must therefore be bound before pointAttributes() runs;
    // render() then has only to refill them.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    pointAttributes(0);
    glBindVertexArray(0);
}

// The vertex attributes, from the given vertex of the bound buffer on.
void UiPainter::pointAttributes(unsigned firstVertex) {
    // The pointer arguments are byte offsets into the bound buffer. With ImGui's usual 20-byte
    // vertex, firstVertex 3 puts the position at 60, the texture coordinates at 68 and the colour
    // at 76. The colour's four bytes are normalised to 0 to 1.
    auto at = [firstVertex](size_t field) { return reinterpret_cast<void*>(firstVertex * sizeof(ImDrawVert) + field); };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, col)));
}

// The fonts are taken when the first UI is built, not when the window
// opens: the first scene's loading meanwhile gives their baking time to end.
void UiPainter::takeFonts() {
    // Waits here if the worker is still baking; a deferred bake runs now on this thread. Taking
    // the result empties the future, so a later painter bakes for itself unless a new bake was
    // started.
    BakedFonts baked = baking().valid() ? baking().get() : bake();
    if (baked.fonts.size() == 1 && baked.fonts[0].second.first == 13.0f)
        Log::warn("window: no DejaVu Sans font found (see the fonts line above); using ImGui's built-in font");
    IMGUI_CHECKVERSION();
    // A context made with a shared atlas does not own it. The painter holds it from here on and
    // deletes it itself, after the context that refers to it.
    atlas_ = baked.atlas.release();
    ctx_ = ImGui::CreateContext(atlas_);
    ImGui::SetCurrentContext(ctx_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Promises ImGui that the draw code honours a command's vertex offset, which lets one list
    // hold more vertices than 16-bit indices can reach. Code that looks up a vertex must add
    // VtxOffset to the index.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    for (auto& [f, sb] : baked.fonts) fonts_.push_back({f, sb.first, sb.second});
    int w = baked.width, h = baked.height;
    unsigned char* pixels = baked.pixels;
    glGenTextures(1, &fontTex_);
    glBindTexture(GL_TEXTURE_2D, fontTex_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The rows of a one-byte-per-pixel atlas follow each other without padding. With the default
    // alignment of 4, a width that is not a multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    // WebGL has no swizzle: white glyphs with their coverage as alpha.
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i) rgba[i * 4 + 3] = pixels[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
#else
    // Sampling yields white with the stored coverage as alpha, so the fragment shader can multiply
    // glyphs and pictures by the vertex colour in the same way.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
#endif
    io.Fonts->SetTexID(texId(fontTex_));
    // Frees the memory that pixels points into, so it has to follow the upload. The glyph metrics
    // stay, and measuring text still works.
    io.Fonts->ClearTexData();
}

UiPainter::~UiPainter() {
    glDeleteTextures(1, &fontTex_);
    glDeleteProgram(program_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
    if (ctx_) ImGui::DestroyContext(ctx_);
    delete atlas_;
}

// Looks first among faces of the wanted weight, then among all, for the smallest one of at least
// 85% of the size. For 40 the limit is 34, so 36 serves; for 50 it is 42.5, so 72 is scaled down.
// Regular text at 100 finds no regular face that large and gets bold 120. When nothing is large
// enough, the largest face of that weight is scaled up.
ImFont* UiPainter::pick(float size, bool bold) const {
    const Baked* best = nullptr;
    for (int pass = 0; pass < 2 && !best; ++pass)
        for (auto& b : fonts_) {
            if (pass == 0 && b.bold != bold) continue;
            // The smallest baked size that is not much smaller than asked.
            if (b.size >= size * 0.85f && (!best || b.size < best->size)) best = &b;
        }
    if (!best)
        for (auto& b : fonts_)
            if ((b.bold == bold || fonts_.size() == 1) && (!best || b.size > best->size)) best = &b;
    return best ? best->font : fonts_.front().font;
}

// Uses the same face that text() will draw with. Measuring with another one would give line breaks
// and centring that do not fit the drawn glyphs.
float UiPainter::measure(const std::string& t, const rich::Style& s) const {
    ImFont* f = pick(s.size, s.bold);
    return f->CalcTextSizeA(s.size, FLT_MAX, 0, t.data(), t.data() + t.size()).x;
}

void UiPainter::text(ImDrawList* dl, const Rect& r, const std::string& str, const rich::Style& base, int align, bool wrap, float tagScale,
                     float minSize, float alpha, bool shadow) {
    if (str.empty() || alpha <= 0.001f) return;
    // Tags are parsed into styled runs, the runs are laid out as lines of pieces, and the pieces
    // are drawn one by one. Sizes in tags go through tagScale, which lets retained UI text follow
    // the UI scale while GUI items pass 1.
    auto runs = rich::parse(str, base, tagScale, minSize);
    float pad = std::min(r.width, r.height) > 40 ? 4.0f : 1.0f;
    auto lines =
        rich::layout(runs, wrap ? r.width - 2 * pad : 0, [this](const std::string& t, const rich::Style& s) { return measure(t, s); });
    float total = 0;
    for (auto& l : lines) total += l.height;
    // Alignment is a number from 0 to 8 in rows of three: the remainder gives left, centre or
    // right, the quotient top, middle or bottom. So 4 is centred both ways and 7 is bottom centre.
    int h = align % 3, v = align / 3;
    // The whole block of lines is placed at once: 30 pixels of text centred in a 100 high box
    // start 35 below its top. Text taller than the box sticks out evenly on both sides when
    // centred.
    float y = v == 0 ? r.y + pad : v == 1 ? r.y + (r.height - total) / 2 : r.y + r.height - pad - total;
    for (auto& l : lines) {
        float x = h == 0 ? r.x + pad : h == 1 ? r.x + (r.width - l.width) / 2 : r.x + r.width - pad - l.width;
        for (auto& p : l.pieces) {
            ImFont* f = pick(p.style.size, p.style.bold);
            // Sets small pieces lower so that mixed sizes share a line. In a line of height 47.2
            // and ascent 40, a piece of size 40 starts 2.4 down, while one of size 20 starts at
            // 11.8 + 16 + 1.2 = 29.
            ImVec2 pos(x + p.x, y + (l.height - p.style.size * 1.18f) / 2 + (l.ascent - p.style.size) * 0.8f + p.style.size * 0.06f);
            const char* b = p.text.data();
            const char* e = b + p.text.size();
            if (shadow) {
                // The shadow goes in before the glyphs so that they cover it. Its offset grows
                // with the text and is at least one pixel down, and its alpha follows the piece's
                // own, so faded text has a faded shadow.
                float o = std::max(1.0f, p.style.size * 0.05f);
                dl->AddText(f, p.style.size, ImVec2(pos.x + o * 0.6f, pos.y + o), rgba({0, 0, 0.05f, 0.45f * p.style.a}, alpha), b, e);
            }
            dl->AddText(f, p.style.size, pos, rgba({p.style.r, p.style.g, p.style.b, p.style.a}, alpha), b, e);
        }
        y += l.height;
    }
}

void UiPainter::image(ImDrawList* dl, GLuint tex, const Rect& r, Color tint, float alpha, float fill, int method, float rounding) {
    ImU32 col = rgba(tint, alpha);
    if ((col >> IM_COL32_A_SHIFT) == 0 || fill <= 0) return;
    // Without a picture the tint fills the shape: the font texture is bound and every corner
    // samples its white pixel. Plain shapes and glyphs then share a texture, which lets ImGui put
    // them in one command.
    ImTextureID id = tex ? texId(tex) : texId(fontTex_);
    ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    auto uvAt = [&](float fx, float fy) { return tex ? ImVec2(fx, fy) : white; };
    // A full image is a plain quad whatever its method. Partial fills cut the picture instead of
    // squeezing it: method 1 at fill 0.25 in a rect at y 10, 80 high, starts at y 70 with v 0.75,
    // showing the bottom quarter. Rounded corners apply to full images alone.
    if (fill >= 1 || method == 0 || method == 1) {
        // Horizontal fills grow from the left, vertical ones from the bottom.
        float x1 = r.x + r.width, y0 = r.y, u1 = 1, v0 = 0;
        if (fill < 1 && method == 0) x1 = r.x + r.width * fill, u1 = fill;
        if (fill < 1 && method == 1) y0 = r.y + r.height * (1 - fill), v0 = 1 - fill;
        if (rounding > 0 && fill >= 1)
            dl->AddImageRounded(id, ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), uvAt(0, 0), uvAt(1, 1), col, rounding);
        else
            dl->AddImage(id, ImVec2(r.x, y0), ImVec2(x1, r.y + r.height), uvAt(0, v0), uvAt(u1, 1), col);
        return;
    }
    // Radial: a fan clockwise from twelve o'clock.
    const int steps = std::max(2, static_cast<int>(std::ceil(64 * fill)));
    ImVec2 c(r.x + r.width / 2, r.y + r.height / 2);
    auto edge = [&](float a) {
        float dx = std::sin(a), dy = -std::cos(a);
        float tx = std::fabs(dx) > 1e-6f ? (r.width / 2) / std::fabs(dx) : 1e9f;
        float ty = std::fabs(dy) > 1e-6f ? (r.height / 2) / std::fabs(dy) : 1e9f;
        float t = std::min(tx, ty);
        return ImVec2(c.x + dx * t, c.y + dy * t);
    };
    dl->PushTextureID(id);
    // The reserved counts must match what is written below: the centre plus steps + 1 rim points,
    // and three indices a triangle. For 16 steps that is 18 vertices and 48 indices. The texture
    // is pushed beforehand so that the triangles land in a command that uses it.
    dl->PrimReserve(steps * 3, steps + 2);
    // Read after the reservation, because reserving can begin a new vertex offset and reset this
    // counter to zero.
    auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    dl->PrimWriteVtx(c, uvAt(0.5f, 0.5f), col);
    for (int i = 0; i <= steps; ++i) {
        ImVec2 p = edge(2 * 3.14159265f * fill * static_cast<float>(i) / static_cast<float>(steps));
        dl->PrimWriteVtx(p, uvAt((p.x - r.x) / r.width, (p.y - r.y) / r.height), col);
    }
    for (int i = 0; i < steps; ++i) {
        dl->PrimWriteIdx(base);
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
    }
    dl->PopTextureID();
}

// Layers from back to front: a drop shadow, the face, a pale gloss over the upper half and an
// outline. Shade touches the face alone, so hovering or pressing leaves shadow and edge as they
// are. The other layers take the face's alpha, so a translucent button fades as a whole.
void UiPainter::buttonFace(ImDrawList* dl, const Rect& g, Color color, float alpha, float shade, float round, float k) {
    ImVec2 p0(g.x, g.y), p1(g.x + g.width, g.y + g.height);
    float drop = std::max(2.0f, g.height * 0.06f);
    dl->AddRectFilled(ImVec2(p0.x, p0.y + drop), ImVec2(p1.x, p1.y + drop), rgba({0, 0, 0.04f, 0.35f}, alpha * color.a), round);
    dl->AddRectFilled(p0, p1, rgba(color, alpha, shade), round);
    dl->AddRectFilled(p0, ImVec2(p1.x, p0.y + g.height * 0.5f), rgba({1, 1, 1, 0.13f}, alpha * color.a), round, ImDrawFlags_RoundCornersTop);
    dl->AddRect(p0, p1, rgba({1, 1, 1, 0.35f}, alpha * color.a), round, 0, std::max(1.0f, 2.5f * k));
}

void UiPainter::element(ImDrawList* dl, UIElement& ui, float screenH) {
    float alpha = ui.effectiveAlpha();
    // Hidden and empty elements add no indices, so build() records no span for them. An element
    // that fades in or out therefore changes the number of spans, and split() declines that frame.
    if (alpha <= 0.001f) return;
    Rect g = toGui(ui.screenRect(), screenH);
    if (g.width <= 0 || g.height <= 0) return;
    float k = UI::scale();
    // A panel that covers the screen to within a pixel gets square corners; rounded ones would let
    // the scene show through at the screen's corners.
    bool fullScreen = g.width >= screenW_ - 1 && g.height >= screenH_ - 1;
    GLuint tex = ui.picture ? textures_.get(ui.picture).id : 0;
    rich::Style ts;
    ts.size = std::max(6.0f, static_cast<float>(ui.fontSize) * k);
    ts.r = ui.textColor.r, ts.g = ui.textColor.g, ts.b = ui.textColor.b, ts.a = ui.textColor.a;
    int align = static_cast<int>(ui.align);
    switch (ui.kind) {
        case UIKind::Panel: {
            // 12% of the shorter side, up to 28 scaled units: a 200 by 100 panel at scale 1 gets
            // 12, a 600 by 400 one would get 48 and stops at 28.
            float round = fullScreen ? 0 : std::min(std::min(g.width, g.height) * 0.12f, 28 * k);
            if (tex)
                image(dl, tex, g, ui.color, alpha, 1, 0, round);
            else if (ui.color.a > 0)
                dl->AddRectFilled(ImVec2(g.x, g.y), ImVec2(g.x + g.width, g.y + g.height), rgba(ui.color, alpha), round);
            break;
        }
        case UIKind::Image: image(dl, tex, g, ui.color, alpha, ui.fill, static_cast<int>(ui.fillMethod), 0); break;
        case UIKind::Text:
            if (ui.color.a > 0) dl->AddRectFilled(ImVec2(g.x, g.y), ImVec2(g.x + g.width, g.y + g.height), rgba(ui.color, alpha));
            ts.bold = ui.fontSize >= 64;
            text(dl, g, ui.text, ts, align, true, k, 6, alpha, true);
            break;
        case UIKind::Button: {
            bool over = g.contains(mouseGui_);
            // The order decides: a disabled button stays dark even under the pointer, and holding
            // the mouse over it darkens before the hover brightening is considered. A shade above
            // 1 may push a picture's tint past 1, which rgba() clamps.
            float shade = !ui.interactable ? 0.55f : (over && mouseHeld_) ? 0.78f : over ? 1.08f : 1.0f;
            float a = ui.interactable ? alpha : alpha * 0.6f;
            float round = std::min(g.width, g.height) * 0.3f;
            if (tex)
                image(dl, tex, g, {ui.color.r * shade, ui.color.g * shade, ui.color.b * shade, ui.color.a}, a, 1, 0, 0);
            else if (ui.color.a > 0)
                buttonFace(dl, g, ui.color, a, shade, round, k);
            ts.bold = true;
            text(dl, g, ui.text, ts, align, true, k, 6, a, true);
            break;
        }
        case UIKind::Slider: {
            float span = ui.maxValue - ui.minValue;
            // Equal limits would divide by zero and put the knob at the left end instead. Reversed
            // limits work: from 10 down to 0, a value of 5 gives -5 / -10 = 0.5. Values outside
            // the limits stop at the ends.
            float t = span != 0 ? std::clamp((ui.value - ui.minValue) / span, 0.0f, 1.0f) : 0;
            float cy = g.y + g.height / 2, th = std::max(4.0f, g.height * 0.28f);
            dl->AddRectFilled(ImVec2(g.x, cy - th / 2), ImVec2(g.x + g.width, cy + th / 2), rgba({0.1f, 0.12f, 0.2f, 0.8f}, alpha), th / 2);
            dl->AddRectFilled(ImVec2(g.x, cy - th / 2), ImVec2(g.x + g.width * t, cy + th / 2), rgba(ui.color, alpha), th / 2);
            dl->AddCircleFilled(ImVec2(g.x + g.width * t, cy), g.height * 0.42f, rgba({1, 1, 1, 1}, alpha), 24);
            break;
        }
    }
}

void UiPainter::guiItem(ImDrawList* dl, Game& game, const GuiItem& item) {
    const GuiStyle& st = item.style;
    // Item rects already have their origin at the top left, so unlike element() nothing is flipped
    // here. The background comes first, by picture, button face or plain panel; boxes and buttons
    // without one get a stock look, and the text goes on top.
    bool plain = isDefaultStyle(st);
    const Rect& g = item.rect;
    float minSize = minGuiTextSize(game.screen().width, game.screen().height);
    ImVec2 p0(g.x, g.y), p1(g.x + g.width, g.y + g.height);
    float round = std::min(std::min(g.width, g.height) * 0.18f, minSize);
    int align = static_cast<int>(st.align);
    bool hasBackground = st.background || st.backgroundColor.a > 0;
    bool over = g.contains(mouseGui_);
    if (st.background) {
        // A picture is tinted by the style's colour when it has one.
        Color tint = st.backgroundColor.a > 0 ? st.backgroundColor : Color{1, 1, 1, 1};
        image(dl, textures_.get(st.background).id, g, tint, 1, 1, 0, 0);
    } else if (hasBackground && item.kind == "button") {
        // A coloured GUI button looks like the retained UI's buttons.
        float shade = over && mouseHeld_ ? 0.78f : over ? 1.08f : 1.0f;
        buttonFace(dl, g, st.backgroundColor, 1, shade, std::min(g.width, g.height) * 0.3f, UI::scale());
    } else if (hasBackground) {
        float panelRound = std::min(std::min(g.width, g.height) * 0.12f, minSize * 0.8f);
        dl->AddRectFilled(p0, p1, rgba(st.backgroundColor), panelRound);
    }
    if (item.kind == "box") {
        if (!hasBackground) {
            dl->AddRectFilled(p0, p1, rgba({0.06f, 0.08f, 0.18f, 0.93f}), round);
            dl->AddRect(p0, p1, rgba({0.75f, 0.85f, 1, 0.45f}), round, 0, std::max(1.0f, minSize * 0.08f));
        }
        // Stock alignment applies just to untouched styles; a style that changes any of the
        // compared fields keeps its own alignment, even if that is the default one.
        if (plain) align = static_cast<int>(TextAlign::UpperCenter);
    } else if (item.kind == "button") {
        if (!hasBackground) {
            float shade = over && mouseHeld_ ? 0.78f : over ? 1.1f : 1.0f;
            dl->AddRectFilled(p0, p1, rgba({0.22f, 0.32f, 0.58f, 1}, 1, shade), round);
            dl->AddRectFilled(p0, ImVec2(p1.x, p0.y + g.height * 0.5f), rgba({1, 1, 1, 0.12f}), round, ImDrawFlags_RoundCornersTop);
            dl->AddRect(p0, p1, rgba({0.8f, 0.88f, 1, 0.6f}), round, 0, std::max(1.0f, minSize * 0.08f));
        }
        if (plain) align = static_cast<int>(TextAlign::MiddleCenter);
    }
    rich::Style ts;
    // An unset font size becomes 1.2 times the readable minimum, about 31 on a screen whose
    // shorter side is 720. The minimum is passed on to text() as well, where it is given to the
    // tag parser.
    ts.size = st.fontSize > 0 ? static_cast<float>(st.fontSize) : minSize * 1.2f;
    ts.r = st.textColor.r, ts.g = st.textColor.g, ts.b = st.textColor.b, ts.a = st.textColor.a;
    ts.bold = item.kind == "button";
    // Moves a box's caption down from its top edge and shortens the rect by the same amount, so
    // the bottom edge stays where it was.
    Rect inner = item.kind == "box" ? Rect{g.x, g.y + minSize * 0.3f, g.width, g.height - minSize * 0.3f} : g;
    text(dl, inner, item.text, ts, align, st.wordWrap, 1, minSize, 1, true);
}

void UiPainter::fitLine(ImDrawList* dl, const Rect& r, const std::string& str, float size, bool bold, Color color, float alpha) {
    if (str.empty() || r.width <= 0) return;
    rich::Style st;
    st.size = size;
    st.bold = bold;
    float w = measure(str, st);
    // Text that is too wide shrinks in proportion: 300 wide at size 40 in a 150 wide box becomes
    // size 20. The floor of 6 wins over the fit, so very long text can still stick out. Text that
    // fits is not enlarged.
    if (w > r.width) st.size = std::max(6.0f, size * r.width / w);
    ImFont* f = pick(st.size, bold);
    // Measured again because the new size may select another baked face, whose widths need not
    // scale exactly. Centring on the old width would put the line off the middle.
    ImVec2 sz = f->CalcTextSizeA(st.size, FLT_MAX, 0, str.data(), str.data() + str.size());
    ImVec2 pos(r.x + (r.width - sz.x) / 2, r.y + (r.height - sz.y) / 2);
    dl->AddText(f, st.size, pos, rgba(color, alpha), str.data(), str.data() + str.size());
}

void UiPainter::houseAds(ImDrawList* dl, Game& game) {
    // Banner and full-screen card are separate: each is drawn when its flag is set and the layout
    // gave it some width. Layout rects are flipped with toGui(), and the sizes inside derive from
    // the rects or the screen, so the artwork scales with them.
    const AdsDrawState& d = game.services().ads->draw;
    AdsLayout l = adsLayout(d, game.screen().width, game.screen().height, game.screen().dpi);
    const Color gold{1, 0.82f, 0.3f, 1}, white{1, 1, 1, 1}, cream{1, 0.96f, 0.88f, 1};
    if (d.bannerVisible && l.banner.width > 0) {
        Rect g = toGui(l.banner, screenH_);
        ImVec2 p0(g.x, g.y), p1(g.x + g.width, g.y + g.height);
        // Corner colours run clockwise from the upper left, so the strip goes from red on the left
        // to green on the right and darkens downwards.
        dl->AddRectFilledMultiColor(p0, p1, rgba({0.72f, 0.07f, 0.13f, 1}), rgba({0.1f, 0.45f, 0.22f, 1}), rgba({0.06f, 0.33f, 0.16f, 1}),
                                    rgba({0.55f, 0.04f, 0.1f, 1}));
        float line = std::max(1.0f, g.height * 0.05f);
        dl->AddRectFilled(p0, ImVec2(p1.x, p0.y + line), rgba(gold));
        // Candy-cane dots along the bottom edge.
        for (float x = g.x + g.height * 0.25f; x < p1.x; x += g.height * 0.5f)
            dl->AddCircleFilled(ImVec2(x, p1.y - line * 1.6f), line * 0.7f, rgba(white, 0.55f), 8);
        // The "Ad" badge, then the promoted game in bold and its line.
        float badge = g.height * 0.42f;
        // Sizes follow the strip's height: at 100 the badge is 42 high and 52.5 wide and begins 18
        // from the left edge. The text takes what remains to its right.
        Rect b{g.x + g.height * 0.18f, g.y + (g.height - badge) / 2, badge * 1.25f, badge};
        dl->AddRectFilled(ImVec2(b.x, b.y), ImVec2(b.x + b.width, b.y + b.height), rgba(gold), badge * 0.25f);
        fitLine(dl, b, "Ad", badge * 0.62f, true, {0.35f, 0.05f, 0.08f, 1}, 1);
        std::string text = d.bannerText;
        // "house ad: Name: Some line" loses its first ten characters, then splits at the next
        // colon into "Name" and "Some line". Without a colon the whole text is the name, and it
        // gets the full height of the strip.
        if (text.rfind("house ad: ", 0) == 0) text = text.substr(10);
        auto colon = text.find(':');
        std::string name = text.substr(0, colon), tagline = colon == std::string::npos ? "" : text.substr(colon + 1);
        while (!tagline.empty() && tagline.front() == ' ') tagline.erase(0, 1);
        float left = b.x + b.width + g.height * 0.2f, right = p1.x - g.height * 0.2f;
        if (tagline.empty()) {
            fitLine(dl, {left, g.y, right - left, g.height}, name, g.height * 0.46f, true, white, 1);
        } else {
            fitLine(dl, {left, g.y + g.height * 0.06f, right - left, g.height * 0.5f}, name, g.height * 0.4f, true, white, 1);
            fitLine(dl, {left, g.y + g.height * 0.5f, right - left, g.height * 0.4f}, tagline, g.height * 0.3f, false, cream, 1);
        }
    }
    if (d.interstitialShown && l.card.width > 0) {
        // Covers the screen first, then places everything over it. The shorter side sets text,
        // line and corner sizes, so the card keeps its look in portrait and landscape.
        float w = screenW_, h = screenH_, s = std::min(w, h);
        dl->AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(w, h), rgba({0.04f, 0.07f, 0.2f, 1}), rgba({0.04f, 0.07f, 0.2f, 1}),
                                    rgba({0.12f, 0.22f, 0.45f, 1}), rgba({0.12f, 0.22f, 0.45f, 1}));
        // Snow: fixed flakes, so a capture repeats.
        uint32_t seed = 12345;
        auto next = [&] {
            // Unsigned overflow wraps by definition, so the sequence is the same everywhere. The
            // upper 24 bits over 2^24 give a value from 0 up to, but not including, 1. A flake
            // takes four values in turn: x, y, radius and alpha; an extra call would shift all
            // later flakes.
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < 70; ++i) {
            float x = next() * w, y = next() * h, r = s * (0.003f + 0.006f * next());
            dl->AddCircleFilled(ImVec2(x, y), r, rgba(white, 0.35f + 0.4f * next()), 10);
        }
        // The panel with the game's name, its line and the call to action.
        Rect p = toGui(l.panel, screenH_);
        float pw = p.width, ph = p.height;
        float round = s * 0.05f;
        dl->AddRectFilled(ImVec2(p.x, p.y + s * 0.012f), ImVec2(p.x + p.width, p.y + p.height + s * 0.012f), rgba({0, 0, 0.03f, 0.4f}),
                          round);
        dl->AddRectFilled(ImVec2(p.x, p.y), ImVec2(p.x + p.width, p.y + p.height), rgba({0.62f, 0.05f, 0.11f, 1}), round);
        dl->AddRectFilled(ImVec2(p.x, p.y), ImVec2(p.x + p.width, p.y + p.height * 0.5f), rgba({0.72f, 0.08f, 0.14f, 1}), round,
                          ImDrawFlags_RoundCornersTop);
        dl->AddLine(ImVec2(p.x + pw * 0.2f, p.y + ph * 0.52f), ImVec2(p.x + pw * 0.8f, p.y + ph * 0.52f), rgba(gold, 0.8f),
                    std::max(1.5f, s * 0.004f));
        dl->AddRect(ImVec2(p.x, p.y), ImVec2(p.x + p.width, p.y + p.height), rgba(gold), round, 0, std::max(2.0f, s * 0.008f));
        fitLine(dl, {p.x, p.y + ph * 0.08f, pw, ph * 0.12f}, "You might also like", s * 0.04f, false, cream, 0.85f);
        // Positions inside the panel are fractions of its size. The title fills 22% to 50% of the
        // height, just above the gold line at 52%, and the body text starts at 56%.
        fitLine(dl, {p.x + pw * 0.06f, p.y + ph * 0.22f, pw * 0.88f, ph * 0.28f}, d.interstitialTitle, s * 0.13f, true, white, 1);
        Rect body{p.x + pw * 0.08f, p.y + ph * 0.56f, pw * 0.84f, ph * 0.18f};
        rich::Style ts;
        ts.size = s * 0.055f;
        ts.r = cream.r, ts.g = cream.g, ts.b = cream.b;
        text(dl, body, d.interstitialText, ts, static_cast<int>(TextAlign::UpperCenter), true, 1, 6, 1, true);
        Rect a = toGui(l.action, screenH_);
        float ar = a.height * 0.5f;
        dl->AddRectFilled(ImVec2(a.x, a.y + s * 0.006f), ImVec2(a.x + a.width, a.y + a.height + s * 0.006f),
                          rgba({0.2f, 0.02f, 0.04f, 0.5f}), ar);
        dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(a.x + a.width, a.y + a.height), rgba(gold), ar);
        fitLine(dl, Rect{a.x + a.width * 0.08f, a.y, a.width * 0.84f, a.height}, "Install", a.height * 0.5f, true, {0.35f, 0.05f, 0.08f, 1},
                1);
        fitLine(dl, {0, h - s * 0.07f, w, s * 0.05f}, "Ad", s * 0.035f, true, white, 0.6f);
        // The close control.
        Rect c = toGui(l.close, screenH_);
        ImVec2 cc(c.x + c.width / 2, c.y + c.height / 2);
        float r = c.width / 2;
        dl->AddCircleFilled(cc, r, rgba({0.02f, 0.03f, 0.1f, 0.85f}), 32);
        dl->AddCircle(cc, r, rgba(white, 0.9f), 32, std::max(1.5f, r * 0.07f));
        // The cross reaches 0.38 of the radius along both axes, about 0.54 along the diagonal, so
        // its ends stay well inside the circle.
        float k = r * 0.38f, t = std::max(2.0f, r * 0.13f);
        dl->AddLine(ImVec2(cc.x - k, cc.y - k), ImVec2(cc.x + k, cc.y + k), rgba(white), t);
        dl->AddLine(ImVec2(cc.x - k, cc.y + k), ImVec2(cc.x + k, cc.y - k), rgba(white), t);
    }
}

void UiPainter::notice(ImDrawList* dl, Game& game) {
    const DesktopRequests& req = *game.services().desktop;
    double left = req.noticeUntil - game.realtime();
    if (req.notice.empty() || left <= 0) return;
    // Full strength until 0.4 seconds remain, then linear: at 0.2 seconds alpha is 0.5.
    float alpha = static_cast<float>(std::min(1.0, left / 0.4));  // fades over its last moments
    float size = minGuiTextSize(game.screen().width, game.screen().height) * 1.15f;
    rich::Style st;
    st.size = size;
    // Caps the text so that the pill with its side padding takes at most 86% of the width. On a
    // 1000 wide screen at size 30 the padding is 48 and the text may take 812; fitLine() shrinks a
    // longer notice to that.
    float tw = std::min(measure(req.notice, st), screenW_ * 0.86f - size * 1.6f);
    float bw = tw + size * 1.6f, bh = size * 2.1f;
    // Above the bottom banner strip, and clear of every control.
    Rect r = toGui(noticePlace(game, bw, bh), screenH_);
    dl->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), rgba({0.08f, 0.1f, 0.16f, 0.9f}, alpha), bh / 2);
    dl->AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), rgba({1, 1, 1, 0.3f}, alpha), bh / 2, 0,
                std::max(1.0f, size * 0.06f));
    fitLine(dl, {r.x + size * 0.8f, r.y, tw, bh}, req.notice, size, false, {1, 1, 1, 1}, alpha);
}

void UiPainter::build(Game& game, float dt) {
    // The order here matters: fonts and context must exist before anything is measured, and
    // display size, time step and mouse must be set before the frame begins and the elements read
    // them.
    if (!ctx_) takeFonts();
    ImGui::SetCurrentContext(ctx_);
    ImGuiIO& io = ImGui::GetIO();
    screenW_ = static_cast<float>(std::max(1, game.screen().width));
    screenH_ = static_cast<float>(std::max(1, game.screen().height));
    io.DisplaySize = ImVec2(screenW_, screenH_);
    // ImGui asserts on a time step that is not positive, so a paused or first frame passes a
    // sixtieth of a second.
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    Vec2 m = game.input().mousePosition();
    mouseGui_ = Vec2(m.x, screenH_ - m.y);
    mouseHeld_ = game.input().mouseHeld(0);
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    spans_.clear();
    // Index counts before and after a draw mark that element's stretch of the list. This works
    // because everything goes into the same background list; a draw into another list would fall
    // outside the spans.
    auto span = [&](auto&& draw) {
        size_t b = static_cast<size_t>(dl->IdxBuffer.Size);
        draw();
        size_t e = static_cast<size_t>(dl->IdxBuffer.Size);
        if (e > b) spans_.push_back({b, e});
    };
    // The screen behind a shown modal panel is dimmed, fading with the panel.
    auto dim = [&](float alpha) { span([&] { dl->AddRectFilled(ImVec2(0, 0), ImVec2(screenW_, screenH_), rgba(kModalDim, alpha)); }); };
    GameObject* modal = topModalPanel(game);
    game.forEachObject(
        [&](GameObject& o) {
            UIElement* ui = o.ui();
            if (!ui) return;
            // The dimming is drawn just before the modal panel, so it darkens what is already in
            // the list and leaves the panel and later elements bright. It has a span of its own,
            // so its fade does not change the panel's hash.
            if (&o == modal) dim(ui->effectiveAlpha());
            span([&] { element(dl, *ui, screenH_); });
        },
        false);
    // GUI items lie over the retained UI, ads over both, and the notice on top. The overlap test
    // in split() takes later spans to be drawn above earlier ones, so this order is also the order
    // of the spans.
    const auto& items = game.gui().lastItems;
    for (size_t i = 0; i < items.size(); ++i) {
        if (static_cast<int>(i) == game.gui().lastDimBefore) dim(1);
        span([&] { guiItem(dl, game, items[i]); });
    }
    span([&] { houseAds(dl, game); });
    span([&] { notice(dl, game); });
    // Closes the lists. The resulting draw data stays readable until the next frame begins, which
    // is the time the other methods have to use it.
    ImGui::Render();
}

uint64_t UiPainter::fingerprint() const {
    ImGui::SetCurrentContext(ctx_);
    ImDrawData* dd = ImGui::GetDrawData();
    uint64_t h = 1469598103934665603ull;
    // Mixes the running value into each step, so the same pieces in another order give another
    // result. Textures enter by name, not by content; TextureCache::uploads() is the count that
    // tells of changed pixels.
    auto add = [&](const void* p, size_t n) {
        uint64_t v = std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(p), n));
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    };
    add(&screenW_, sizeof screenW_), add(&screenH_, sizeof screenH_);
    if (!dd) return h;
    for (int n = 0; n < dd->CmdListsCount; ++n) {
        const ImDrawList* cl = dd->CmdLists[n];
        add(cl->VtxBuffer.Data, static_cast<size_t>(cl->VtxBuffer.Size) * sizeof(ImDrawVert));
        add(cl->IdxBuffer.Data, static_cast<size_t>(cl->IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : cl->CmdBuffer) {
            ImTextureID t = cmd.GetTexID();
            // Fields are added one by one because a whole command may hold padding bytes, whose
            // values are not defined and could differ between equal frames.
            add(&cmd.ClipRect, sizeof cmd.ClipRect), add(&t, sizeof t), add(&cmd.ElemCount, sizeof cmd.ElemCount);
            add(&cmd.IdxOffset, sizeof cmd.IdxOffset), add(&cmd.VtxOffset, sizeof cmd.VtxOffset);
        }
    }
    return h;
}

void UiPainter::record(Recording& into) const {
    ImGui::SetCurrentContext(ctx_);
    ImDrawData* dd = ImGui::GetDrawData();
    into.elements = 0;
    into.spans = spans_;
    into.cmds.clear();
    into.info.clear();
    int n = dd ? dd->CmdListsCount : 0;
    into.lists = static_cast<size_t>(n);
    for (int i = 0; i < n; ++i)
        for (const ImDrawCmd& cmd : dd->CmdLists[i]->CmdBuffer) {
            // Commands without triangles take no place in drawing order. The element count covers
            // all lists, while the commands are kept for the first list alone.
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            if (i == 0)
                into.cmds.push_back({reinterpret_cast<uintptr_t>(cmd.GetTexID()),
                                     {cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w},
                                     cmd.ElemCount,
                                     cmd.IdxOffset,
                                     cmd.VtxOffset});
            into.elements += cmd.ElemCount;
        }
    // Spans are positions in a single index buffer and mean nothing across several lists. Leaving
    // info empty makes split() return false, so the caller gets no division for such a frame.
    if (n != 1) return;
    const ImDrawList& l = *dd->CmdLists[0];
    const auto* vtx = reinterpret_cast<const unsigned char*>(l.VtxBuffer.Data);
    size_t c = 0;
    into.info.reserve(into.spans.size());
    for (const auto& span : into.spans) {
        // Plain copies: clang 14 cannot capture structured bindings in the lambdas below.
        const size_t b = span.first, e = span.second;
        // The box starts inside out so that the first vertex sets all four sides. A span that
        // draws nothing keeps it that way and overlaps no other span.
        SpanInfo s{1469598103934665603ull, 1e9f, 1e9f, -1e9f, -1e9f};
        // Eight bytes at a time (a tail shorter than eight is zero-padded).
        auto mix = [&](const void* p, size_t bytes) {
            auto* q = static_cast<const unsigned char*>(p);
            for (size_t i = 0; i < bytes; i += 8) {
                uint64_t w = 0;
                std::memcpy(&w, q + i, std::min<size_t>(8, bytes - i));
                s.hash = (s.hash ^ w) * 0x9e3779b97f4a7c15ull;
                s.hash ^= s.hash >> 29;
            }
        };
        // The span's part of each command it reaches: its picture, clip and
        // length, then its indices counted from the lowest vertex they name
        // and the vertices from there to the highest (an element's vertices
        // are its own and lie together), so the same element drawn further
        // along the lists hashes the same.
        while (c < into.cmds.size() && into.cmds[c].idxOffset + into.cmds[c].elems <= b) ++c;
        // Spans and commands both ascend, so the command position moves forward across spans and
        // is not reset. With commands at 0 to 60 and 60 to 90, a span from 70 to 80 starts at the
        // second.
        size_t lo = SIZE_MAX, hi = 0;
        auto parts = [&](auto&& each) {
            for (size_t k = c; k < into.cmds.size() && into.cmds[k].idxOffset < e; ++k) {
                const Recording::Cmd& cmd = into.cmds[k];
                size_t from = std::max<size_t>(b, cmd.idxOffset), to = std::min<size_t>(e, cmd.idxOffset + cmd.elems);
                if (from < to) each(cmd, from, to);
            }
        };
        // Two walks over the same parts: the lowest vertex has to be known before indices can be
        // hashed relative to it.
        parts([&](const Recording::Cmd& cmd, size_t from, size_t to) {
            for (size_t p = from; p < to; ++p) {
                size_t v = cmd.vtxOffset + l.IdxBuffer.Data[p];
                lo = std::min(lo, v), hi = std::max(hi, v);
            }
        });
        // Still adds an entry, since split() matches info[i] with spans[i].
        if (lo > hi) {
            into.info.push_back(s);
            continue;
        }
        parts([&](const Recording::Cmd& cmd, size_t from, size_t to) {
            uint64_t length = to - from;
            mix(&cmd.tex, sizeof cmd.tex), mix(cmd.clip, sizeof cmd.clip), mix(&length, sizeof length);
            for (size_t p = from; p < to; p += 2) {
                // Packs two indices into one word: with lowest vertex 100, vertices 105 and 106
                // become 5 in the lower half and 6 in the upper. If other elements push this one
                // to start at 140, it gives the same words.
                uint64_t w = cmd.vtxOffset + l.IdxBuffer.Data[p] - lo;
                if (p + 1 < to) w |= static_cast<uint64_t>(cmd.vtxOffset + l.IdxBuffer.Data[p + 1] - lo) << 32;
                mix(&w, sizeof w);
            }
        });
        // The raw vertices hold position, texture coordinates and colour, so a moved or recoloured
        // element changes its hash even when its indices do not.
        mix(vtx + lo * sizeof(ImDrawVert), (hi - lo + 1) * sizeof(ImDrawVert));
        for (size_t i = lo; i <= hi; ++i) {
            const unsigned char* v = vtx + i * sizeof(ImDrawVert);
            float x, y;
            std::memcpy(&x, v, sizeof x), std::memcpy(&y, v + sizeof x, sizeof y);
            s.x0 = std::min(s.x0, x), s.y0 = std::min(s.y0, y), s.x1 = std::max(s.x1, x), s.y1 = std::max(s.y1, y);
        }
        into.info.push_back(s);
    }
}

// The recording must come from the latest build: it holds commands and spans but no vertices, and
// those are read from the current draw data. More than one list gives an empty result.
std::vector<Rect> UiPainter::boxes(const Recording& r, const Ranges& ranges) const {
    std::vector<Rect> out;
    ImGui::SetCurrentContext(ctx_);
    ImDrawData* dd = ImGui::GetDrawData();
    if (r.lists != 1 || !dd || dd->CmdListsCount != 1) return out;
    const ImDrawList& l = *dd->CmdLists[0];
    const auto* vtx = reinterpret_cast<const unsigned char*>(l.VtxBuffer.Data);
    // One box per element span, and one for whatever lies between spans.
    std::vector<std::array<float, 4>> box(r.spans.size() + 1, {1e9f, 1e9f, -1e9f, -1e9f});
    for (auto [from, to] : ranges) {
        // Positions ascend within a range, so the command and span cursors move forward along with
        // them. Each range starts both from zero, which keeps the result right whatever order the
        // ranges come in.
        size_t c = 0, sp = 0;
        for (size_t p = from; p < to; ++p) {
            while (c < r.cmds.size() && r.cmds[c].idxOffset + r.cmds[c].elems <= p) ++c;
            if (c == r.cmds.size()) break;
            const Recording::Cmd& cmd = r.cmds[c];
            if (p < cmd.idxOffset) continue;
            while (sp < r.spans.size() && r.spans[sp].second <= p) ++sp;
            // An index that lies in no span goes to the extra last box, so its pixels are still
            // covered.
            size_t k = sp < r.spans.size() && r.spans[sp].first <= p ? sp : r.spans.size();
            const unsigned char* v = vtx + (cmd.vtxOffset + l.IdxBuffer.Data[p]) * sizeof(ImDrawVert);
            float x, y;
            std::memcpy(&x, v, sizeof x), std::memcpy(&y, v + sizeof x, sizeof y);
            // Nothing is drawn outside the command's clip rectangle.
            x = std::clamp(x, cmd.clip[0], cmd.clip[2]), y = std::clamp(y, cmd.clip[1], cmd.clip[3]);
            auto& bx = box[k];
            bx[0] = std::min(bx[0], x), bx[1] = std::min(bx[1], y), bx[2] = std::max(bx[2], x), bx[3] = std::max(bx[3], y);
        }
    }
    // Boxes no index reached are still inside out and are left out. The rest may overlap one
    // another; disjointBoxes() merges such a set.
    for (auto& bx : box)
        if (bx[2] >= bx[0]) out.push_back({bx[0], bx[1], bx[2] - bx[0], bx[3] - bx[1]});
    return out;
}

bool UiPainter::split(const Recording& now, const Recording& last, Ranges& back, Ranges& front, uint64_t& backKey) {
    back.clear(), front.clear();
    const std::vector<SpanInfo>&a = now.info, &b = last.info;
    // Spans are compared by position, so a first frame without an earlier recording, or one that
    // gained or lost an element, cannot be matched and gives false.
    if (a.empty() || a.size() != b.size()) return false;
    backKey = 1469598103934665603ull;
    std::vector<size_t> ahead;  // spans drawn over the back, in order
    for (size_t i = 0; i < a.size(); ++i) {
        // A span that stood still must still go in front if it lies over one already there; left
        // in the back, it would end up beneath what it should cover. Checking the earlier front
        // spans is enough, as later ones are drawn above it.
        bool over = a[i].hash != b[i].hash;
        // A pixel of margin: antialiased edges reach just past their vertices.
        for (size_t k = 0; k < ahead.size() && !over; ++k) {
            const SpanInfo& f = a[ahead[k]];
            over = a[i].x0 <= f.x1 + 1 && f.x0 <= a[i].x1 + 1 && a[i].y0 <= f.y1 + 1 && f.y0 <= a[i].y1 + 1;
        }
        if (over) {
            ahead.push_back(i);
            // Joins neighbours: 0 to 60 followed by 60 to 90 becomes 0 to 90, which saves render()
            // a draw call where both lie in one command.
            if (!front.empty() && front.back().second == now.spans[i].first)
                front.back().second = now.spans[i].second;
            else
                front.push_back(now.spans[i]);
        } else {
            // The position goes in with the hash, so the key changes when a span joins or leaves
            // the back, not just when its content does.
            backKey = (backKey ^ a[i].hash) * 1099511628211ull + i;
        }
    }
    // The back is everything the front leaves.
    size_t at = 0;
    for (auto [f, t] : front) {
        // With a front of 60 to 90 out of 200 indices, the back becomes 0 to 60 and 90 to 200.
        // Stretches between spans fall to the back too.
        if (f > at) back.push_back({at, f});
        at = t;
    }
    if (now.elements > at) back.push_back({at, now.elements});
    return true;
}

void UiPainter::render(int fbW, int fbH) { render(fbW, fbH, Ranges{{0, SIZE_MAX}}); }

// Ranges must ascend without overlapping: the first start and the last end are taken as the limits
// of the whole, and an index in two ranges would be blended twice.
void UiPainter::render(int fbW, int fbH, const Ranges& ranges) {
    ImGui::SetCurrentContext(ctx_);
    ImDrawData* dd = ImGui::GetDrawData();
    if (!dd || dd->CmdListsCount == 0 || ranges.empty()) return;
    size_t from = ranges.front().first, to = ranges.back().second;
    float sx = static_cast<float>(fbW) / screenW_, sy = static_cast<float>(fbH) / screenH_;
    glViewport(0, 0, fbW, fbH);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that the target gathers coverage. Half-transparent white over a
    // cleared layer leaves 0.5 in colour and in alpha, the premultiplied form that
    // UiOverlay::composite() expects.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glUniform1i(texLoc_, 0);
    const float L = 0, R = screenW_, T = 0, B = screenH_;
    // Column by column, maps the UI's pixels to clip space with y pointing down: on an 800 by 600
    // screen, (0, 0) goes to (-1, 1) and (800, 600) to (1, -1).
    const float proj[16] = {2 / (R - L), 0, 0, 0, 0, 2 / (T - B), 0, 0, 0, 0, -1, 0, (R + L) / (L - R), (T + B) / (B - T), 0, 1};
    glUniformMatrix4fv(projLoc_, 1, GL_FALSE, proj);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    size_t at = 0;  // drawing-order position of the command's first index
    for (int n = 0; n < dd->CmdListsCount && at < to; ++n) {
        const ImDrawList* cl = dd->CmdLists[n];
        size_t listElems = 0;
        for (const ImDrawCmd& cmd : cl->CmdBuffer)
            if (!cmd.UserCallback) listElems += cmd.ElemCount;
        // A list that ends before the first range is passed over without uploading its buffers,
        // but its length still counts, since ranges are positions across all lists.
        if (at + listElems <= from) {
            at += listElems;
            continue;
        }
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cl->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     cl->VtxBuffer.Data, GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cl->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     cl->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : cl->CmdBuffer) {
            if (cmd.UserCallback) continue;
            size_t cmdAt = at;
            // Advanced before the clip test, so that a command clipped away entirely still takes
            // up its indices and later ranges stay in place.
            at += cmd.ElemCount;
            float x0 = std::max(0.0f, cmd.ClipRect.x), y0 = std::max(0.0f, cmd.ClipRect.y);
            float x1 = std::min(screenW_, cmd.ClipRect.z), y1 = std::min(screenH_, cmd.ClipRect.w);
            if (x1 <= x0 || y1 <= y0) continue;
            bool bound = false;
            for (auto [rf, rt] : ranges) {
                // The part of the command inside the range: a command at 100 to 160 and a range of
                // 130 to 200 leave 130 to 160, which starts 30 indices into the command.
                size_t begin = std::max(cmdAt, rf), end = std::min(at, rt);
                if (end <= begin) continue;
                if (!bound) {
                    // OpenGL measures the scissor from the bottom, so the lower clip edge gives
                    // its start: y 100 to 150 on a 600 high screen begins at 450. The scale then
                    // takes UI pixels to framebuffer pixels.
                    glScissor(static_cast<GLint>(x0 * sx), static_cast<GLint>((screenH_ - y1) * sy),
                              static_cast<GLsizei>((x1 - x0) * sx + 0.5f), static_cast<GLsizei>((y1 - y0) * sy + 0.5f));
                    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
                    bound = true;
                }
#ifdef __EMSCRIPTEN__
                // WebGL has no base vertex: the attributes start at the command's first vertex instead.
                pointAttributes(cmd.VtxOffset);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - begin),
                               sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<intptr_t>((cmd.IdxOffset + (begin - cmdAt)) * sizeof(ImDrawIdx))));
#else
                // The start is a byte offset into the index buffer, while the base vertex is added
                // to every index read, which makes up for the command's vertex offset.
                glDrawElementsBaseVertex(
                    GL_TRIANGLES, static_cast<GLsizei>(end - begin), sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                    reinterpret_cast<void*>(static_cast<intptr_t>((cmd.IdxOffset + (begin - cmdAt)) * sizeof(ImDrawIdx))),
                    static_cast<GLint>(cmd.VtxOffset));
#endif
            }
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace hv
