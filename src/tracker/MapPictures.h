#pragma once
// The map screens' pictures drawn in code: "map-location-unknown", shown on
// the map when the player could not be located.
#include <string>

namespace hv {

inline const char* const kLocationUnknownPicture = "map-location-unknown";
// The lines the picture says, first the headline.
extern const char* const kLocationUnknownLines[5];

void addMapPictures();

}  // namespace hv
