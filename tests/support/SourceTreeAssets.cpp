// Linked into the programs that run from the build tree only (tests,
// benchmarks, fuzzers, crash trials): their games read the source tree's
// assets unless told otherwise. The installed game never has this path.
#include "engine/AssetsDefault.h"

namespace {
const bool kSet = (hv::setDefaultAssetsDir(HV_ASSETS_DIR), true);
}
