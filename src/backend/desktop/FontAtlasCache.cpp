/*
 * Stores a finished ImGui font atlas in one file and restores it without drawing the glyphs again.
 * Saving writes a header holding the caller's key, a checksum, then the payload: rectangles, fonts
 * with their glyphs, and alpha pixels. Loading compares header and checksum, parses the payload,
 * then runs ImGui's own Build with a replacement builder that finds the parsed data through a
 * thread-local pointer. The atlas passed in must come to the same custom rectangles, in the same
 * order, as the saved one.
 */
#include "backend/desktop/FontAtlasCache.h"

#include <imgui_internal.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/DiskCache.h"

namespace hv::fontcache {

namespace {

constexpr char kMagic[4] = {'H', 'V', 'F', 'A'};
// Part of the header, so raising it makes load refuse files of an earlier layout; raise it
// whenever the payload changes.
constexpr uint32_t kVersion = 2;


// Values go out one by one as raw bytes in the machine's own order, so struct padding does not
// reach the file.
struct Writer {
    std::vector<unsigned char> out;
    template <class T>
    void put(T v) {
        unsigned char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        out.insert(out.end(), b, b + sizeof v);
    }
    void bytes(const void* p, size_t n) { out.insert(out.end(), static_cast<const unsigned char*>(p), static_cast<const unsigned char*>(p) + n); }
};

// A failed read clears ok for good and yields zeros, so a caller may read several values and test
// ok once.
struct Reader {
    const unsigned char* p;
    size_t left;
    bool ok = true;
    template <class T>
    T get() {
        T v{};
        if (left < sizeof v) {
            ok = false;
            return v;
        }
        std::memcpy(&v, p, sizeof v);
        p += sizeof v, left -= sizeof v;
        return v;
    }
    // Returns a pointer into the buffer, not a copy; the buffer must outlive it.
    const unsigned char* take(size_t n) {
        if (left < n) {
            ok = false;
            return nullptr;
        }
        const unsigned char* at = p;
        p += n, left -= n;
        return at;
    }
};

// Ten four-byte members, 40 bytes, the same as in the file; parse relies on this to bound the
// glyph count.
struct Glyph {
    uint32_t codepoint;
    float advance, x0, y0, x1, y1, u0, v0, u1, v1;
};
struct Font {
    float size, ascent, descent;
    std::vector<Glyph> glyphs;
};
struct Rect {
    uint32_t w, h, x, y;
};
struct Atlas {
    int width = 0, height = 0;
    std::vector<Rect> rects;
    std::vector<Font> fonts;
    const unsigned char* pixels = nullptr;
};

bool finite(const Glyph& g) {
    for (float f : {g.advance, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1})
        if (!std::isfinite(f)) return false;
    return g.u0 >= 0 && g.v0 >= 0 && g.u1 <= 1 && g.v1 <= 1;
}

// The payload after the checksum; nothing of it is trusted before it is checked.
bool parse(Reader& r, Atlas& a) {
    a.width = r.get<int32_t>();
    a.height = r.get<int32_t>();
    // Signed reads let negative sizes be refused, and the cap keeps width times height within
    // 268,435,456 bytes.
    if (!r.ok || a.width <= 0 || a.height <= 0 || a.width > 16384 || a.height > 16384) return false;
    uint32_t rects = r.get<uint32_t>();
    if (!r.ok || rects > 64) return false;
    for (uint32_t i = 0; i < rects; ++i) {
        // Braces evaluate left to right, so the reads follow the file's order; parentheses would
        // not promise that.
        Rect q{r.get<uint32_t>(), r.get<uint32_t>(), r.get<uint32_t>(), r.get<uint32_t>()};
        if (!r.ok || q.x + q.w > static_cast<uint32_t>(a.width) || q.y + q.h > static_cast<uint32_t>(a.height)) return false;
        a.rects.push_back(q);
    }
    uint32_t fonts = r.get<uint32_t>();
    if (!r.ok || fonts == 0 || fonts > 64) return false;
    for (uint32_t i = 0; i < fonts; ++i) {
        Font f{r.get<float>(), r.get<float>(), r.get<float>(), {}};
        uint32_t n = r.get<uint32_t>();
        // Tests the count against the bytes left before allocating: 100 glyphs need 4000. Writing
        // !(size > 0) refuses NaN too.
        if (!r.ok || !(f.size > 0) || n == 0 || n > 0x10000 || r.left < static_cast<size_t>(n) * sizeof(Glyph)) return false;
        f.glyphs.resize(n);
        for (auto& g : f.glyphs) {
            g.codepoint = r.get<uint32_t>();
            for (float* v : {&g.advance, &g.x0, &g.y0, &g.x1, &g.y1, &g.u0, &g.v0, &g.u1, &g.v1}) *v = r.get<float>();
            // The codepoint limit keeps the later cast to ImWchar from cutting a value short.
            if (!r.ok || g.codepoint > IM_UNICODE_CODEPOINT_MAX || !finite(g)) return false;
        }
        a.fonts.push_back(std::move(f));
    }
    a.pixels = r.take(static_cast<size_t>(a.width) * static_cast<size_t>(a.height));
    // The pixels must end the payload exactly; left-over bytes mean the layout was misread.
    return r.ok && r.left == 0;
}

// Built from the file's contents instead of from font data: what the stock
// builder leaves, rectangle for rectangle and glyph for glyph.
thread_local const Atlas* building = nullptr;

bool buildFromFile(ImFontAtlas* atlas) {
    const Atlas& a = *building;
    // Registers ImGui's own rectangles if they are not there yet, so the counts can be compared
    // only after it.
    ImFontAtlasBuildInit(atlas);
    if (atlas->CustomRects.Size != static_cast<int>(a.rects.size()) || atlas->ConfigData.Size != static_cast<int>(a.fonts.size())) return false;
    for (int i = 0; i < atlas->CustomRects.Size; ++i) {
        ImFontAtlasCustomRect& r = atlas->CustomRects[i];
        const Rect& q = a.rects[static_cast<size_t>(i)];
        // Rectangles are matched by position in the list, with their size as the check.
        if (r.Width != q.w || r.Height != q.h) return false;
        r.X = static_cast<unsigned short>(q.x);
        r.Y = static_cast<unsigned short>(q.y);
    }
    atlas->TexWidth = a.width;
    atlas->TexHeight = a.height;
    atlas->TexUvScale = ImVec2(1.0f / static_cast<float>(a.width), 1.0f / static_cast<float>(a.height));
    size_t bytes = static_cast<size_t>(a.width) * static_cast<size_t>(a.height);
    // The atlas later releases this with ImGui's allocator, and the source pixels live only as
    // long as load's buffer, hence a copy.
    atlas->TexPixelsAlpha8 = static_cast<unsigned char*>(IM_ALLOC(bytes));
    std::memcpy(atlas->TexPixelsAlpha8, a.pixels, bytes);
    for (int i = 0; i < atlas->ConfigData.Size; ++i) {
        ImFontConfig& cfg = atlas->ConfigData[i];
        const Font& f = a.fonts[static_cast<size_t>(i)];
        // Must precede AddGlyph, since it empties the font's glyph list.
        ImFontAtlasBuildSetupFont(atlas, cfg.DstFont, &cfg, f.ascent, f.descent);
        for (const Glyph& g : f.glyphs)
            cfg.DstFont->AddGlyph(&cfg, static_cast<ImWchar>(g.codepoint), g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, g.advance);
    }
    // Needs the rectangle positions, UV scale and pixels set above: it draws ImGui's default
    // shapes into the texture and builds the glyph lookup tables.
    ImFontAtlasBuildFinish(atlas);
    return true;
}

// The length before the key stops a key from matching a longer one that begins with it: "ab" and
// "abc" already differ at 2 and 3.
std::string header(const std::string& key) {
    std::string h(kMagic, sizeof kMagic);
    h.append(reinterpret_cast<const char*>(&kVersion), sizeof kVersion);
    uint32_t n = static_cast<uint32_t>(key.size());
    h.append(reinterpret_cast<const char*>(&n), sizeof n);
    return h + key;
}

}  // namespace

// Empty when there is no cache folder; save and load then both return false.
std::string defaultPath() {
    std::string dir = diskcache::folder("fonts");
    return dir.empty() ? dir : dir + "/atlas.bin";
}

// Changes with the file's size or modification time, without reading its contents: 1234 bytes at
// 1700000000 s and 5 ns ends in "1234 1700000000.5".
std::string fileStamp(const std::string& path) {
    struct stat st{};
    if (path.empty() || stat(path.c_str(), &st) != 0) return path + " (missing)";
    return path + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// The atlas must be built and still hold its alpha pixels. The order written here must match
// parse.
bool save(const std::string& path, const std::string& key, const ImFontAtlas& atlas) {
    if (path.empty() || !atlas.TexPixelsAlpha8 || atlas.TexWidth <= 0 || atlas.TexHeight <= 0) return false;
    Writer w;
    w.put<int32_t>(atlas.TexWidth);
    w.put<int32_t>(atlas.TexHeight);
    w.put<uint32_t>(static_cast<uint32_t>(atlas.CustomRects.Size));
    for (const ImFontAtlasCustomRect& r : atlas.CustomRects) {
        w.put<uint32_t>(r.Width), w.put<uint32_t>(r.Height), w.put<uint32_t>(r.X), w.put<uint32_t>(r.Y);
    }
    w.put<uint32_t>(static_cast<uint32_t>(atlas.Fonts.Size));
    for (const ImFont* f : atlas.Fonts) {
        w.put<float>(f->FontSize), w.put<float>(f->Ascent), w.put<float>(f->Descent);
        // The tab is made from the space when the lookup tables are built.
        uint32_t n = 0;
        // The count precedes the glyphs, so it must skip exactly what the loop below skips, or
        // parse would misread everything after.
        for (const ImFontGlyph& g : f->Glyphs) n += g.Codepoint != '\t';
        w.put<uint32_t>(n);
        for (const ImFontGlyph& g : f->Glyphs) {
            if (g.Codepoint == '\t') continue;
            w.put<uint32_t>(g.Codepoint);
            for (float v : {g.AdvanceX, g.X0, g.Y0, g.X1, g.Y1, g.U0, g.V0, g.U1, g.V1}) w.put<float>(v);
        }
    }
    w.bytes(atlas.TexPixelsAlpha8, static_cast<size_t>(atlas.TexWidth) * static_cast<size_t>(atlas.TexHeight));
    std::string head = header(key);
    uint64_t sum = diskcache::checksum(w.out.data(), w.out.size());
    return diskcache::writeWhole(path, {head, {reinterpret_cast<const char*>(&sum), sizeof sum},
                                        {reinterpret_cast<const char*>(w.out.data()), w.out.size()}});
}

// Sizes must be in the order the fonts were saved; on success fonts[i] belongs to sizes[i]. A
// refusal before the build leaves atlas and fonts untouched.
bool load(const std::string& path, const std::string& key, ImFontAtlas& atlas, const std::vector<float>& sizes,
          std::vector<ImFont*>& fonts) {
    if (path.empty() || sizes.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> data;
    struct stat st{};
    if (fstat(fileno(f), &st) == 0 && st.st_size > 0 && st.st_size < (64 << 20)) {
        data.resize(static_cast<size_t>(st.st_size));
        if (std::fread(data.data(), 1, data.size(), f) != data.size()) data.clear();
    }
    std::fclose(f);
    std::string head = header(key);
    // A failed or short read left data empty and ends here. With a 20-byte key the header is 32
    // bytes, so at least 40 are needed.
    if (data.size() < head.size() + sizeof(uint64_t) || std::memcmp(data.data(), head.data(), head.size()) != 0) return false;
    uint64_t sum = 0;
    // Copied because the offset depends on the key's length and may be unaligned.
    std::memcpy(&sum, data.data() + head.size(), sizeof sum);
    size_t at = head.size() + sizeof sum;
    if (diskcache::checksum(data.data() + at, data.size() - at) != sum) return false;
    Reader r{data.data() + at, data.size() - at};
    Atlas a;
    if (!parse(r, a) || a.fonts.size() != sizes.size()) return false;
    for (size_t i = 0; i < sizes.size(); ++i)
        if (a.fonts[i].size != sizes[i]) return false;

    // The fonts' data is never read: the builder takes the file's glyphs.
    static const unsigned char kNoData = 0;
    fonts.clear();
    for (float size : sizes) {
        ImFontConfig cfg;
        // AddFont insists on non-empty data. Ownership stays off, or the atlas would free this
        // static byte.
        cfg.FontData = const_cast<unsigned char*>(&kNoData);
        cfg.FontDataSize = 1;
        cfg.FontDataOwnedByAtlas = false;
        cfg.SizePixels = size;
        cfg.OversampleH = 1;
        cfg.OversampleV = 1;
        // With snapping on, AddGlyph would round the saved advances.
        cfg.PixelSnapH = false;
        fonts.push_back(atlas.AddFont(&cfg));
    }
    static const ImFontBuilderIO kFromFile{buildFromFile};
    const ImFontBuilderIO* before = atlas.FontBuilderIO;
    atlas.FontBuilderIO = &kFromFile;
    // Points at a local whose pixels lie in data, so both must live until Build returns.
    building = &a;
    bool ok = atlas.Build();
    building = nullptr;
    atlas.FontBuilderIO = before;
    if (!ok) {
        // Clear destroys the fonts just added, so their pointers must go too; it also drops the
        // custom rectangles, which have to be added again before another build.
        atlas.Clear();
        fonts.clear();
    }
    return ok;
}

}  // namespace hv::fontcache
