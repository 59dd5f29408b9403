#pragma once
// What the device layers ask of a desktop window backend, which the engine
// cannot do itself (no SDL here): put text on the clipboard, show a short
// notice. The backend takes the clipboard text and draws the notice while
// the game's realtime is before noticeUntil.
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct DesktopRequests {
    std::optional<std::string> clipboard;  // taken (reset) by the backend once copied
    std::string notice;
    double noticeUntil = 0;
    std::vector<std::string> socialScreens;  // "leaderboard" / "achievements" asked for, in order
};

DesktopRequests& desktopRequests();
void showNotice(const std::string& text, double seconds = 3.0);

}  // namespace hv
