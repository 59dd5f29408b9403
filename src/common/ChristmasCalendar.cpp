/*
 * Works out the countdown to Christmas Eve, great-circle distances and a printable time. The
 * countdown takes the target for the given moment, subtracts, and cuts the span to whole hours
 * before going to single precision. The distance is computed in floats throughout, with sines and
 * cosines taken in double and rounded once, then passes through the saturating conversion. Nothing
 * is kept between calls, so order does not matter.
 */
#include "common/ChristmasCalendar.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace hv {

using namespace std::chrono;

LocalTime christmasEveTarget(LocalTime now) {
    year_month_day ymd{floor<days>(now)};
    int y = static_cast<int>(ymd.year());
    // December 25 still aims at the evening just gone, so the countdown is negative that day: noon
    // gives -0.5.
    if (ymd.month() == December && ymd.day() > day{25}) ++y;
    return LocalTime{local_days{year{y} / December / 24}.time_since_epoch()} + hours{23} + minutes{59} + seconds{59};
}

float daysToChristmasAt(LocalTime now) {
    milliseconds span = christmasEveTarget(now) - now;
    // 4 days and 2 hours before the target gives d = 4 and h = 98 % 24 = 2, so about 4.083.
    long long d = span.count() / (24LL * 3600 * 1000);    // truncates toward zero
    long long h = (span.count() / (3600LL * 1000)) % 24;  // keeps the span's sign
    double v = static_cast<double>(h) / 24.0 + static_cast<double>(d);
    if (v == 0.0) return 0.01f;
    return static_cast<float>(v);
}

int32_t toInt32Saturating(float v) {
    if (std::isnan(v)) return 0;
    if (std::isinf(v) && v > 0) return std::numeric_limits<int32_t>::min();
    // 2^31 is exact as a float while INT32_MAX is not; casting a value outside the range would be
    // undefined.
    if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

namespace {
// Each function's exact value rounded once to single precision.
float fsin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float fcos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float fatan2(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }
}  // namespace

float dishtanceMetres(float currentlat, float currentlon, float targetlat, float targetlon) {
    const float pi = 3.1415927f;
    float dLat = (targetlat - currentlat) * pi / 180.0f;
    float dLon = (targetlon - currentlon) * pi / 180.0f;
    float sLat = fsin(dLat * 0.5f);
    float sLon = fsin(dLon * 0.5f);
    float a = sLat * sLat + (fcos(currentlat * pi / 180.0f) * fcos(targetlat * pi / 180.0f)) * (sLon * sLon);
    float c = fatan2(std::sqrt(a), std::sqrt(1.0f - a));
    float d = std::floor((c + c) * 6378137.0f);
    return static_cast<float>(toInt32Saturating(d));
}

std::string formatLocalTime(LocalTime t) {
    auto dayPart = floor<days>(t);
    year_month_day ymd{dayPart};
    // Flooring to the day, not truncating, keeps the time of day positive before 1970 too.
    hh_mm_ss<milliseconds> hms{t - dayPart};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02ld:%02ld:%02lld.%03lld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<long>(hms.hours().count()),
                  static_cast<long>(hms.minutes().count()), static_cast<long long>(hms.seconds().count()),
                  static_cast<long long>(hms.subseconds().count()));
    return buf;
}

}  // namespace hv
