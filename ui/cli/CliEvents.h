#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

class Vidorra;

// What the engines report, queued for the command line's one thread: the command line's
// counterpart of the window's posted messages.
enum class CliEventKind { encodeProgress, encodeFinished, encodeCancelled, encodeLine, blankFinished, blankLine, burnFinished, burnLine };

struct CliEvent {
    CliEventKind kind = CliEventKind::encodeLine;
    int32_t flag = 0;
    float seconds = 0;
    std::wstring text;
};

class CliEvents {
public:
    void Post(CliEvent event);
    // False when nothing arrived within the timeout.
    bool Wait(CliEvent& event, std::chrono::milliseconds timeout);

    // Sets every callback of the application object to post to the queue; the callbacks
    // hold it, so it lives as long as a worker may still report.
    static void Wire(const std::shared_ptr<CliEvents>& queue, Vidorra& vidorra);

    // Tool lines waiting at most: a tool that floods its output must not fill the memory. The
    // lines beyond are counted and said as one line; progress and ends are never left out.
    static constexpr size_t kMostQueuedLines = 10000;

private:
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<CliEvent> events;
    size_t queuedLines = 0;
    size_t leftOut = 0;
};
