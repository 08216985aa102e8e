/*
 * Copies a track from an input descriptor to the writer and caps the byte count at the smaller of
 * -tsize and the medium capacity. ReadFirstBlock is called first, so the caller sees data arrive
 * before it touches the disc. That block then goes to FeedTrack as head and passes through the
 * same counting lambda as every later 64 KiB read. The result holds the bytes passed on and the
 * first error that stopped the feed.
 */
#include "tools/TrackFeed.h"

#include <unistd.h>

#include <cerrno>
#include <limits>
#include <vector>

#include "platform/FileIo.h"

namespace tools {

// One read, retried only on EINTR, so it may return fewer than maxBytes while more follows; a read
// error also gives an empty block.
std::string ReadFirstBlock(int input, size_t maxBytes) {
    std::string block(maxBytes, '\0');
    for (;;) {
        const ssize_t n = ::read(input, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        block.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return block;
    }
}

TrackFeedResult FeedTrack(int input, int output, int64_t tsizeBytes, int64_t capacityBytes, const std::function<void(int64_t)>& progress,
                          const std::string& head) {
    TrackFeedResult result;
    // With neither bound set, the int64 maximum makes the cap unreachable. Example: tsize
    // 4,700,000 and capacity 4,000,000 give a limit of 4,000,000.
    int64_t limit = std::numeric_limits<int64_t>::max();
    if (tsizeBytes >= 0) limit = tsizeBytes;
    if (capacityBytes >= 0 && capacityBytes < limit) limit = capacityBytes;
    int64_t reported = 0;
    // Passes one block on; false when the feed must stop.
    auto pass = [&](const char* data, int64_t n) {
        const int64_t room = limit - result.bytes;
        // A block that crosses the limit still has its bytes up to the limit written before the
        // overflow is reported.
        const int64_t take = n < room ? n : room;
        if (take > 0 && !platform::WriteAll(output, data, static_cast<size_t>(take))) {
            result.ok = false;
            result.error = "the writer stopped taking data after " + std::to_string(result.bytes) + " bytes";
            return false;
        }
        result.bytes += take;
        if (take < n) {
            result.ok = false;
            result.error = limit == tsizeBytes ? "the track is longer than -tsize (" + std::to_string(tsizeBytes) + " bytes)"
                                               : "the track does not fit on the medium (" + std::to_string(capacityBytes) + " bytes)";
            return false;
        }
        // Fires when the MiB count changes: 1,048,575 bytes is MiB 0 and 1,048,576 is MiB 1. A
        // block that crosses several MiB gives one call.
        if ((result.bytes >> 20) != (reported >> 20) && progress) {
            reported = result.bytes;
            progress(result.bytes);
        }
        return true;
    };
    std::vector<char> buffer(1 << 16);
    bool going = head.empty() || pass(head.data(), static_cast<int64_t>(head.size()));
    while (going) {
        const ssize_t n = ::read(input, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.ok = false;
            result.error = "cannot read the track";
            break;
        }
        if (n == 0) {
            // Without -tsize, any length ending here is accepted.
            if (tsizeBytes >= 0 && result.bytes < tsizeBytes) {
                result.ok = false;
                result.error =
                    "premature end of the track after " + std::to_string(result.bytes) + " of " + std::to_string(tsizeBytes) + " bytes";
            }
            break;
        }
        going = pass(buffer.data(), n);
    }
    if (progress) progress(result.bytes);
    return result;
}

}  // namespace tools
