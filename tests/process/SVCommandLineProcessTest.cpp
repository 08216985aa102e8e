/*
 * Tests the output line splitter and the command-line runner built on it. LineSplitter turns
 * chunks of tool output into lines, ending a line at any run of CR and LF, cutting it at a NUL and
 * splitting long lines at a length limit. The runner starts the tool, passes each line of stdout
 * and stderr with its prefix to onLine, returns the lines bare and then calls onFinished, whose
 * first value shows whether the tool started. The tests cover Run and RunAsync, exit codes and
 * missing tools, background children, stop and deadline ending a run by killing the group,
 * descriptor inheritance and Clone. The fixture resets the shared CallbackRecord before each test.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "platform/Fifo.h"
#include "platform/StopFlag.h"
#include "platform/TextCodec.h"
#include "process/LineSplitter.h"
#include "process/SVCommandLineProcess.h"
#include "process/SVLog.h"
#include "tests/process/ProcessTestSupport.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace {

using Lines = std::vector<std::string>;

// All pieces go through one splitter in order, so a line or a CR LF pair can span pieces. An
// unterminated tail at the end is never returned.
Lines SplitInPieces(const std::vector<std::string>& pieces, size_t maxLength = 4096) {
    Lines lines;
    LineSplitter splitter(maxLength);
    for (const auto& piece : pieces) {
        splitter.Feed(piece.data(), piece.size(), [&](const std::string& line) { lines.push_back(line); });
    }
    return lines;
}

// The "a\r" + "\nb\n" case shows that a CR LF pair split across reads still ends only one line.
// Blank lines vanish. Text after a NUL up to the terminator is dropped, so "\0x\n" gives an empty
// line rather than none.
TEST(LineSplitter, AnyRunOfCrAndLfEndsOneLine) {
    const struct {
        const char* name;
        std::vector<std::string> pieces;
        Lines lines;
    } cases[] = {
        {"CR LF and LF", {"a\r\nb\n"}, {"a", "b"}},
        {"split between CR and LF", {"a\r", "\nb\n"}, {"a", "b"}},
        {"lone CR progress", {"frame=1 time=1.00\r", "frame=2 time=2.00\r"}, {"frame=1 time=1.00", "frame=2 time=2.00"}},
        {"blank lines and leading terminators", {"\r\n\n\nx\n\n\r\ny\r"}, {"x", "y"}},
        {"unterminated tail not delivered", {"done\npartial"}, {"done"}},
        {"line split over many reads", {"ab", "cd", "ef\n"}, {"abcdef"}},
        {"NUL cuts the line", {std::string("ab\0cd\nef\n", 9)}, {"ab", "ef"}},
        {"a line that begins with NUL is empty", {std::string("\0\0\n\0x\nz\n", 8)}, {"", "", "z"}},
        {"no output", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitInPieces(c.pieces), c.lines) << c.name;
}

// With a limit of 4096, a 10000-byte line comes out as 4096 + 4096 + 1808 bytes. A line of exactly
// 4096 followed by "\n" yields one line, with no empty line after it.
TEST(LineSplitter, LongLinesAreCutAtTheLimit) {
    const std::string longLine(10000, 'x');
    const Lines lines = SplitInPieces({longLine + "\nnext\n"});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string(4096, 'x'));
    EXPECT_EQ(lines[1], std::string(4096, 'x'));
    EXPECT_EQ(lines[2], std::string(10000 - 8192, 'x'));
    EXPECT_EQ(lines[3], "next");
    EXPECT_EQ(SplitInPieces({std::string(4096, 'y') + "\nz\n"}), (Lines{std::string(4096, 'y'), "z"}));
}

// The return value is the count of unconsumed tail bytes. "a\r\nbc" delivers "a" and leaves "bc",
// 2 bytes. A buffer ending in terminators leaves nothing.
TEST(SVCommandLineProcess, SplitLinesReportsTheTail) {
    SVCommandLineProcess runner;
    Lines lines;
    EXPECT_EQ(runner.SplitLines("a\r\nbc", 5, lines), 2u);
    EXPECT_EQ(lines, Lines{"a"});
    EXPECT_EQ(runner.SplitLines("a\n\r", 3, lines), 0u);
}

class RunnerTest : public testing::Test {
protected:
    void SetUp() override { CallbackRecord::Get().Reset(); }
    // Each runner reports into the shared static CallbackRecord, which SetUp clears before each
    // test.
    SVCommandLineProcess Runner() {
        SVCommandLineProcess runner;
        runner.onLine = CallbackRecord::OnLine;
        runner.onFinished = CallbackRecord::OnFinished;
        return runner;
    }
    CallbackRecord& record = CallbackRecord::Get();
};

TEST_F(RunnerTest, DeliversEveryLineWithPrefixAndReturnsThemBare) {
    SVCommandLineProcess runner = Runner();
    runner.linePrefix = L"[mkfs] ";
    // The 30 ms pause makes the CR and the LF arrive in separate reads. The last step has no
    // terminator, so it is dropped.
    runner.commandLine = Helper() + Step("out:abc\\r") + Step("sleep:30") + Step("out:\\ndef\\n") + Step("err:on stderr\\n") +
                         Step("out:Vid\\xC3\\xA9o\\n") + Step("out:tail without end");
    const Lines lines = runner.Run();
    // Stderr lines are merged with stdout. Returned lines carry no prefix and stay UTF-8 bytes,
    // while callback lines carry the prefix and are widened.
    EXPECT_EQ(lines, (Lines{"abc", "def", "on stderr", "Vid\xC3\xA9o"}));
    EXPECT_EQ(record.lines, (std::vector<std::wstring>{L"[mkfs] abc", L"[mkfs] def", L"[mkfs] on stderr", L"[mkfs] Vid\u00E9o"}));
    EXPECT_EQ(record.finished, (std::vector<std::pair<int32_t, std::wstring>>{{1, L""}}));
    EXPECT_TRUE(runner.lastExit.Succeeded());
}

// What a tool leaves running in the background (a child that outlives it) ends with its run.
TEST_F(RunnerTest, WhatAToolLeftRunningEndsWithIt) {
    TempFolder temp;
    const std::string pidFile = temp / "left.pid";
    // The same check runs once through Run and once through RunAsync.
    for (int i = 0; i < 2; ++i) {
        SVCommandLineProcess runner = Runner();
        // The background sleep has every stream redirected, so it holds none of the runner's
        // pipes. Only the runner's own cleanup can end it.
        runner.commandLine = L"/bin/sh -c \"sleep 30 >/dev/null 2>&1 </dev/null & echo $! > '" + platform::Widen(pidFile) + L"'\"";
        if (i == 0) {
            runner.Run();
        } else {
            runner.RunAsync(runner.commandLine);
            ASSERT_TRUE(record.WaitFinished(1, std::chrono::seconds(10)));
        }
        const pid_t left = std::stoi(ReadFileBytes(pidFile));
        // Gone, or a zombie waiting for init: no longer running either way.
        auto running = [left] {
            const std::string stat = ReadFileBytes("/proc/" + std::to_string(left) + "/stat");
            const size_t close = stat.rfind(')');
            return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] != 'Z';
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(running()) << (i == 0 ? "Run" : "RunAsync");
        // A sleeper left over after a failure is killed so it does not outlive the test.
        if (running()) ::kill(left, SIGKILL);
    }
}

TEST_F(RunnerTest, SilentToolAndExitCode) {
    SVCommandLineProcess runner = Runner();
    runner.commandLine = Helper() + Step("exit:3");
    EXPECT_TRUE(runner.Run().empty());
    EXPECT_TRUE(record.lines.empty());
    // onFinished reports 1 even though the exit code is 3. Its first value says the tool started,
    // while the code itself is kept in lastExit.
    EXPECT_EQ(record.finished, (std::vector<std::pair<int32_t, std::wstring>>{{1, L""}}));
    EXPECT_EQ(runner.lastExit.code, 3);
}

TEST_F(RunnerTest, MissingToolFinishesWithZero) {
    TempFolder temp;
    SVCommandLineProcess runner = Runner();
    runner.commandLine = platform::QuoteArgument(temp.wpath() + L"/no-such-tool.exe") + L" -x";
    EXPECT_TRUE(runner.Run().empty());
    // A tool that cannot start gives no lines, reports 0 and leaves started false.
    EXPECT_EQ(record.finished, (std::vector<std::pair<int32_t, std::wstring>>{{0, L""}}));
    EXPECT_FALSE(runner.lastExit.started);
}

TEST_F(RunnerTest, LongOutputLinesAreReadToTheEnd) {
    SVCommandLineProcess runner = Runner();
    runner.commandLine = Helper() + Step("out:" + std::string(9000, 'q') + "\\nafter\\n");
    const Lines lines = runner.Run();
    ASSERT_EQ(lines.size(), 4u);
    // 9000 bytes split at the 4096 limit give three pieces, 4096 + 4096 + 808, before "after".
    EXPECT_EQ(lines[0].size() + lines[1].size() + lines[2].size(), 9000u);
    EXPECT_EQ(lines[3], "after");
}

TEST_F(RunnerTest, QuotedArgumentWithQuoteArrivesWhole) {
    // No callbacks are set here, and Run still returns the lines.
    SVCommandLineProcess runner;
    // In "args" mode the helper prints each argument it received as "arg=...". A second line that
    // matches whole shows that the embedded quotes survived quoting and splitting.
    runner.commandLine = Helper() + L" args " + platform::QuoteArgument(L"/v/my \"best\" film.avi");
    EXPECT_EQ(runner.Run(), (Lines{"arg=args", "arg=/v/my \"best\" film.avi"}));
}

TEST_F(RunnerTest, ChildStartsInTheCallersFolder) {
    SVCommandLineProcess runner;
    // Unlike the DVD job, a runner with no tool folder starts the child in this process's working
    // folder.
    runner.commandLine = Helper() + L" cwd";
    char buffer[4096];
    EXPECT_EQ(runner.Run(), Lines{getcwd(buffer, sizeof buffer)});
}

TEST_F(RunnerTest, RunAsyncReturnsSoonAfterTheStart) {
    SVCommandLineProcess runner = Runner();
    const auto start = std::chrono::steady_clock::now();
    runner.RunAsync(Helper() + Step("out:first\\n") + Step("sleep:600") + Step("out:second\\n"));
    const auto returned = std::chrono::steady_clock::now() - start;
    // RunAsync must return well before the 600 ms sleep ends.
    EXPECT_LT(returned, std::chrono::milliseconds(500));
    // It must also take at least 90 ms, so it waits briefly after the start before returning.
    EXPECT_GE(returned, std::chrono::milliseconds(90));
    {
        std::lock_guard<std::mutex> lock(record.mutex);
        // At that point the run has not finished.
        EXPECT_TRUE(record.finished.empty());
    }
    ASSERT_TRUE(record.WaitFinished(1, std::chrono::seconds(10)));
    EXPECT_EQ(record.lines, (std::vector<std::wstring>{L"first", L"second"}));
    EXPECT_EQ(record.finished.front().first, 1);
}

TEST_F(RunnerTest, RunAsyncOfMissingToolReturnsAtOnce) {
    SVCommandLineProcess runner = Runner();
    const auto start = std::chrono::steady_clock::now();
    // A tool that cannot start still reports through onFinished, with 0.
    runner.RunAsync(L"/nonexistent/tool.exe");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_TRUE(record.WaitFinished(1, std::chrono::seconds(5)));
    EXPECT_EQ(record.finished.front().first, 0);
}

// A run ends with the output: a child that closes it and lingers does not hold the caller,
// and is reaped later all the same.
TEST_F(RunnerTest, RunEndsWithTheOutputAndTheChildIsReapedLater) {
    SVCommandLineProcess runner = Runner();
    // After its last line the helper closes its stdout and then sleeps 1.5 s.
    runner.commandLine = Helper() + Step("out:last words\\n") + L" close-output" + Step("sleep:1500");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runner.Run(), Lines{"last words"});
    // Run returns once the output ends, well before the helper exits.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_FALSE(runner.lastExit.exited) << "still running when the output ended";
    EXPECT_EQ(record.finished, (std::vector<std::pair<int32_t, std::wstring>>{{1, L""}}));
    // The lingering child is reaped later in the background, so no zombie remains.
    EXPECT_TRUE(WaitUntil([] { return ChildPids().empty(); }, std::chrono::seconds(5))) << "reaped, not left a zombie";
}

// A stop request or the deadline ends a run within moments, killing the child's whole
// group; what it printed before is still delivered.
TEST_F(RunnerTest, StopAndDeadlineEndARunAndKillItsGroup) {
    TempFolder temp;
    for (const bool byDeadline : {true, false}) {
        const std::string pidFile = temp / (byDeadline ? "deadline.pid" : "stop.pid");
        platform::StopFlag stop;
        SVCommandLineProcess runner;
        runner.commandLine = Helper() + Step("out:before\\n") + Step("grandchild:" + pidFile) + Step("sleep:600000");
        // Either a 500 ms deadline ends the run, or a thread requests a stop after 500 ms.
        if (byDeadline) runner.timeout = std::chrono::milliseconds(500);
        runner.stop = &stop;
        std::thread requester([&] {
            if (byDeadline) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            stop.Request();
        });
        const auto start = std::chrono::steady_clock::now();
        const Lines lines = runner.Run();
        requester.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << byDeadline;
        EXPECT_EQ(lines, Lines{"before"});
        // Exactly one of the two flags is set, naming which of the two ended the run.
        EXPECT_EQ(runner.LastRunTimedOut(), byDeadline);
        EXPECT_EQ(runner.LastRunStopped(), !byDeadline);
        EXPECT_EQ(runner.lastExit.signal, SIGKILL);
        const pid_t grandchild = std::atoi(ReadFileBytes(pidFile).c_str());
        ASSERT_GT(grandchild, 0);
        // Signal 0 only checks that the pid exists. Its failure shows that the grandchild in the
        // killed group has died.
        EXPECT_TRUE(WaitUntil([&] { return ::kill(grandchild, 0) != 0; }, std::chrono::seconds(5))) << "the group is killed";
    }
}

// The program's own descriptors (the log, a pipe end, the settings being read) never reach
// a tool it starts.
TEST_F(RunnerTest, ChildrenInheritNoDescriptor) {
    // Links into /proc are skipped, since they belong to the directory listing itself. So are
    // entries that vanished before read_symlink ran.
    auto openDescriptors = [] {
        std::set<int> fds;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code gone;  // the listing's own descriptor is closed by now
            if (std::filesystem::read_symlink(entry.path(), gone).string().rfind("/proc/", 0) != 0 && !gone) {
                fds.insert(std::stoi(entry.path().filename()));
            }
        }
        return fds;
    };
    const std::set<int> before = openDescriptors();
    TempFolder temp;
    SVLog log(platform::Widen(temp / "x.log"));
    log.Write(L"open");
    platform::FifoEnd reader(temp / "fifo", false);
    ASSERT_TRUE(reader.Create());
    ASSERT_TRUE(reader.Connect());
    platform::ChildProcess sleeper;
    ASSERT_TRUE(sleeper.Start(Helper() + Step("sleep:5000"), L""));
    int checked = 0;
    for (int fd : openDescriptors()) {
        // Descriptors that existed before the test, or have closed since the listing, are not
        // checked.
        if (before.count(fd) || ::fcntl(fd, F_GETFD) < 0) continue;
        // Every descriptor the test opened must carry close-on-exec, so no tool started later
        // inherits it.
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC)
            << "descriptor " << fd << " (" << std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)) << ")";
        ++checked;
    }
    EXPECT_GE(checked, 3) << "the log, the FIFO and the child's output";
    // And a tool gets only its three standard streams, whatever this program inherited.
    SVCommandLineProcess runner;
    runner.commandLine = Helper() + L" fds";
    // In "fds" mode the helper lists its open descriptors, and only the three standard streams may
    // remain.
    EXPECT_EQ(runner.Run(), (Lines{"0", "1", "2"}));
}

TEST_F(RunnerTest, CloneCopiesTheRunSettings) {
    SVCommandLineProcess runner(L"/tools");
    runner.commandLine = L"x";
    runner.linePrefix = L"[cdr] ";
    runner.onLine = CallbackRecord::OnLine;
    runner.onFinished = CallbackRecord::OnFinished;
    // The clone is owned by the unique_ptr and freed when it is reset or goes out of scope.
    std::unique_ptr<SVCommandLineProcess> copy(runner.Clone());
    EXPECT_EQ(copy->toolFolder, L"/tools");
    EXPECT_EQ(copy->commandLine, L"x");
    EXPECT_EQ(copy->linePrefix, L"[cdr] ");
    ASSERT_TRUE(copy->onLine && copy->onFinished);
    // target<> shows that the copied callback wraps the same function pointer, not just any
    // callable.
    EXPECT_EQ(*copy->onLine.target<void (*)(std::wstring)>(), &CallbackRecord::OnLine);
    EXPECT_EQ(*copy->onFinished.target<void (*)(int32_t, std::wstring)>(), &CallbackRecord::OnFinished);
    // startedEvent is not carried into the copy.
    EXPECT_EQ(copy->startedEvent, nullptr);
    platform::StopFlag stop;
    runner.stop = &stop;
    runner.timeout = std::chrono::milliseconds(1234);
    // The second clone shows that the stop flag pointer and the timeout set afterwards are carried
    // too.
    copy.reset(runner.Clone());
    EXPECT_EQ(copy->stop, &stop);
    EXPECT_EQ(copy->timeout, std::chrono::milliseconds(1234));
}

}  // namespace
