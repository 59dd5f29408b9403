#pragma once
// Device values of one game, read once.
#include <optional>
#include <string>

namespace hv {

struct DeviceState {
    std::optional<std::string> id, name, model;
};

// The identifier kept in dataDir/device-id, made on first use: random hex,
// never derived from the machine's own id. A seeded (headless) game derives it
// from its seed so that runs repeat.
std::string loadOrCreateDeviceId(const std::string& dataDir, std::optional<uint64_t> seed);

}  // namespace hv
