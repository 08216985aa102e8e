/*
 * Carries the engines' reports from worker threads to the window's queue, bounding how many line
 * messages wait at once while progress, finished and drive messages always pass. Post raises
 * linesInFlight for each line it queues and LineHandled lowers it, while leftOut counts the lines
 * refused meanwhile. Wire points the callbacks at a shared poster, which they keep alive; after
 * Close, posts go nowhere.
 */
#include "ui/wizard/WindowMessages.h"

#include "app/Vidorra.h"
#include "process/SVNotifier.h"

void WindowPoster::Post(WindowMessage message) {
    MessageSink* queue = sink.load();
    if (!queue) return;
    if (IsLine(message.kind)) {
        // Progress and ends always go; lines beyond the bound are only counted.
        if (linesInFlight.fetch_add(1) >= kMostLinesInFlight) {
            linesInFlight.fetch_sub(1);
            leftOut.fetch_add(1);
            return;
        }
    }
    queue->Post(std::move(message));
}

size_t WindowPoster::LineHandled() {
    // A line handled without being posted here (a test's own message) counts nothing.
    size_t before = linesInFlight.load();
    // Lowers the count by one but never below zero, retrying when another thread changed it in
    // between.
    while (before > 0 && !linesInFlight.compare_exchange_weak(before, before - 1)) {}
    // Dropped lines are reported and reset only when the count went from 1 to 0, that is, when the
    // last waiting line is handled.
    if (before != 1) return 0;
    return leftOut.exchange(0);
}

void WindowPoster::Wire(const std::shared_ptr<WindowPoster>& poster, Vidorra& vidorra) {
    vidorra.OnEncodeProgress = [poster](int32_t bits) { poster->EncodeProgress(bits); };
    vidorra.OnEncodeLine = [poster](std::wstring line) { poster->EncodeLine(std::move(line)); };
    vidorra.OnEncodeFinished = [poster](int32_t ok, std::wstring text) { poster->EncodeFinished(ok, std::move(text)); };
    vidorra.OnEncodeCancelled = [poster](std::wstring text) { poster->EncodeCancelled(std::move(text)); };
    vidorra.OnBlankLine = [poster](std::wstring line) { poster->BlankLine(std::move(line)); };
    vidorra.OnBlankFinished = [poster](int32_t ok, std::wstring text) { poster->BlankFinished(ok, std::move(text)); };
    vidorra.OnBurnLine = [poster](std::wstring line) { poster->BurnLine(std::move(line)); };
    vidorra.OnBurnFinished = [poster](int32_t ok, std::wstring text) { poster->BurnFinished(ok, std::move(text)); };
}

void WindowPoster::Wire(const std::shared_ptr<WindowPoster>& poster, SVNotifier& notifier) {
    notifier.onDriveArrived = [poster](char letter) { poster->DriveArrived(letter); };
    notifier.onDriveRemoved = [poster](char letter) { poster->DriveRemoved(letter); };
}
