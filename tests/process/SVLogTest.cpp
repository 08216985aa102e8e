#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <cstdlib>
#include <filesystem>

#include "platform/TextCodec.h"
#include "process/SVLog.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace {

int RunLogWriter(const std::string& args) { return std::system((BinFolder() + "/log_writer " + args).c_str()); }

TEST(SVLog, AppendsAcrossRunsAndCreatesTheFolderChain) {
    const std::string logPath = std::string(getenv("HOME")) + "/.config/Quorvel/log_writer/log_writer.log";
    ASSERT_FALSE(std::filesystem::exists(std::string(getenv("HOME")) + "/.config/Quorvel"));
    ASSERT_EQ(RunLogWriter("'first run' ''"), 0);
    EXPECT_EQ(ReadFileBytes(logPath), "first run\n\n");
    ASSERT_EQ(RunLogWriter("'[Enc] second run' 'Vid\xC3\xA9os'"), 0);
    EXPECT_EQ(ReadFileBytes(logPath), "first run\n\n[Enc] second run\nVid\xC3\xA9os\n");
}

TEST(SVLog, DefaultPathNamesTheExecutable) {
    EXPECT_EQ(SVLog::DefaultPath(), platform::Widen(std::string(getenv("HOME")) + "/.config/Quorvel/process_tests/process_tests.log"));
}

TEST(SVLog, EachEntryIsOnDiskWhenWriteReturns) {
    TempFolder temp;
    SVLog log(platform::Widen(temp / "a/b/x.log"));
    log.Write(L"price \u20AC");
    EXPECT_EQ(ReadFileBytes(temp / "a/b/x.log"), "price \xE2\x82\xAC\n");
    log.Write(L"");
    EXPECT_EQ(ReadFileBytes(temp / "a/b/x.log"), "price \xE2\x82\xAC\n\n");
}

TEST(SVLog, UnopenableLogIsSilentlyInert) {
    TempFolder temp;
    WriteFileBytes(temp / "blocker", "x");
    SVLog log(platform::Widen(temp / "blocker/sub/x.log"));
    log.Write(L"nothing");
    EXPECT_EQ(ReadFileBytes(temp / "blocker"), "x");
}

// A log that must never hang, kill or swamp the program: a FIFO in its place, the file-size
// limit, a flood of lines, one endless line, and a log grown to its limit.
TEST(SVLog, HostileLogsNeitherBlockNorKillNorGrowWithoutEnd) {
    TempFolder temp;
    // A FIFO without a reader: not opened, not waited for.
    ASSERT_EQ(::mkfifo((temp / "fifo.log").c_str(), 0600), 0);
    const auto started = std::chrono::steady_clock::now();
    SVLog fifo(platform::Widen(temp / "fifo.log"));
    fifo.Write(L"into nothing");
    EXPECT_FALSE(fifo.Open());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    // Beyond the file-size limit (ulimit -f): the write fails, the program lives on.
    const std::string limited = temp / "limited";
    std::filesystem::create_directories(limited + "/Quorvel/log_writer");
    WriteFileBytes(limited + "/Quorvel/log_writer/log_writer.log", std::string(20000, 'o'));
    const int status = std::system(("ulimit -f 8; XDG_CONFIG_HOME='" + limited + "' '" + BinFolder() + "/log_writer' one two").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    // One endless line is cut; a flood stops at the run's limit, said in a last line.
    SVLog flood(platform::Widen(temp / "flood.log"));
    flood.Write(std::wstring(100000, L'x'));
    EXPECT_EQ(std::filesystem::file_size(temp / "flood.log"), SVLog::kMostLineBytes + 7);
    const std::wstring line(1000, L'y');
    for (uint64_t i = 0; i < (SVLog::kMostRunBytes / 1000) + 10; ++i) flood.Write(line);
    EXPECT_FALSE(flood.Open());
    EXPECT_LE(std::filesystem::file_size(temp / "flood.log"), SVLog::kMostRunBytes + 200);
    const std::string tail = ReadFileBytes(temp / "flood.log").substr(std::filesystem::file_size(temp / "flood.log") - 100);
    EXPECT_NE(tail.find("The log of this run stops here"), std::string::npos) << tail;

    // A log at its limit is kept as the one before; the run begins a new one.
    ASSERT_EQ(::truncate((temp / "flood.log").c_str(), static_cast<off_t>(SVLog::kRotateBytes)), 0);
    SVLog rotated(platform::Widen(temp / "flood.log"));
    rotated.Write(L"fresh");
    EXPECT_EQ(std::filesystem::file_size(temp / "flood.log.1"), SVLog::kRotateBytes);
    EXPECT_EQ(ReadFileBytes(temp / "flood.log"), "fresh\n");
}

}  // namespace
