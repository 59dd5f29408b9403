// Damaged asset files, made from the real ones with a handful of mutations
// each: every load error names its file, a damaged picture is said and drawn
// as a stand-in, damaged map lines are left out and named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TestGame.h"
#include "engine/PictureFile.h"
#include "engine/SceneLoader.h"
#include "engine/animation/AnimationController.h"
#include "engine/http/MapLayers.h"

namespace fs = std::filesystem;
using namespace hv;

namespace {

// Checks how the loaders behave on broken input by damaging one file at a time and loading it
// again. Scene, template and controller cases share one working copy of the assets, so each file
// is read first, damaged, loaded, then restored before the next case. The map cases write a single
// damaged file into a folder of their own and compare the layers with the shipped ones. The
// picture cases build each bad file from a real PNG or from scratch, ask for its pixels and then
// read the game's log. Shipped data is loaded too, so a failure can be put down to the damage.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}
// The temporary stream closes at the end of the statement, so the bytes are on file before the
// caller loads it. Binary mode keeps deliberately broken bytes as they are.
void writeAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// For n = 3 this gives [[[]]], which is valid JSON, so a refusal has to come from the depth and
// not from the syntax.
std::string nest(int n) { return std::string(static_cast<size_t>(n), '[') + std::string(static_cast<size_t>(n), ']'); }

// Where the first number value of a JSON text starts and ends (after ':' , '[' or ',').
std::pair<size_t, size_t> firstNumber(const std::string& t) {
    // Starts at 1 because a value needs a character before it to be recognised, and because i - 1
    // is used below.
    for (size_t i = 1; i < t.size(); ++i) {
        // A minus sign counts as the start only with a digit after it. Seen from that digit the
        // character before would be the minus, which the next check rejects, so a negative number
        // must be caught here.
        bool starts = std::isdigit(static_cast<unsigned char>(t[i])) ||
                      (t[i] == '-' && i + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[i + 1])));
        if (!starts) continue;
        // Looks back over white space for the character that introduces a value. In "Box12" the 1
        // follows an x, so it is passed over.
        size_t b = t.find_last_not_of(" \n\t", i - 1);
        if (b == std::string::npos || (t[b] != ':' && t[b] != '[' && t[b] != ',')) continue;
        // The end is one past the last character of the number. In {"x": -1.5} the minus is at 6
        // and the closing brace at 10, so the result is {6, 10}.
        size_t e = i + 1;
        while (e < t.size() && (std::isdigit(static_cast<unsigned char>(t[e])) || std::strchr(".eE+-", t[e]))) ++e;
        return {i, e};
    }
    return {std::string::npos, std::string::npos};
}

// The rest of the text stays byte for byte the same, so the replaced value is the one thing wrong
// with the file. Text without a number comes back unchanged, which is why the mutations test for
// one first.
std::string replaceFirstNumber(const std::string& t, const std::string& with) {
    auto [b, e] = firstNumber(t);
    return b == std::string::npos ? t : t.substr(0, b) + with + t.substr(e);
}

// One mutation of a file: false when it does not apply to this file.
struct Mutation {
    const char* name;
    // Must return false before it writes anything, since the caller then skips both the load and
    // the restore.
    std::function<bool(const std::string& path)> apply;
    const char* says;  // in the error besides the file's path; empty: any error (or none)
};

