/*
 * Feeds a descriptor's bytes to a callback within WaitLimits. PumpOutput polls in slices of at
 * most 50 ms and checks the stop request and the deadline between slices. When the descriptor is
 * ready it calls Drain, which reads until a read would block, the stream ends, the callback
 * declines or 4 MiB have passed. While the descriptor is quiet, the optional writerGone probe lets
 * the pump end even though the FIFO never reports end of stream.
 */
#include "platform/OutputPump.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

constexpr int kSliceMilliseconds = 50;

enum class Drained { more, wouldBlock, endOfStream, enough };

// Reads what is there now without blocking; after a few MiB the limits are looked at again.
Drained Drain(int fd, const std::function<bool(const char*, size_t)>& onData, size_t maxBlock) {
    char buffer[65536];
    // A maxBlock of 0 still reads one byte at a time; anything above 64 KiB is held to the buffer
    // size.
    const size_t block = std::clamp<size_t>(maxBlock, 1, sizeof buffer);
    for (size_t taken = 0; taken < (4u << 20);) {
        const ssize_t n = ::read(fd, buffer, block);
        if (n < 0 && errno == EINTR) continue;
        // Any read error other than EAGAIN is reported as end of stream.
        if (n < 0) return errno == EAGAIN ? Drained::wouldBlock : Drained::endOfStream;
        if (n == 0) return Drained::endOfStream;
        if (!onData(buffer, static_cast<size_t>(n))) return Drained::enough;
        taken += static_cast<size_t>(n);
    }
    return Drained::more;
}

}  // namespace

WaitLimits WaitLimits::Of(const StopFlag* stop, std::chrono::milliseconds timeout) {
    WaitLimits limits;
    if (stop) limits.stopWhen = [stop] { return stop->Requested(); };
    if (timeout.count() > 0) limits.deadline = Clock::now() + timeout;
    return limits;
}

int WaitLimits::SliceMilliseconds() const {
    if (deadline == Clock::time_point::max()) return kSliceMilliseconds;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // With a deadline the slice shrinks to the time left, so poll never sleeps past it; a deadline
    // already passed gives 0, and the next round returns timedOut.
    return static_cast<int>(std::clamp<long long>(left, 0, kSliceMilliseconds));
}

PumpEnd PumpOutput(int fd, const WaitLimits& limits, const std::function<bool(const char*, size_t)>& onData,
                   const std::function<bool()>& writerGone, size_t maxBlock) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    for (;;) {
        if (limits.StopRequested()) return PumpEnd::stopped;
        if (limits.Expired()) return PumpEnd::timedOut;
        pollfd watch{fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, limits.SliceMilliseconds());
        // An interrupted poll just starts the next round; any other poll error ends the pump as
        // end of stream.
        if (ready < 0 && errno != EINTR) return PumpEnd::endOfStream;
        if (ready > 0) {
            const Drained drained = Drain(fd, onData, maxBlock);
            if (drained == Drained::endOfStream) return PumpEnd::endOfStream;
            if (drained == Drained::enough) return PumpEnd::enough;
            // After a full 4 MiB drain the loop polls again, which first checks the stop request
            // and the deadline.
            continue;
        }
        // Quiet: a writer that has ended (while something else holds its end) ends the wait
        // after what it left has been read.
        if (writerGone && writerGone()) {
            Drained drained;
            do {
                // Reading goes on until a read would block, so the data the writer left is
                // delivered before writerGone is reported.
                drained = Drain(fd, onData, maxBlock);
            } while (drained == Drained::more);
            return drained == Drained::enough ? PumpEnd::enough : PumpEnd::writerGone;
        }
    }
}

}  // namespace platform
