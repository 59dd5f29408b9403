/*
 * The lock covers just the moving of work in and out; drain runs its batch after releasing it, so
 * a callback can post again without deadlock.
 */
#include "engine/MainThreadQueue.h"

namespace hv {

void MainThreadQueue::post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(mutex_);
    work_.push_back(std::move(work));
}

size_t MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(work_);
    }
    for (auto& w : batch) w();
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return work_.size();
}

}  // namespace hv
