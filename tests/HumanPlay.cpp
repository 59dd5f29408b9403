// How the human-paced bot plays each workshop game: what it looks for on the
// screen and what its finger does about it. All it reads comes from the
// eyes (Person::view, 300 ms old); its own finger it knows at once.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "HumanBot.h"
#include "ReindeerTrack.h"

namespace hv::test {

namespace {

bool outOfTime(Person& p, float seconds) { return p.now() > seconds; }

// A sideways swipe that starts where the hand is (kept inside the middle of
// the screen): press, a drag of `length` px at the finger's pace, lift.
bool swipe(Person& p, int dir, float y, float length = 200) {
    float x = std::clamp(p.hand().x, p.width() * 0.3f, p.width() * 0.7f);
    x = std::clamp(x - dir * length / 2, 0.0f, p.width());
    p.aimLoose({x, y});
    if (!p.settle()) return false;
    p.press();
    if (!p.settle()) return false;
    p.aim({p.hand().x + dir * length, p.hand().y});
    if (!p.settle()) return false;
    p.release();
    return p.settle();
}

// A tap on a UI element of the view: the finger goes there (40 px off at
// most), touches and lifts.
bool tap(Person& p, Vec2 at) {
    p.aimLoose(at);
    if (!p.settle()) return false;
    p.press();
    if (!p.settle()) return false;
    p.release();
    return p.settle();
}

}  // namespace

// ---------------------------------------------------------------- packing

// Keeps the open box under the gift that will come down first; after each
// catch it lets go, fetches the new box from the bottom-left corner and
// carries it on.
Outcome humanPacking(Person& p, float seconds) {
    std::vector<std::string> gifts;
    bool holding = false;
    Vec2 offset{0};        // the box's screen point minus the finger's, from the grab
    std::string heldPath;  // the box being carried
    float heldSince = 0;
    std::deque<std::pair<float, Vec2>> hands;  // where the finger was, for what the eyes see now
    while (!outOfTime(p, seconds)) {
        if (auto o = p.outcome()) return *o;
        hands.emplace_back(p.now(), p.hand());
        while (hands.size() > 60) hands.pop_front();
        if (!p.sees()) {
            if (!p.step()) return Outcome::Lost;
            continue;
        }
        const json& v = p.view();
        if (gifts.empty())
            for (auto& n : v["classWide"]["PackingGiftsSceneManager"]["GIFTS"]) gifts.push_back(n);
        const json* box = nullptr;
        const json* arrow = Person::ui(v, "Canvas/ArrowImage");
        for (auto& o : v["objects"])
            if (Person::startsWith(o["name"], "MyGiftBox") && p.visible(v, o) && o["animator"]["state"] != "boxCloseAnimation") box = &o;
        if (!box) {
            if (holding) p.release(), holding = false;
            // Before the first box: rest the finger by the arrow that shows where it comes.
            if (arrow && (*arrow)["visible"].get<bool>()) {
                Vec2 c = Person::centre(*arrow);
                p.aim({c.x, c.y - (*arrow)["rect"][3].get<float>() / 2 - 60});
            }
            if (!p.step()) return Outcome::Lost;
            continue;
        }
        Vec2 boxAt = Person::screenOf(*box);
        if (holding && (*box)["path"] != heldPath) {
            // The carried box caught (or another one is the open one now): let go.
            p.release();
            holding = false;
        }
        if (!holding) {
            if (!p.down()) {
                // The view moves on while the finger does: keep what it showed.
                const std::string path = (*box)["path"];
                p.aimLoose(boxAt);
                if (!p.settle()) return Outcome::Lost;
                p.press();
                if (!p.settle()) return Outcome::Lost;
                holding = true;
                heldPath = path;
                heldSince = p.now();
                offset = boxAt - p.hand();
            } else if (!p.step()) {
                return Outcome::Lost;
            }
            continue;
        }
        // Did the box follow? Compare what the eyes see with where the finger was then.
        if (p.now() - heldSince > 0.5f) {
            Vec2 then = hands.front().second;
            for (auto& [t, h] : hands)
                if (t <= p.now() - p.viewAge() + 1e-4f) then = h;
            if (std::abs(boxAt.x - (then.x + offset.x)) > 80) {
                p.release();
                holding = false;
                if (!p.step()) return Outcome::Lost;
                continue;
            }
        }
        // The gift that comes down to the box first, where it will be by then.
        const json* next = nullptr;
        float soonest = 1e9f;
        float boxY = Person::positionOf(*box).y;
        for (auto& o : v["objects"]) {
            bool isGift = std::any_of(gifts.begin(), gifts.end(), [&](const std::string& n) { return Person::startsWith(o["name"], n); });
            if (!isGift || !p.visible(v, o)) continue;
            float y = Person::positionOf(o).y, vy = o["rigidbody"]["velocity"][1];
            if (y < boxY + 0.2f) continue;
            float t = (y - boxY) / std::max(0.5f, -vy);
            if (t < soonest) soonest = t, next = &o;
        }
        Vec2 want = p.hand();
        if (next) want.x = Person::screenOf(*next).x - offset.x;
        p.aim(want);
        if (!p.step()) return Outcome::Lost;
    }
    return Outcome::TimedOut;
}

// ---------------------------------------------------------------- wrapping

// Waits for the box to stand still on the wrapping place, reads its colour
// and taps the button of that colour's name.
Outcome humanWrapping(Person& p, float seconds) {
    const std::vector<std::pair<std::string, Vec3>> names = {
        {"Grey", {0.5f, 0.5f, 0.5f}}, {"Red", {1, 0, 0}}, {"Blue", {0, 0, 1}}, {"Green", {0, 1, 0}}, {"Yellow", {1, 0.92f, 0.02f}}};
    float lastTap = -1;
    while (!outOfTime(p, seconds)) {
        if (auto o = p.outcome()) return *o;
        if (!p.sees() || p.before().is_null() || p.now() - p.viewAge() <= lastTap) {
            if (!p.step()) return Outcome::Lost;
            continue;
        }
        const json& v = p.view();
        const json* box = nullptr;
        for (auto& o : v["objects"]) {
            if (!Person::startsWith(o["name"], "MovingGiftBox") || !p.visible(v, o)) continue;
            if (o["animator"]["state"] == "MovingBoxFallAnimation") continue;  // closing
            const json* was = Person::find(p.before(), o["path"]);
            if (!was || glm::length(Person::positionOf(o) - Person::positionOf(*was)) > 1e-4f) continue;  // still moving
            // The settle cue says when the box is ready; without one, standing still must do.
            if (const json* cue = Person::ui(v, "Canvas/ReadyCue"); cue && !Person::startsWith((*cue)["text"], "Now!")) continue;
            box = &o;
        }
        if (!box) {
            if (!p.step()) return Outcome::Lost;
            continue;
        }
        // The colour a person sees: the box body's material.
        Vec3 colour{0.5f};
        for (auto& o : v["objects"])
            if (o["path"] == (*box)["path"].get<std::string>() + "/Box/BoxBody" && o.contains("renderer"))
                colour = {o["renderer"]["color"][0], o["renderer"]["color"][1], o["renderer"]["color"][2]};
        std::string word;
        float best = 1e9f;
        for (auto& [n, c] : names)
            if (float d = glm::length(c - colour); d < best) best = d, word = n;
        const json* button = nullptr;
        for (auto& u : v["ui"])
            if (u["kind"] == "button" && u["visible"].get<bool>() && u.value("text", "") == word) button = &u;
        if (!button) {
            if (!p.step()) return Outcome::Lost;
            continue;
        }
        if (!tap(p, Person::centre(*button))) return Outcome::Lost;
        lastTap = p.now();
    }
    return Outcome::TimedOut;
}

// ---------------------------------------------------------------- sacks

namespace {
// Seconds until a box is in the sack's mouth: the rest of its fall onto the
// belt (top at 0), its ride to the belt's end (z -1.5) and the drop.
float sackArrival(const json& o) {
    float y = o["position"][1], z = o["position"][2], down = -o["rigidbody"]["velocity"][1].get<float>();
    float h = std::max(0.0f, y - 0.75f), fall = (std::sqrt(std::max(0.0f, down * down + 2 * 9.81f * h)) - down) / 9.81f;
    return fall + std::max(0.0f, z + 2.25f) / 3 + 0.3f;
}
int sackLane(float x, float step) { return static_cast<int>(std::lround(x / step)); }
}  // namespace

// Swipes the sack into the lane of the box that will reach the belt's end
// first. The lane it asked for it remembers; the eyes confirm it later.
Outcome humanSacks(Person& p, float seconds) {
    int lane = 0;
    float lastSwipe = -10;
    while (!outOfTime(p, seconds)) {
        if (auto o = p.outcome()) return *o;
        if (!p.sees()) {
            if (!p.step()) return Outcome::Lost;
            continue;
        }
        const json& v = p.view();
        const json* sack = nullptr;
        const json* next = nullptr;
        float soonest = 1e9f;
        for (auto& o : v["objects"]) {
            if (o["name"] == "OpenSack") sack = &o;
            if (!Person::startsWith(o["name"], "conveyorBox") || !p.visible(v, o)) continue;
            if (o["position"][1].get<float>() < -0.6f) continue;  // past the belt's end
            float t = sackArrival(o) - p.viewAge();
            if (t > -0.2f && t < soonest) soonest = t, next = &o;
        }
        // What the eyes show of the sack is old news right after a swipe.
        if (sack && p.now() - p.viewAge() > lastSwipe + 0.3f) {
            float x = (*sack)["position"][0];
            if ((*sack)["animator"]["state"] == "sackIdle") lane = sackLane(x, 3.4f);
        }
        if (next) {
            int want = sackLane((*next)["position"][0].get<float>(), 3.5f);
            if (want != lane && p.now() > lastSwipe + 0.22f) {
                int dir = want < lane ? -1 : 1;
                if (!swipe(p, dir, p.height() * 0.4f)) return Outcome::Lost;
                lane += dir;
                lastSwipe = p.now();
                continue;
            }
        }
        if (!p.step()) return Outcome::Lost;
    }
    return Outcome::TimedOut;
}

// ---------------------------------------------------------------- crane

// Rests the finger on DROP and presses as the hanging sack, carried along
// the rail, comes over the parked sledge: it sees the sack 300 ms late and
// judges where it is now from how fast it was going.
Outcome humanCrane(Person& p, float seconds) {
    float lastDrop = -10;
    Vec2 rest{-1};
    while (!outOfTime(p, seconds)) {
        if (auto o = p.outcome()) return *o;
        if (!p.sees() || p.before().is_null()) {
            if (!p.step()) return Outcome::Lost;
            continue;
        }
        const json& v = p.view();
        const json* drop = Person::ui(v, "Canvas/DropButton");
        if (!drop || !(*drop)["visible"].get<bool>()) {
            if (!p.step()) return Outcome::Lost;
            continue;
        }
        if (rest.x < 0) {
            rest = Person::centre(*drop);
            p.aimLoose(rest);
        }
        const json *sack = nullptr, *sledge = nullptr, *falling = nullptr;
        int loaded = 0;
        for (auto& o : v["objects"]) {
            const std::string path = o["path"];
            if (!p.visible(v, o)) continue;
            bool isSack = Person::startsWith(o["name"], "craneSceneFullSack");
            if (isSack && Person::startsWith(path, "Crane/Trolley/CraneHook/")) sack = &o;
            if (path == "ReindeerMover/Sledge") sledge = &o;
            if (isSack && !Person::startsWith(path, "Crane/")) falling = &o;
            if (Person::startsWith(o["name"], "_sack-")) ++loaded;
        }
        const json* sledgeBefore = sledge ? Person::find(p.before(), (*sledge)["path"]) : nullptr;
        const json* sackBefore = sack ? Person::find(p.before(), (*sack)["path"]) : nullptr;
        bool parked = sledge && sledgeBefore && std::abs(Person::screenOf(*sledge).x - Person::screenOf(*sledgeBefore).x) < 0.5f &&
                      std::abs(Person::screenOf(*sledge).x - p.width() / 2) < p.width() * 0.25f;
        // A sack of its own still falling, or three on the sledge (it is about
        // to leave): wait.
        bool ready = sack && sackBefore && parked && !falling && loaded < 3 && p.now() - lastDrop > 1.4f && p.arrived();
        if (ready) {
            float gap = p.glanceGap();
            float vx = gap > 0 ? (Person::screenOf(*sack).x - Person::screenOf(*sackBefore).x) / gap : 0;
            // Where the sack will be when the press lands: now plus the frame of the touch.
            float lead = p.viewAge() + 2 * Person::kFrame;
            float x = Person::screenOf(*sack).x + vx * lead;
            float target = Person::screenOf(*sledge).x;
            if (std::abs(x - target) < std::max(6.0f, std::abs(vx) * 0.03f)) {
                p.press();
                if (!p.settle()) return Outcome::Lost;
                p.release();
                if (!p.settle()) return Outcome::Lost;
                lastDrop = p.now();
                continue;
            }
        }
        if (!p.step()) return Outcome::Lost;
    }
    return Outcome::TimedOut;
}

// ---------------------------------------------------------------- reindeer run

// Watches what comes down the track and swipes into the lane with no
// obstacle close ahead and the most carrots. Everything on the track comes
// on at one known speed, so what it saw 300 ms ago it moves on by that much.
Outcome humanReindeer(Person& p, float seconds) {
    const char* obstacles[] = {"boxes", "Snowman", "Barrel", "Stone"};
    int lane = 0;
    float lastSwipe = -10;
    while (!outOfTime(p, seconds)) {
        if (auto o = p.outcome()) return *o;
        if (!p.sees()) {
            if (!p.step()) return Outcome::Lost;
            continue;
        }
        const json& v = p.view();
        // The finger's swipe: to the start, down, across, up.
        const float swipeTime = (200 / Person::kPointerSpeed) + 3 * Person::kFrame;
        ReindeerTrack track(11.5f, 15, 220, swipeTime, swipeTime + ReindeerTrack::kGlide + Person::kFrame);
        float dividers[2] = {-10, 10}, runnerZ = 0;
        for (auto& o : v["objects"]) {
            const std::string name = o["name"];
            if (name == "LaneDividerLeft") dividers[0] = o["position"][0];
            if (name == "LaneDividerRight") dividers[1] = o["position"][0];
            if (name == "Runner") {
                runnerZ = o["position"][2];
                if (p.now() - p.viewAge() > lastSwipe + 0.4f && o["animator"]["state"] == "defaultState")
                    lane = static_cast<int>(std::lround(o["position"][0].get<float>() / 20));
            }
        }
        track.centre = (dividers[0] + dividers[1]) / 2;
        track.width = dividers[1] - dividers[0];
        float moved = ReindeerTrack::kSpeed * p.viewAge();
        for (auto& o : v["objects"]) {
            const std::string name = o["name"];
            bool isObstacle =
                std::any_of(std::begin(obstacles), std::end(obstacles), [&](const char* n) { return Person::startsWith(name, n); });
            bool isCarrot = Person::component(o, "ReindeerSceneCarrot") && o["animator"]["state"] != "carrotDisappearAnimation";
            if ((isObstacle || isCarrot) && p.visible(v, o))
                track.things.push_back({o["position"][0], o["position"][2].get<float>() - runnerZ - moved, isObstacle});
        }
        int want = p.now() > lastSwipe + ReindeerTrack::kGlide ? track.bestLane(lane) : lane;
        if (want != lane) {
            int dir = want < lane ? -1 : 1;
            if (!swipe(p, dir, p.height() * 0.3f)) return Outcome::Lost;
            lane += dir;
            lastSwipe = p.now();
            continue;
        }
        if (!p.step()) return Outcome::Lost;
    }
    return Outcome::TimedOut;
}

}  // namespace hv::test
