/*
 * Tests the jobs that run external tools through a helper program whose Step arguments say what it
 * prints, writes, sleeps or exits with. A recording author collects every event a job raises, each
 * under one mutex, and tests block on its condition variable until the job ends or hands a movie
 * back before checking the recorded vectors. The DVD job is checked for one success report, the
 * exit status, the output tail and its working folder, for a tool that cannot start, and for
 * killing the whole process group. The encoder tests run the job against a relay pipe and a
 * reading consumer, and teardown waits for every relay FIFO to be removed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/ChildProcess.h"
#include "process/SVCommandLineProcess.h"
#include "process/SVDVDProcess.h"
#include "process/SVFFMPEGProcess.h"
#include "process/SVPipe.h"
#include "tests/process/ProcessTestSupport.h"
#include "tests/support/FileText.h"

namespace {

// Callbacks arrive on job threads, so every member is guarded by the one mutex. Only the end and
// encoded callbacks notify, because those are the two events WaitEnded waits for.
class RecordingAuthor : public SVDVDAuthorEvents {
public:
    void OnAuthoringEnded(int flag, const std::wstring& text) override {
        std::lock_guard<std::mutex> lock(mutex);
        ended.emplace_back(flag, text);
        changed.notify_all();
    }
    void OnMovieProgress(SVNode* movie, float seconds) override {
        std::lock_guard<std::mutex> lock(mutex);
        progress.emplace_back(movie, seconds);
    }
    void OnEncoderMessage(const std::wstring& text) override {
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(text);
    }
    void OnMovieEncoded(SVNode* movie) override {
        std::lock_guard<std::mutex> lock(mutex);
        encoded.push_back(movie);
        changed.notify_all();
    }
    // The predicate form also returns true when the event came before the wait began, and it
    // ignores spurious wakeups. It returns false only when the timeout passes with neither vector
    // filled.
    bool WaitEnded(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return !ended.empty() || !encoded.empty(); });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<int, std::wstring>> ended;
    std::vector<std::pair<SVNode*, float>> progress;
    std::vector<std::wstring> messages;
    std::vector<SVNode*> encoded;
};

// Alive and not a zombie waiting for whoever adopted it.
bool ProcessAlive(pid_t pid) {
    // The state letter is two characters after the last ')', because the command name inside the
    // parentheses may itself contain ')'. For "123 (sh) S ...", ')' is at 7 and the state 'S' is
    // at 9. A stat with no ')' or nothing after it counts as not alive.
    const std::string stat = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// The number is read after the first "time=", even inside "lifetime=" (so that case gives 5). A
// line without "time=" gives -1, and text that does not start a decimal number gives 0. Exponents
// count ("1e2x" is 100), while "inf" and hex do not.
TEST(ParseEncodedTime, ReadsTheSecondsAfterTime) {
    const struct {
        std::string line;
        double seconds;
    } cases[] = {
        {"frame=  100 fps= 25 time=12.48 bitrate=4000", 12.48},
        {"time=4.00 ", 4.0},
        {"time=abc", 0.0},
        {"time=", 0.0},
        {"size= 1kB time=1e2x", 100.0},
        {"time=7.5e", 7.5},
        {"time=-3", -3.0},
        {"time=.5", 0.5},
        {"time=inf", 0.0},
        {"time=0x10", 0.0},
        {"time=3.2.1", 3.2},
        {"Input #0, avi, from 'x.avi':", -1.0},
        {"lifetime=5 time=6", 5.0},
        {"", -1.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseEncodedTime(c.line), c.seconds) << c.line;
}

// The helper prints "line one", prints its working folder and exits with 4. Even so, the job
// reports flag 1 with "Success", so that report does not depend on the exit code.
TEST(SVDVDProcess, ReportsSuccessOnceAndKeepsTheExitStatus) {
    RecordingAuthor author;
    SVDVDProcess job;
    job.owner = &author;
    job.program = Helper();
    job.arguments = Step("out:line one\\n") + Step("cwd") + Step("exit:4");
    job.StartThread();
    ASSERT_TRUE(author.WaitEnded(std::chrono::seconds(10)));
    // The pause gives a second, duplicate end report time to arrive, so that the equality check
    // below would catch it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(author.ended, (std::vector<std::pair<int, std::wstring>>{{1, L"Success"}}));
    EXPECT_EQ(job.Outcome().code, 4);
    const auto tail = job.OutputTail();
    // The tail holds exactly the two printed lines, in order.
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[0], "line one");
    EXPECT_EQ(tail[1], BinFolder());  // jobs run in the tools folder
}

// A program that cannot be started still produces exactly one end report, and the outcome records
// that nothing started.
TEST(SVDVDProcess, UnstartableToolIsReportedLikeAFinishedRun) {
    RecordingAuthor author;
    SVDVDProcess job;
    job.owner = &author;
    job.program = L"/nonexistent/dvdauthor.exe";
    job.StartThread();
    ASSERT_TRUE(author.WaitEnded(std::chrono::seconds(5)));
    EXPECT_EQ(author.ended.size(), 1u);
    EXPECT_FALSE(job.Outcome().started);
}

// The helper ignores SIGTERM and starts a grandchild that writes its pid to a file. Ending it
// therefore needs SIGKILL sent to the whole group.
TEST(SVDVDProcess, TerminateKillsTheWholeGroup) {
    TempFolder temp;
    RecordingAuthor author;
    SVDVDProcess job;
    job.owner = &author;
    job.program = Helper();
    job.arguments = Step("ignore-term") + Step("grandchild:" + temp / "pid") + Step("sleep:60000");
    job.Terminate();  // no child yet: nothing happens, the child still starts
    job.StartThread();
    std::string pidText;
    // This polls for up to 400 × 5 ms, about 2 s, until the grandchild has written its pid.
    for (int i = 0; i < 400 && pidText.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pidText = ReadFileBytes(temp / "pid");
    }
    ASSERT_FALSE(pidText.empty());
    const pid_t grandchild = std::stoi(pidText);
    EXPECT_TRUE(ProcessAlive(grandchild));
    job.Terminate();
    ASSERT_TRUE(author.WaitEnded(std::chrono::seconds(5)));
    EXPECT_EQ(job.Outcome().signal, SIGKILL);
    // The grandchild gets up to 200 × 5 ms, about 1 s, to stop running. Its death shows that the
    // signal reached the group and not only the direct child.
    EXPECT_TRUE([&] {
        for (int i = 0; i < 200; ++i) {
            if (!ProcessAlive(grandchild)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }());
    job.Terminate();  // after the end: no live child, nothing to signal
}

TEST(ChildProcess, KillAfterReapingSignalsNothing) {
    // A process group of our own that must survive: if Kill reached a reaped pid's group
    // by mistake, this reuse of the signal path would show it.
    platform::ChildProcess child;
    ASSERT_TRUE(child.Start(Helper() + Step("exit:0"), L""));
    // After Wait the child is reaped, so its old pid may already belong to another process.
    child.Wait();
    const pid_t old = child.Pid();
    platform::ChildProcess other;
    // The helper runs for 300 ms, so it must still be running when the Kill below is made.
    ASSERT_TRUE(other.Start(Helper() + Step("sleep:300"), L""));
    child.Kill();
    // Kill on a reaped child leaves its recorded normal exit in place.
    EXPECT_TRUE(child.Exit().exited);
    EXPECT_FALSE(other.WaitFor(std::chrono::milliseconds(100)));
    // The pid check matters only when the kernel handed the reaped pid to the second child.
    if (other.Pid() == old) {
        EXPECT_TRUE(ProcessAlive(other.Pid()));
    }
    other.Wait();
    EXPECT_TRUE(other.Exit().Succeeded());
}

// A child dies with the program that started it even when nothing kills it: a program
// killed outright leaves no tool behind.
TEST(ChildProcess, DiesWithTheProgramThatStartedIt) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);  // orphans come to this test
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // The forked process stands in for the program. It starts a long-sleeping helper, sends that
    // helper's pid through the pipe and exits at once.
    const pid_t program = ::fork();
    if (program == 0) {
        platform::ChildProcess child;
        if (!child.Start(Helper() + Step("sleep:600000"), L"")) ::_exit(1);
        const pid_t pid = child.Pid();
        (void)!::write(report[1], &pid, sizeof pid);
        ::_exit(0);  // no destructor runs: only the parent-death signal can end the child
    }
    ASSERT_GT(program, 0);
    ::close(report[1]);
    pid_t orphan = 0;
    ASSERT_EQ(::read(report[0], &orphan, sizeof orphan), static_cast<ssize_t>(sizeof orphan));
    ::close(report[0]);
    int status = 0;
    // Reaping the intermediate process orphans the helper, which this process adopts as subreaper.
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    // WNOHANG polling of the orphan works only because the subreaper setting made this process its
    // parent.
    EXPECT_TRUE(WaitUntil([&] { return ::waitpid(orphan, &status, WNOHANG) == orphan; }, std::chrono::seconds(5)));
    // A SIGKILL end shows that the child was set to be killed when its parent died.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

class EncoderJobTest : public testing::Test {
protected:
    void TearDown() override {
        // Relays remove their FIFOs on their own threads, so teardown gives them up to 2 s.
        EXPECT_TRUE(WaitUntil([] { return LeftoverPipes().empty(); }, std::chrono::seconds(2)));
    }
    SVNode marker;  // the jobs only hand the movie back
};

TEST_F(EncoderJobTest, ProgressLinesBecomeSecondsAndOthersLogText) {
    RecordingAuthor author;
    // The relay is never deleted here, because it ends and frees itself after both ends are done.
    auto* relay = new SVPipe;
    relay->Start();
    const std::string in = relay->input.name, out = relay->output.name;
    SVFFMPEGProcess job;
    job.author = &author;
    job.movie = &marker;
    job.relay = relay;
    // The helper mixes CR-ended progress lines, a plain message and a 70000-byte write into the
    // relay, then exits with 1.
    job.program = Helper() + Step("out:frame=1 time=4.00 bitrate=1\\r") + Step("out:Stream mapping:\\r\\n") +
                  Step("write:" + in + ":70000") + Step("out:frame=2 time=8.5 x\\r") + Step("out:last words\\n") + Step("exit:1");
    job.Start();
    platform::ChildProcess consumer;
    ASSERT_TRUE(consumer.Start(Helper() + Step("read:" + out), L""));
    ASSERT_TRUE(author.WaitEnded(std::chrono::seconds(10)));
    consumer.Wait();
    // Only lines with "time=" become progress, 4.0 and 8.5 seconds. Other lines are logged with
    // the "[Enc] " prefix.
    EXPECT_EQ(author.progress, (std::vector<std::pair<SVNode*, float>>{{job.movie, 4.0f}, {job.movie, 8.5f}}));
    EXPECT_EQ(author.messages, (std::vector<std::wstring>{L"[Enc] Stream mapping:", L"[Enc] last words"}));
    // The movie is handed back once even though the encoder exited with 1.
    EXPECT_EQ(author.encoded, std::vector<SVNode*>{job.movie});
    EXPECT_EQ(job.Outcome().code, 1);
}

TEST_F(EncoderJobTest, EncoderWaitsForItsConsumer) {
    TempFolder temp;
    RecordingAuthor author;
    auto* relay = new SVPipe;
    relay->Start();
    SVPipeIn input = relay->input;
    SVPipeOut output = relay->output;
    {
        SVFFMPEGProcess job;
        job.author = &author;
        job.relay = relay;
        job.program = Helper() + Step("touch:" + temp / "started");
        job.Start();
        // With no consumer on the relay output after 300 ms, the tool has not run. The job holds
        // the encoder back until a reader is attached.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(std::filesystem::exists(temp / "started"));
        // Cancel: releasing the ends lets the job and the relay finish without the encoder.
        output.Abandon();
        input.Abandon();
    }
    // After the job is destroyed the file is still missing, so the abandoned job never started the
    // tool.
    EXPECT_FALSE(std::filesystem::exists(temp / "started"));
    // A movie that was never reached was not encoded.
    EXPECT_TRUE(author.encoded.empty());
}

// A tool that cannot start must still close the relay, or the reading consumer would wait forever.
TEST_F(EncoderJobTest, EncoderThatCannotStartReleasesTheConsumer) {
    RecordingAuthor author;
    auto* relay = new SVPipe;
    relay->Start();
    const std::string out = relay->output.name;
    SVFFMPEGProcess job;
    job.author = &author;
    job.movie = &marker;
    job.relay = relay;
    job.program = L"/nonexistent/ffmpeg.exe -i x";
    job.Start();
    platform::ChildProcess consumer;
    ASSERT_TRUE(consumer.Start(Helper() + Step("read:" + out), L""));
    ASSERT_TRUE(author.WaitEnded(std::chrono::seconds(5)));
    ASSERT_TRUE(consumer.WaitFor(std::chrono::seconds(5))) << "the consumer must see end-of-stream";
    EXPECT_TRUE(author.progress.empty());
    EXPECT_TRUE(author.messages.empty());
    // The movie is handed back once, with no progress or messages.
    EXPECT_EQ(author.encoded.size(), 1u);
}

}  // namespace
