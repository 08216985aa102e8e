#pragma once
#include <chrono>
#include <cstdint>

namespace platform {

// Tells a stuck worker from a slow one: it is shown a progress figure (bytes moved, lines
// read) as often as the caller likes, and says "stalled" once the figure has not changed for
// the limit. A limit of 0 never stalls.
class StallWatch {
public:
    using Clock = std::chrono::steady_clock;
    explicit StallWatch(std::chrono::milliseconds stallLimit) : limit(stallLimit) {}

    bool Stalled(int64_t progress) {
        const Clock::time_point now = Clock::now();
        if (progress != seen) {
            seen = progress;
            since = now;
            return false;
        }
        return limit.count() > 0 && now - since > limit;
    }
    // Starts the count again (a pause that is not the worker's fault).
    void Restart() { since = Clock::now(); }
    std::chrono::milliseconds Limit() const { return limit; }
    int64_t LimitSeconds() const { return std::chrono::duration_cast<std::chrono::seconds>(limit).count(); }

private:
    std::chrono::milliseconds limit;
    int64_t seen = -1;
    Clock::time_point since = Clock::now();
};

}  // namespace platform
