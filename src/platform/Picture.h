#pragma once
// Pictures (textures): RGBA pixels, shipped as files, drawn procedurally, or
// decoded from downloaded image data.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hv {

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
    uint64_t version = 1;       // bumped when the pixels change, so a renderer re-uploads
};
using PictureRef = std::shared_ptr<Picture>;

namespace Pictures {
// A shipped picture by name (assets/pictures/NAME.png); null when missing.
PictureRef get(const std::string& name);
PictureRef create(int width, int height, const std::string& name = "");
}  // namespace Pictures

}  // namespace hv
