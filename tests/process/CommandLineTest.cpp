/*
 * Tests splitting a command line by the Windows rules, that platform::QuoteArgument output comes
 * back whole through that splitting, and how platform::ResolveProgram treats a name ending in
 * .exe.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/ChildProcess.h"
#include "platform/CommandLine.h"
#include "platform/ProgramSearch.h"
#include "platform/TextCodec.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace {

using Args = std::vector<std::wstring>;

TEST(CommandLine, SplitsByTheWindowsRules) {
    const struct {
        std::wstring line;
        Args args;
    } cases[] = {
        {L"a b  c", {L"a", L"b", L"c"}},
        {L"\"C:/Program Files/x.exe\" -i \"/v/my film.avi\"", {L"C:/Program Files/x.exe", L"-i", L"/v/my film.avi"}},
        {L"a\\\\b c\\d", {L"a\\\\b", L"c\\d"}},
        {L"\"a\\\"b\"", {L"a\"b"}},
        {L"\"a\\\\\"b", {L"a\\b"}},
        {L"\"a\\\\\\\"b\"", {L"a\\\"b"}},
        {L"\"\"", {L""}},
        {L"x \"\" y", {L"x", L"", L"y"}},
        {L"\"say \"\"hi\"\"\"", {L"say \"hi\""}},
        {L"ab\"c d\"e f", {L"abc de", L"f"}},
        {L"  \t ", {}},
        {L"-b:v 8500k  -s 720x576", {L"-b:v", L"8500k", L"-s", L"720x576"}},
        {L"\"unterminated quote", {L"unterminated quote"}},
    };
    // Backslashes are literal unless a quote follows them: 2n backslashes before a quote give n
    // backslashes and the quote toggles quoting, while 2n+1 give n backslashes and a literal
    // quote. For example, "a\\"b yields a\b, and a doubled quote inside quotes yields one quote.
    for (const auto& c : cases) EXPECT_EQ(platform::SplitCommandLine(c.line), c.args) << platform::Narrow(c.line);
}

TEST(CommandLine, QuotedArgumentsComeBackWhole) {
    const std::wstring names[] = {
        L"/v/my \"best\" film.avi", L"a\\", L"a\\\\\"", L"\"", L"", L"plain", L"/home/j\u00FCrgen/Vid\u00E9os/x.mpg", L"tab\there",
        L"back\\slash\\\"quote"};
    for (const auto& name : names) {
        // The names hold trailing backslashes, embedded quotes, tabs and empty text, which
        // QuoteArgument must escape so the split yields exactly five arguments.
        const std::wstring line = L"tool -i " + platform::QuoteArgument(name) + L" -o out";
        EXPECT_EQ(platform::SplitCommandLine(line), (Args{L"tool", L"-i", name, L"-o", L"out"})) << platform::Narrow(name);
    }
}

TEST(CommandLine, ExeNameRunsTheBareProgramWhenOnlyItExists) {
    TempFolder temp;
    WriteFileBytes(temp / "tool", "#!/bin/sh\n");
    chmod((temp / "tool").c_str(), 0755);
    // Only the bare tool exists here, so the .exe name resolves to it; when both files exist, the
    // .exe name is kept, and when neither exists, the name is returned unchanged.
    EXPECT_EQ(platform::ResolveProgram(temp / "tool.exe"), temp / "tool");
    WriteFileBytes(temp / "both.exe", "");
    WriteFileBytes(temp / "both", "");
    EXPECT_EQ(platform::ResolveProgram(temp / "both.exe"), temp / "both.exe");
    EXPECT_EQ(platform::ResolveProgram(temp / "none.exe"), temp / "none.exe");
    // A name without a folder follows the same rule, so sh.exe resolves to sh.
    EXPECT_EQ(platform::ResolveProgram("sh.exe"), "sh");
    EXPECT_EQ(platform::ResolveProgram("sh"), "sh");
}

}  // namespace
