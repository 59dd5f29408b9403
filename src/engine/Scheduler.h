#pragma once
// Delayed calls by operation name and suspended timed tasks, resumed on the
// main loop in the order they were registered.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Ref.h"

namespace hv {

class Component;
class GameObject;

class Scheduler {
public:
    void invoke(Component* owner, const std::string& operation, double due);
    void destroyLater(GameObject* obj, double due);
    void cancelInvokes(Component* owner);
    void waitTime(Component* owner, std::coroutine_handle<> h, double due);
    void waitFrame(Component* owner, std::coroutine_handle<> h, long afterFrame);
    void waitUntil(Component* owner, std::coroutine_handle<> h, std::function<bool()> ready);
    void forgetOwner(const Component* owner);
    void forgetHandle(std::coroutine_handle<> h);
    void clear();
    // Runs what came due at this game time and frame.
    void run(double gameTime, long frame);
    size_t pendingInvokes(const Component* owner) const;
    std::vector<std::string> invokesOf(const Component* owner) const;

private:
    struct Call {
        uint64_t seq;
        Ref<Component> owner;
        const Component* ownerRaw;
        std::string operation;
        double due;
    };
    struct Kill {
        uint64_t seq;
        Ref<GameObject> obj;
        double due;
    };
    enum class Kind { Time, Frame, Until };
    struct Wait {
        uint64_t seq;
        const Component* owner;
        Ref<Component> ownerRef;
        std::coroutine_handle<> h;
        Kind kind;
        double due;
        long frame;
        std::function<bool()> ready;
    };
    std::vector<Call> calls_;
    std::vector<Kill> kills_;
    std::vector<Wait> waits_;
    uint64_t seq_ = 0;
};

}  // namespace hv
