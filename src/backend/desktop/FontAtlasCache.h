#pragma once
// The baked font atlas kept on disk: the glyphs' pixels and metrics, so a
// start that finds them rasterises no font. The key names everything the
// atlas was baked from (font files, sizes, glyph ranges, builder); a file
// for another key, or damaged in any way, is refused and baked again.
#include <imgui.h>

#include <string>
#include <vector>

namespace hv::fontcache {

// $XDG_CACHE_HOME/hollyvane/fonts/atlas.bin (~/.cache/... without it);
// empty when there is no such folder to use.
std::string defaultPath();

// What a font file is for the key: its path, size and modification time.
std::string fileStamp(const std::string& path);

// Writes the built atlas (before ClearInputData: its custom rectangles are
// needed) whole under a temporary name, then renames it into place.
bool save(const std::string& path, const std::string& key, const ImFontAtlas& atlas);

// Adds one font per size to the empty atlas and builds it from the file
// instead of from font data. On false the atlas is left empty.
bool load(const std::string& path, const std::string& key, ImFontAtlas& atlas, const std::vector<float>& sizes,
          std::vector<ImFont*>& fonts);

}  // namespace hv::fontcache
