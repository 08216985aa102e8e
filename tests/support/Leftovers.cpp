/*
 * Checks that a job left no FIFOs or child processes behind, by reading the private pipe folder
 * and /proc. AdoptOrphans must be called before the job starts, so that orphaned tools become
 * children of this program. NoChildLeft then reaps ended children and polls through WaitUntil.
 */
#include "tests/support/Leftovers.h"

#include <sys/prctl.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Fifo.h"

std::vector<std::string> LeftoverPipes() {
    std::vector<std::string> names;
    std::error_code error;
    // A missing folder sets error and yields an empty list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(platform::PrivatePipeFolder(), error)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

std::vector<pid_t> ChildPids() {
    std::vector<pid_t> pids;
    std::error_code error;
    // Every thread keeps its own list of the children it started.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream children(task.path() / "children");
        pid_t pid;
        while (children >> pid) pids.push_back(pid);
    }
    return pids;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tried at least once, so a zero timeout still reports a condition that
    // already holds. Polls are 5 ms apart.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void AdoptOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

bool NoChildLeft(std::chrono::milliseconds timeout) {
    return WaitUntil(
        [] {
            // Reaping first clears ended children, so they no longer appear in the children lists.
            while (::waitpid(-1, nullptr, WNOHANG) > 0) {}
            return ChildPids().empty();
        },
        timeout);
}
