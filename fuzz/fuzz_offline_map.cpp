// The built-in map's query parser: the input is a path and query.
#include <cstdint>
#include <string>

#include "engine/http/OfflineMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string q(reinterpret_cast<const char*>(data), size);
    // Pictures are capped by the parser; a huge one is slow, not wrong.
    hv::answerOfflineMap(q.rfind("/", 0) == 0 ? q : "/maps/api/staticmap?" + q);
    return 0;
}
