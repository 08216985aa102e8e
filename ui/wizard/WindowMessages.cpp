#include "ui/wizard/WindowMessages.h"

#include <atomic>

namespace {

// The main window's handle, as the engines' plain function callbacks need it.
std::atomic<MessageSink*> mainWindow{nullptr};

void Post(int kind, int32_t value, std::wstring text) {
    if (MessageSink* sink = mainWindow.load()) sink->Post({kind, value, std::move(text)});
}

}  // namespace

void SetMainWindowSink(MessageSink* sink) { mainWindow.store(sink); }

void PostEncodeProgress(int32_t secondsBits) { Post(wm::encodeProgress, secondsBits, {}); }
void PostEncodeLine(std::wstring line) { Post(wm::encodeLine, 0, std::move(line)); }
void PostEncodeFinished(int32_t ok, std::wstring text) { Post(wm::encodeFinished, ok, std::move(text)); }
void PostEncodeCancelled(std::wstring text) { Post(wm::encodeCancelled, 0, std::move(text)); }
void PostBlankLine(std::wstring line) { Post(wm::blankLine, 0, std::move(line)); }
void PostBlankFinished(int32_t ok, std::wstring text) { Post(wm::blankFinished, ok, std::move(text)); }
void PostBurnLine(std::wstring line) { Post(wm::burnLine, 0, std::move(line)); }
void PostBurnFinished(int32_t ok, std::wstring text) { Post(wm::burnFinished, ok, std::move(text)); }
void PostDriveArrived(char letter) { Post(wm::driveArrived, static_cast<unsigned char>(letter), {}); }
void PostDriveRemoved(char letter) { Post(wm::driveRemoved, static_cast<unsigned char>(letter), {}); }
