#pragma once
#include "backend/headless/CommandLine.h"

namespace hv {
// Runs the game without a window: the script if one is given, else the home
// screen for one frame, printing its state.
int runHeadless(const CommandLine& cl);
}  // namespace hv
