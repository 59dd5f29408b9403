/*
 * Holds the table of setting names, each with a default value and a help text, and answers lookups
 * by passing them to the running game rather than reading the table itself.
 */
#include "platform/Settings.h"

#include "engine/Game.h"

namespace hv::Settings {

const std::vector<Entry>& all() {
    // Built once, on the first call, and kept until the program exits, so callers can hold the
    // returned reference. Only map.key gives a fourth value, true, matching its help text, which
    // calls it a secret; the other rows leave that member at its default.
    static const std::vector<Entry> entries = {
        {"webserver.host", "127.0.0.1:8443", "host[:port] of the maker's web server (reached over https)"},
        {"map.address", "", "static-map service address; empty: the built-in offline map"},
        {"map.key", "", "static-map service key (a secret: give it in the settings file or HOLLYVANE_MAP_KEY)", true},
        {"map.icon.player", "https://127.0.0.1:8443/icons/ulocation.png", "address of the player's marker icon"},
        {"map.icon.santa", "https://127.0.0.1:8443/icons/SK.png", "address of Santa's marker icon"},
        {"ads.banner", "hollyvane-house/1001", "banner ad unit id"},
        {"ads.interstitial", "hollyvane-house/1002", "interstitial ad unit id"},
        {"link.hollyvane", "https://hollyvane.example/get", "store link of Hollyvane"},
        {"link.soccer", "https://hollyvane.example/pinewhirl", "store link of the soccer game"},
        {"link.dance", "https://hollyvane.example/frostjig", "store link of the dance game"},
        {"email.recipient", "support@hollyvane.example", "recipient of the e-mail composer"},
        {"location", "timezone", "LAT,LON, timezone (approximate from the system time zone), failed, or initializing"},
        {"device.id", "", "device identifier; empty: generated once and kept in the data folder"},
        {"device.name", "", "device name; empty: the host name"},
        {"device.model", "", "device model; empty: the machine model"},
        {"platform", "desktop", "android or desktop"},
        {"tls.ca", "", "certificate authority file to trust besides the system's"},
    };
    return entries;
}

// The table is not consulted here: whether an unset or unknown key yields a default is up to the
// current Game's setting().
std::string get(const std::string& key) { return Game::current().setting(key); }

}  // namespace hv::Settings
