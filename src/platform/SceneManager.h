#pragma once
// Scene loading by name or by position in the scene list. The load takes
// effect at the start of the next frame.
#include <string>
#include <vector>

namespace hv::SceneManager {
void loadScene(const std::string& name);
void loadScene(int position);
std::string activeSceneName();
const std::vector<std::string>& sceneList();
}  // namespace hv::SceneManager
