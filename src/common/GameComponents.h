#pragma once
// Registers every component class of the game with the engine, once.
namespace hv {
class Registry;
void registerGameComponents(Registry& r);
// One per subsystem folder.
void registerAppComponents(Registry& r);
void registerTrackerComponents(Registry& r);
void registerSeasonalComponents(Registry& r);
void registerWorkshopComponents(Registry& r);
void registerGamesComponents(Registry& r);
void registerServicesComponents(Registry& r);
}  // namespace hv
