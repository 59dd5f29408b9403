#pragma once
// The sans face the game draws its text in (DejaVu Sans, regular and bold):
// asked of fontconfig first, then looked for in the usual font folders.
#include <span>
#include <string>

namespace hv::fonts {

// The font file, or empty when none was found (the reason is logged once).
const std::string& sansFile(bool bold);
// That file's bytes for the rest of the run, empty when there is none or it
// cannot be read. Mapped where it can be: only the pages read (the glyphs
// drawn) become the process's memory, however many users it has.
std::span<const unsigned char> sansBytes(bool bold);

}  // namespace hv::fonts
