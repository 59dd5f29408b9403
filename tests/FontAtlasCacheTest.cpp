// The font atlas kept on disk: read back it is the atlas baked, pixel for
// pixel and glyph for glyph; a file that is damaged or for other fonts is
// refused.
#ifdef HV_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestGame.h"
#include "backend/desktop/FontAtlasCache.h"
#include "engine/Fonts.h"

using namespace hv;

namespace {

// Bakes a small font atlas, saves it, and checks that loading gives back the same atlas or refuses
// the file. The tests share one set of sizes and glyph ranges, and compare atlases through a
// function that returns the names of the parts that differ, so an empty string means equal. A load
// needs the key the file was saved under and the same sizes. The tests that bake are skipped where
// the font is not installed.
const std::vector<float> kSizes = {18, 72};
// Pairs of first and last character, both included, ended by a 0. ImGui keeps the pointer and not
// a copy, so the array has to outlive the bake.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2190, 0x2193, 0x2744, 0x2746, 0};

// Baked from the font file as the window bakes it.
std::unique_ptr<ImFontAtlas> baked(const std::string& file) {
    auto atlas = std::make_unique<ImFontAtlas>();
    atlas->Flags |= ImFontAtlasFlags_NoMouseCursors | ImFontAtlasFlags_NoPowerOfTwoHeight;
    // Fonts are added in the order of kSizes, so font i of the atlas has size kSizes[i].
    for (float size : kSizes) {
        ImFontConfig cfg;
        cfg.OversampleH = 1;
        cfg.OversampleV = 1;
        cfg.PixelSnapH = false;
        atlas->AddFontFromFileTTF(file.c_str(), size, &cfg, kRanges);
    }
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    // Called for its effect: asking for the pixels is what builds the atlas. The pointer and sizes
    // it returns are not used.
    atlas->GetTexDataAsAlpha8(&px, &w, &h);
    return atlas;
}

std::string differences(const ImFontAtlas& a, const ImFontAtlas& b) {
    std::string d;
    auto note = [&](bool same, const std::string& what) {
        if (!same) d += what + "; ";
    };
    note(a.TexWidth == b.TexWidth && a.TexHeight == b.TexHeight, "size");
    // Stops here because the pixel comparison takes its length from a alone and would run past the
    // end of a smaller b.
    if (!d.empty()) return d;
    note(std::memcmp(a.TexPixelsAlpha8, b.TexPixelsAlpha8, static_cast<size_t>(a.TexWidth) * static_cast<size_t>(a.TexHeight)) == 0, "pixels");
    note(a.TexUvWhitePixel.x == b.TexUvWhitePixel.x && a.TexUvWhitePixel.y == b.TexUvWhitePixel.y, "white pixel");
    note(std::memcmp(a.TexUvLines, b.TexUvLines, sizeof a.TexUvLines) == 0, "line textures");
    note(a.Fonts.Size == b.Fonts.Size, "font count");
    // Goes only as far as the shorter list; a missing font has already been noted by the count.
    for (int i = 0; i < std::min(a.Fonts.Size, b.Fonts.Size); ++i) {
        const ImFont &x = *a.Fonts[i], &y = *b.Fonts[i];
        std::string f = "font " + std::to_string(i) + " ";
        note(x.FontSize == y.FontSize && x.Ascent == y.Ascent && x.Descent == y.Descent, f + "metrics");
        note(x.FallbackChar == y.FallbackChar && x.EllipsisChar == y.EllipsisChar && x.DotChar == y.DotChar, f + "fallback and ellipsis");
        note(x.FallbackAdvanceX == y.FallbackAdvanceX, f + "fallback advance");
        // The sizes are compared first, and && then keeps memcmp from reading beyond the shorter
        // array. The tables below do the same.
        note(x.Glyphs.Size == y.Glyphs.Size && std::memcmp(x.Glyphs.Data, y.Glyphs.Data, sizeof(ImFontGlyph) * static_cast<size_t>(x.Glyphs.Size)) == 0,
             f + "glyphs");
        note(x.IndexAdvanceX.Size == y.IndexAdvanceX.Size &&
                 std::memcmp(x.IndexAdvanceX.Data, y.IndexAdvanceX.Data, sizeof(float) * static_cast<size_t>(x.IndexAdvanceX.Size)) == 0,
             f + "advances");
        note(x.IndexLookup.Size == y.IndexLookup.Size &&
                 std::memcmp(x.IndexLookup.Data, y.IndexLookup.Data, sizeof(ImWchar) * static_cast<size_t>(x.IndexLookup.Size)) == 0,
             f + "lookup");
        // Measures a text with a tab and characters outside ASCII, wrapped at 200 pixels, so the
        // loaded font is also used and not just compared table by table.
        const char* text = "Hollyvane \xE2\x86\x90 \xE2\x9D\x84 \t caf\xC3\xA9";
        ImVec2 sx = x.CalcTextSizeA(x.FontSize, 1e9f, 200, text), sy = y.CalcTextSizeA(y.FontSize, 1e9f, 200, text);
        note(sx.x == sy.x && sx.y == sy.y, f + "text size");
    }
    return d;
}

std::string readAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

TEST(FontAtlasCache, AnAtlasReadBackIsTheOneBaked) {
    std::string font = fonts::sansFile(false);
    if (font.empty()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    // The key joins the font file's stamp with the sizes, which must be kept in step with kSizes
    // by hand. The test does not create the fonts directory itself; that is left to save.
    std::string path = test::freshDir() + "/fonts/atlas.bin", key = fontcache::fileStamp(font) + " 18 72";
    auto made = baked(font);
    ASSERT_TRUE(fontcache::save(path, key, *made));
    ImFontAtlas read;
    read.Flags |= ImFontAtlasFlags_NoMouseCursors | ImFontAtlasFlags_NoPowerOfTwoHeight;
    std::vector<ImFont*> fonts;
    ASSERT_TRUE(fontcache::load(path, key, read, kSizes, fonts));
    ASSERT_EQ(fonts.size(), kSizes.size());
    // The list handed back holds the atlas's own fonts in the order of the sizes, not copies.
    EXPECT_EQ(fonts[1], read.Fonts[1]);
    EXPECT_TRUE(read.IsBuilt());
    EXPECT_EQ(differences(*made, read), "");
    // The same atlas once its input is let go, as the window keeps it.
    read.ClearInputData();
    EXPECT_EQ(differences(*made, read), "");
}

TEST(FontAtlasCache, ADamagedOrForeignFileIsRefusedAndBakedAgain) {
    std::string font = fonts::sansFile(false);
    if (font.empty()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    std::string dir = test::freshDir(), path = dir + "/atlas.bin", key = fontcache::fileStamp(font) + " 18 72";
    auto made = baked(font);
    ASSERT_TRUE(fontcache::save(path, key, *made));
    const std::string good = readAll(path);
    struct Case {
        const char* what;
        std::function<std::string(std::string)> spoil;
        std::string key;
        std::vector<float> sizes;
    };
    // Flipping one bit always changes the byte and keeps the length, so only a check of the
    // contents can notice. The inner lambda takes the position by value because it outlives the
    // call.
    auto flip = [](size_t at) {
        return [at](std::string s) {
            s[at] = static_cast<char>(s[at] ^ 0x10);
            return s;
        };
    };
    // Leaves the file whole, so in the cases that use it the refusal must come from the key or the
    // sizes asked for.
    auto same = [](std::string s) { return s; };
    // The position of the changed glyph moves with the length of the key: a key of 40 bytes gives
    // byte 260. The pixel is counted from the end of the file instead.
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }, key, kSizes},
        {"cut short in the header", [](std::string s) { return s.substr(0, 10); }, key, kSizes},
        {"cut short in the pixels", [](std::string s) { return s.substr(0, s.size() - 100); }, key, kSizes},
        {"one more byte", [](std::string s) { return s + "x"; }, key, kSizes},
        {"a pixel changed", flip(good.size() - 5000), key, kSizes},
        {"a glyph changed", flip(key.size() + 12 + 8 + 200), key, kSizes},
        {"another magic", flip(0), key, kSizes},
        {"for another font file", same, fontcache::fileStamp(font + ".other") + " 18 72", kSizes},
        {"for other sizes", same, key, {18, 36}},
        {"for fewer fonts", same, key, {18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.spoil(good);
        ImFontAtlas read;
        read.Flags |= ImFontAtlasFlags_NoMouseCursors | ImFontAtlasFlags_NoPowerOfTwoHeight;
        std::vector<ImFont*> fonts;
        EXPECT_FALSE(fontcache::load(path, c.key, read, c.sizes, fonts));
        // A refused load leaves nothing half done: no font in the list and none in the atlas.
        EXPECT_TRUE(fonts.empty());
        EXPECT_EQ(read.Fonts.Size, 0);
        // Baked again, the file is good once more.
        ASSERT_TRUE(fontcache::save(path, key, *made));
        // Saving over the spoiled file must replace it entirely, whether it was shorter or longer
        // than a good one. A new atlas shows that a refusal does not stand in the way of a later
        // load.
        ImFontAtlas again;
        again.Flags = read.Flags;
        ASSERT_TRUE(fontcache::load(path, key, again, kSizes, fonts));
        EXPECT_EQ(differences(*made, again), "");
    }
}

TEST(FontAtlasCache, TheKeyChangesWithTheFontFile) {
    std::string dir = test::freshDir(), file = dir + "/face.ttf";
    std::ofstream(file) << "one";
    std::string first = fontcache::fileStamp(file);
    // The contents stay the same and only the time moves back 5 s, so the stamp has to include the
    // time of writing.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::seconds(5));
    std::string older = fontcache::fileStamp(file);
    std::ofstream(file, std::ios::trunc) << "longer";
    // Moved back by the same 5 s, the time lands close to the one before. The length, now 6 bytes
    // instead of 3, can then tell the files apart even where file times are coarse.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::seconds(5));
    EXPECT_NE(first, older);
    EXPECT_NE(older, fontcache::fileStamp(file));
    EXPECT_NE(fontcache::fileStamp(file), fontcache::fileStamp(dir + "/missing.ttf"));
}
#endif