// Built once and shared by every file. Each entry reads the file afresh, so it relies on the file
// having been restored after the entry before it.
const std::vector<Mutation>& jsonMutations() {
    static const std::vector<Mutation> m = {
        {"number overflow",
         [](const std::string& p) {
             std::string t = readAll(p);
             if (firstNumber(t).first == std::string::npos) return false;
             // 1e999 is well-formed as a number but lies beyond the largest double, about 1.8e308,
             // so the parser itself has to reject it.
             writeAll(p, replaceFirstNumber(t, "1e999"));
             return true;
         },
         "not valid JSON"},
        {"number beyond 64 bits",
         [](const std::string& p) {
             std::string t = readAll(p);
             if (firstNumber(t).first == std::string::npos) return false;
             // Below the smallest 64-bit integer, about -9.2e18, yet fine as a double. Whether the
             // load fails depends on which field held the number, so the expected text is empty
             // and either result passes.
             writeAll(p, replaceFirstNumber(t, "-99999999999999999999"));
             return true;
         },
         ""},
        {"nested 100000 deep",
         [](const std::string& p) {
             std::string t = readAll(p);
             if (firstNumber(t).first == std::string::npos) return false;
             writeAll(p, replaceFirstNumber(t, nest(100000)));
             return true;
         },
         "nest more than 256 deep"},
        {"cut short",
         [](const std::string& p) {
             std::string t = readAll(p);
             // Keeps the first two thirds, 200 bytes of a 300-byte file, which loses the closing
             // brace of the outer object.
             writeAll(p, t.substr(0, t.size() * 2 / 3));
             return true;
         },
         "not valid JSON"},
        {"bytes that are not UTF-8",
         [](const std::string& p) {
             std::string t = readAll(p);
             size_t q = t.find('"');
             if (q == std::string::npos) return false;
             // The bytes go just inside the first string. Neither 0xff nor 0xfe can occur in
             // UTF-8, so no following byte can make them valid.
             writeAll(p, t.insert(q + 1, "\xff\xfe"));
             return true;
         },
         "not valid JSON"},
        {"a folder instead",
         [](const std::string& p) {
             // The file has to go first, because a folder cannot be created over it. restore()
             // undoes this.
             fs::remove(p);
             fs::create_directory(p);
             return true;
         },
         "is a folder, not a JSON file"},
    };
    return m;
}

// A working copy of the real assets, made once; each case changes one file
// and puts it back.
const std::string& workingAssets() {
    // The copy is made on the first call and kept for the life of the process, so tests here share
    // it. A test that leaves a file damaged would break those that run after it.
    static const std::string dir = [] {
        std::string d = test::freshDir() + "/assets";
        fs::copy(HV_ASSETS_DIR, d, fs::copy_options::recursive);
        return d;
    }();
    return dir;
}

void restore(const std::string& path, const std::string& original) {
    // A folder left by the last mutation must be removed first, since a stream cannot open a
    // folder for writing.
    if (fs::is_directory(path)) fs::remove_all(path);
    writeAll(path, original);
}

}  // namespace

