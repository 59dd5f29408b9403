#pragma once
// Registers every component class of the game with the engine, once.
namespace hv {
class Registry;
void registerGameComponents(Registry& r);
// One per game folder (the folder list is CMake's HV_GAME_FOLDERS).
#define HV_GAME_FOLDER(Name) void register##Name##Components(Registry& r);
#include "GameFolders.inc"
#undef HV_GAME_FOLDER
}  // namespace hv
