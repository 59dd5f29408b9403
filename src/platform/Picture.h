#pragma once
// Pictures (textures): RGBA pixels, shipped as files, drawn procedurally, or
// decoded from downloaded image data.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv {

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top; read through pixels()
    uint64_t version = 1;       // bumped when the pixels change, so a renderer re-uploads

    // Pictures drawn in code or loaded from a file get their pixels the first
    // time something reads them (a headless run never does). Main thread only.
    std::function<void(Picture&)> draw;
    // How to get the pixels back once a renderer that keeps its own copy has
    // dropped them (empty: they stay). Code that changes pixels clears it.
    std::function<void(Picture&)> redraw;
    std::vector<uint8_t>& pixels() {
        if (draw) {
            auto d = std::move(draw);
            draw = nullptr;
            d(*this);
        }
        return rgba;
    }
};
using PictureRef = std::shared_ptr<Picture>;

namespace Pictures {
// A shipped picture by name (assets/pictures/NAME.png); null when missing.
PictureRef get(const std::string& name);
PictureRef create(int width, int height, const std::string& name = "");
}  // namespace Pictures

}  // namespace hv
