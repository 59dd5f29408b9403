// The bot's play of the crane game: it waits for the sledge to be parked and
// presses DROP when the hanging sack is right above the loading zone.
#include "WorkshopBot.h"

namespace hv::test {

namespace {
const json* byPath(const json& d, const std::string& path, bool prefix = false) {
    for (auto& o : d["objects"])
        if (prefix ? Bot::startsWith(o["path"], path) : o["path"] == path) return &o;
    return nullptr;
}
}  // namespace

bool playCrane(Bot& b) {
    for (int look = 0; look < 60 * 120; ++look) {
        b.look();
        if (b.visible("Canvas/LevelUnlockedPanel")) return true;
        if (b.visible("Canvas/GameOverPanel")) return false;
        const json* sack = byPath(b.d, "Crane/Trolley/CraneHook/", true);
        const json* zone = byPath(b.d, "LoadingZone");
        const json* mover = byPath(b.d, "ReindeerMover");
        if (!zone || !mover) return false;
        bool parked = (*mover)["animator"]["state"] == "Parked";
        // The sack falls straight down once let go: drop it over the zone's middle.
        if (sack && parked && b.visible("Canvas/DropButton") &&
            std::abs((*sack)["position"][0].get<float>() - (*zone)["position"][0].get<float>()) < 0.2f) {
            b.tapUi("Canvas/DropButton");
            if (::testing::Test::HasFatalFailure()) return false;
            continue;
        }
        // Look again soon while a sack could be let go, later while there is none.
        if (b.g.run(sack && parked ? "frames 2" : "frames 10") != "") return false;
    }
    return false;
}

}  // namespace hv::test
