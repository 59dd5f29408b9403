#pragma once
// The menus' code-drawn pictures ("ui-snowflake", "ui-sky", ...).
namespace hv {
void addMenuPictures();
}
