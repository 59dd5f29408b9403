// Timed tasks wait through the running game's scheduler.
#include "platform/Task.h"

#include "engine/Game.h"

namespace hv {

namespace detail {
void waitSeconds(Component* owner, std::coroutine_handle<> h, float seconds) {
    auto& g = Game::current();
    // The deadline is absolute game time: a 2-second wait begun at 10.5 is due at 12.5.
    g.scheduler().waitTime(owner, h, g.time() + seconds);
}
void waitFrame(Component* owner, std::coroutine_handle<> h) {
    auto& g = Game::current();
    g.scheduler().waitFrame(owner, h, g.frameCount());
}
void waitUntil(Component* owner, std::coroutine_handle<> h, std::function<bool()> ready) {
    Game::current().scheduler().waitUntil(owner, h, std::move(ready));
}
}  // namespace detail

void Task::reset() {
    if (!h_) return;
    // The scheduler must drop the handle before the frame is destroyed, since resuming a destroyed
    // coroutine is undefined behaviour.
    if (auto* g = Game::currentOrNull()) g->scheduler().forgetHandle(h_);
    h_.destroy();
    h_ = {};
}

}  // namespace hv
