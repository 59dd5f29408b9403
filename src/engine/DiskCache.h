#pragma once
// What the caches kept on disk share (shader programs, the font atlas, drawn
// pictures): where they live, the checksum kept beside what they hold, and
// writing a file whole so that a reader never finds half of one.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hv::diskcache {

// $XDG_CACHE_HOME/hollyvane/SUB (~/.cache/hollyvane/SUB without it); empty
// without either, and in the browser, whose files live in memory: a cache
// there would only cost memory.
std::string folder(const std::string& sub);

// Eight bytes a step (a byte at a time was 3 ms over the font atlas's 2.5 MB).
inline uint64_t checksum(const unsigned char* p, size_t n) {
    uint64_t h = 14695981039346656037ull ^ n;
    size_t i = 0;
    for (uint64_t w; i + 8 <= n; i += 8) {
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Writes the parts one after another under a temporary name beside `path`
// (its folder made if need be), then renames that into place. On false
// nothing is left behind. Threads and processes may write one path at once.
bool writeWhole(const std::string& path, std::initializer_list<std::string_view> parts);

}  // namespace hv::diskcache
