/*
 * Helpers shared by the wrapper tools: finding the real program a tool stands in for, running it,
 * and printing lines. FindRealTool asks platform::FindProgram, passing the tool's own folder, and
 * then falls back to /usr/bin and /bin as long as neither is that folder. RunTool starts the
 * child, then either hands each output line to a callback or collects all the output, waits for
 * it, and reports a shell-style status. ReadinessCheck answers a lone -version argument by looking
 * up each real tool in turn.
 */
#include "tools/ToolSupport.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include "platform/ChildProcess.h"
#include "platform/ProgramSearch.h"
#include "process/ChildOutput.h"

namespace tools {
namespace {

// Resolves /proc/self/exe to this executable's folder, or returns an empty string when that fails.
std::string OwnFolder() {
    char buffer[PATH_MAX];
    if (!::realpath("/proc/self/exe", buffer)) return {};
    const std::string self = buffer;
    return self.substr(0, self.rfind('/'));
}

}  // namespace

std::string FindRealTool(const std::string& name) {
    const std::string own = OwnFolder();
    const std::string found = platform::FindProgram(name, own);
    if (!found.empty()) return found;
    // A PATH without the system folders still finds the Debian tools.
    for (const char* folder : {"/usr/bin", "/bin"}) {
        const std::string candidate = std::string(folder) + "/" + name;
        // Skipping the tool's own folder keeps a wrapper installed there from finding itself.
        if (folder != own && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// When the child cannot start, `started` stays false and the other fields keep their defaults.
RunResult RunTool(const std::vector<std::string>& argv, const RunOptions& options, const std::function<void(const std::string&)>& onLine) {
    RunResult result;
    platform::ChildSpec spec;
    spec.argv = argv;
    spec.extraEnvironment = options.extraEnvironment;
    spec.inputFd = options.inputFd;
    spec.discardErrors = options.discardErrors;
    platform::ChildProcess child;
    if (!child.Start(spec)) return result;
    result.started = true;
    // No limits here: the program that started this tool kills the whole group when it must,
    // and the real tool dies with this one.
    if (onLine) {
        PumpChildLines(child, platform::WaitLimits{}, 1 << 16, onLine);
    } else {
        PumpChild(child, platform::WaitLimits{}, [&](const char* data, size_t length) {
            result.output.append(data, length);
            return true;
        });
    }
    // The tool's own status decides ours: wait for it.
    child.Wait();
    const platform::ChildExit exit = child.Exit();
    // Shell style: a child killed by signal 9 reports 137.
    result.status = exit.signal != 0 ? 128 + exit.signal : exit.code;
    return result;
}

// Flushes after every line so a parent reading the pipe sees each line at once.
void PrintLine(const std::string& line) {
    const std::string whole = line + "\n";
    std::fwrite(whole.data(), 1, whole.size(), stdout);
    std::fflush(stdout);
}

int Fail(const std::string& message, int code) {
    PrintLine(message);
    return code;
}

// Returns -1 when the arguments are anything but a lone -version, so the caller goes on. Otherwise
// the first missing tool ends the check with 127, and success prints, for example, "tool: ready
// (/usr/bin/ffmpeg, /usr/bin/ffprobe)".
int ReadinessCheck(const std::vector<std::string>& args, const std::string& tool, const std::vector<std::string>& realNames) {
    if (args.size() != 1 || args[0] != "-version") return -1;
    std::string found;
    for (const std::string& name : realNames) {
        const std::string path = FindRealTool(name);
        if (path.empty()) return Fail(tool + ": " + name + " is not installed", 127);
        found += (found.empty() ? "" : ", ") + path;
    }
    PrintLine(tool + ": ready" + (found.empty() ? std::string() : " (" + found + ")"));
    return 0;
}

}  // namespace tools
