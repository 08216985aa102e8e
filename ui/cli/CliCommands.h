#pragma once
#include <chrono>
#include <vector>

#include "app/Vidorra.h"
#include "burning/SVBurnerSpeed.h"
#include "ui/cli/CliEvents.h"
#include "ui/cli/CliOptions.h"
#include "ui/cli/CliOutput.h"

// The jobs of vidorra-cli over the application object. Each returns the exit status.
namespace cli {

constexpr int kOk = 0;
constexpr int kJobFailed = 1;
constexpr int kUsage = 2;
constexpr int kDiscProblem = 3;
constexpr int kBadFile = 4;
constexpr int kFolderExists = 5;
constexpr int kCancelled = 130;

// Ctrl-C and SIGTERM raise the application object's stop request: every query ends, a
// compilation is cancelled, a burn stops only when nothing was written yet.
struct Context {
    Vidorra& vidorra;
    const CliOptions& options;
    bool terminal = false;  // standard output and input are a terminal: bars, questions
    CliOutput& out;
    CliEvents& events;  // what the engines report, in order
    // An image maker writing an image file that prints nothing and grows it by nothing for
    // this long is stuck (as the burn's own image flow is watched).
    std::chrono::milliseconds imageStallLimit{std::chrono::minutes(10)};

    bool Stopping() const { return vidorra.StopRequested(); }
};

int Compile(Context& context);
int Burn(Context& context);
int Blank(Context& context);
int Info(Context& context);
int Drives(Context& context);

// The tool programs a command needs that are missing beside the executable.
std::vector<std::string> MissingTools(const std::wstring& toolFolder, const std::vector<std::string>& names);

}  // namespace cli
