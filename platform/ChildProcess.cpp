#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/CommandLine.h"
#include "platform/ProgramSearch.h"
#include "platform/TextCodec.h"

extern char** environ;

namespace platform {
namespace {

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> environment;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& added : extra) replaced = replaced || nameOf(added) == nameOf(entry);
        if (!replaced) environment.push_back(entry);
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// What the child needs between its start and exec, prepared by the parent beforehand.
struct ChildStart {
    const char* program;
    char* const* argv;
    char* const* envp;
    const char* folder;
    int input, output, errors, report;
    pid_t parent;
};

// Everything the child does before exec: system calls only, no allocation, no lock. It shares
// the parent's memory (the parent waits meanwhile), so nothing here may change what the
// parent relies on, and no handler of the parent's may run here.
[[noreturn]] void BecomeChild(const ChildStart& c) {
    ::setpgid(0, 0);
    // Dies with the thread that started it; a parent already gone is caught here.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != c.parent) ::_exit(127);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0) continue;
        if (current.sa_handler != SIG_IGN && current.sa_handler != SIG_DFL) ::sigaction(signalNumber, &defaults, nullptr);
    }
    for (int signalNumber : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(signalNumber, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    int error = 0;
    if (::dup2(c.input, 0) < 0 || ::dup2(c.output, 1) < 0 || ::dup2(c.errors, 2) < 0) error = errno;
    // dup2 onto itself keeps close-on-exec: the three must stay open in any case.
    for (int standard = 0; standard < 3; ++standard) ::fcntl(standard, F_SETFD, 0);
    // Nothing else reaches the tool, not even what this program inherited from its own parent.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    if (error == 0 && c.folder && ::chdir(c.folder) != 0) error = errno;
    if (error == 0) {
        ::execve(c.program, c.argv, c.envp);
        error = errno;
    }
    while (::syscall(SYS_write, c.report, &error, sizeof error) < 0 && errno == EINTR) {}
    ::_exit(127);
}

int ChildMain(void* start) { BecomeChild(*static_cast<const ChildStart*>(start)); }

// Starts the child the way posix_spawn does: it borrows this process's memory until its exec,
// so nothing is copied (a fork of a program with a hundred threads copies their page tables
// and makes every thread's next write to memory fault). The calling thread waits meanwhile;
// no signal is handled until the child has reset the handlers.
pid_t SpawnChild(const ChildStart& start) {
    constexpr size_t kStackBytes = 64 * 1024;
    std::vector<char> stack(kStackBytes);
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    const pid_t child = ::clone(ChildMain, stack.data() + stack.size(), CLONE_VM | CLONE_VFORK | SIGCHLD, const_cast<ChildStart*>(&start));
    const int error = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return child;
}

}  // namespace

ChildProcess::~ChildProcess() {
    Kill();
    if (pid > 0) Wait();
    CloseOutput();
    if (exitFd >= 0) ::close(exitFd);
}

bool ChildProcess::Start(const std::wstring& commandLine, const std::wstring& workingFolder,
                         const std::vector<std::string>& extraEnvironment) {
    ChildSpec spec;
    spec.extraEnvironment = extraEnvironment;
    for (const std::wstring& argument : SplitCommandLine(commandLine)) spec.argv.push_back(Narrow(argument));
    if (spec.argv.empty()) return false;
    spec.argv[0] = ResolveProgram(spec.argv[0]);
    spec.workingFolder = Narrow(workingFolder);
    return Start(spec);
}

bool ChildProcess::Start(const ChildSpec& spec) {
    const auto fail = [&](int error) {
        if (spec.inputFd >= 0) ::close(spec.inputFd);
        std::lock_guard<std::mutex> lock(mutex);
        exit = ChildExit{};
        exit.startError = error;
        return false;
    };
    if (spec.argv.empty()) return fail(ENOENT);
    std::string program = FindProgram(spec.argv[0]);
    if (program.empty()) return fail(ENOENT);
    // Found from here; the child changes folder before it runs the program.
    if (program[0] != '/') {
        char current[4096];
        if (::getcwd(current, sizeof current)) program = std::string(current) + "/" + program;
    }
    std::vector<std::string> arguments = spec.argv;
    std::vector<std::string> environment = EnvironmentWith(spec.extraEnvironment);
    const std::vector<char*> argv = Pointers(arguments), envp = Pointers(environment);

    int output[2], report[2];
    if (::pipe2(output, O_CLOEXEC) != 0) return fail(errno);
    if (::pipe2(report, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(output[0]);
        ::close(output[1]);
        return fail(error);
    }
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const int input = spec.inputFd >= 0 ? spec.inputFd : nothing;
    const int errors = spec.discardErrors ? nothing : output[1];
    const char* folder = spec.workingFolder.empty() ? nullptr : spec.workingFolder.c_str();
    const ChildStart start{program.c_str(), argv.data(), envp.data(), folder, input, output[1], errors, report[1], ::getpid()};
    const pid_t child = nothing < 0 ? -1 : SpawnChild(start);
    const int forkError = errno;
    ::close(output[1]);
    ::close(report[1]);
    if (nothing >= 0) ::close(nothing);
    if (child < 0) {
        ::close(output[0]);
        ::close(report[0]);
        return fail(nothing < 0 ? EMFILE : forkError);
    }
    // Also here: a kill of the group right after the start must reach the child.
    ::setpgid(child, child);
    int childError = 0;
    ssize_t n;
    while ((n = ::read(report[0], &childError, sizeof childError)) < 0 && errno == EINTR) {}
    ::close(report[0]);
    if (n > 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        ::close(output[0]);
        return fail(childError);
    }
    if (spec.inputFd >= 0) ::close(spec.inputFd);
    std::lock_guard<std::mutex> lock(mutex);
    pid = child;
    outputFd = output[0];
    exit = ChildExit{};
    exit.started = true;
    // Kept until the object goes (a reaped process's descriptor stays readable), so no
    // waiter ever polls a number that was closed and given to something else.
    if (exitFd >= 0) ::close(exitFd);
    exitFd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    return true;
}

void ChildProcess::CloseOutput() {
    if (outputFd >= 0) ::close(outputFd);
    outputFd = -1;
}

void ChildProcess::RecordStatus(int status) {
    exit.exited = true;
    if (WIFEXITED(status)) exit.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
}

bool ChildProcess::HasExited() {
    std::lock_guard<std::mutex> lock(mutex);
    if (pid <= 0 || exit.exited) return true;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid) return false;
    // What the tool left running in its group ends with it: the unreaped leader still holds
    // the group's number, so no other process can be hit.
    ::kill(-pid, SIGKILL);
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid) RecordStatus(status);
    return exit.exited;
}

bool ChildProcess::WaitFor(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto nap = std::chrono::milliseconds(1);
    while (!HasExited()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // The process's own descriptor becomes readable when it ends: sleep until then.
        if (exitFd >= 0) {
            pollfd watch{exitFd, POLLIN, 0};
            ::poll(&watch, 1, static_cast<int>(left.count()));
            continue;
        }
        // A kernel without process descriptors: look again, less and less often.
        std::this_thread::sleep_for(std::min(nap, left));
        nap = std::min(nap * 2, std::chrono::milliseconds(50));
    }
    return true;
}

void ChildProcess::Wait() {
    if (HasExited()) return;
    // Wait without reaping, so a concurrent Kill still sees a live (or zombie) pid.
    siginfo_t info;
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {}
    HasExited();
}

void ChildProcess::Kill() {
    std::lock_guard<std::mutex> lock(mutex);
    if (pid <= 0 || exit.exited) return;
    ::kill(-pid, SIGKILL);
}

ChildExit ChildProcess::Exit() {
    std::lock_guard<std::mutex> lock(mutex);
    return exit;
}

}  // namespace platform
