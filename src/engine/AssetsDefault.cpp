/*
 * Holds one process-wide assets directory path, empty until set.
 */
#include "engine/AssetsDefault.h"

namespace hv {

namespace {
std::string& stored() {
    // Constructed on first call, so static initialisers can use it.
    static std::string dir;
    return dir;
}
}  // namespace

const std::string& defaultAssetsDir() { return stored(); }
void setDefaultAssetsDir(std::string dir) { stored() = std::move(dir); }

}  // namespace hv
