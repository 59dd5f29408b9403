#pragma once
// The game's state as one JSON object (see docs/scripting.md).
#include <nlohmann/json.hpp>

namespace hv {
class Game;
// Drains what happened since the previous dump (sounds, requests, events, log).
nlohmann::json dumpState(Game& game);
// The same as one line of text. Bytes that are not UTF-8 (a store row or a
// log line may hold any) are written as U+FFFD, so the line is always JSON.
std::string dumpLine(Game& game);
}  // namespace hv
