#pragma once
// Time left until Christmas Eve 23:59:59 in days, hours, minutes and seconds,
// as both countdowns show it.
#include <cstdint>
#include <string>

#include "platform/DeviceClock.h"

namespace hv {

struct CountdownTime {
    int32_t days = 0, hours = 0, minutes = 0, seconds = 0;
};

// Whole seconds of `now` to the target; each part negative after the target.
CountdownTime countdownAt(LocalTime now);
// "Time Left\nTill Chriasmas:\nD days\nH hours\nM minutes\nS seconds\n"
std::string countdownText(const CountdownTime& t);

}  // namespace hv
