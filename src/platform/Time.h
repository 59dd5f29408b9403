#pragma once
// Game time. Game time since start and since scene load both scale with the
// process-wide time scale; at 0 nothing moves and no delayed call comes due.
namespace hv::Time {
float time();                // game time since start, seconds
float timeSinceLevelLoad();  // game time since the active scene was loaded
float deltaTime();           // game time of this frame (the physics step inside a physics step)
float unscaledDeltaTime();
float fixedDeltaTime();  // 0.02
float timeScale();
void setTimeScale(float s);
float realtimeSinceStartup();  // unscaled
long frameCount();
}  // namespace hv::Time

namespace hv {
// Acts at most every updateFrequency seconds of scene time: true (and
// lastUpdate moved on) when the time since scene load minus lastUpdate is
// greater than updateFrequency.
bool refreshGate(float updateFrequency, float& lastUpdate);
constexpr float kRefreshFrequency = 0.033333335f;
}  // namespace hv
