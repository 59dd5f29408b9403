#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/PictureCache.h"
#include "platform/Canvas.h"
#include "platform/Content.h"
#include "platform/Picture.h"

namespace hv {
namespace {

int gPlainDraws = 0;
void drawPlain(Canvas& c) {
    ++gPlainDraws;
    c.clear(rgb(10, 20, 30));
    c.roundRect(2, 2, 12, 6, 2, rgb(250, 200, 40));
}
void drawOther(Canvas& c) { c.clear(rgb(1, 2, 3)); }

std::string freshDir(const char* what) {
    std::string d = testing::TempDir() + "hv-picturecache-" + what + "-" + std::to_string(getpid());
    std::filesystem::remove_all(d);
    return d;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void writeAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A kept picture comes back as it was saved; a file that is cut, grown,
// changed, or kept for another key, name or size is refused.
TEST(PictureCache, KeptPixelsComeBackAndDamagedFilesAreRefused) {
    std::string dir = freshDir("damaged");
    std::vector<uint8_t> px(16 * 8 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7);
    std::string key = picturecache::keyFor(drawPlain, "card", 16, 8);
    ASSERT_FALSE(key.empty()) << "the test program has no build id";
    ASSERT_TRUE(picturecache::save(dir, key, "card", 16, 8, px));
    auto back = picturecache::load(dir, key, "card", 16, 8);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, px);

    std::string file = picturecache::fileFor(dir, "card"), good = readAll(file);
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        std::string key, name;
        int width, height;
    };
    const Case cases[] = {
        {"cut by a byte", [](std::string s) { return s.substr(0, s.size() - 1); }, key, "card", 16, 8},
        {"a byte more", [](std::string s) { return s + "x"; }, key, "card", 16, 8},
        {"a pixel changed", [](std::string s) { s[s.size() - 5] ^= 1; return s; }, key, "card", 16, 8},
        {"its checksum changed", [&px](std::string s) { s[s.size() - px.size() - 1] ^= 1; return s; }, key, "card", 16, 8},
        {"empty", [](std::string) { return std::string(); }, key, "card", 16, 8},
        {"kept for another build or function", [](std::string s) { return s; }, key + "0", "card", 16, 8},
        {"another size", [](std::string s) { return s; }, key, "card", 8, 16},
        {"another name", [](std::string s) { return s; }, key, "card2", 16, 8},
    };
    for (const Case& c : cases) {
        writeAll(file, c.damage(good));
        // Another name looks in its own file: put this one there.
        if (c.name != "card") writeAll(picturecache::fileFor(dir, c.name), good);
        EXPECT_FALSE(picturecache::load(dir, c.key, c.name, c.width, c.height)) << c.what;
    }
    writeAll(file, good);
    EXPECT_TRUE(picturecache::load(dir, key, "card", 16, 8));
    std::filesystem::remove_all(dir);
}

// The key tells functions, names and sizes apart; only plain functions have one.
TEST(PictureCache, KeysNameTheFunctionThePictureAndItsSize) {
    std::string k = picturecache::keyFor(drawPlain, "card", 16, 8);
    ASSERT_FALSE(k.empty());
    EXPECT_EQ(picturecache::keyFor(drawPlain, "card", 16, 8), k);
    for (const std::string& other : {picturecache::keyFor(drawOther, "card", 16, 8), picturecache::keyFor(drawPlain, "card2", 16, 8),
                                     picturecache::keyFor(drawPlain, "card", 8, 16)})
        EXPECT_NE(other, k);
    EXPECT_EQ(picturecache::keyFor(nullptr, "card", 16, 8), "");
}

// A picture a plain function draws is drawn once and kept: getting it back
// after its pixels were dropped reads the file. One a capturing function
// draws is drawn every time (what it draws may follow from more than the program).
TEST(PictureCache, OnlyPicturesOfPlainFunctionsAreKept) {
    std::string dir = picturecache::defaultDir();
    if (dir.empty()) GTEST_SKIP() << "no cache folder here";
    std::string name = "test-kept-" + std::to_string(getpid());
    std::filesystem::remove(picturecache::fileFor(dir, name));
    Content::addPicture(name, 16, 8, drawPlain);
    gPlainDraws = 0;
    PictureRef p = Pictures::get(name);
    ASSERT_TRUE(p);
    std::vector<uint8_t> first = p->pixels();
    EXPECT_EQ(gPlainDraws, 1);
    EXPECT_TRUE(std::filesystem::exists(picturecache::fileFor(dir, name)));
    p->rgba.clear();
    p->redraw(*p);
    EXPECT_EQ(gPlainDraws, 1);
    EXPECT_EQ(p->rgba, first);
    std::filesystem::remove(picturecache::fileFor(dir, name));

    int draws = 0;
    std::string captured = name + "-captured";
    Content::addPicture(captured, 16, 8, [&draws](Canvas& c) {
        ++draws;
        c.clear(rgb(0, 0, 255));
    });
    PictureRef q = Pictures::get(captured);
    q->pixels();
    q->rgba.clear();
    q->redraw(*q);
    EXPECT_EQ(draws, 2);
    EXPECT_FALSE(std::filesystem::exists(picturecache::fileFor(dir, captured)));
}

}  // namespace
}  // namespace hv
