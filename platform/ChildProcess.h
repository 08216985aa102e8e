#pragma once
#include <sys/types.h>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct ChildExit {
    bool started = false;  // the program could be started at all
    bool exited = false;   // it has ended and was reaped
    int code = -1;         // exit code when it ended normally, else -1
    int signal = 0;        // the signal that ended it, else 0
    int startError = 0;    // errno of a start that failed (ENOENT: no such program)

    bool Succeeded() const { return exited && signal == 0 && code == 0; }
};

// What to run and how.
struct ChildSpec {
    std::vector<std::string> argv;              // argv[0] is looked up on PATH unless it holds a '/'
    std::string workingFolder;                  // the caller's own when empty
    std::vector<std::string> extraEnvironment;  // "NAME=value", added to or replacing the program's own
    int inputFd = -1;                           // standard input, handed to the child (closed here); -1: nothing
    bool discardErrors = false;                 // standard error to /dev/null instead of the output pipe
};

// One child process in a process group of its own. Standard output (and standard error
// unless discarded) go to one pipe the owner reads. The child gets SIGKILL when the thread
// that started it ends, so no child outlives the program, even one killed outright: start
// children from a thread that waits for them. The child is always reaped: the destructor
// kills and reaps a child still running.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Splits the command line, maps "X.exe" to "X" when only the latter exists, and starts
    // it in workingFolder (the caller's own when empty). False when it cannot be started.
    bool Start(const std::wstring& commandLine, const std::wstring& workingFolder, const std::vector<std::string>& extraEnvironment = {});
    bool Start(const ChildSpec& spec);

    int OutputFd() const { return outputFd; }
    void CloseOutput();

    // Reaps the child when it has ended; true once it has.
    bool HasExited();
    bool WaitFor(std::chrono::milliseconds timeout);
    void Wait();
    // Kills the whole process group, unless the child has already been reaped (its pid
    // may then belong to somebody else).
    void Kill();

    ChildExit Exit();
    pid_t Pid() const { return pid; }

private:
    void RecordStatus(int status);

    std::mutex mutex;
    pid_t pid = -1;
    int outputFd = -1;
    // The child's process descriptor (readable once it has ended), -1 without one.
    int exitFd = -1;
    ChildExit exit;
};

}  // namespace platform
