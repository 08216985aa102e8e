/*
 * Carries engine reports from worker threads to the command line's single thread through a deque
 * guarded by a mutex. Post appends an event and wakes one waiter. Tool-output lines are capped at
 * kMostQueuedLines and only counted beyond that, while progress and finish events always get in.
 * Wait hands events out in order and, once no counted line is waiting, turns the left-out count
 * into one summary line. Wire points each callback of the application object at Post, and each
 * lambda holds a shared pointer to the queue.
 */
#include "ui/cli/CliEvents.h"

#include "app/Vidorra.h"

namespace {

bool IsLine(CliEventKind kind) {
    return kind == CliEventKind::encodeLine || kind == CliEventKind::blankLine || kind == CliEventKind::burnLine;
}

}  // namespace

void CliEvents::Post(CliEvent event) {
    std::lock_guard<std::mutex> lock(mutex);
    if (IsLine(event.kind)) {
        // With 10000 lines already queued, a 10001st line only raises leftOut, while a finish
        // event posted after it still enters the deque.
        if (queuedLines >= kMostQueuedLines) {
            ++leftOut;
            return;
        }
        ++queuedLines;
    }
    events.push_back(std::move(event));
    posted.notify_one();
}

bool CliEvents::Wait(CliEvent& event, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate also wakes for a pending left-out count, so the summary arrives even when the
    // deque is empty or holds only events that are not lines.
    if (!posted.wait_for(lock, timeout, [this] { return !events.empty() || (leftOut > 0 && queuedLines == 0); })) return false;
    // Once the lines that waited are taken, the count of those left out comes as a line.
    if (leftOut > 0 && queuedLines == 0) {
        // The summary is always delivered as an encodeLine event, whatever kind the dropped lines
        // had.
        event = {CliEventKind::encodeLine, 0, 0,
                 L"[" + std::to_wstring(leftOut) + L" lines of tool output were left out: they came faster than they could be shown.]"};
        leftOut = 0;
        return true;
    }
    event = std::move(events.front());
    events.pop_front();
    if (IsLine(event.kind)) --queuedLines;
    return true;
}

void CliEvents::Wire(const std::shared_ptr<CliEvents>& queue, Vidorra& vidorra) {
    vidorra.OnEncodeProgress = [queue](int32_t bits) { queue->Post({CliEventKind::encodeProgress, 0, FloatFromBits(bits), L""}); };
    vidorra.OnEncodeFinished = [queue](int32_t flag, std::wstring text) {
        queue->Post({CliEventKind::encodeFinished, flag, 0, std::move(text)});
    };
    vidorra.OnEncodeCancelled = [queue](std::wstring text) { queue->Post({CliEventKind::encodeCancelled, 0, 0, std::move(text)}); };
    vidorra.OnEncodeLine = [queue](std::wstring text) { queue->Post({CliEventKind::encodeLine, 0, 0, std::move(text)}); };
    vidorra.OnBlankFinished = [queue](int32_t flag, std::wstring text) {
        queue->Post({CliEventKind::blankFinished, flag, 0, std::move(text)});
    };
    vidorra.OnBlankLine = [queue](std::wstring text) { queue->Post({CliEventKind::blankLine, 0, 0, std::move(text)}); };
    vidorra.OnBurnFinished = [queue](int32_t flag, std::wstring text) {
        queue->Post({CliEventKind::burnFinished, flag, 0, std::move(text)});
    };
    vidorra.OnBurnLine = [queue](std::wstring text) { queue->Post({CliEventKind::burnLine, 0, 0, std::move(text)}); };
}
