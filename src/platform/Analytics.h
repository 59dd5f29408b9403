#pragma once
// Analytics: the game logs only the standard screen-view event.
#include <string>

namespace hv::Analytics {
void logEvent(const std::string& event, const std::string& parameter, const std::string& value);
void logScreenView(const std::string& screenName);
}  // namespace hv::Analytics
