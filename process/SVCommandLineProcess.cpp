#include "process/SVCommandLineProcess.h"

#include <chrono>
#include <thread>

#include "platform/TextCodec.h"
#include "process/ChildOutput.h"
#include "process/LineSplitter.h"

SVCommandLineProcess* SVCommandLineProcess::Clone() const {
    auto* copy = new SVCommandLineProcess(toolFolder);
    copy->commandLine = commandLine;
    copy->linePrefix = linePrefix;
    copy->onFinished = onFinished;
    copy->onLine = onLine;
    copy->stop = stop;
    copy->stopWhen = stopWhen;
    copy->timeout = timeout;
    return copy;
}

void SVCommandLineProcess::RunSync(const std::wstring& line) {
    commandLine = line;
    Run();
}

void SVCommandLineProcess::RunAsync(const std::wstring& line) {
    if (startedEvent) return;
    commandLine = line;
    SVCommandLineProcess* copy = Clone();
    // Shared by both threads, so the worker can never signal an event that is gone.
    auto started = std::make_shared<platform::Event>();
    copy->startedEvent = started;
    std::thread([copy] {
        copy->Run();
        delete copy;
    }).detach();
    started->Wait(std::chrono::seconds(100));
}

platform::WaitLimits SVCommandLineProcess::Limits() const {
    platform::WaitLimits limits = platform::WaitLimits::Of(stop, timeout);
    if (stopWhen) {
        limits.stopWhen = [flag = stop, condition = stopWhen] { return (flag && flag->Requested()) || condition(); };
    }
    return limits;
}

void SVCommandLineProcess::DeliverLine(std::vector<std::string>& lines, const std::string& text) const {
    // What a query prints is kept for its parser; a tool that floods keeps memory bounded
    // (every line still reaches onLine).
    if (lines.size() < kMostKeptLines) lines.push_back(text);
    if (onLine) onLine(linePrefix + platform::Widen(text));
}

size_t SVCommandLineProcess::SplitLines(const char* buffer, size_t length, std::vector<std::string>& lines) const {
    LineSplitter splitter(kBufferSize);
    splitter.Feed(buffer, length, [&](const std::string& text) { DeliverLine(lines, text); });
    return splitter.PendingSize();
}

std::vector<std::string> SVCommandLineProcess::Run() {
    std::vector<std::string> lines;
    lastEnd = platform::PumpEnd::endOfStream;
    auto child = std::make_shared<platform::ChildProcess>();
    if (!child->Start(commandLine, L"")) {
        lastExit = child->Exit();
        if (startedEvent) startedEvent->Signal();
        if (onFinished) onFinished(0, L"");
        return lines;
    }
    // An asynchronous caller is let go once the child runs; a synchronous one reads at once.
    if (startedEvent) {
        child->WaitFor(std::chrono::milliseconds(100));
        startedEvent->Signal();
    }

    // A line longer than the 4096-byte buffer is delivered cut into 4096-byte pieces;
    // the run still reads to the end of the output.
    lastEnd = PumpChildLines(*child, Limits(), kBufferSize, [&](const std::string& text) { DeliverLine(lines, text); });
    // The run ends with the output. A tool ends with its output in all but name: its status is
    // taken when it comes at once; one that lingers is reaped on a thread of its own.
    if (!child->WaitFor(std::chrono::milliseconds(kExitGraceMilliseconds))) std::thread([child] { child->Wait(); }).detach();
    lastExit = child->Exit();
    if (onFinished) onFinished(1, L"");
    return lines;
}
