// The bot's play of the reindeer run: it watches what comes down the track and
// swipes into the lane with no obstacle close ahead and the most carrots.
#include <algorithm>
#include <cstdlib>

#include "WorkshopBot.h"

namespace hv::test {

namespace {

struct Thing {
    float x, dz;  // across the track, and how far ahead of the runner
    bool obstacle;
};

// What the bot allows for: half the reindeer's and an obstacle's widths
// together, their half depths together, the reindeer's reach for a carrot,
// the track's speed, and the timing of a lane change (the swipe's release,
// the glide, and the frames until the bot swipes again).
constexpr float kHit = 10.5f, kNear = 14, kReach = 11, kSpeed = 80;
constexpr float kRelease = 3 / 60.0f, kGlide = 0.25f, kStep = 19 / 60.0f;
constexpr float kHorizon = 200;  // obstacles nearer than this push the bot out of a lane

struct Track {
    float centre = 0, width = 20;
    std::vector<Thing> things;
    float laneX(float lane) const { return centre + lane * width; }

    // Where the runner is t seconds after it starts from lane a for lane b.
    float runnerX(int a, int b, float t) const {
        int dir = b > a ? 1 : -1;
        float lane = static_cast<float>(a);
        for (int i = 0; i < std::abs(b - a); ++i) {
            float s = std::clamp((t - kRelease - i * kStep) / kGlide, 0.0f, 1.0f);
            lane += dir * s * s * (3 - 2 * s);
        }
        return laneX(lane);
    }
    // How far ahead the first obstacle on the way from lane a to lane b is
    // met; kHorizon when none is near.
    float firstHit(int a, int b) const {
        float first = kHorizon;
        for (auto& t : things) {
            if (!t.obstacle || t.dz < -kNear || t.dz >= first) continue;
            for (float s = std::max(0.0f, (t.dz - kNear) / kSpeed); s <= (t.dz + kNear) / kSpeed; s += 0.01f)
                if (std::abs(t.x - runnerX(a, b, s)) < kHit) {
                    first = std::min(first, t.dz);
                    break;
                }
        }
        return first;
    }
    // Carrots the runner reaches in lane b, nearer ones counting more.
    float carrots(int a, int b) const {
        float arrive = (kRelease + std::abs(b - a) * kStep) * kSpeed, score = 0;
        for (auto& t : things)
            if (!t.obstacle && std::abs(t.x - laneX(b)) < kReach && t.dz > arrive - 4 && t.dz < 260) score += 300 / (t.dz + 60);
        return score;
    }
};

}  // namespace

bool playReindeer(Bot& b) {
    const char* obstacles[] = {"boxes", "Snowman", "Barrel", "Stone"};
    for (int look = 0; look < 60 * 300 / 6; ++look) {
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
            bool isObstacle =
                std::any_of(std::begin(obstacles), std::end(obstacles), [&](const char* n) { return Bot::startsWith(name, n); });
            const json* c = Bot::component(o, "ReindeerSceneCarrot");
            bool isCarrot = c && !(*c)["fields"]["eaten"].get<bool>();
            if (isObstacle || isCarrot) track.things.push_back({o["position"][0], o["position"][2].get<float>() - runnerZ, isObstacle});
        }
        int want = lane;
        if (resting) {
            float best = -1e9f;
            for (int l = -1; l <= 1; ++l) {
                float danger = (kHorizon - track.firstHit(lane, l)) * 10;
                float score = track.carrots(lane, l) - danger - 0.5f * std::abs(l - lane);
                if (score > best + 0.01f) best = score, want = l;
            }
        }
        // A player glances at the track every tenth of a second, and waits
        // for a lane change to finish before the next swipe.
        std::string cmd = "frames 6";
        if (want != lane) {
            int dir = want < lane ? -1 : 1;
            float y = b.height * 0.3f, from = b.width / 2 - dir * b.width * 0.2f, to = b.width / 2 + dir * b.width * 0.2f;
            cmd = "touch began " + std::to_string(from) + " " + std::to_string(y) + "\nframes 1\ntouch moved " +
                  std::to_string(b.width / 2) + " " + std::to_string(y) + "\nframes 1\ntouch ended " + std::to_string(to) + " " +
                  std::to_string(y) + "\nframes 16";
        }
        if (b.g.run(cmd) != "") return false;
    }
    return false;
}

}  // namespace hv::test
