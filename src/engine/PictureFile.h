#pragma once
// A shipped picture file as a picture (Pictures::get keeps them by name).
// The size comes from the file's header and the pixels are decoded when
// first read; a file that cannot be decoded is logged, naming the picture
// and the file, and drawn as a stand-in of magenta and black squares.
#include <string>

#include "platform/Picture.h"

namespace hv::Pictures {

// Null when nothing is at path.
PictureRef fromFile(const std::string& name, const std::string& path);

}  // namespace hv::Pictures
