#pragma once
#include "backend/headless/CommandLine.h"

namespace hv {
// Runs the game in a window: interactively, or driven by the --script of
// the headless runner (each step drawn at a fixed 1/60 s).
int runDesktop(const CommandLine& cl);
}  // namespace hv
