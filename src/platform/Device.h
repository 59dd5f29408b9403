#pragma once
// Device information.
#include <string>

namespace hv::Device {
std::string uniqueIdentifier();  // stable across runs
std::string name();
std::string model();
}  // namespace hv::Device
