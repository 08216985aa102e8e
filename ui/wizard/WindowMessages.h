#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class SVNotifier;
class Vidorra;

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

// How the engines reach the window's queue, from any thread. The callbacks it gives the
// application object and the notifier hold it, so it lives as long as they do; once the
// window closes it, a late report from a worker goes nowhere. The finished kinds keep their
// ok flag, so the window can tell a failure from a success.
class WindowPoster {
public:
    explicit WindowPoster(MessageSink* queue) : sink(queue) {}

    void Close() { sink.store(nullptr); }
    void Post(WindowMessage message);

    void EncodeProgress(int32_t secondsBits) { Post({wm::encodeProgress, secondsBits, {}}); }
    void EncodeLine(std::wstring line) { Post({wm::encodeLine, 0, std::move(line)}); }
    void EncodeFinished(int32_t ok, std::wstring text) { Post({wm::encodeFinished, ok, std::move(text)}); }
    void EncodeCancelled(std::wstring text) { Post({wm::encodeCancelled, 0, std::move(text)}); }
    void BlankLine(std::wstring line) { Post({wm::blankLine, 0, std::move(line)}); }
    void BlankFinished(int32_t ok, std::wstring text) { Post({wm::blankFinished, ok, std::move(text)}); }
    void BurnLine(std::wstring line) { Post({wm::burnLine, 0, std::move(line)}); }
    void BurnFinished(int32_t ok, std::wstring text) { Post({wm::burnFinished, ok, std::move(text)}); }
    void DriveArrived(char letter) { Post({wm::driveArrived, static_cast<unsigned char>(letter), {}}); }
    void DriveRemoved(char letter) { Post({wm::driveRemoved, static_cast<unsigned char>(letter), {}}); }

    // The window has handled one posted line; gives how many lines were left out since the
    // last time none was waiting (0 mostly), for the window to say once.
    size_t LineHandled();
    bool IsLine(int kind) const { return kind == wm::encodeLine || kind == wm::blankLine || kind == wm::burnLine; }
    // Lines waiting at most: a tool that floods its output must not fill the memory.
    static constexpr size_t kMostLinesInFlight = 10000;

    // Sets the application object's eight callbacks and the notifier's two to post here.
    static void Wire(const std::shared_ptr<WindowPoster>& poster, Vidorra& vidorra);
    static void Wire(const std::shared_ptr<WindowPoster>& poster, SVNotifier& notifier);

private:
    std::atomic<MessageSink*> sink;
    std::atomic<size_t> linesInFlight{0};
    std::atomic<size_t> leftOut{0};
};
