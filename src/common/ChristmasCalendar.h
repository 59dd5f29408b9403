#pragma once
// Days left until Christmas Eve 23:59:59 and great-circle distances, with the
// exact arithmetic the map screens and the home screen share.
#include <cstdint>
#include <string>

#include "platform/DeviceClock.h"

namespace hv {

// Christmas Eve, 23:59:59.000 local time, of the year the countdowns aim at
// from `now` (next year from December 26 on).
LocalTime christmasEveTarget(LocalTime now);
// Days left as a fractional single-precision count, in steps of one hour;
// 0.01 within the hour either side of the target.
float daysToChristmasAt(LocalTime now);
// Metres between two positions in degrees on a sphere of radius 6378137 m,
// as a whole number in single precision.
float dishtanceMetres(float currentlat, float currentlon, float targetlat, float targetlon);
// float to int32: +inf gives INT32_MIN, NaN gives 0, the rest saturates.
int32_t toInt32Saturating(float v);
// "2026-12-24 23:59:59.000"
std::string formatLocalTime(LocalTime t);

}  // namespace hv
