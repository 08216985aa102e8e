#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

// When each movie's encoder may start: the first at once, each next one as soon as the
// authoring tool has begun to read the stream of the one before. So the next encoder starts
// up, and fills its stream's pipe, while the last is still encoded and read: its start-up
// and the last one's single-threaded stretches share the cores. At most two encoders run at
// once, and none more than one movie ahead of the tool. A wait sleeps until its turn comes
// or Stop.
class EncoderTurns {
public:
    explicit EncoderTurns(size_t movies) : reached(movies, false), turnCame(movies) {}

    // True when the movie's turn has come, false when Stop came first.
    bool WaitTurn(size_t movie);
    // The authoring tool opened the movie's stream.
    void ConsumerReached(size_t movie);
    // No turn comes any more: every wait ends with false.
    void Stop();

private:
    std::mutex mutex;
    std::vector<bool> reached;
    // One per movie, so a turn wakes its own encoder alone, not every one still waiting.
    std::vector<std::condition_variable> turnCame;
    bool stopped = false;
};
