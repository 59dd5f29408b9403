#pragma once
// The checksum the caches on disk keep beside what they hold: eight bytes a
// step (a byte at a time was 3 ms over the font atlas's 2.5 MB).
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace hv {

inline uint64_t checksum64(const unsigned char* p, size_t n) {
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

}  // namespace hv
