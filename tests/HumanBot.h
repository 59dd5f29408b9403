// The human-paced bot: a person at the screen, playing a workshop game from
// its scene start. It knows only what the dump shows and only what a person
// could see in it: objects whose screen point lies on the screen and not
// behind a panel, as they were 300 ms ago (it reacts to nothing sooner). Its
// one finger moves at most 1,500 screen pixels a second, and every press
// lands up to 40 px from where it was aimed. It may extrapolate what it saw
// (a falling gift keeps falling), as a player does.
//
// Each game's play returns how the run ended: target reached, game over, or
// out of time. docs/bots.md explains the model and keeps the figures.
#pragma once

#include <deque>
#include <random>
#include <string>

#include "TestGame.h"

namespace hv::test {

using nlohmann::json;

enum class Outcome { Won, Lost, TimedOut };

class Person {
public:
    static constexpr int kReactFrames = 18;       // 300 ms at 60 frames a second
    static constexpr float kPointerSpeed = 1500;  // screen px a second
    static constexpr float kSlop = 40;            // px, how far a press may land from its aim
    static constexpr int kGlanceFrames = 3;       // the eyes take in the screen every 50 ms
    static constexpr float kFrame = 1 / 60.0f;

    Person(uint32_t seed, ScreenSpec screen);

    TestGame g;
    std::mt19937 rng;

    // Loads a scene as the menu would and lets the first frame run.
    void open(const std::string& scene);

    // --- the eyes: the glance of 300 ms ago and the one before it
    const json& view() const { return eyes_.view; }
    const json& before() const { return eyes_.before; }
    bool sees() const { return !eyes_.view.is_null(); }
    // Seconds from the moment the view shows to now.
    float viewAge() const;
    // Seconds between the two glances the eyes hold (0 when there is one).
    float glanceGap() const;
    float width() const { return width_; }
    float height() const { return height_; }
    // Whether a person sees this object of a glance: on the screen, in front
    // of the camera, not behind a panel of the interface.
    bool visible(const json& glance, const json& o) const;
    // A UI element of a glance by path; visible = shown (panels hide nothing
    // of themselves).
    static const json* ui(const json& glance, const std::string& path);
    static bool shown(const json& glance, const std::string& path);
    static Vec2 centre(const json& uiElement);
    static Vec2 screenOf(const json& o) { return {o["screen"][0].get<float>(), o["screen"][1].get<float>()}; }
    static Vec3 positionOf(const json& o) {
        return {o["position"][0].get<float>(), o["position"][1].get<float>(), o["position"][2].get<float>()};
    }
    static bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }
    static const json* component(const json& o, const std::string& cls);
    // The same object in the earlier glance, by path.
    static const json* find(const json& glance, const std::string& path);

    // --- the hand: one finger, moving towards its aim
    Vec2 hand() const { return hand_; }
    bool down() const { return down_; }
    // Heads for p exactly (a drag follows this); aimLoose adds the press error.
    void aim(Vec2 p) { aim_ = clampToScreen(p); }
    void aimLoose(Vec2 p);
    bool arrived() const { return hand_ == aim_; }
    // Touches down / lifts at the hand's place in the next frame.
    void press() { wantDown_ = true; }
    void release() { wantDown_ = false; }

    // One frame: the hand moves, the finger changes, the game runs, the eyes
    // take in what the screen showed 300 ms ago. False when the game stopped.
    bool step();
    // Steps until the hand is where it aims and the finger is as asked.
    bool settle();
    float now() const { return static_cast<float>(frame_) * kFrame; }
    // The running game's own outcome (not what the eyes saw): the level-
    // unlocked or game-over panel.
    std::optional<Outcome> outcome();

private:
    struct Eyes {
        std::deque<std::pair<int, json>> glances;  // (frame, dump), newest last
        json view, before;
        int viewFrame = 0, beforeFrame = 0;
    } eyes_;
    Vec2 clampToScreen(Vec2 p) const;
    void readScreen(const json& d);
    float width_ = 0, height_ = 0;
    Vec2 hand_{0}, aim_{0};
    bool down_ = false, wantDown_ = false;
    int frame_ = 0;
};

// Each plays the game of its scene from the scene start until its target is
// reached, the game is over, or `seconds` of game time have gone.
Outcome humanPacking(Person& p, float seconds);
Outcome humanWrapping(Person& p, float seconds);
Outcome humanSacks(Person& p, float seconds);
Outcome humanCrane(Person& p, float seconds);
Outcome humanReindeer(Person& p, float seconds);

struct HumanGame {
    const char* name;
    const char* scene;
    Outcome (*play)(Person&, float);
    int goal;       // wins out of 20 seeds
    float seconds;  // of game time a run may take
};
const std::vector<HumanGame>& humanGames();
inline void PrintTo(const HumanGame& g, std::ostream* os) { *os << g.name; }

}  // namespace hv::test
