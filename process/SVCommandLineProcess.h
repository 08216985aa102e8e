#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/Event.h"
#include "platform/OutputPump.h"
#include "platform/StopFlag.h"
#include "process/Callbacks.h"

// Runs one command line with its output (standard output and error) on a pipe, cuts the
// output into lines, hands each to onLine as it arrives and reports the end to onFinished.
// A run ends early, with the child's group killed, when `stop` is requested or `timeout`
// has passed.
class SVCommandLineProcess {
public:
    SVCommandLineProcess() = default;
    explicit SVCommandLineProcess(std::wstring tools) : toolFolder(std::move(tools)) {}
    virtual ~SVCommandLineProcess() = default;

    // Always of this base class, whatever the object's own class.
    virtual SVCommandLineProcess* Clone() const;
    virtual void RunSync(const std::wstring& line);
    // Returns once the child runs (about 100 ms after its start) or could not be started.
    virtual void RunAsync(const std::wstring& line);

    std::vector<std::string> Run();
    // Splits the bytes into lines (delivered to onLine and added to lines); returns the
    // length of the unfinished tail.
    size_t SplitLines(const char* buffer, size_t length, std::vector<std::string>& lines) const;
    // Whether the last Run was cut short by the stop request or the time-out.
    bool LastRunStopped() const { return lastEnd == platform::PumpEnd::stopped; }
    bool LastRunTimedOut() const { return lastEnd == platform::PumpEnd::timedOut; }

    // How the last Run's child ended (not exited when it outlived its output by more than
    // kExitGraceMilliseconds); the window judges runs from their lines, jobs of their own may
    // look here.
    platform::ChildExit lastExit;
    platform::PumpEnd lastEnd = platform::PumpEnd::endOfStream;

    std::shared_ptr<platform::Event> startedEvent;
    std::wstring toolFolder;
    std::wstring commandLine;
    std::wstring linePrefix;
    FinishedCallback onFinished = nullptr;
    TextCallback onLine = nullptr;
    // What ends a run early: the flag, a condition of the owner's, the time-out (0: none).
    const platform::StopFlag* stop = nullptr;
    std::function<bool()> stopWhen;
    std::chrono::milliseconds timeout{0};

    static constexpr size_t kBufferSize = 4096;
    static constexpr size_t kMostKeptLines = 100000;
    // How long a run waits, after the end of the output, for the child's exit status.
    static constexpr int kExitGraceMilliseconds = 200;

private:
    platform::WaitLimits Limits() const;
    void DeliverLine(std::vector<std::string>& lines, const std::string& text) const;
};
