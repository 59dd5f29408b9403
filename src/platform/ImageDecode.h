#pragma once
// Decoding downloaded image data (PNG or JPEG) into a picture. Untrusted input:
// a body that is not an image, truncated or enormous leaves the picture as it
// was and returns false.
#include <string>

#include "platform/Picture.h"

namespace hv {
bool loadImage(Picture& into, const std::string& data);
}  // namespace hv
