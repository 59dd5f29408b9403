#pragma once
// Where settings come from besides --set: the settings file and the
// environment. The command line wins over the environment, the environment
// over the file, the file over the built-in defaults. Secrets (the map key)
// belong in the file or the environment, never on a command line that every
// local user can read.
#include <map>
#include <string>
#include <vector>

namespace hv {

// $XDG_CONFIG_HOME/hollyvane/settings.ini, else ~/.config/hollyvane/settings.ini;
// empty when neither variable gives an absolute folder.
std::string defaultSettingsFile();

// HOLLYVANE_ and the key upper-cased with dots as underscores:
// map.key -> HOLLYVANE_MAP_KEY.
std::string settingsVariable(const std::string& key);

// Why VALUE is not a valid value of the setting KEY; empty when it is.
std::string settingValueProblem(const std::string& key, const std::string& value);

struct SettingsFromOutside {
    std::map<std::string, std::string> values;
    std::vector<std::string> warnings;  // worth a line on standard error; the run goes on
    std::string error;                  // non-empty: a bad file or value, the run stops (exit 2)
};

// Reads the file (a missing file is no error) and then the environment
// ("NAME=VALUE" entries) over it.
SettingsFromOutside readSettingsFromOutside(const std::string& file, const std::vector<std::string>& environment);
// The process's own environment as "NAME=VALUE" entries.
std::vector<std::string> processEnvironment();

}  // namespace hv
