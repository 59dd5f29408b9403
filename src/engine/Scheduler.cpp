/*
 * Queues delayed calls, delayed destructions and suspended coroutines, and lets them go when their
 * time, frame or condition arrives. One sequence counter numbers entries across the three queues,
 * so run() can merge what is due back into registration order. It first moves the due entries into
 * local lists and then executes them, so code it starts may register more work without disturbing
 * the loop. Owners are kept both as a Ref, which shows whether they still exist, and as a raw
 * pointer, which is used only for comparison.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Game.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace hv {

void Scheduler::invoke(Component* owner, const std::string& operation, double due) {
    // due is an absolute game time, compared directly with the gameTime given to run(), not a
    // delay.
    calls_.push_back({seq_++, Ref<Component>(owner), owner, operation, due});
}

void Scheduler::destroyLater(GameObject* obj, double due) { kills_.push_back({seq_++, Ref<GameObject>(obj), due}); }

// Drops the owner's delayed calls but leaves its suspended tasks waiting; forgetOwner removes
// both.
void Scheduler::cancelInvokes(Component* owner) {
    std::erase_if(calls_, [&](const Call& c) { return c.ownerRaw == owner; });
}

void Scheduler::waitTime(Component* owner, std::coroutine_handle<> h, double due) {
    waits_.push_back({seq_++, owner, Ref<Component>(owner), h, Kind::Time, due, 0, nullptr});
}
void Scheduler::waitFrame(Component* owner, std::coroutine_handle<> h, long afterFrame) {
    waits_.push_back({seq_++, owner, Ref<Component>(owner), h, Kind::Frame, 0, afterFrame, nullptr});
}
void Scheduler::waitUntil(Component* owner, std::coroutine_handle<> h, std::function<bool()> ready) {
    waits_.push_back({seq_++, owner, Ref<Component>(owner), h, Kind::Until, 0, 0, std::move(ready)});
}

// Matching uses the raw pointer, so it does not depend on the Ref still resolving. Delayed
// destructions stay queued because they belong to an object, not to a component.
void Scheduler::forgetOwner(const Component* owner) {
    std::erase_if(calls_, [&](const Call& c) { return c.ownerRaw == owner; });
    std::erase_if(waits_, [&](const Wait& w) { return w.owner == owner; });
}

// Removes the entry without destroying the coroutine; a handle does not own its frame.
void Scheduler::forgetHandle(std::coroutine_handle<> h) {
    std::erase_if(waits_, [&](const Wait& w) { return w.h == h; });
}

void Scheduler::clear() {
    calls_.clear();
    kills_.clear();
    waits_.clear();
}

size_t Scheduler::pendingInvokes(const Component* owner) const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.ownerRaw == owner; }));
}

// Names come out in registration order, and an operation queued twice is listed twice.
std::vector<std::string> Scheduler::invokesOf(const Component* owner) const {
    std::vector<std::string> out;
    for (auto& c : calls_)
        if (c.ownerRaw == owner) out.push_back(c.operation);
    return out;
}

void Scheduler::run(double gameTime, long frame) {
    // Collect everything due now in registration order; work added while
    // running waits for the next frame.
    struct Item {
        uint64_t seq;
        int kind;  // 0 call, 1 wait, 2 kill
        size_t index;
    };
    std::vector<Call> dueCalls;
    std::vector<Wait> dueWaits;
    std::vector<Kill> dueKills;
    // Absorbs rounding in summed times: a call due at 0.1 + 0.2, slightly above 0.3, still runs at
    // game time 0.3.
    const double eps = 1e-9;
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->due <= gameTime + eps) {
            dueCalls.push_back(std::move(*it));
            it = calls_.erase(it);
        } else
            ++it;
    }
    for (auto it = kills_.begin(); it != kills_.end();) {
        if (it->due <= gameTime + eps) {
            dueKills.push_back(std::move(*it));
            it = kills_.erase(it);
        } else
            ++it;
    }
    for (auto it = waits_.begin(); it != waits_.end();) {
        // The frame test is strict, so a wait given frame 10 resumes at frame 11 or later. A
        // condition is evaluated while waits_ is being iterated, so it must not add or forget
        // waits.
        bool ready = (it->kind == Kind::Time && it->due <= gameTime + eps) || (it->kind == Kind::Frame && frame > it->frame) ||
                     (it->kind == Kind::Until && it->ready && it->ready());
        if (ready) {
            dueWaits.push_back(std::move(*it));
            it = waits_.erase(it);
        } else
            ++it;
    }
    std::vector<Item> items;
    for (size_t i = 0; i < dueCalls.size(); ++i) items.push_back({dueCalls[i].seq, 0, i});
    for (size_t i = 0; i < dueWaits.size(); ++i) items.push_back({dueWaits[i].seq, 1, i});
    for (size_t i = 0; i < dueKills.size(); ++i) items.push_back({dueKills[i].seq, 2, i});
    // Sequence numbers are unique, so the order is fixed: a call numbered 4, a wait 2 and a kill 3
    // run as wait, kill, call.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.seq < b.seq; });
    for (auto& item : items) {
        if (item.kind == 0) {
            auto& c = dueCalls[item.index];
            Component* comp = c.owner.get();
            if (!comp) continue;
            const ClassDesc* d = registry().find(comp->className());
            // The name is resolved now, against the component's own class. Without a descriptor op
            // is just a placeholder, and the test below stops before comparing it.
            auto op = d ? d->operations.find(c.operation) : decltype(d->operations.end()){};
            if (!d || op == d->operations.end()) {
                Log::error("delayed call: " + comp->className() + " has no operation \"" + c.operation + "\"");
                continue;
            }
            op->second.call(*comp, 0);
        } else if (item.kind == 1) {
            auto& w = dueWaits[item.index];
            // A task whose owner went meanwhile is not resumed.
            bool stillOwned = w.ownerRef.get() != nullptr;
            // Resuming a finished coroutine is undefined behaviour, hence the done() test.
            if (stillOwned && w.h && !w.h.done()) w.h.resume();
        } else {
            auto& k = dueKills[item.index];
            // An earlier item in this same pass may already have removed the object, in which case
            // the Ref gives null.
            if (auto* o = k.obj.get()) Game::current().destroyObject(o);
        }
    }
}

}  // namespace hv
