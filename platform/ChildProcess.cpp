#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Everything the child does between fork and exec: system calls only, no allocation.
[[noreturn]] void BecomeChild(const char* program, char* const* argv, char* const* envp, const char* folder, int input, int output,
                              int errors, int report, pid_t parent) {
    ::setpgid(0, 0);
    // Dies with the thread that started it; a parent already gone is caught here.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signalNumber : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(signalNumber, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    int error = 0;
    if (::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(errors, 2) < 0) error = errno;
    // dup2 onto itself keeps close-on-exec: the three must stay open in any case.
    for (int standard = 0; standard < 3; ++standard) ::fcntl(standard, F_SETFD, 0);
    // Nothing else reaches the tool, not even what this program inherited from its own parent.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    if (error == 0 && folder && ::chdir(folder) != 0) error = errno;
    if (error == 0) {
        ::execve(program, argv, envp);
        error = errno;
    }
    while (::write(report, &error, sizeof error) < 0 && errno == EINTR) {}
    ::_exit(127);
}

}  // namespace

ChildProcess::~ChildProcess() {
    Kill();
    if (pid > 0) Wait();
    CloseOutput();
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
    const pid_t parent = ::getpid();
    const pid_t child = nothing < 0 ? -1 : ::fork();
    if (child == 0) BecomeChild(program.c_str(), argv.data(), envp.data(), folder, input, output[1], errors, report[1], parent);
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
    while (!HasExited()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
