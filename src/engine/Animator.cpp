// Animation players: the controller (engine/animation) says which clip each
// state plays and how states follow one another; the player keeps the state,
// its time and the parameters, and writes the sampled clip into the objects.
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Game.h"
#include "engine/animation/AnimationController.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Renderer.h"
#include "platform/UI.h"

namespace hv {

namespace {

// The controller a player names, looked up in the running game; a player
// whose controller cannot be read plays nothing (the loader reports it).
const AnimController* controllerOf(Animator& a) {
    if (a.controller.empty()) return nullptr;
    // The player caches its controller in runtime. Comparing names notices when the game's code
    // has assigned another controller, and the lookup is then done again.
    auto* c = static_cast<const AnimController*>(a.runtime);
    if (c && c->name == a.controller) return c;
    a.runtime = nullptr;
    Game* g = Game::currentOrNull();
    if (!g) return nullptr;
    try {
        // Only the raw pointer is stored; the player takes no share in owning the controller.
        a.runtime = const_cast<AnimController*>(animController(*g, a.controller).get());
    } catch (const SceneError& e) {
        Log::error(std::string("animator on ") + a.gameObject().path() + ": " + e.what());
        // Clearing the name makes later calls return at the top, so the failure is logged once and
        // not every frame.
        a.controller.clear();
    }
    return static_cast<const AnimController*>(a.runtime);
}

// Only whole-vector transform curves blend; single-axis, UI, camera, light and active curves take
// their new value at once.
bool blendable(AnimProperty p) { return p == AnimProperty::Position || p == AnimProperty::Rotation || p == AnimProperty::Scale; }

// What a whole-vector curve's target holds now, to blend from.
Animator::BlendFrom readCurve(GameObject& root, const AnimCurve& c) {
    // Missing targets and curves that don't blend still yield a default entry, which keeps
    // blendFrom in step with the clip's curves by index.
    Animator::BlendFrom b;
    GameObject* o = c.path.empty() ? &root : root.find(c.path);
    if (!o) return b;
    Transform& tr = o->transform();
    if (c.property == AnimProperty::Position) b.value = tr.localPosition();
    if (c.property == AnimProperty::Scale) b.value = tr.localScale();
    if (c.property == AnimProperty::Rotation) b.rotation = tr.localRotation();
    return b;
}

// from/u: blend from that pose towards the curve (u from 0 to 1); null for none.
void applyCurve(GameObject& root, const AnimCurve& c, float t, const Animator::BlendFrom* from = nullptr, float u = 1) {
    // An empty path means the animator's own object. A path that finds nothing is skipped
    // silently, so the clip's other curves still play.
    GameObject* o = c.path.empty() ? &root : root.find(c.path);
    if (!o) return;
    Vec3 v = c.sample(t);
    Transform& tr = o->transform();
    if (from && u < 1 && blendable(c.property)) {
        // Rotations blend as quaternions along the shorter arc; blending Euler angles could swing
        // the long way round.
        if (c.property == AnimProperty::Rotation)
            tr.setLocalRotation(glm::slerp(from->rotation, quatFromEuler(v), u));
        else if (c.property == AnimProperty::Position)
            tr.setLocalPosition(from->value + (v - from->value) * u);
        else
            tr.setLocalScale(from->value + (v - from->value) * u);
        return;
    }
    // Single-axis curves carry their sample in v.x whichever axis they drive. The other two axes
    // are read back from the object, so separate X, Y and Z curves on one target add up.
    auto setAxis = [](Vec3 base, int axis, float x) {
        base[axis] = x;
        return base;
    };
    switch (c.property) {
        case AnimProperty::Position: tr.setLocalPosition(v); break;
        case AnimProperty::PositionX: tr.setLocalPosition(setAxis(tr.localPosition(), 0, v.x)); break;
        case AnimProperty::PositionY: tr.setLocalPosition(setAxis(tr.localPosition(), 1, v.x)); break;
        case AnimProperty::PositionZ: tr.setLocalPosition(setAxis(tr.localPosition(), 2, v.x)); break;
        case AnimProperty::Rotation: tr.setLocalEulerAngles(v); break;
        case AnimProperty::RotationX: tr.setLocalEulerAngles(setAxis(tr.localEulerAngles(), 0, v.x)); break;
        case AnimProperty::RotationY: tr.setLocalEulerAngles(setAxis(tr.localEulerAngles(), 1, v.x)); break;
        case AnimProperty::RotationZ: tr.setLocalEulerAngles(setAxis(tr.localEulerAngles(), 2, v.x)); break;
        case AnimProperty::Scale: tr.setLocalScale(v); break;
        case AnimProperty::ScaleX: tr.setLocalScale(setAxis(tr.localScale(), 0, v.x)); break;
        case AnimProperty::ScaleY: tr.setLocalScale(setAxis(tr.localScale(), 1, v.x)); break;
        case AnimProperty::ScaleZ: tr.setLocalScale(setAxis(tr.localScale(), 2, v.x)); break;
        // The sampled number acts as a switch: above 0.5 shows the object, 0.5 or less hides it.
        case AnimProperty::Active: o->setActive(v.x > 0.5f); break;
        case AnimProperty::UiAlpha:
            if (o->ui()) o->ui()->alpha = v.x;
            break;
        case AnimProperty::UiFill:
            if (o->ui()) o->ui()->setFill(v.x);
            break;
        case AnimProperty::UiValue:
            if (o->ui()) o->ui()->setValue(v.x);
            break;
        case AnimProperty::CameraFov:
            if (o->camera()) o->camera()->fieldOfView = v.x;
            break;
        case AnimProperty::LightIntensity:
            if (o->light()) o->light()->intensity = v.x;
            break;
        case AnimProperty::UiOffset:
            if (o->ui()) o->ui()->rect.offset = Vec2(v.x, v.y);
            break;
        case AnimProperty::UiOffsetX:
            if (o->ui()) o->ui()->rect.offset.x = v.x;
            break;
        case AnimProperty::UiOffsetY:
            if (o->ui()) o->ui()->rect.offset.y = v.x;
            break;
        case AnimProperty::UiSize:
            if (o->ui()) o->ui()->rect.size = Vec2(v.x, v.y);
            break;
        case AnimProperty::UiSizeX:
            if (o->ui()) o->ui()->rect.size.x = v.x;
            break;
        case AnimProperty::UiSizeY:
            if (o->ui()) o->ui()->rect.size.y = v.x;
            break;
    }
}

// Where in its clip a state stands after t seconds.
float clipTime(const AnimState& s, float t) {
    // For a 2 s clip at t = 5, a looping state stands at 1 and a non-looping one at 2, its last
    // frame.
    float len = s.length();
    if (len <= 0) return 0;
    if (s.loop) return std::fmod(t, len);
    return t < len ? t : len;
}

// The events a state passes on its way from one time to another (in its own
// time, loops counted); a state that has just begun includes time 0.
void collectEvents(const AnimState& s, float from, float to, std::vector<const AnimEvent*>& out) {
    // The window excludes from and includes to, so consecutive calls neither repeat nor lose an
    // event. Time that stands still or runs backwards passes none.
    if (!s.clip || s.clip->events.empty() || !(to > from)) return;
    float len = s.length();
    // Starts at the loop that holds from. With a 2 s loop and an event at 0.5, going from 1.9 to
    // 2.6 skips 0.5 and collects 2.5 in the second loop.
    float first = s.loop && len > 0 ? std::floor(from / len) : 0;
    // The cap bounds the work when one step spans a great many short loops.
    for (int k = 0; k < 1000; ++k) {
        float base = s.loop && len > 0 ? (first + k) * len : 0;
        if (base > to) break;
        for (auto& e : s.clip->events) {
            float at = base + e.time;
            if ((at > from || (from == 0 && at == 0)) && at <= to) out.push_back(&e);
        }
        if (!(s.loop && len > 0)) break;
    }
}

void fireEvents(Animator& a, const std::vector<const AnimEvent*>& due) {
    GameObject& owner = a.gameObject();
    // Read after advance has settled its hand-overs, so events left by a clip that finished in
    // this step still fire; only a change made by an event itself stops the list.
    std::string state = a.currentStateName();
    for (const AnimEvent* e : due) {
        // An event that ends the object or changes the state ends the rest.
        if (!owner.alive() || a.currentStateName() != state) return;
        GameObject* target = e->path.empty() ? &owner : owner.find(e->path);
        Component* c = target ? target->getComponent(e->component) : nullptr;
        const ClassDesc* d = registry().find(e->component);
        // An event whose object, component or operation is missing is logged and passed over; the
        // ones after it still fire.
        if (!c || !d || !d->operations.count(e->operation)) {
            Log::error("animator on " + owner.path() + ": event cannot call " + e->component + "." + e->operation);
            continue;
        }
        d->operations.at(e->operation).call(*c, e->argument.value_or(0));
    }
}

void applyState(GameObject& obj, const AnimState& s, float t, const Animator* blending = nullptr) {
    if (!s.clip) return;
    float ct = clipTime(s, t);
    // Saved poses are matched to curves by index, so the counts must agree. Transitions and
    // hand-overs leave old poses in blendFrom and switch blending off by zeroing blendLength.
    bool blend = blending && blending->blendLength > 0 && blending->blendFrom.size() == s.clip->curves.size();
    float u = blend ? std::min(1.0f, blending->blendElapsed / blending->blendLength) : 1.0f;
    // Eases the blend in and out: 0.25 becomes about 0.156, while 0, 0.5 and 1 stay as they are.
    u = u * u * (3 - 2 * u);
    for (size_t i = 0; i < s.clip->curves.size(); ++i) applyCurve(obj, s.clip->curves[i], ct, blend ? &blending->blendFrom[i] : nullptr, u);
}

}  // namespace

void Animator::play(const std::string& state) {
    // The name is stored before any lookup, so it stands even when the controller or the state
    // cannot be found.
    state_ = state;
    // Playing the current state again restarts it. No events fire here; those at time 0 are picked
    // up by the next advance, which starts from 0.
    time_ = 0;
    heldEnd = false;
    blendLength = blendElapsed = 0;
    blendFrom.clear();
    const AnimController* c = controllerOf(*this);
    if (!c) return;
    const AnimState* s = c->state(state);
    if (!s) {
        Log::error("animator on " + owner_.path() + ": controller \"" + c->name + "\" has no state \"" + state + "\"");
        return;
    }
    if (s->blend > 0 && s->clip) {
        // The poses must be read before the new state is applied below, or the blend would start
        // from the new clip's own first frame.
        for (auto& cv : s->clip->curves) blendFrom.push_back(readCurve(owner_, cv));
        blendLength = s->blend;
    }
    // The state shows at once, even on a hidden object whose clip shows it.
    if (enabled) applyState(owner_, *s, 0, this);
}

bool Animator::getBool(const std::string& p) const {
    auto it = bools_.find(p);
    if (it != bools_.end()) return it->second;
    // Unset parameters read as the controller's start values.
    if (auto* c = controllerOf(const_cast<Animator&>(*this)); c && c->bools.count(p)) return c->bools.at(p);
    return false;
}

float Animator::getFloat(const std::string& p) const {
    auto it = floats_.find(p);
    if (it != floats_.end()) return it->second;
    if (auto* c = controllerOf(const_cast<Animator&>(*this)); c && c->floats.count(p)) return c->floats.at(p);
    return 0.0f;
}

// Runs one step in a fixed order: transitions, time, hand-overs to next states, the pose, then
// events. A disabled player returns first, so its time stands still.
void Animator::advance(float dt) {
    if (!enabled) return;
    const AnimController* c = controllerOf(*this);
    if (!c) {
        time_ += dt * speed;
        return;
    }
    // Such a controller ignores the dt passed in and uses the game's unscaled frame time, so it
    // keeps its pace when game time is slowed or stopped.
    if (c->unscaledTime)
        if (Game* g = Game::currentOrNull()) dt = static_cast<float>(g->unscaledDeltaTime());

    // A transition whose conditions hold moves to its state at once.
    for (auto& t : c->transitions) {
        // Skipping transitions into the current state keeps a "*" transition whose condition stays
        // true from restarting its state every frame.
        if (t.to == state_ || (t.from != "*" && t.from != state_)) continue;
        bool holds = true;
        for (auto& cond : t.when) {
            switch (cond.kind) {
                case AnimCondition::Bool: holds = holds && getBool(cond.parameter) == cond.is; break;
                case AnimCondition::Greater: holds = holds && getFloat(cond.parameter) > cond.value; break;
                case AnimCondition::Less: holds = holds && getFloat(cond.parameter) < cond.value; break;
            }
        }
        if (holds) {
            // The first match in controller order wins, at most one a step. Unlike play, it cuts
            // without a blend, and this step's dt already counts in the new state.
            state_ = t.to;
            time_ = 0;
            heldEnd = false;
            blendLength = blendElapsed = 0;
            break;
        }
    }

    const AnimState* s = c->state(state_);
    if (!s) {
        time_ += dt * speed;
        return;
    }
    // The player's speed, the state's speed and an optional parameter multiply. A named parameter
    // that is 0 freezes the clip; no name counts as 1.
    float rate = speed * s->speed * (s->speedParameter.empty() ? 1.0f : getFloat(s->speedParameter));
    std::vector<const AnimEvent*> due;
    float from = time_;
    time_ += dt * rate;
    // A finished clip hands over to its next state with the time left over.
    for (int hops = 0; hops < 16 && !s->loop && !s->next.empty() && time_ >= s->length(); ++hops) {
        // The last frame is written before moving on, because the next clip may not animate the
        // same objects. The limit of 16 hand-overs a step stops a ring of zero-length states from
        // looping forever.
        applyState(owner_, *s, s->length());
        collectEvents(*s, from, s->length(), due);
        // The next state counts as just begun, so its events at time 0 are included.
        from = 0;
        float left = time_ - s->length();
        const AnimState* n = c->state(s->next);
        state_ = n->name;
        float nrate = speed * n->speed * (n->speedParameter.empty() ? 1.0f : getFloat(n->speedParameter));
        // The overshoot is turned back into real time and then into the next state's rate: 0.1
        // left at rate 2 is 0.05 s, which at rate 0.5 becomes 0.025. A rate of zero or less starts
        // the next state at 0.
        time_ = rate > 0 && nrate > 0 ? left / rate * nrate : 0;
        s = n;
        rate = nrate;
        heldEnd = false;
        blendLength = blendElapsed = 0;
    }
    // A held clip writes its last frame once and then leaves the objects to
    // the game's code.
    collectEvents(*s, from, time_, due);
    if (blendLength > 0) {
        // Blending follows the player's speed only, not the state's own rate, so a slow clip does
        // not stretch its blend.
        blendElapsed += dt * speed;
        if (blendElapsed >= blendLength) blendLength = blendElapsed = 0;
    }
    if (!heldEnd) {
        applyState(owner_, *s, time_, this);
        // The flag is set after the pose is written, so the final frame always lands. Looping
        // states and those with a next state never hold.
        if (!s->loop && s->next.empty() && time_ >= s->length()) heldEnd = true;
    }
    // Events come last because one may call play or destroy the object; by now this step's state,
    // time and pose are complete and nothing overwrites what the event did.
    fireEvents(*this, due);
}

}  // namespace hv