// Each JSON file must first load undamaged, then each mutation that applies is loaded through the
// same function the file's folder calls for. An error has to be a SceneError holding the path and
// the expected words.
TEST(HostileAssets, EveryLoadErrorOfADamagedSceneTemplateOrControllerNamesItsFile) {
    registerGameComponents(registry());
    const std::string& dir = workingAssets();
    struct Loader {
        const char* folder;
        std::function<void(const std::string& name)> load;
    };
    // Taken before anything is damaged. The scene order file is itself one of the files under
    // test, so the list could not be read again while that file is broken.
    std::vector<std::string> scenes = SceneLoader(dir).sceneList();
    const Loader loaders[] = {
        {"scenes",
         [&](const std::string& name) {
             SceneLoader l(dir);
             // The file named order lists the scenes and is not a scene itself, so it is read
             // through sceneList().
             if (name == "order")
                 l.sceneList();
             else
                 l.loadScene(name, scenes);
         }},
        {"resources",
         [&](const std::string& name) {
             // A template whose bindings reach into its scene is loaded in the first scene that copies it.
             static std::map<std::string, std::string> inScene;
             // Decided on the first call for each name, which is the load of the undamaged file.
             // Later calls reuse the answer, so a mutation cannot change which way a template is
             // loaded.
             if (!inScene.count(name)) {
                 inScene[name] = "";
                 try {
                     SceneLoader(dir).buildTemplate(name, nullptr);
                 } catch (const SceneError&) {
                     // Picks the first scene whose text names the template. The search is for
                     // exact text with one space after the colon, so it depends on how the scene
                     // files are formatted.
                     for (auto& s : scenes)
                         if (inScene[name].empty() &&
                             readAll(dir + "/scenes/" + s + ".json").find("\"template\": \"" + name + "\"") != std::string::npos)
                             inScene[name] = s;
                 }
             }
             // Empty means the template builds alone, or that no scene was found to use it. In the
             // second case this throws again and the undamaged load is reported as failing.
             if (inScene[name].empty())
                 SceneLoader(dir).buildTemplate(name, nullptr);
             else
                 SceneLoader(dir).loadScene(inScene[name], scenes);
         }},
        {"animations", [&](const std::string& name) { parseAnimController(dir, name); }},
    };
    for (auto& loader : loaders) {
        for (auto& entry : fs::directory_iterator(dir + "/" + loader.folder)) {
            if (entry.path().extension() != ".json") continue;
            std::string path = entry.path().string(), name = entry.path().stem().string(), original = readAll(path);
            ASSERT_NO_THROW(loader.load(name)) << path << " does not load as shipped";
            for (auto& m : jsonMutations()) {
                SCOPED_TRACE(path + ": " + m.name);
                if (!m.apply(path)) continue;
                try {
                    loader.load(name);
                    // Reached when the damaged file loaded, which is accepted just for a mutation
                    // that expects no particular text.
                    EXPECT_STREQ(m.says, "") << "loaded without an error";
                } catch (const SceneError& e) {
                    std::string what = e.what();
                    EXPECT_NE(what.find(path), std::string::npos) << what.substr(0, 300);
                    // An empty expected text is found at position 0, so this holds for any
                    // message.
                    EXPECT_NE(what.find(m.says), std::string::npos) << what.substr(0, 300);
                } catch (const std::exception& e) {
                    // An exception of another type, such as one from the JSON library, must not
                    // get past the loader, since it would not name the file.
                    ADD_FAILURE() << "not a load error: " << std::string(e.what()).substr(0, 300);
                }
                // Needed after both outcomes, because the next mutation starts from what is on
                // disk.
                restore(path, original);
            }
        }
    }
}

