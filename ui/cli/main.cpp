// vidorra-cli: the headless front end over the application object.
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "app/Vidorra.h"
#include "platform/ExecutablePath.h"
#include "platform/Fifo.h"
#include "ui/cli/CliCommands.h"
#include "ui/cli/CliEvents.h"
#include "ui/cli/CliOptions.h"
#include "ui/cli/CliSettings.h"

namespace {

// An atomic store only: safe in a signal handler.
void OnInterrupt(int) { theVidorra.RequestStop(); }

int Usage(const std::string& error) {
    std::fprintf(stderr, "vidorra-cli: %s\nTry vidorra-cli --help.\n", error.c_str());
    return cli::kUsage;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return Usage(error);
    if (options->command == "help") {
        std::fputs(CliUsage().c_str(), stdout);
        return cli::kOk;
    }
    if (options->command == "version") {
        std::fputs(VersionText().c_str(), stdout);
        return cli::kOk;
    }
    CliDefaults defaults;
    std::vector<std::string> warnings;
    if (!LoadCliSettings(*options, defaults, warnings, error)) return Usage(error);
    if (options->help) {
        std::fputs(CommandUsage(options->command, defaults).c_str(), stdout);
        return cli::kOk;
    }
    // Made now, so that the pipe folders of earlier runs that were killed are cleared away.
    platform::PrivatePipeFolder();
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    // A closed terminal or ssh session (SIGHUP) stops the run as Ctrl-C does: a started burn
    // is finished, nothing half-made is left.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);

    const bool terminal = ::isatty(STDOUT_FILENO) == 1 && ::isatty(STDIN_FILENO) == 1;
    const auto out = options->json ? CliOutput::Json() : CliOutput::Text(::isatty(STDOUT_FILENO) == 1);
    for (const std::string& warning : warnings) out->Warning(warning);
    theVidorra.settings = defaults.settings;
    ApplyOptions(*options, theVidorra.settings);
    theVidorra.ResetRecorder(platform::ExecutableFolder());
    const auto events = std::make_shared<CliEvents>();
    CliEvents::Wire(events, theVidorra);
    cli::Context context{theVidorra, *options, terminal, *out, *events};
    int status = cli::kOk;
    if (options->command == "compile") status = cli::Compile(context);
    if (options->command == "burn") status = cli::Burn(context);
    if (options->command == "blank") status = cli::Blank(context);
    if (options->command == "info") status = cli::Info(context);
    if (options->command == "drives") status = cli::Drives(context);
    // JSON lines end with their result, whatever it is.
    if (options->json && status != cli::kOk && (options->command == "compile" || options->command == "burn")) {
        CliSummary summary;
        summary.status = status;
        out->Summary(summary);
    }
    return status;
}
