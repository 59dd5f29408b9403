// The bot's play of the sack game: it watches the boxes on the belt and swipes
// the sack into the lane of the one that will reach the end first.
#include <algorithm>
#include <cmath>

#include "WorkshopBot.h"

namespace hv::test {

namespace {
// A drag across the middle of the screen, a fifth of its width long.
std::string swipe(const Bot& b, int direction) {
    float y = b.height * 0.45f, from = b.width * (0.5f - 0.1f * static_cast<float>(direction)),
          to = b.width * (0.5f + 0.1f * static_cast<float>(direction));
    auto at = [&](float x) { return std::to_string(x) + " " + std::to_string(y); };
    return "touch began " + at(from) + "\nframes 1\ntouch moved " + at((from + to) / 2) + "\nframes 1\ntouch ended " + at(to) +
           "\nframes 1";
}
int lane(float x, float step) { return static_cast<int>(std::lround(x / step)); }
// Seconds until a box is in the sack's mouth: the rest of its fall onto the
// belt (top at 0), its ride to the belt's end (z -1.5) and the drop.
float arrival(const json& o) {
    float y = o["position"][1], z = o["position"][2], down = -o["rigidbody"]["velocity"][1].get<float>();
    float h = std::max(0.0f, y - 0.75f), fall = (std::sqrt(down * down + 2 * 9.81f * h) - down) / 9.81f;
    return fall + std::max(0.0f, z + 2.25f) / 3 + 0.3f;
}
}  // namespace

bool playSacks(Bot& b) {
    b.look();
    for (int look = 0; look < 60 * 60 * 4; ++look) {
        if (b.visible("Canvas/LevelUnlockedPanel")) return true;
        if (b.visible("Canvas/GameOverPanel")) return false;
        const json* sack = nullptr;
        const json* next = nullptr;
        for (auto& o : b.d["objects"]) {
            if (o["name"] == "OpenSack") sack = &o;
            // Boxes still on their way: above the sack's mouth and not yet past it.
            if (Bot::startsWith(o["name"], "conveyorBox") && o["position"][1].get<float>() > -0.6f &&
                (!next || o["position"][2].get<float>() < (*next)["position"][2].get<float>()))
                next = &o;
        }
        if (!sack) return false;
        float sackX = (*sack)["position"][0];
        bool moving = (*sack)["animator"]["state"] != "sackIdle" && std::abs(std::abs(sackX) - 3.4f) > 0.01f && std::abs(sackX) > 0.01f;
        // With the sack in place a player looks again once the box is in;
        // a new box needs almost three seconds from its chute to the sack and
        // comes at least a second after the one before, so a glance every
        // second and a half is soon enough.
        float wait = 1.5f;
        std::string act;
        if (moving)
            wait = 0.05f;
        else if (next) {
            int want = lane((*next)["position"][0].get<float>(), 3.5f), have = lane(sackX, 3.4f);
            if (want != have)
                act = swipe(b, want < have ? -1 : 1) + "\n", wait = 0.15f;
            else
                wait = std::clamp(arrival(*next) + 0.05f, 0.05f, 1.5f);
        }
        act += "frames " + std::to_string(static_cast<int>(std::ceil(wait * 60)));
        if (b.g.run(act) != "") return false;
        b.look();
    }
    return false;
}

}  // namespace hv::test
