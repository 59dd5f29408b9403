#pragma once
// The social gaming service's own screens.
namespace hv::Social {
void showLeaderboardUI();
void showAchievementsUI();
}  // namespace hv::Social
