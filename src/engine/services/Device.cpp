/*
 * Supplies the device identifier, name and model, each worked out on first request, kept in the
 * game's DeviceState and returned from there afterwards. A non-empty game setting wins over
 * whatever the system offers. Without one, the identifier is read from a file in the data
 * directory or generated and saved there, the name comes from the host name, and the model from
 * the hardware product name or else the machine type.
 */
#include "platform/Device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/FileKind.h"
#include "engine/Game.h"
#include "engine/services/Device.h"
#include "engine/services/Services.h"
#include "platform/Log.h"

namespace hv {

namespace {
constexpr size_t kIdLength = 32;

bool validId(const std::string& s) {
    if (s.size() != kIdLength) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

// One step of SplitMix64: the state advances by a fixed constant and a scrambled copy is returned,
// so equal starting states give equal sequences.
uint64_t mix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

std::string loadOrCreateDeviceId(const std::string& dataDir, std::optional<uint64_t> seed) {
    std::string path = dataDir + "/device-id";
    // A pipe there would block the start until someone wrote to it; whatever
    // stands there is left alone and this run gets an id of its own.
    bool keep = true;
    // The temporary path is checked too, because it is opened for writing below.
    for (const std::string& p : {path, path + ".tmp"}) {
        std::string inTheWay = notAFile(p);
        if (inTheWay.empty()) continue;
        Log::error("device id: " + p + " is " + inTheWay + ", not a file: the id lasts this run only");
        keep = false;
        break;
    }
    if (keep) {
        std::ifstream in(path);
        std::string s;
        // A valid stored id is returned before the seed is looked at. A missing, empty or
        // malformed file falls through to a new id.
        if (in && std::getline(in, s) && validId(trim(s))) return trim(s);
    }
    uint64_t state = 0;
    if (seed) {
        state = *seed ^ 0x6465766963652d69ull;  // separate stream from the game's generator
    } else {
        std::random_device rd;
        state = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }
    static const char* hex = "0123456789abcdef";
    std::string id;
    // Each 64-bit value yields 16 hex digits, lowest four bits first, so two rounds fill the 32
    // characters.
    while (id.size() < kIdLength) {
        uint64_t v = mix(state);
        for (int i = 0; i < 16 && id.size() < kIdLength; ++i, v >>= 4) id += hex[v & 15];
    }
    if (!keep) return id;
    // Written whole, then renamed, so a crash never leaves half an id.
    std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        out << id << "\n";
        if (!out) {
            Log::error("device id: cannot write " + path);
            return id;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    // A failed rename is only logged; the caller still gets an id for this run.
    if (ec) Log::error("device id: cannot keep " + path + ": " + ec.message());
    return id;
}

namespace Device {

std::string uniqueIdentifier() {
    auto& s = *services().device;
    if (!s.id) {
        auto& g = services().game;
        std::string set = g.setting("device.id");
        if (!set.empty())
            s.id = set;
        else
            s.id = loadOrCreateDeviceId(g.options().dataDir, g.options().seeded ? std::optional<uint64_t>(g.options().seed) : std::nullopt);
    }
    return *s.id;
}

std::string name() {
    auto& s = *services().device;
    if (!s.name) {
        std::string set = services().game.setting("device.name");
        if (set.empty()) {
            char host[256] = {};
            // Passing one byte less than the zeroed buffer holds keeps a terminating null even if
            // the host name is cut short.
            if (gethostname(host, sizeof host - 1) == 0) set = host;
            if (set.empty()) set = "desktop";
        }
        s.name = set;
    }
    return *s.name;
}

std::string model() {
    auto& s = *services().device;
    if (!s.model) {
        std::string set = services().game.setting("device.model");
        if (set.empty()) {
            // This path exists on Linux only; where it cannot be read, set stays empty and uname's
            // machine field, such as x86_64, is used.
            std::ifstream in("/sys/class/dmi/id/product_name");
            std::string line;
            if (in && std::getline(in, line)) set = trim(line);
        }
        if (set.empty()) {
            utsname u{};
            if (uname(&u) == 0) set = u.machine;
        }
        s.model = set;
    }
    return *s.model;
}

}  // namespace Device
}  // namespace hv
