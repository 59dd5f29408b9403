// The folders of src/ include each other without loops, the engine never
// includes game code, and game code reaches the engine only through
// platform/ (and shares code through common/).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folder -> folder it includes -> one file that does, for the messages.
using FolderGraph = std::map<std::string, std::map<std::string, std::string>>;

// Makes two passes over the tree: the first collects the folders directly under src, the second
// reads each .h and .cpp file line by line for quoted includes. An edge is kept only between two
// different known folders, so "Game.h" without a folder, or an include from the file's own folder,
// adds nothing.
FolderGraph folderGraph(const fs::path& src) {
    FolderGraph g;
    std::set<std::string> folders;
    // This pass must finish first, because a file may include from a folder the second pass has
    // not reached yet.
    for (auto& e : fs::directory_iterator(src))
        if (e.is_directory()) folders.insert(e.path().filename().string());
    // Captures the text before the first slash, "engine" for "engine/Game.h". The anchor lets only
    // blanks stand before the #, so an include behind // does not match, and angle brackets never
    // do.
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"/]+)/[^"]*")re");
    for (auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        auto ext = e.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        fs::path rel = fs::relative(e.path(), src);
        if (rel.begin() == rel.end() || std::next(rel.begin()) == rel.end()) continue;  // src/main.cpp wires everything
        std::string from = rel.begin()->string();
        // Creates the entry even when the file includes nothing, so a folder without outgoing
        // edges still counts as present in the layering test.
        g[from];
        std::ifstream in(e.path());
        std::smatch m;
        // emplace keeps the first file seen for a pair of folders, so each edge carries one
        // example. With several candidates, which one it is depends on the directory order.
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, m, include) && folders.count(m[1]) && m[1] != from) g[from].emplace(m[1], rel.string());
    }
    return g;
}

// Every broken rule and every loop, one message each.
std::vector<std::string> problems(const FolderGraph& g) {
    const std::set<std::string> engineSide = {"platform", "engine", "backend"};
    auto allowed = [&](const std::string& from, const std::string& to) {
        if (from == "platform") return false;  // the interface stands on its own
        if (from == "common") return to == "platform";
        if (from == "engine") return to == "platform";
        if (from == "backend") return to == "platform" || to == "engine";
        return !engineSide.count(to) || to == "platform";  // game folders
    };
    std::vector<std::string> out;
    for (auto& [from, tos] : g)
        for (auto& [to, file] : tos)
            if (!allowed(from, to)) out.push_back(from + "/ must not include " + to + "/ (" + file + ")");
    // Loops: a depth-first walk, reporting each back edge with its cycle.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> walk = [&](const std::string& f) {
        state[f] = 1;
        path.push_back(f);
        auto it = g.find(f);
        if (it != g.end())
            for (auto& [to, file] : it->second) {
                if (state[to] == 1) {
                    std::string loop;
                    for (auto p = std::find(path.begin(), path.end(), to); p != path.end(); ++p) loop += *p + " -> ";
                    out.push_back("loop: " + loop + to + " (" + file + ")");
                } else if (state[to] == 0) {
                    walk(to);
                }
            }
        path.pop_back();
        state[f] = 2;
    };
    for (auto& [f, _] : g)
        if (!state[f]) walk(f);
    return out;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += x + "\n";
    return s;
}

TEST(IncludeGraph, SourceFoldersFollowTheLayering) {
    fs::path src = fs::path(HV_SOURCE_DIR) / "src";
    FolderGraph g = folderGraph(src);
    // A graph without these folders could pass with nothing checked, so their presence is required
    // first.
    ASSERT_TRUE(g.count("engine") && g.count("platform") && g.count("common")) << src;
    auto p = problems(g);
    EXPECT_TRUE(p.empty()) << joined(p);
}

TEST(IncludeGraph, LoopsAndEngineIncludesFromGameCodeAreFound) {
    fs::path src = fs::temp_directory_path() / ("hv-include-graph-" + std::to_string(::getpid()));
    fs::remove_all(src);
    auto write = [&](const std::string& file, const std::string& text) {
        fs::create_directories((src / file).parent_path());
        std::ofstream(src / file) << text;
    };
    write("platform/Math.h", "#pragma once\n");
    write("engine/Game.h", "#include \"platform/Math.h\"\n");
    write("app/Home.cpp", "#include \"tracker/Map.h\"\n#include \"platform/Math.h\"\n");
    write("tracker/Map.h", "#include <vector>\n  #include \"app/Share.h\"\n");
    write("app/Share.h", "#pragma once\n");
    write("seasonal/Tree.cpp", "#include \"engine/Game.h\"\n// #include \"backend/x.h\" is only a comment\n");
    // Shared game code stays below the games, and the interface below both.
    write("platform/Store.h", "#include \"common/Calendar.h\"\n");
    write("common/Calendar.h", "#include \"app/Share.h\"\n");
    auto p = problems(folderGraph(src));
    fs::remove_all(src);
    std::string all = joined(p);
    ASSERT_EQ(p.size(), 5u) << all;  // those two also close a loop through platform/
    EXPECT_NE(all.find("platform/ must not include common/ (platform/Store.h)"), std::string::npos) << all;
    EXPECT_NE(all.find("common/ must not include app/ (common/Calendar.h)"), std::string::npos) << all;
    EXPECT_NE(all.find("loop: app -> tracker -> app (tracker/Map.h)"), std::string::npos) << all;
    EXPECT_NE(all.find("seasonal/ must not include engine/ (seasonal/Tree.cpp)"), std::string::npos) << all;
}

}  // namespace
