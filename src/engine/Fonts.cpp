/*
 * Finds the regular and bold DejaVu Sans files and gives out their paths and bytes. The search
 * runs once for both faces, through fontconfig and then through the usual folders, and each face's
 * bytes are loaded when first asked for. Results sit in statics behind call_once, so threads may
 * ask at the same time and what is returned stays valid for the run. A font installed later is not
 * noticed until the next start.
 */
#include "engine/Fonts.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/Log.h"

namespace hv::fonts {

namespace {

// Searched in this order, the first hit winning. The null ends the list for the loops below.
const char* const kFolders[] = {"/usr/share/fonts/truetype/dejavu",  // Debian, Ubuntu
                                "/usr/share/fonts/dejavu-sans-fonts",
                                "/usr/share/fonts/dejavu",
                                "/usr/share/fonts/TTF",
                                "/usr/local/share/fonts",
                                "/usr/share/fonts",
                                nullptr};

bool isFile(const std::string& p) {
    std::error_code ec;
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

#ifndef __EMSCRIPTEN__
// fontconfig's match for the family, only when it really is that family (it
// otherwise substitutes any face, which may lack the game's symbols).
std::string fromFontconfig(FcConfig* config, bool bold) {
    std::string found;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions have to be applied to the pattern before FcFontMatch, which expects a
    // completed one.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pat, &result)) {
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        int weight = 0;
        // family and file point into match, so the path is copied before the pattern is destroyed.
        // The weight must agree as well: asked for bold, a regular match gives false == true and
        // is refused, so that the folder search still gets its turn.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)) == "DejaVu Sans" &&
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch && (weight >= FC_WEIGHT_BOLD) == bold)
            found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return isFile(found) ? found : std::string();
}
#endif

std::string fromFolders(bool bold) {
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::string> folders;
    // The user's own folders come before the shared ones. Each folder is checked directly, not its
    // subfolders.
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.push_back(std::string(home) + "/.local/share/fonts");
        folders.push_back(std::string(home) + "/.fonts");
    }
    for (const char* const* f = kFolders; *f; ++f) folders.emplace_back(*f);
    for (auto& f : folders)
        if (std::string p = f + "/" + name; isFile(p)) return p;
    return "";
}

void warnMissing(bool bold) {
    std::string where;
    for (const char* const* d = kFolders; *d; ++d) where += std::string(where.empty() ? "" : ", ") + *d;
    Log::warn(std::string("fonts: DejaVu Sans") + (bold ? " Bold" : "") +
              " not found through fontconfig nor in ~/.local/share/fonts, ~/.fonts, " + where +
              " (install fonts-dejavu-core); text falls back to a built-in face");
}

struct Found {
    // Indexed by the bold flag itself: false is 0, true is 1.
    std::string file[2];  // regular, bold
};

const Found& found() {
    static Found f;
    static std::once_flag once;
    std::call_once(once, [] {
        // One configuration of our own for both faces, freed after the
        // question: the global one would stay loaded for the whole run.
#ifndef __EMSCRIPTEN__  // the browser's files carry the fonts in the first usual folder
        if (FcConfig* config = FcInitLoadConfigAndFonts()) {
            for (bool bold : {false, true}) f.file[bold] = fromFontconfig(config, bold);
            FcConfigDestroy(config);
        }
#endif
        // The faces fall back separately: a bold one missing from fontconfig is looked for in the
        // folders even if the regular one was found. The warning comes at most once for each face.
        for (bool bold : {false, true}) {
            if (f.file[bold].empty()) f.file[bold] = fromFolders(bold);
            if (f.file[bold].empty()) warnMissing(bold);
        }
    });
    return f;
}

}  // namespace

const std::string& sansFile(bool bold) { return found().file[bold]; }

std::span<const unsigned char> sansBytes(bool bold) {
    static std::span<const unsigned char> bytes[2];
    static std::vector<unsigned char> copies[2];
    // One flag for each face, so asking for one does not load the other.
    static std::once_flag once[2];
    std::call_once(once[bold], [bold] {
        const std::string& path = sansFile(bold);
        // The span stays empty, which callers take as no font.
        if (path.empty()) return;
#ifndef __EMSCRIPTEN__
        if (int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
            struct stat st{};
            void* p = MAP_FAILED;
            // mmap refuses a length of zero, so an empty file goes to the reading below.
            if (fstat(fd, &st) == 0 && st.st_size > 0) p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            // The mapping outlives the descriptor. It is never unmapped, because the spans given
            // out point into it.
            close(fd);
            if (p != MAP_FAILED) {
                bytes[bold] = {static_cast<const unsigned char*>(p), static_cast<size_t>(st.st_size)};
                return;
            }
        }
#endif
        // Used in the browser and when opening or mapping failed. The vector is static because the
        // span only refers to its bytes; a file that cannot be read leaves both empty.
        std::ifstream in(path, std::ios::binary);
        copies[bold].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        bytes[bold] = copies[bold];
    });
    return bytes[bold];
}

}  // namespace hv::fonts
