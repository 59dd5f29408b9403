#pragma once
// The built-in static-map renderer, used when no map-service address is set:
// the game then composes its map request on the address "builtin:" and the
// HTTP client answers it here, in-process. It answers
//   /maps/api/staticmap?center=LAT,LNG&size=WxH[&maptype=..][&sensor=..]
//     [&markers=icon:NAME%7CLAT,LNG]...[&path=color:0xRRGGBB%7Cweight:N%7CLAT,LNG%7C...][&key=..]
// with a PNG of a world map (shipped land outlines), centred on `center` and
// zoomed to fit every marker and path point, the markers drawn by icon name
// ("ulocation.png" the player, "SK.png" Santa) and the path as a line. A
// malformed query gets a 400 answer with a text body.
#include <string>

#include "engine/http/HttpClient.h"

namespace hv {

// landFile: the outlines (assets/maps/land.txt). A pure function of its
// arguments, safe on any thread.
HttpAnswer answerOfflineMap(const std::string& pathAndQuery, const std::string& landFile);
// The same with the current game's outlines (main thread only).
HttpAnswer answerOfflineMap(const std::string& pathAndQuery);

}  // namespace hv
