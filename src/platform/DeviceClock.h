#pragma once
// The device's local clock, separate from game time.
#include <chrono>

namespace hv {
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;
namespace DeviceClock {
LocalTime now();
}
}  // namespace hv
