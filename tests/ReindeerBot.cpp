// The bot's play of the reindeer run: it watches what comes down the track and
// swipes into the lane with no obstacle close ahead and the most carrots.
#include <algorithm>
#include <cstdlib>

#include "ReindeerTrack.h"
#include "WorkshopBot.h"

namespace hv::test {

bool playReindeer(Bot& b) {
    const char* obstacles[] = {"boxes", "Snowman", "Barrel", "Stone"};
    for (int look = 0; look < 60 * 300 / 6; ++look) {
        b.look();
        if (b.visible("Canvas/LevelUnlockedPanel")) return true;
        if (b.visible("Canvas/GameOverPanel")) return false;
        // The swipe is released three frames in; the bot swipes again 19 frames later.
        ReindeerTrack track(10.5f, 14, 200, 3 / 60.0f, 19 / 60.0f);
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
        int want = resting ? track.bestLane(lane) : lane;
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
