#include "backend/headless/AssetsLocation.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace hv {

namespace {

bool holdsAssets(const std::string& dir) {
    std::error_code ec;
    // An empty dir is refused first, as it would otherwise test a path relative to the working
    // directory. The error_code form makes an unreadable path count as "no assets" instead of
    // throwing.
    return !dir.empty() && std::filesystem::is_regular_file(std::filesystem::path(dir) / "scenes" / "order.json", ec);
}

// The install's assets folder, at the path from the binary's folder that the
// build computed from the install layout (../share/hollyvane by default).
std::string installedAssetsDir() {
    std::string exe = executablePath();
    if (exe.empty()) return "";
    return (std::filesystem::path(exe).parent_path() / HV_ASSETS_FROM_BIN).lexically_normal().string();
}

// A binary in the build tree has the source tree's assets folder named in a
// file beside it; an installed one has none.
std::string buildTreeAssetsDir() {
    std::string exe = executablePath();
    if (exe.empty()) return "";
    std::ifstream in(std::filesystem::path(exe).parent_path() / "hollyvane.source-assets");
    std::string dir;
    std::getline(in, dir);
    return dir;
}

}  // namespace

std::string executablePath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::optional<std::string> locateAssets(const std::string& given, std::string& error) {
    return locateAssets(given, installedAssetsDir(), buildTreeAssetsDir(), error);
}

std::optional<std::string> locateAssets(const std::string& given, const std::string& installedDir, const std::string& buildDir,
                                        std::string& error) {
    // A folder asked for by name is the only one tried: falling back to
    // another copy would hide the mistake.
    if (!given.empty()) {
        if (holdsAssets(given)) return given;
        error = "no game assets in " + given + " (given with --assets): scenes/order.json is missing";
        return std::nullopt;
    }
    std::vector<std::pair<std::string, const char*>> places = {{installedDir, "beside the installed binary"},
                                                               {buildDir, "the source tree it was built from"}};
    std::string looked;
    for (auto& [dir, why] : places) {
        // installedDir is empty when the executable's path could not be read; it then stays out of
        // the message too.
        if (dir.empty()) continue;
        if (holdsAssets(dir)) return dir;
        looked += (looked.empty() ? "" : ", ") + dir + " (" + why + ")";
    }
    error = "no game assets found; looked for scenes/order.json in " + (looked.empty() ? std::string("no place") : looked) +
            "; install the game (cmake --install) or pass --assets DIR";
    return std::nullopt;
}

}  // namespace hv
