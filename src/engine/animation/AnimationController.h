#pragma once
// Animation controllers as data: assets/animations/NAME.json. Parsed once per
// running game and shared by every player that names them.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace hv {

class Game;

enum class AnimProperty {
    Position,
    PositionX,
    PositionY,
    PositionZ,
    Rotation,
    RotationX,
    RotationY,
    RotationZ,
    Scale,
    ScaleX,
    ScaleY,
    ScaleZ,
    Active,
    UiAlpha,
    UiFill,
    UiValue,
    CameraFov,
    LightIntensity,
    UiOffset,
    UiOffsetX,
    UiOffsetY,
    UiSize,
    UiSizeX,
    UiSizeY,
};

struct AnimCurve {
    std::string path;  // below the player's object; empty for the object itself
    AnimProperty property = AnimProperty::Position;
    bool step = false;    // hold each key's value until the next key
    bool smooth = false;  // ease in and out of each key instead of a straight line
    std::vector<float> times;
    std::vector<Vec3> values;  // scalars and flags in x
    Vec3 sample(float t) const;
};

// A component operation called when the clip passes a time (on the player's
// object, or a descendant by path).
struct AnimEvent {
    float time = 0;
    std::string path;
    std::string component;
    std::string operation;
    std::optional<int> argument;
};

struct AnimClip {
    float length = 0;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;
};

struct AnimCondition {
    enum Kind { Bool, Greater, Less } kind = Bool;
    std::string parameter;
    bool is = true;
    float value = 0;
};

struct AnimTransition {
    std::string from;  // a state name, or "*" for any state
    std::string to;
    std::vector<AnimCondition> when;  // all must hold
};

struct AnimState {
    std::string name;
    std::shared_ptr<const AnimClip> clip;  // may be null: a state that shows nothing
    float speed = 1;
    std::string speedParameter;  // float parameter multiplying the speed
    bool loop = false;
    std::string next;  // state entered when the clip ends (not looping)
    float blend = 0;   // seconds over which play() eases from the pose the objects are in
    float length() const { return clip ? clip->length : 0; }
};

struct AnimController {
    std::string name;
    std::map<std::string, AnimState> states;
    std::string defaultState;
    bool unscaledTime = false;  // plays on while the time scale is 0 (pause menus)
    std::map<std::string, bool> bools;
    std::map<std::string, float> floats;
    std::vector<AnimTransition> transitions;
    const AnimState* state(const std::string& n) const {
        auto it = states.find(n);
        return it == states.end() ? nullptr : &it->second;
    }
};

// Parses a controller file; throws SceneError naming the file and the problem.
std::shared_ptr<const AnimController> parseAnimController(const std::string& assetsDir, const std::string& name);
// The running game's copy (parsed on first use); throws SceneError.
std::shared_ptr<const AnimController> animController(Game& game, const std::string& name);
// For the scene loader: the game's copy when a game with these assets runs,
// otherwise a fresh parse. Throws SceneError.
std::shared_ptr<const AnimController> requireAnimController(const std::string& assetsDir, const std::string& name);

}  // namespace hv
