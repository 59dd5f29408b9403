#pragma once
// PNG encoding of RGBA pixels (the offline map's answers, captures).
#include <cstdint>
#include <string>
#include <vector>

namespace hv {

// Rows from the top; empty on failure.
std::string encodePng(int width, int height, const std::vector<uint8_t>& rgba);

// Limits for decoding untrusted image data.
constexpr int kMaxImageSide = 8192;
constexpr size_t kMaxImagePixels = 4096u * 4096u;  // 64 MiB of RGBA at most

}  // namespace hv
