#pragma once
// The menus' code-drawn pictures ("ui-snowflake", "ui-sky", ...).
#include <string>

namespace hv {
void addMenuPictures();
// The "ui-star" picture's shapes as a scalable SVG (the desktop icon).
std::string starIconSvg();
}  // namespace hv
