#pragma once
// The game's state as one JSON object (see docs/scripting.md).
#include <nlohmann/json.hpp>

namespace hv {
class Game;
// Drains what happened since the previous dump (sounds, requests, events, log).
nlohmann::json dumpState(Game& game);
}  // namespace hv