// Covers the limits on object count and file size. Each case replaces main.json with a file that
// is valid JSON, so the limit is what must stop it.
TEST(HostileAssets, AHugeSceneIsRefusedBeforeItTakesTheMemory) {
    registerGameComponents(registry());
    const std::string& dir = workingAssets();
    std::string path = dir + "/scenes/main.json", original = readAll(path);
    std::vector<std::string> scenes = SceneLoader(dir).sceneList();
    struct Case {
        const char* name;
        std::function<std::string()> make;
        const char* says;
    };
    const Case cases[] = {
        {"20,001 objects",
         [] {
             nlohmann::json scene = {{"name", "main"}, {"objects", nlohmann::json::array()}};
             // Counts from 0 to 20000, which is 20001 objects and one more than the limit.
             for (int i = 0; i < 20001; ++i) scene["objects"].push_back({{"name", "Box" + std::to_string(i)}});
             return scene.dump();
         },
         "more than 20000 objects"},
        {"20,001 objects in copies of a template",
         [] {
             nlohmann::json scene = {{"name", "main"}, {"objects", nlohmann::json::array()}};
             // The file lists just 1001 entries, so the objects inside the copies must be counted.
             // At 20 objects a copy that makes 20020, at 19 only 19019, so the case needs Santa to
             // hold at least 20.
             for (int i = 0; i < 1001; ++i) scene["objects"].push_back({{"template", "Santa"}, {"name", "Santa" + std::to_string(i)}});
             return scene.dump();
         },
         "more than 20000 objects"},
        {"5 MB of file", [&] { return original + std::string(5 << 20, ' '); }, "bytes is more than any game file"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, c.make());
        try {
            SceneLoader(dir).loadScene("main", scenes);
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    restore(path, original);
}

// Each case puts one damaged file in an otherwise empty folder, then checks the reported path and
// line, how many entries survive, and that the problems are handed over once.
TEST(HostileAssets, DamagedMapLinesAreLeftOutAndNamedTheRestIsKept) {
    // The shipped data reads without a problem.
    EXPECT_EQ(mapLayers(std::string(HV_ASSETS_DIR) + "/maps").problems, std::vector<std::string>{});
    // Unlike the struct of the same name above, this one edits the text in memory and leaves
    // writing the file to the loop.
    struct Mutation {
        const char* name;
        std::function<bool(std::string& text, const std::string& path)> apply;  // false: the file is made a folder
        const char* says;
        int linesLost;  // -1: the whole layer
    };
    auto firstDataLine = [](const std::string& t) {
        // Steps over leading comment lines and returns the offset of the first line after them.
        // For "#a\n#b\nx" it goes 0, 3, 6.
        size_t at = 0;
        while (at < t.size() && t[at] == '#') at = t.find('\n', at) + 1;
        return at;
    };
    auto lineNumber = [](const std::string& t, size_t at) {
        return std::to_string(std::count(t.begin(), t.begin() + static_cast<long>(at), '\n') + 1);
    };
    const Mutation mutations[] = {
        {"number overflow",
         [&](std::string& t, const std::string&) {
             size_t line = firstDataLine(t), end = t.find('\n', line), tab = t.find('\t', line);
             // Where the line has a tab, the search starts there, so a digit or hyphen in the name
             // before it is not taken for the number. "Oslo\t59.9,10.7" becomes
             // "Oslo\t1e999,10.7".
             size_t at = t.find_first_of("-0123456789", tab < end ? tab : line);
             end = t.find_first_not_of("-0123456789.", at);
             t.replace(at, end - at, "1e999");
             return true;
         },
         "", 1},
        {"a number where none can be",
         [&](std::string& t, const std::string&) {
             size_t at = firstDataLine(t);
             // Adds a line of its own, so every shipped line should still be read. The first
             // number is far too large for 64 bits.
             t.insert(at, "Nowhere\t4000000000000000000000,1,2,3 | x\n");
             return true;
         },
         "", 1},
        {"a line that is no data",
         [&](std::string& t, const std::string&) { return t.insert(firstDataLine(t), "Elsewhere\tabc\tdef\n"), true; }, "", 1},
        {"a folder instead", [](std::string&, const std::string&) { return false; }, "is a folder, not a map file", -1},
    };
    const char* files[] = {"land.txt", "land-fine.txt", "borders.txt", "places.txt"};
    int n = 0;
    for (const char* file : files) {
        std::string original = readAll(std::string(HV_ASSETS_DIR) + "/maps/" + file);
        for (auto& m : mutations) {
            SCOPED_TRACE(std::string(file) + ": " + m.name);
            std::string dir = test::freshDir() + "/maps" + std::to_string(n++), path = dir + "/" + file;
            fs::create_directories(dir);
            std::string text = original;
            // Measured before the edit. It stays right afterwards, because the lines above are
            // untouched and an added line goes in at this very offset.
            size_t damagedAt = firstDataLine(text);
            if (m.apply(text, path))
                writeAll(path, text);
            else
                fs::create_directory(path);
            const MapLayers& layers = mapLayers(dir);
            ASSERT_FALSE(layers.problems.empty());
            // A prefix test: rfind from position 0 can match nowhere else. As the other map files
            // do not exist in this folder, it also requires that their absence is not reported.
            for (auto& p : layers.problems) EXPECT_EQ(p.rfind(path + ":", 0), 0u) << p;
            if (m.linesLost > 0) {
                EXPECT_EQ(layers.problems[0].rfind(path + ":" + lineNumber(text, damagedAt) + ": ", 0), 0u) << layers.problems[0];
            }
            EXPECT_NE(layers.problems[0].find(m.says), std::string::npos) << layers.problems[0];
            // The layers from the damaged folder are still read after this call, so a result must
            // outlive the loading of another folder.
            const MapLayers& shipped = mapLayers(std::string(HV_ASSETS_DIR) + "/maps");
            size_t got = 0, want = 0;
            if (file == std::string("land.txt")) got = layers.land.size(), want = shipped.land.size();
            if (file == std::string("land-fine.txt")) got = layers.landFine.size(), want = shipped.landFine.size();
            if (file == std::string("borders.txt")) got = layers.borders.size(), want = shipped.borders.size();
            if (file == std::string("places.txt")) got = layers.places.size(), want = shipped.places.size();
            bool inserted = m.name != std::string("number overflow");
            // With 100 shipped entries, the overflow case expects 99, since it spoils a real line,
            // the added lines expect 100, and the folder expects 0.
            EXPECT_EQ(got, m.linesLost < 0 ? 0 : want - (inserted ? 0 : 1));
            // Said once, when the map is next drawn.
            EXPECT_EQ(takeMapProblems(dir), layers.problems);
            EXPECT_TRUE(takeMapProblems(dir).empty());
        }
    }
}

// Each bad picture must still give a usable object with a full pixel buffer, along with a log
// entry giving its name, path and reason. The undamaged picture at the end shows that the message
// is not logged for every picture.
TEST(HostileAssets, APictureThatCannotBeDecodedIsNamedAndDrawnAsAStandIn) {
    std::string real = readAll(std::string(HV_ASSETS_DIR) + "/pictures/countdown-back.png");
    // The cases below cut the picture at 40 bytes and overwrite bytes 16 to 19, so it has to be
    // longer than that.
    ASSERT_GT(real.size(), 100u);
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* says;
    };
    auto withWidth = [&](uint32_t w) {
        std::string t = real;  // IHDR's width, big-endian, at byte 16
        // Writes the highest byte first: 100000 is 0x000186A0, stored as 00 01 86 A0. The chunk's
        // checksum is not recomputed, so the size has to be judged without it.
        for (int i = 0; i < 4; ++i) t[static_cast<size_t>(16 + i)] = static_cast<char>(w >> (24 - 8 * i));
        return t;
    };
    const Case cases[] = {
        {"cut short", [&](const std::string& p) { writeAll(p, real.substr(0, real.size() / 2)); }, "could not be decoded"},
        {"cut after the header", [&](const std::string& p) { writeAll(p, real.substr(0, 40)); }, "could not be decoded"},
        {"100,000 pixels wide", [&](const std::string& p) { writeAll(p, withWidth(100000)); }, "more than a picture may be"},
        {"a JPEG cut short",
         [&](const std::string& p) {
             // The length is given because the data holds zero bytes. Without it the string would
             // end at the first one, after four bytes.
             writeAll(p, std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xc0", 23));
         },
         "could not be decoded"},
        {"not a picture", [&](const std::string& p) { writeAll(p, "hello"); }, "its header cannot be read"},
        {"a folder instead", [&](const std::string& p) { fs::create_directory(p); }, "is a folder, not a picture file"},
    };
    test::TestGame g;
    g.start();
    // Each dump must hold just the log lines since the one before, or the last check in this test
    // would find the messages of the damaged pictures.
    g.dump();  // the log so far
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = test::freshDir() + "/back.png";
        c.make(path);
        PictureRef p = Pictures::fromFile("back", path);
        ASSERT_TRUE(p);
        auto& px = p->pixels();
        ASSERT_EQ(px.size(), static_cast<size_t>(p->width) * static_cast<size_t>(p->height) * 4);
        // Four bytes a pixel and a size above zero mean at least one whole pixel, which the next
        // line reads.
        ASSERT_GT(px.size(), 0u);
        EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 4), (std::vector<uint8_t>{255, 0, 255, 255}));  // magenta: not the game's
        std::string log = g.dump()["log"].dump();
        // The log is searched as JSON text, where a quote inside a string appears with a backslash
        // before it.
        EXPECT_NE(log.find("picture \\\"back\\\" (" + path + ") could not be decoded"), std::string::npos) << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << log;
        EXPECT_NE(log.find("a stand-in is drawn"), std::string::npos) << log;
    }
    // The real one decodes as it is, and says nothing.
    std::string path = test::freshDir() + "/back.png";
    writeAll(path, real);
    PictureRef p = Pictures::fromFile("back", path);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pixels().size(), static_cast<size_t>(p->width) * static_cast<size_t>(p->height) * 4);
    EXPECT_EQ(g.dump()["log"].dump().find("could not be decoded"), std::string::npos);
}
