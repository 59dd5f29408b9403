// The members of the component base that need the running game: delayed
// calls, timed tasks, class-wide fields.
#include "platform/Component.h"

#include "engine/Game.h"
#include "platform/Statics.h"

namespace hv {

namespace detail {
void* staticsSlot(std::type_index type, const std::function<std::shared_ptr<void>()>& make) {
    return Game::current().staticsSlot(type, make);
}
}  // namespace detail

Component::~Component() = default;

void Component::invoke(const std::string& operation, float seconds) {
    auto& g = Game::current();
    g.scheduler().invoke(this, operation, g.time() + seconds);
}

void Component::cancelInvoke() { Game::current().scheduler().cancelInvokes(this); }

void Component::startTask(Task task) {
    std::erase_if(tasks_, [](const Task& t) { return t.done(); });
    if (task.done()) return;
    task.handle().promise().owner = this;
    auto h = task.handle();
    tasks_.push_back(std::move(task));
    h.resume();
}

}  // namespace hv
