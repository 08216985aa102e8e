#pragma once
#include <atomic>

namespace platform {

// A request that every wait of the program ends soon (Ctrl-C, the program closing). Set once,
// seen by every wait that was given it; safe to set from a signal handler.
class StopFlag {
public:
    void Request() noexcept { requested.store(true); }
    bool Requested() const noexcept { return requested.load(); }

private:
    std::atomic<bool> requested{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

}  // namespace platform
