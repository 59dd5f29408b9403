// The image decoder on untrusted bodies (downloaded map pictures and icons).
#include <cstdint>
#include <string>

#include "platform/ImageDecode.h"
#include "platform/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hv::Picture p;
    hv::loadImage(p, std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
