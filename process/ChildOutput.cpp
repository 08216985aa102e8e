#include "process/ChildOutput.h"

#include "process/LineSplitter.h"

platform::PumpEnd PumpChild(platform::ChildProcess& child, const platform::WaitLimits& limits,
                            const std::function<bool(const char*, size_t)>& onData, bool untilExit) {
    std::function<bool()> exited;
    if (untilExit) exited = [&child] { return child.HasExited(); };
    const platform::PumpEnd end = platform::PumpOutput(child.OutputFd(), limits, onData, exited);
    if (end == platform::PumpEnd::enough) return end;
    if (end == platform::PumpEnd::stopped || end == platform::PumpEnd::timedOut) {
        child.Kill();
        // Whatever holds the output now is of the killed group, so the end comes soon.
        platform::PumpOutput(child.OutputFd(), platform::WaitLimits::Within(std::chrono::seconds(2)), onData,
                             [&child] { return child.HasExited(); });
    }
    child.CloseOutput();
    // A killed child ends at once; one that closed its output is waited for only when asked.
    if (untilExit || end == platform::PumpEnd::stopped || end == platform::PumpEnd::timedOut) child.Wait();
    return end;
}

platform::PumpEnd PumpChildLines(platform::ChildProcess& child, const platform::WaitLimits& limits, size_t maxLine,
                                 const std::function<void(const std::string&)>& onLine, bool untilExit) {
    LineSplitter splitter(maxLine);
    return PumpChild(
        child, limits,
        [&](const char* data, size_t length) {
            splitter.Feed(data, length, onLine);
            return true;
        },
        untilExit);
}
