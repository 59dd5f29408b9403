#pragma once
// Timed tasks: coroutines owned by a component that wait for game time, the
// next frame or a condition, and resume on the main loop.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace hv {

class Component;

class Task {
public:
    struct promise_type {
        Component* owner = nullptr;
        std::coroutine_handle<> continuation;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Suspended at creation so the owner is known before the first wait;
        // startTask resumes it at once.
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Task() { reset(); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    void reset();

    // Awaiting a task runs it to its end inside the awaiting task.
    bool await_ready() const noexcept { return done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        h_.promise().owner = awaiting.promise().owner;
        h_.promise().continuation = awaiting;
        return h_;
    }
    void await_resume() noexcept {}

private:
    Handle h_;
};

namespace detail {
// Registers a suspended coroutine with the running game's scheduler.
void waitSeconds(Component* owner, std::coroutine_handle<> h, float seconds);
void waitFrame(Component* owner, std::coroutine_handle<> h);
void waitUntil(Component* owner, std::coroutine_handle<> h, std::function<bool()> ready);
}  // namespace detail

namespace Wait {

struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { detail::waitSeconds(h.promise().owner, h, seconds); }
    void await_resume() noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { detail::waitFrame(h.promise().owner, h); }
    void await_resume() noexcept {}
};
struct Until {
    std::function<bool()> ready;
    bool await_ready() const { return ready(); }
    void await_suspend(Task::Handle h) { detail::waitUntil(h.promise().owner, h, ready); }
    void await_resume() noexcept {}
};

inline Seconds seconds(float s) { return {s}; }
inline NextFrame nextFrame() { return {}; }
inline Until until(std::function<bool()> f) { return {std::move(f)}; }

}  // namespace Wait
}  // namespace hv
