#include "process/SVDVDProcess.h"

#include <cstdlib>

#include "platform/ExecutablePath.h"
#include "process/ChildOutput.h"

SVDVDProcess::SVDVDProcess() : workingFolder(platform::ExecutableFolder()) {}

SVDVDProcess::~SVDVDProcess() { JoinThread(); }

void SVDVDProcess::JoinThread() {
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
}

void SVDVDProcess::Wait() { JoinThread(); }

bool SVDVDProcess::PrepareRun() {
    if (thread.joinable()) {
        if (!finished) return false;
        // Called from the old run's own thread (a callback starting the next run): it is
        // about to end and cannot be joined here.
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }
    std::lock_guard<std::mutex> lock(mutex);
    tail.clear();
    outcome = platform::ChildExit{};
    finished = false;
    terminated = false;
    return true;
}

void SVDVDProcess::StartThread() {
    if (!PrepareRun()) return;
    thread = std::thread([this] { AuthoringThread(); });
}

void SVDVDProcess::Terminate() {
    std::shared_ptr<platform::ChildProcess> child;
    {
        std::lock_guard<std::mutex> lock(mutex);
        child = process;
    }
    if (!child || child->HasExited()) return;
    terminated = true;
    child->Kill();
}

platform::ChildExit SVDVDProcess::Outcome() {
    std::lock_guard<std::mutex> lock(mutex);
    return outcome;
}

std::deque<std::string> SVDVDProcess::OutputTail() {
    std::lock_guard<std::mutex> lock(mutex);
    return tail;
}

void SVDVDProcess::KeepTail(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex);
    tail.push_back(line);
    if (tail.size() > kTailLines) tail.pop_front();
}

bool SVDVDProcess::StartChild(const std::wstring& commandLine) {
    auto child = std::make_shared<platform::ChildProcess>();
    const bool started = child->Start(commandLine, workingFolder, environment);
    std::lock_guard<std::mutex> lock(mutex);
    if (started) process = child;
    outcome = child->Exit();
    return started;
}

void SVDVDProcess::ReleaseChild() {
    std::lock_guard<std::mutex> lock(mutex);
    if (process) outcome = process->Exit();
    process.reset();
}

platform::PumpEnd SVDVDProcess::PumpOutput(const std::function<void(const std::string&)>& onLine, const std::function<bool()>& stopWhen) {
    std::shared_ptr<platform::ChildProcess> child;
    {
        std::lock_guard<std::mutex> lock(mutex);
        child = process;
    }
    if (!child) return platform::PumpEnd::endOfStream;
    // Until the child has exited: a grandchild still holding its output never keeps the job
    // alive. What the child printed just before it ended is still read (it often says why).
    platform::WaitLimits limits;
    limits.stopWhen = stopWhen;
    return PumpChildLines(*child, limits, 4096, onLine, true);
}

void SVDVDProcess::AuthoringThread() {
    if (StartChild(program + L" " + arguments)) {
        // Stuck when the owner's watch says so, a line counting as progress.
        int64_t lines = 0;
        const platform::PumpEnd end = PumpOutput(
            [&](const std::string& line) {
                ++lines;
                KeepTail(line);
            },
            stuckWhen ? std::function<bool()>([&] { return stuckWhen(lines); }) : nullptr);
        stalled = end == platform::PumpEnd::stopped;
    }
    ReleaseChild();
    // Set first: the owner's handler may start the next run from this thread.
    finished = true;
    if (owner) owner->OnAuthoringEnded(1, L"Success");
}
