#pragma once
// Pictures drawn in code, registered by name, so scenes can name them like
// shipped files.
#include <functional>
#include <string>

#include "platform/Picture.h"

namespace hv::PictureLibrary {
using Generator = std::function<PictureRef()>;
void add(const std::string& name, Generator g);
}  // namespace hv::PictureLibrary
