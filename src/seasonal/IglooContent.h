#pragma once
// The igloo game's try-again sign ("tryagain") and its sounds ("explode", "chime").
namespace hv {
void addIglooContent();
}
