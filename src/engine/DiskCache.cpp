/*
 * Picks the cache folder from the environment and replaces files by renaming. The temporary file
 * sits in the target's own folder because a rename cannot cross file systems.
 */
#include "engine/DiskCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace hv::diskcache {

std::string folder(const std::string& sub) {
#ifdef __EMSCRIPTEN__
    (void)sub;
    return "";
#else
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return std::string(x) + "/hollyvane/" + sub;
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.cache/hollyvane/" + sub;
    return "";
#endif
}

bool writeWhole(const std::string& path, std::initializer_list<std::string_view> parts) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // The process id and thread hash keep simultaneous writers out of each other's temporary file;
    // the last rename wins.
    std::string tmp = path + "." + std::to_string(getpid()) + "." +
                      std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (std::string_view part : parts) ok = ok && std::fwrite(part.data(), 1, part.size(), f) == part.size();
    // fclose flushes, so a full disk may show only here. It comes first in the test so that the
    // file is closed even after a failed write.
    ok = std::fclose(f) == 0 && ok;
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace hv::diskcache
