#pragma once
#include <functional>
#include <string>
#include <vector>

// What the four tool programs share: finding the real Debian tool (never one of ours),
// running it through the program's own child process (its own group, killed with the tool
// that started it), and passing its output on line by line.
namespace tools {

// Absolute path of the real program `name` on PATH (or in /usr/bin, /bin), skipping the
// folder of this tool, so a tool never runs itself; empty when there is none.
std::string FindRealTool(const std::string& name);

struct RunResult {
    bool started = false;
    int status = -1;  // exit code, or 128 + signal
    std::string output;
};

struct RunOptions {
    std::vector<std::string> extraEnvironment;  // "NAME=value"
    // Standard input reads inputFd when it is given (handed to the child: closed here), else
    // nothing.
    int inputFd = -1;
    // Standard error is thrown away: the output is then what the tool meant to print, which
    // nothing else (a file name in an error message) can forge.
    bool discardErrors = false;
};

// Runs argv with standard output and error merged. Each line (CR or LF ended) goes to
// onLine when given; otherwise the output is collected into RunResult::output.
RunResult RunTool(const std::vector<std::string>& argv, const RunOptions& options, const std::function<void(const std::string&)>& onLine);

// Prints one line with a line feed in one write and flushes, so the reader sees it at once
// and lines printed by two threads never mix.
void PrintLine(const std::string& line);
int Fail(const std::string& message, int code = 2);

// "TOOL -version": whether the tool can work at all, asked before a job starts. Exit 0 with a
// line naming the real programs found, or 127 naming the one missing. Only for that command
// line: anything else gives -1 and the tool goes on.
int ReadinessCheck(const std::vector<std::string>& args, const std::string& tool, const std::vector<std::string>& realNames);

}  // namespace tools
