#pragma once
// Where the window shows its short notices (the toast: "Copied to the
// clipboard"): never over a control the player may want to press next.
#include "platform/Math.h"

namespace hv {

class Game;

// A notice of width x height screen pixels, centred across the screen: just
// above the bottom banner strip (or a little above the bottom edge) when
// that covers no shown button, slider or GUI button and no retained-UI
// text; otherwise the nearest height, upwards first, that covers none of
// them, or else none of the controls; when every height covers a control,
// the first place.
// Screen pixels, origin bottom-left.
Rect noticePlace(Game& game, float width, float height);

}  // namespace hv
