// The bot's play of the reindeer run: it watches what comes down the track and
// swipes into the lane with the most carrots ahead and no obstacle close.
#include <algorithm>

#include "WorkshopBot.h"

namespace hv::test {

namespace {

struct Thing {
    float x, dz;  // across the track, and how far ahead of the runner
    bool obstacle;
};

// What the bot allows for: the reindeer's body and an obstacle's half
// widths, the reindeer's reach for a carrot, and one lane change in units
// of track (the change and the swipe that starts it).
constexpr float kHit = 10.5f, kReach = 11, kChange = 28, kNear = 14;

struct Track {
    float centre = 0, width = 20;
    std::vector<Thing> things;
    float laneX(int lane) const { return centre + lane * width; }

    // An obstacle across the way from lane a to lane b while getting there
    // (k changes), or in lane b soon after arriving.
    bool blocked(int a, int b) const {
        int k = std::abs(b - a);
        float lo = std::min(laneX(a), laneX(b)) - kHit, hi = std::max(laneX(a), laneX(b)) + kHit;
        for (auto& t : things) {
            if (!t.obstacle || t.dz < -kNear) continue;
            if (k > 0 && t.x > lo && t.x < hi && t.dz < kNear + k * kChange) return true;
            if (std::abs(t.x - laneX(b)) < kHit && t.dz < kNear + k * kChange + 45) return true;
        }
        return false;
    }
    // Carrots the runner reaches in lane b, nearer ones counting more.
    float carrots(int a, int b) const {
        float arrive = std::abs(b - a) * kChange, score = 0;
        for (auto& t : things)
            if (!t.obstacle && std::abs(t.x - laneX(b)) < kReach && t.dz > arrive - 4 && t.dz < 260) score += 300 / (t.dz + 60);
        return score;
    }
};

}  // namespace

bool playReindeer(Bot& b) {
    const char* obstacles[] = {"boxes", "Snowman", "Barrel", "Stone"};
    for (int look = 0; look < 60 * 300 / 3; ++look) {
        b.look();
        if (b.visible("Canvas/LevelUnlockedPanel")) return true;
        if (b.visible("Canvas/GameOverPanel")) return false;
        Track track;
        float dividers[2] = {0, 0}, runnerZ = 0;
        int lane = 0;
        bool resting = false;
        for (auto& o : b.d["objects"]) {
            const std::string name = o["name"];
            if (name == "LaneDividerLeft") dividers[0] = o["position"][0];
            if (name == "LaneDividerRight") dividers[1] = o["position"][0];
            if (const json* r = Bot::component(o, "RunningSanta")) {
                lane = (*r)["fields"]["position"];
                resting = (*r)["fields"]["ANIMATOR"] == "defaultState";
                runnerZ = o["position"][2];
            }
        }
        track.centre = (dividers[0] + dividers[1]) / 2;
        track.width = dividers[1] - dividers[0];
        for (auto& o : b.d["objects"]) {
            const std::string name = o["name"];
            bool isObstacle = std::any_of(std::begin(obstacles), std::end(obstacles), [&](const char* n) { return Bot::startsWith(name, n); });
            const json* c = Bot::component(o, "ReindeerSceneCarrot");
            bool isCarrot = c && !(*c)["fields"]["eaten"].get<bool>();
            if (isObstacle || isCarrot) track.things.push_back({o["position"][0], o["position"][2].get<float>() - runnerZ, isObstacle});
        }
        int want = lane;
        if (resting) {
            float best = -1e9f;
            for (int l = -1; l <= 1; ++l) {
                float score = track.blocked(lane, l) ? -1000 - std::abs(l - lane) : track.carrots(lane, l) - 0.5f * std::abs(l - lane);
                if (score > best + 0.01f) best = score, want = l;
            }
        }
        std::string cmd = "frames 3";
        if (want != lane) {
            // One lane at a time, drawn across the middle of the screen.
            int dir = want < lane ? -1 : 1;
            float y = b.height * 0.45f, from = b.width / 2 - dir * b.width * 0.2f, to = b.width / 2 + dir * b.width * 0.2f;
            cmd = "touch began " + std::to_string(from) + " " + std::to_string(y) + "\nframes 1\ntouch moved " +
                  std::to_string(b.width / 2) + " " + std::to_string(y) + "\nframes 1\ntouch ended " + std::to_string(to) + " " +
                  std::to_string(y) + "\nframes 1";
        }
        if (b.g.run(cmd) != "") return false;
    }
    return false;
}

}  // namespace hv::test
