#pragma once
// The device location service.
namespace hv {

enum class LocationStatus { Stopped, Initializing, Running, Failed };

struct LocationInfo {
    float latitude = 0;
    float longitude = 0;
    double timestamp = 0;
};

namespace Location {
bool isEnabledByUser();
void start();
void stop();
LocationStatus status();
LocationInfo lastData();
}  // namespace Location

}  // namespace hv
