#pragma once
// The sans face the game draws its text in (DejaVu Sans, regular and bold):
// asked of fontconfig first, then looked for in the usual font folders.
#include <string>

namespace hv::fonts {

// The font file, or empty when none was found (the reason is logged once).
const std::string& sansFile(bool bold);

}  // namespace hv::fonts
