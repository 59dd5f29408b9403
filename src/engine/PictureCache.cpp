/*
 * Stores the RGBA pixels of drawn pictures on disk and gives them back only when the file matches
 * exactly. A caller gets a key from keyFor, tries load with it, and after a miss draws the picture
 * and hands it to save. A file is a header, an eight-byte checksum and the pixels; load and save
 * build the header with the same function, so comparing its bytes checks version, size, key and
 * name together. An empty folder or key turns both into a refusal, and nothing is kept in memory
 * between calls.
 */
#include "engine/PictureCache.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/DiskCache.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#endif

namespace hv::picturecache {

namespace {

constexpr char kMagic[4] = {'H', 'V', 'P', 'C'};
// Part of the header, so raising it makes load() refuse every file of the older layout. Raise it
// whenever the layout changes.
constexpr uint32_t kVersion = 1;
// Checked before the byte count is worked out: 8192 x 8192 x 4 is 268435456, which cannot overflow
// size_t.
constexpr int kMaxSide = 8192;


// The header every file starts with: what it is and the key it was kept for.
std::string header(const std::string& key, const std::string& name, int width, int height) {
    std::string h(kMagic, sizeof kMagic);
    auto put = [&h](uint32_t v) { h.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(kVersion);
    put(static_cast<uint32_t>(width));
    put(static_cast<uint32_t>(height));
    // The lengths go before the texts so that key "ab" with name "c" differs from key "a" with
    // name "bc".
    put(static_cast<uint32_t>(key.size()));
    h += key;
    put(static_cast<uint32_t>(name.size()));
    h += name;
    return h;
}

#ifndef __EMSCRIPTEN__
struct Found {
    uintptr_t base = 0;
    std::string id;
};

// The GNU build id of the loaded object at `base`, as hex.
int findBuildId(dl_phdr_info* info, size_t, void* data) {
    auto& f = *static_cast<Found*>(data);
    // Zero lets dl_iterate_phdr go on to the next object; any other value ends the search.
    if (info->dlpi_addr != f.base) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
        const unsigned char* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) n;
            std::memcpy(&n, p, sizeof n);
            const unsigned char* name = p + sizeof n;
            // Name and descriptor are each padded to four bytes: a namesz of 5 takes 8. The note
            // is read only after its padded end is known to lie within the segment.
            const unsigned char* desc = name + ((n.n_namesz + 3) & ~3u);
            const unsigned char* next = desc + ((n.n_descsz + 3) & ~3u);
            if (next > end) break;
            if (n.n_type == NT_GNU_BUILD_ID && n.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 && n.n_descsz > 0) {
                static const char* kHex = "0123456789abcdef";
                for (uint32_t k = 0; k < n.n_descsz; ++k) f.id += {kHex[desc[k] >> 4], kHex[desc[k] & 15]};
                return 1;
            }
            p = next;
        }
    }
    // The right object, but without a build id: the search ends with id empty.
    return 1;
}
#endif

}  // namespace

std::string defaultDir() { return diskcache::folder("pictures"); }

std::string keyFor(DrawFunction draw, const std::string& name, int width, int height) {
#ifdef __EMSCRIPTEN__
    (void)draw, (void)name, (void)width, (void)height;
    return "";
#else
    Dl_info info{};
    if (!draw || !dladdr(reinterpret_cast<void*>(draw), &info) || !info.dli_fbase) return "";
    // dladdr names the object by its start in memory; the program headers by their load bias.
    Found f;
    // A position-independent file normally has its start in memory as its bias; a program linked
    // at a fixed address has a bias of 0, so that is tried second.
    for (uintptr_t bias : {reinterpret_cast<uintptr_t>(info.dli_fbase), uintptr_t{0}}) {
        f.base = bias;
        dl_iterate_phdr(findBuildId, &f);
        if (!f.id.empty()) break;
    }
    if (f.id.empty()) return "";
    // The distance from the file's start, unlike the address itself, is the same on every run
    // wherever the system loads the program.
    auto offset = reinterpret_cast<uintptr_t>(draw) - reinterpret_cast<uintptr_t>(info.dli_fbase);
    return f.id + " " + std::to_string(offset) + " " + name + " " + std::to_string(width) + "x" + std::to_string(height);
#endif
}

std::string fileFor(const std::string& dir, const std::string& name) {
    // Named by a hash: a picture's name is any text.
    uint64_t h = 14695981039346656037ull;
    // Unsigned arithmetic wraps, giving 16 hex digits. Key and size are not in the file name, so a
    // new build overwrites the old picture's file. Two names with the same hash would share a
    // file, and the name in the header tells them apart.
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return dir + "/" + hex + ".px";
}

std::optional<std::vector<uint8_t>> load(const std::string& dir, const std::string& key, const std::string& name, int width,
                                         int height) {
    if (dir.empty() || key.empty() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    std::string head = header(key, name, width, height);
    size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    size_t want = head.size() + sizeof(uint64_t) + pixels;
    FILE* f = std::fopen(fileFor(dir, name).c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<unsigned char> data;
    struct stat st{};
    // The size must match to the byte before anything is allocated or read: a 64x64 picture needs
    // 16384 bytes after header and checksum. A short read empties data, which the size test below
    // then refuses.
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == want) {
        data.resize(want);
        if (std::fread(data.data(), 1, want, f) != want) data.clear();
    }
    std::fclose(f);
    if (data.size() != want || std::memcmp(data.data(), head.data(), head.size()) != 0) return std::nullopt;
    uint64_t sum = 0;
    // Copied out because the header's length varies, so the checksum may not be aligned for a
    // direct read.
    std::memcpy(&sum, data.data() + head.size(), sizeof sum);
    const unsigned char* px = data.data() + head.size() + sizeof sum;
    if (diskcache::checksum(px, pixels) != sum) return std::nullopt;
    return std::vector<uint8_t>(px, px + pixels);
}

bool save(const std::string& dir, const std::string& key, const std::string& name, int width, int height,
          const std::vector<uint8_t>& rgba) {
    // Pixels that do not fill width x height x 4 bytes are not kept, since load() works out the
    // file's size from the same product.
    if (dir.empty() || key.empty() || width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    std::string head = header(key, name, width, height);
    uint64_t sum = diskcache::checksum(rgba.data(), rgba.size());
    // The worker and the main thread can draw the same picture at once: writeWhole takes that.
    return diskcache::writeWhole(fileFor(dir, name), {head, {reinterpret_cast<const char*>(&sum), sizeof sum},
                                                      {reinterpret_cast<const char*>(rgba.data()), rgba.size()}});
}

}  // namespace hv::picturecache
