/*
 * Runs each named tool in order as "TOOL -version" in the tool folder, and stops at the first that
 * cannot start, does not end within the bound, or exits badly. The message names the tool, and the
 * last line it printed serves as the reason.
 */
#include "app/ToolCheck.h"

#include <cstring>

#include "platform/ChildProcess.h"
#include "platform/CommandLine.h"
#include "platform/TextCodec.h"
#include "process/ChildOutput.h"
#include "process/MemoryShortage.h"
#include "settings/PathHelpers.h"

std::wstring WhyToolsCannotWork(const std::wstring& toolFolder, const std::vector<std::string>& names, std::chrono::milliseconds bound) {
    for (const std::string& name : names) {
        const std::wstring tool = platform::Widen(name);
        platform::ChildProcess child;
        if (!child.Start(platform::QuoteArgument(WithTrailingBackslash(toolFolder) + tool) + L" -version", toolFolder)) {
            return L"The tool program " + tool + L" could not be started in " + toolFolder + L" (" +
                   platform::Widen(std::strerror(child.Exit().startError)) + L").";
        }
        std::string last;
        // Only the last line read is kept, because a failing tool's final line is the one used as
        // its reason.
        const platform::PumpEnd end = PumpChildLines(
            child, platform::WaitLimits::Within(bound), 4096, [&](const std::string& line) { last = line; }, true);
        if (end == platform::PumpEnd::timedOut) {
            // The bound is shown in whole seconds, so 10000 ms reads "10 s".
            return L"The tool program " + tool + L" does not answer (nothing within " + std::to_wstring(bound.count() / 1000) + L" s).";
        }
        // The pump has ended, but the exit status is known only after the wait.
        child.Wait();
        if (!child.Exit().Succeeded()) {
            // A memory shortage gets the fixed text instead of the tool's own line.
            if (LineSaysOutOfMemory(last)) return L"The tool program " + tool + L" cannot work: " + kOutOfMemoryText + L".";
            return L"The tool program " + tool + L" cannot work: " + (last.empty() ? L"it failed" : platform::Widen(last)) + L".";
        }
    }
    return L"";
}
