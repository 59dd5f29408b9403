/*
 * Splits the gap between a local time and christmasEveTarget into parts, and formats those parts
 * as the text shown.
 */
#include "seasonal/CountdownTime.h"

#include <chrono>

#include "common/ChristmasCalendar.h"

namespace hv {

CountdownTime countdownAt(LocalTime now) {
    using namespace std::chrono;
    auto whole = floor<seconds>(now);
    int64_t span = duration_cast<seconds>(christmasEveTarget(whole) - whole).count();
    // The sign is taken off before dividing and put back on each part: 90061 seconds gives 1 day,
    // 1 hour, 1 minute and 1 second, -90061 gives -1 for each.
    int64_t sign = span < 0 ? -1 : 1, left = span < 0 ? -span : span;
    CountdownTime t;
    t.days = static_cast<int32_t>(sign * (left / 86400));
    t.hours = static_cast<int32_t>(sign * (left / 3600 % 24));
    t.minutes = static_cast<int32_t>(sign * (left / 60 % 60));
    t.seconds = static_cast<int32_t>(sign * (left % 60));
    return t;
}

std::string countdownText(const CountdownTime& t) {
    return "Time Left\nTill Chriasmas:\n" + std::to_string(t.days) + " days\n" + std::to_string(t.hours) + " hours\n" +
           std::to_string(t.minutes) + " minutes\n" + std::to_string(t.seconds) + " seconds\n";
}

}  // namespace hv
