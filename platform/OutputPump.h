#pragma once
#include <chrono>
#include <cstddef>
#include <functional>

#include "platform/StopFlag.h"

namespace platform {

using Clock = std::chrono::steady_clock;

// What may end a wait before its natural end: a stop request and a deadline. Both are
// looked at every few tens of milliseconds, so a wait never outlasts them by more.
struct WaitLimits {
    std::function<bool()> stopWhen;
    Clock::time_point deadline = Clock::time_point::max();

    // The flag (may be null) and a time-out counted from now (0 or below: none).
    static WaitLimits Of(const StopFlag* stop, std::chrono::milliseconds timeout);
    static WaitLimits Within(std::chrono::milliseconds timeout) { return Of(nullptr, timeout); }

    bool StopRequested() const { return stopWhen && stopWhen(); }
    bool Expired() const { return Clock::now() >= deadline; }
    // How long one wait may block before the limits are looked at again.
    int SliceMilliseconds() const;
};

enum class PumpEnd {
    endOfStream,  // the writer closed its end
    enough,       // onData asked for no more
    writerGone,   // writerGone() said the writer has ended; what was readable was read
    stopped,      // the stop request came first
    timedOut,     // the deadline came first
};

// Reads fd (made non-blocking) until its end, handing each block to onData, which returns
// false when it wants no more. A FIFO opened before its writer came reads as nothing until
// the writer has written or gone. writerGone, when given, is asked while the fd is quiet.
// Blocks are at most maxBlock bytes.
PumpEnd PumpOutput(int fd, const WaitLimits& limits, const std::function<bool(const char*, size_t)>& onData,
                   const std::function<bool()>& writerGone = nullptr, size_t maxBlock = 65536);

}  // namespace platform
