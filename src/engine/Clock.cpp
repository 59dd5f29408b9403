// The device clock: the system's local time, or a set time that then advances
// with the game's real (frame-driven) time, so scripted runs repeat.
#include <ctime>

#include "engine/Game.h"

namespace hv {

namespace {
LocalTime systemLocalNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t tt = system_clock::to_time_t(now);
    std::tm lt{};
    localtime_r(&tt, &lt);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
    local_days day = local_days{year{lt.tm_year + 1900} / month{static_cast<unsigned>(lt.tm_mon + 1)} /
                                std::chrono::day{static_cast<unsigned>(lt.tm_mday)}};
    return LocalTime{day.time_since_epoch()} + hours{lt.tm_hour} + minutes{lt.tm_min} + seconds{lt.tm_sec} + ms;
}
}  // namespace

LocalTime Game::clockNow() const {
    if (systemClock_) return systemLocalNow();
    auto elapsed = std::chrono::milliseconds(static_cast<long long>((realtime_ - clockStartRealtime_) * 1000.0 + 0.5));
    return clockStart_ + elapsed;
}

void Game::setClock(LocalTime t) {
    clockStart_ = t;
    clockStartRealtime_ = realtime_;
    systemClock_ = false;
}

}  // namespace hv
