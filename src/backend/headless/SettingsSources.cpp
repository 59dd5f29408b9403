/*
 * Gathers settings from an ini file and then from environment variables into one map of key to
 * value. Each source checks its keys against Settings::all() and its values with
 * settingValueProblem, so both follow the same rules. The file is read first and the environment
 * is written over it, and secrets from a file that is not private are dropped in between. Errors
 * end the reading at once, while warnings pile up beside the values. A caller has to look at the
 * error first, because the map may be partly filled when it is set.
 */
#include "backend/headless/SettingsSources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/NumberText.h"
#include "platform/Settings.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace hv {

namespace {

// Exactly 65536 bytes still pass; both checks in readFile refuse only what is larger.
constexpr size_t kMaxFileBytes = 64 * 1024;

// The carriage return is in the set because getline cuts at the newline only, so a file with CRLF
// line ends would otherwise keep one at the end of every value.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

const Settings::Entry* entryFor(const std::string& key) {
    for (auto& e : Settings::all())
        if (e.key == key) return &e;
    return nullptr;
}

// "LAT,LON" in degrees, spaces allowed around each.
bool latLon(const std::string& value) {
    auto comma = value.find(',');
    if (comma == std::string::npos || value.size() > 80) return false;
    std::string lat = trim(value.substr(0, comma)), lon = trim(value.substr(comma + 1));
    if (!isDecimal(lat, 24, false) || !isDecimal(lon, 24, false)) return false;
    // std::stod throws on text that is no number, so the isDecimal checks have to come first. Both
    // ends of each range are accepted.
    double a = std::stod(lat), b = std::stod(lon);
    return a >= -90 && a <= 90 && b >= -180 && b <= 180;
}

std::string kindOf(mode_t m) {
    if (S_ISDIR(m)) return "a folder";
    if (S_ISFIFO(m)) return "a named pipe";
    if (S_ISSOCK(m)) return "a socket";
    if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
    return "not a regular file";
}

// The mask drops the file type bits and keeps the permissions: 0100644 becomes "0644".
std::string octal(mode_t m) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(m & 07777));
    return buf;
}

// Reads the whole file without ever blocking on a pipe or a device; returns
// false with `error` set when it exists but cannot be used.
bool readFile(const std::string& path, std::string& text, struct stat& st, bool& exists, std::string& error) {
    exists = false;
    // With O_NONBLOCK, opening a named pipe returns at once instead of waiting for a writer, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A missing file counts as success with exists left false, which tells the caller to skip
        // the parsing.
        if (errno == ENOENT) return true;
        error = "settings file " + path + ": " + std::strerror(errno);
        return false;
    }
    exists = true;
    // The check is made on the open descriptor, so st describes the very file that is read even if
    // the path is replaced meanwhile. The caller uses it again for the owner and mode.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "settings file " + path + " is " + kindOf(st.st_mode) + ", not a settings file";
        ::close(fd);
        return false;
    }
    if (static_cast<size_t>(st.st_size) > kMaxFileBytes) {
        error = "settings file " + path + " is larger than 64 KiB";
        ::close(fd);
        return false;
    }
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "settings file " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        text.append(buf, static_cast<size_t>(n));
        // Checked again while reading, since a file can grow after fstat took its size.
        if (text.size() > kMaxFileBytes) {
            error = "settings file " + path + " is larger than 64 KiB";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

// KEY = VALUE lines, [section] headers that prefix the keys after them
// ("[map]" then "key = ..." is map.key), # and ; comments. Error messages
// name the line but never quote a value: it may be a secret.
bool parseIni(const std::string& path, const std::string& text, std::map<std::string, std::string>& out, std::string& error) {
    std::istringstream in(text);
    std::string prefix;
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        std::string where = path + ":" + std::to_string(number) + ": ";
        if (line[0] == '[') {
            if (line.back() != ']') {
                error = where + "a section header must end with ]";
                return false;
            }
            // "[ map ]" gives the prefix "map.", and "[]" goes back to keys without a prefix.
            std::string section = trim(line.substr(1, line.size() - 2));
            prefix = section.empty() ? "" : section + ".";
            continue;
        }
        // The first = splits the line, so a value may itself contain more of them.
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            error = where + "expected KEY = VALUE";
            return false;
        }
        std::string key = prefix + trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        // One pair of quotes comes off after trimming, so quoted text keeps its outer spaces. The
        // size test leaves a lone quote as it is.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (!entryFor(key)) {
            error = where + "unknown setting \"" + clipped(key) + "\"; see --help";
            return false;
        }
        if (auto problem = settingValueProblem(key, value); !problem.empty()) {
            error = where + problem;
            return false;
        }
        // A key given twice keeps its last value.
        out[key] = value;
    }
    return true;
}

}  // namespace

