#pragma once

namespace hv {
// Starts the game in the page (the components are registered); its frames
// then run from the browser's animation frames.
int runWeb(int argc, char** argv);
}  // namespace hv
