// Every character the scenes' UI texts use is in the window's font atlas; a
// missing one is drawn as a stand-in mark and the text no longer reads.
#ifdef HV_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/desktop/UiPainter.h"

using namespace hv;

namespace {

std::vector<uint32_t> codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int more = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        uint32_t cp = more == 0 ? c : c & (0x3F >> more);
        for (int k = 1; k <= more && i + k < s.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += more + 1;
    }
    return out;
}

void collectTexts(const nlohmann::json& n, std::vector<std::string>& out) {
    if (n.is_object()) {
        for (auto& [k, v] : n.items()) {
            if (k == "text" && v.is_string()) out.push_back(v.get<std::string>());
            collectTexts(v, out);
        }
    } else if (n.is_array()) {
        for (auto& v : n) collectTexts(v, out);
    }
}

}  // namespace

TEST(DesktopGlyphs, TheAtlasHoldsTheSymbolsNamedAndNoWholeBlocks) {
    for (uint32_t c : {uint32_t('A'), 0x2190u, 0x2193u, 0x2196u, 0x2199u, 0x2744u})
        EXPECT_TRUE(UiPainter::bakedAtEverySize(c)) << std::hex << c;
    // The two-way arrows between them are not used, and not baked.
    for (uint32_t c : {0x2194u, 0x2195u, 0x219Au}) EXPECT_FALSE(UiPainter::bakedAtEverySize(c)) << std::hex << c;
}

TEST(DesktopGlyphs, EveryCharacterOfTheScenesTextsIsBaked) {
    namespace fs = std::filesystem;
    int texts = 0;
    for (const char* dir : {"/scenes", "/resources"}) {
        for (auto& e : fs::directory_iterator(std::string(HV_ASSETS_DIR) + dir)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            std::vector<std::string> found;
            collectTexts(nlohmann::json::parse(in), found);
            texts += static_cast<int>(found.size());
            for (auto& t : found)
                for (uint32_t c : codepoints(t)) {
                    if (c == '\n') continue;  // a line break, not a glyph
                    EXPECT_TRUE(UiPainter::bakedAtEverySize(c))
                        << e.path().filename() << ": \"" << t << "\" uses U+" << std::hex << std::uppercase << c;
                }
        }
    }
    EXPECT_GT(texts, 100);  // the scenes were found and read
}
#endif
