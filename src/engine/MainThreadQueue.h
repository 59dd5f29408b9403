#pragma once
// The one hand-over point from service threads to the main loop: callbacks of
// the push, ads and other clients are posted here from any thread and run by
// the frame loop before the scheduler, so they never touch game state off the
// main thread.
#include <functional>
#include <mutex>
#include <vector>

namespace hv {

class MainThreadQueue {
public:
    // Any thread.
    void post(std::function<void()> work);
    // Main loop only: runs, in order, what was posted before the call. Work
    // posted while draining waits for the next drain.
    size_t drain();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> work_;
};

}  // namespace hv