std::string defaultSettingsFile() {
    // A relative XDG folder is to be ignored, as if it were unset.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/') return std::string(x) + "/hollyvane/settings.ini";
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') return std::string(h) + "/.config/hollyvane/settings.ini";
    // An empty path makes readSettingsFromOutside go straight to the environment.
    return "";
}

std::string settingsVariable(const std::string& key) {
    std::string name = "HOLLYVANE_";
    // toupper is undefined for negative values, which a plain char can hold, hence the cast.
    for (char c : key) name += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Only platform and location have rules here; any other key passes with any value.
std::string settingValueProblem(const std::string& key, const std::string& value) {
    bool ok = true;
    if (key == "platform") ok = value == "android" || value == "desktop";
    if (key == "location") ok = value == "timezone" || value == "failed" || value == "initializing" || latLon(value);
    if (ok) return "";
    return key + ": \"" + clipped(value) + "\" is not a valid value; see --help";
}

SettingsFromOutside readSettingsFromOutside(const std::string& file, const std::vector<std::string>& environment) {
    SettingsFromOutside r;
    if (!file.empty()) {
        std::string text;
        struct stat st {};
        bool exists = false;
        if (!readFile(file, text, st, exists, r.error)) return r;
        if (exists && !parseIni(file, text, r.values, r.error)) return r;
        // A secret in a file other users can read (or that another user could
        // have written) is not used: the player is told how to make it private.
        if (exists && ((st.st_mode & 077) != 0 || st.st_uid != ::geteuid())) {
            std::string dropped;
            for (auto it = r.values.begin(); it != r.values.end();) {
                const auto* e = entryFor(it->first);
                // Only filled secrets are removed. Ordinary settings from the same file stay in
                // force.
                if (e && e->secret && !it->second.empty()) {
                    dropped += (dropped.empty() ? "" : ", ") + it->first;
                    // erase returns the next entry, so the iterator moves on only in the other
                    // branch.
                    it = r.values.erase(it);
                } else {
                    ++it;
                }
            }
            if (!dropped.empty()) {
                std::string why =
                    st.st_uid != ::geteuid() ? "belongs to another user" : "can be read by other users (mode " + octal(st.st_mode) + ")";
                r.warnings.push_back("settings file " + file + " " + why + ", so its secret " + dropped +
                                     " is not used; make the file yours and private (chmod 600 " + file +
                                     ") or set the secret in the environment");
            }
        }
    }
    for (const std::string& entry : environment) {
        if (entry.rfind("HOLLYVANE_", 0) != 0) continue;
        auto eq = entry.find('=');
        // Without an = sign, eq is npos and substr takes the whole entry as the name, with an
        // empty value.
        std::string name = entry.substr(0, eq), value = eq == std::string::npos ? "" : entry.substr(eq + 1);
        const Settings::Entry* found = nullptr;
        for (auto& e : Settings::all())
            if (settingsVariable(e.key) == name) found = &e;
        if (!found) {
            // An unknown name is only a warning here, whereas an unknown key in the file is an
            // error.
            r.warnings.push_back("the environment variable " + clipped(name) + " names no setting; it is ignored (see --help)");
            continue;
        }
        if (auto problem = settingValueProblem(found->key, value); !problem.empty()) {
            r.error = name + ": " + problem;
            return r;
        }
        // Replaces the file's value, and can supply a secret that was dropped above.
        r.values[found->key] = value;
    }
    return r;
}

std::vector<std::string> processEnvironment() {
    std::vector<std::string> out;
    // The array ends with a null pointer.
    for (char** e = environ; e && *e; ++e) out.emplace_back(*e);
    return out;
}

}  // namespace hv
