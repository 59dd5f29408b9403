// The person behind the human-paced bot: eyes 300 ms behind the screen, one
// finger at 1,500 px/s, presses up to 40 px off.
#include "HumanBot.h"

#include <algorithm>
#include <cmath>

namespace hv::test {

// Plays a slow, late and slightly inaccurate person on top of TestGame. A game's play function
// reads the aged glances, sets an aim and a wanted finger state, and calls step(), which moves the
// hand, runs one frame and ages the glances. open() must come first for each scene, since it
// restarts the frame count that all ages are measured from. One seed feeds both the game and the
// press error, so a run can be repeated.
Person::Person(uint32_t seed, ScreenSpec screen) : g("2026-12-23T10:00:00", seed), rng(seed * 7919u + 17u) {
    g.opts.screen = screen;
    g.start();
    readScreen(g.dump());
    hand_ = aim_ = {width_ / 2, height_ / 2};
}

void Person::readScreen(const json& d) {
    for (auto& u : d["ui"])
        if (u["path"] == "Canvas") width_ = u["rect"][2], height_ = u["rect"][3];
    // The fallback serves only while no width is known; a later dump without a Canvas keeps the
    // last size.
    if (width_ <= 0) width_ = static_cast<float>(g.game->screen().width), height_ = static_cast<float>(g.game->screen().height);
}

void Person::open(const std::string& scene) {
    g.run("load " + scene);
    eyes_ = {};
    frame_ = 0;
    down_ = wantDown_ = false;
    readScreen(g.dump());
    // The hand stays where the last scene left it, pulled inside the new screen, and has no
    // journey pending.
    hand_ = aim_ = clampToScreen(hand_);
}

// Means something only once sees() is true. A glance of frame 3 seen at frame 21 is 18 frames, or
// 0.3 s, old.
float Person::viewAge() const { return static_cast<float>(frame_ - eyes_.viewFrame) * kFrame; }
float Person::glanceGap() const { return eyes_.before.is_null() ? 0 : static_cast<float>(eyes_.viewFrame - eyes_.beforeFrame) * kFrame; }

const json* Person::ui(const json& glance, const std::string& path) {
    // The result points into the glance, so use it before the next step() moves the glances on.
    for (auto& u : glance["ui"])
        if (u["path"] == path) return &u;
    return nullptr;
}

bool Person::shown(const json& glance, const std::string& path) {
    const json* u = ui(glance, path);
    return u && (*u)["visible"].get<bool>();
}

Vec2 Person::centre(const json& u) {
    auto& r = u["rect"];
    return {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2};
}

const json* Person::component(const json& o, const std::string& cls) {
    for (auto& c : o["components"])
        if (c["class"] == cls) return &c;
    return nullptr;
}

const json* Person::find(const json& glance, const std::string& path) {
    // before() is null until a second glance has aged, and a const null json cannot be indexed by
    // key.
    if (glance.is_null()) return nullptr;
    for (auto& o : glance["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

bool Person::visible(const json& glance, const json& o) const {
    if (!o["active"].get<bool>() || !o.contains("screen")) return false;
    float x = o["screen"][0], y = o["screen"][1], depth = o["screen"][2];
    if (depth <= 0 || x < 0 || y < 0 || x > width_ || y > height_) return false;
    // Shown parts of the interface hide what lies behind them; the full-screen
    // layers that only hold the controls do not.
    for (auto& u : glance["ui"]) {
        if (!u["visible"].get<bool>()) continue;
        auto& r = u["rect"];
        float l = r[0], b = r[1], w = r[2], h = r[3];
        // Judged by area alone: on 1080 x 1920, from 1,866,240 square pixels up.
        if (w * h >= 0.9f * width_ * height_) continue;
        if (x >= l && x <= l + w && y >= b && y <= b + h) return false;
    }
    return true;
}

void Person::aimLoose(Vec2 p) {
    std::uniform_real_distribution<float> turn(0, 2 * 3.14159265f), unit(0, 1);
    // The square root spreads presses evenly over the disc instead of crowding its centre: a draw
    // of 0.25 gives 20 px, not 10.
    float r = kSlop * std::sqrt(unit(rng)), a = turn(rng);
    aim(p + Vec2(std::cos(a), std::sin(a)) * r);
}

Vec2 Person::clampToScreen(Vec2 p) const {
    // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
    // allow.
    return {std::clamp(p.x, 1.0f, std::max(1.0f, width_ - 1)), std::clamp(p.y, 1.0f, std::max(1.0f, height_ - 1))};
}

bool Person::step() {
    // The hand: at most one touch change a frame; a press or a lift waits
    // until the hand is where it was going.
    std::string cmd;
    Vec2 to = aim_ - hand_;
    // 1,500 px/s at 60 frames a second is 25 px a frame.
    float len = glm::length(to), most = kPointerSpeed * kFrame;
    auto at = [](Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    if (wantDown_ != down_ && len < 0.01f) {
        cmd = (wantDown_ ? "touch began " : "touch ended ") + at(hand_) + "\n";
        down_ = wantDown_;
    } else if (len >= 0.01f) {
        // The last stretch lands on the aim itself, since arrived() compares exactly: 60 px take
        // steps of 25, 25 and 10.
        hand_ = len <= most ? aim_ : hand_ + to / len * most;
        if (down_) cmd = "touch moved " + at(hand_) + "\n";
    }
    if (!g.run(cmd + "frames 1").empty()) return false;
    ++frame_;
    if (frame_ % kGlanceFrames == 0) eyes_.glances.emplace_back(frame_, g.dump());
    // The eyes hold the newest glance that is at least 300 ms old.
    while (!eyes_.glances.empty() && eyes_.glances.front().first <= frame_ - kReactFrames) {
        // The old view has to move to before first, or it would be overwritten. The glance of
        // frame 3 becomes the view at frame 21 and gives way to that of frame 6 at frame 24.
        eyes_.before = std::move(eyes_.view);
        eyes_.beforeFrame = eyes_.viewFrame;
        eyes_.viewFrame = eyes_.glances.front().first;
        eyes_.view = std::move(eyes_.glances.front().second);
        eyes_.glances.pop_front();
    }
    if (sees()) readScreen(eyes_.view);
    return !g.game->quitRequested();
}

bool Person::settle() {
    // Gives up after 600 steps, 10 s of game time; false tells only that a step failed.
    for (int i = 0; i < 600 && (!arrived() || down_ != wantDown_); ++i)
        if (!step()) return false;
    return true;
}

std::optional<Outcome> Person::outcome() {
    // The newest glance, at most 50 ms old: cheaper than a dump a frame.
    if (eyes_.glances.empty()) return std::nullopt;
    const json& now_ = eyes_.glances.back().second;
    // Checked first, so a run showing both panels counts as won.
    if (shown(now_, "Canvas/LevelUnlockedPanel")) return Outcome::Won;
    if (shown(now_, "Canvas/GameOverPanel")) return Outcome::Lost;
    return std::nullopt;
}

const std::vector<HumanGame>& humanGames() {
    static const std::vector<HumanGame> games = {
        {"packing", "packingGiftsScene", humanPacking, 15, 300},
        {"wrapping", "wrappingGiftsScene", humanWrapping, 15, 300},
        {"sacks", "santaSackScene", humanSacks, 15, 400},
        {"crane", "craneScene", humanCrane, 15, 400},
        {"reindeer run", "runningReindeerScene", humanReindeer, 10, 300},
    };
    return games;
}

}  // namespace hv::test
