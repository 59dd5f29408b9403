#pragma once
// Where the game's assets folder is: the --assets folder when one is given,
// else the installed one (../share/hollyvane from the executable unless the
// build was configured otherwise), else the source tree a binary in the build
// tree was built from (named in hollyvane.source-assets beside it).
#include <optional>
#include <string>

namespace hv {

// The executable's own path (/proc/self/exe); empty when it cannot be read.
std::string executablePath();

// A folder holding scenes/order.json; nullopt with a message naming every
// place looked at. installedDir and buildDir default to the ones above.
std::optional<std::string> locateAssets(const std::string& given, std::string& error);
std::optional<std::string> locateAssets(const std::string& given, const std::string& installedDir, const std::string& buildDir,
                                        std::string& error);

}  // namespace hv
