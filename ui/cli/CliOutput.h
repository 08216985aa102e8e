#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ui/cli/CliPlan.h"
#include "ui/cli/CliProgress.h"

// How a job ended, for the summary.
struct CliSummary {
    int status = 0;
    double seconds = 0;       // the whole run
    double videoSeconds = 0;  // of video encoded (a compilation)
    uint64_t discBytes = 0;   // what went onto the disc or into the image
    std::wstring folder, image;
    std::vector<std::string> warnings;
};

// Everything a command says, as text for a person or as JSON lines for a program.
class CliOutput {
public:
    virtual ~CliOutput() = default;
    virtual void Plan(const CliPlan& plan) = 0;
    // A stage with a progress bar: "encoding", "erasing", "burning", "image".
    virtual void StageStart(const std::string& stage) = 0;
    virtual void Progress(double fraction, int item = 0, int items = 0, const std::string& name = "") = 0;
    virtual void StageEnd() = 0;
    // A line for the user: what happened ("DVD-Video folder ready: ..."), on standard output.
    virtual void Info(const std::string& text) = 0;
    // What went wrong or needs attention, on standard error.
    virtual void Error(const std::string& text) = 0;
    virtual void Warning(const std::string& text) = 0;
    // A line a tool printed (kept in the log; only JSON shows them).
    virtual void ToolLine(const std::string& text) = 0;
    virtual void Summary(const CliSummary& summary) = 0;
    // The stage's clock, for the summary.
    virtual double StageElapsed() const = 0;

    static std::unique_ptr<CliOutput> Text(bool terminal);
    static std::unique_ptr<CliOutput> Json();
};
