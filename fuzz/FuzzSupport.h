#pragma once
// Shared set-up of the fuzz targets: a scratch assets folder and one headless
// game kept for the whole run.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GameComponents.h"
#include "engine/Game.h"
#include "engine/LogSink.h"
#include "platform/Registry.h"

namespace hv::fuzz {

inline std::string scratch() {
    static std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("hv-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d / "assets" / "scenes");
        std::filesystem::create_directories(d / "assets" / "resources");
        std::filesystem::create_directories(d / "assets" / "animations");
        std::filesystem::create_directories(d / "data");
        return d.string();
    }();
    return dir;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A game on the scratch assets whose scene list is the given names.
inline Game& game(const std::string& order) {
    static std::unique_ptr<Game> g = [&] {
        registerGameComponents(registry());
        std::ofstream(scratch() + "/assets/scenes/order.json") << order;
        std::ofstream(scratch() + "/assets/scenes/empty.json") << R"({"name": "empty", "objects": []})";
        GameOptions o;
        o.headless = true;
        o.assetsDir = scratch() + "/assets";
        o.dataDir = scratch() + "/data";
        o.seeded = true;
        o.seed = 1;
        auto game = std::make_unique<Game>(o);
        game->frame(1.0 / 60.0);
        return game;
    }();
    return *g;
}

}  // namespace hv::fuzz
