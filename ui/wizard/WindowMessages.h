#pragma once
#include <cstdint>
#include <string>

// What the engines report to the main window, as messages posted from their threads and
// handled one at a time, in posting order, on the window's thread. The kinds keep the
// numbers the program has always used for them.
namespace wm {
constexpr int encodeProgress = 1124;
constexpr int encodeLine = 1125;
constexpr int encodeFinished = 1126;
constexpr int encodeCancelled = 1127;
constexpr int blankLine = 1129;
constexpr int blankFinished = 1130;
constexpr int burnLine = 1132;
constexpr int burnFinished = 1133;
constexpr int driveArrived = 1135;
constexpr int driveRemoved = 1136;
}  // namespace wm

struct WindowMessage {
    int kind = 0;
    // encodeProgress: the bits of the float seconds; the finished kinds: the job's ok flag;
    // the drive kinds: the drive letter.
    int32_t value = 0;
    std::wstring text;
};

// The main window's queue: thread-safe, keeps the order of each thread's posts.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Post(WindowMessage message) = 0;
};

// The window whose queue the posting functions below use (null: they post nothing). Set
// once the window exists, before any engine may report.
void SetMainWindowSink(MessageSink* sink);

// The posting functions the application object and the notifier call, on any thread. The
// finished kinds keep their ok flag, so the window can tell a failure from a success.
void PostEncodeProgress(int32_t secondsBits);
void PostEncodeLine(std::wstring line);
void PostEncodeFinished(int32_t ok, std::wstring text);
void PostEncodeCancelled(std::wstring text);
void PostBlankLine(std::wstring line);
void PostBlankFinished(int32_t ok, std::wstring text);
void PostBurnLine(std::wstring line);
void PostBurnFinished(int32_t ok, std::wstring text);
void PostDriveArrived(char letter);
void PostDriveRemoved(char letter);
