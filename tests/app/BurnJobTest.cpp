/*
 * Drives BurnJob through its check, erase, write and eject stages. Some tests run it against the
 * real application object on virtual drives; others use a subclass that only records which engine
 * step was started. ScriptedHandler answers the job's questions from values the test sets and logs
 * every call, line and progress pair in order, so each test compares whole sequences. Reports
 * queues the application's blank and burn callbacks, which may come from other threads, and hands
 * them to the job on the test thread. The stage tests skip the queue and pass scripted reports
 * straight to Reports::Hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "app/BurnJob.h"
#include "platform/TextCodec.h"
#include "tests/support/Clips.h"
#include "tests/support/DvdReader.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDrives.h"

namespace {

using namespace std::chrono_literals;

std::string StageName(BurnStage stage) {
    switch (stage) {
        case BurnStage::check:
            return "check";
        case BurnStage::erase:
            return "erase";
        case BurnStage::write:
            return "write";
        case BurnStage::eject:
            return "eject";
    }
    // Reached only for a value outside the four stages.
    return "?";
}

// Every question and report of a job, in order; the answers come from the test.
class ScriptedHandler : public BurnJobHandler {
public:
    void NoBurner() override { calls.push_back("no burner"); }
    void Refuse(MediumVerdict verdict, const SVMedia& media) override {
        calls.push_back("refused: " + platform::Narrow(MediumMessage(verdict, media)));
    }
    bool AgreeToErase(const SVMedia& media) override {
        calls.push_back("erase the " + media.mediaType + "?");
        return agreeToErase;
    }
    bool OtherDiscInserted(const SVMedia& media) override {
        // An empty media type, as after a swap to an empty tray, is logged as "nothing".
        calls.push_back("another disc instead of " + (media.mediaType.empty() ? "nothing" : media.mediaType) + "?");
        // With no swap function set the answer is no, which makes Check give up after one
        // question.
        return swapDisc && swapDisc();
    }
    void TooBig(uint64_t folderBytes, const SVMedia& media) override {
        calls.push_back("too big: " + std::to_string(folderBytes) + " of " + std::to_string(media.physicalSize));
    }
    void StageStarted(BurnStage stage) override { calls.push_back("stage " + StageName(stage)); }
    void Line(BurnStage stage, const std::wstring& line) override { lines.push_back(StageName(stage) + " " + platform::Narrow(line)); }
    void Progress(int64_t written, int64_t total) override { progress.emplace_back(written, total); }
    void Failed(BurnStage stage, const std::wstring& reason) override {
        calls.push_back("failed in " + StageName(stage) + ": " + platform::Narrow(reason));
    }
    void Finished() override { calls.push_back("finished"); }

    bool agreeToErase = true;
    std::function<bool()> swapDisc;
    std::vector<std::string> calls, lines;
    std::vector<std::pair<int64_t, int64_t>> progress;
};

// The application object's blank and burn reports, carried to the test's thread as a front
// end carries them to its own.
class Reports {
public:
    enum Kind { blankLine, blankFinished, burnLine, burnFinished };
    struct Report {
        Kind kind;
        // Nonzero means success, and Hand turns it into the bool the job takes; line reports
        // always carry 0.
        int32_t flag;
        std::wstring text;
    };

    explicit Reports(Vidorra& v) {
        v.OnBlankLine = [this](std::wstring text) { Post({blankLine, 0, std::move(text)}); };
        v.OnBlankFinished = [this](int32_t flag, std::wstring text) { Post({blankFinished, flag, std::move(text)}); };
        v.OnBurnLine = [this](std::wstring text) { Post({burnLine, 0, std::move(text)}); };
        v.OnBurnFinished = [this](int32_t flag, std::wstring text) { Post({burnFinished, flag, std::move(text)}); };
    }
    // Hands the reports to the job until it ends; false when it is still running at the deadline.
    bool RunToTheEnd(BurnJob& job, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // Running is checked before each wait, so reports still queued when the job ends are never
        // handed on.
        while (job.Running()) {
            std::unique_lock<std::mutex> lock(mutex);
            // The deadline is fixed once for the whole run; with the predicate, the wait returns
            // false only when the queue is still empty at that moment.
            if (!posted.wait_until(lock, deadline, [this] { return !queue.empty(); })) return false;
            const Report report = queue.front();
            queue.pop_front();
            // The lock is dropped before handing because the job may start its next step from
            // inside Hand. A step such as PrepareMedium can report before it returns, on this same
            // thread, and Post would then lock this mutex a second time.
            lock.unlock();
            Hand(job, report);
        }
        return true;
    }
    static void Hand(BurnJob& job, const Report& report) {
        switch (report.kind) {
            case blankLine:
                return job.BlankLine(report.text);
            case blankFinished:
                return job.BlankFinished(report.flag != 0, report.text);
            case burnLine:
                return job.BurnLine(report.text);
            case burnFinished:
                return job.BurnFinished(report.flag != 0, report.text);
        }
    }

private:
    void Post(Report report) {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(std::move(report));
        // There is at most one waiter, the test thread in RunToTheEnd.
        posted.notify_one();
    }
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<Report> queue;
};

// The real application object on virtual drives, through the real recorder tool.
class BurnJobTest : public testing::Test {
protected:
    void SetUp() override { v.ResetRecorder(platform::Widen(BinFolder())); }
    // Calling it again with the same name changes the disc in that drive, which is how the swap
    // tests put in a new disc. An empty disc gets no content; any other disc gets 4096 bytes.
    void Drive(const std::string& name, const std::string& media, const std::string& status, int64_t sectors = 2298496) {
        drives.Add(name, "9,0,0", media, status, sectors, status == "empty" ? "" : std::string(4096, 'd'));
    }
    void Scan() {
        v.ScanBurners();
        // Selects the first drive the scan found; tests that need no burner set a larger index
        // afterwards.
        v.settings.burnerIndex = 0;
    }

    TempFolder temp;
    VirtualDrives drives{temp / "drives"};
    Vidorra v;
    ScriptedHandler handler;
    // Members are built in declaration order, so v and handler exist before job takes them, and
    // job is destroyed first.
    BurnJob job{v, handler};
};

TEST_F(BurnJobTest, ChecksEveryKindOfDisc) {
    const std::string eraseQuestion = "erase the DVD-RW?";
    const struct {
        const char* media;
        const char* status;
        bool agree;
        bool result;
        std::vector<std::string> calls;
    } cases[] = {
        {"DVD-R", "empty", true, true, {}},
        {"CD-R", "empty", true, false, {"refused: You must insert a DVD Disk. You have inserted a CD-R"}},
        {"none", "empty", true, false, {"refused: Please insert a DVD disk."}},
        {"DVD-RW", "complete", true, true, {eraseQuestion}},
        {"DVD-RW", "complete", false, false, {eraseQuestion}},
        {"DVD+RW", "complete", true, true, {"erase the DVD+RW?"}},
        {"DVD-R", "complete", true, false, {"another disc instead of DVD-R?"}},
    };
    // Each row refills drive a and scans again, so the drive under test carries no state from an
    // earlier row.
    for (const auto& c : cases) {
        Drive("a", c.media, c.status);
        Scan();
        // Cleared after the scan, so that only the check's own questions are compared.
        handler.calls.clear();
        handler.agreeToErase = c.agree;
        const std::string what = std::string(c.media) + " " + c.status + (c.agree ? "" : " refused");
        // Row by row: a blank DVD-R passes without a question, and a CD-R or an empty tray is
        // refused. A written DVD-RW or DVD+RW passes only if the user agrees to erase. A written
        // DVD-R asks for another disc, and with no swap function the answer is no.
        EXPECT_EQ(job.Check(), c.result) << what;
        EXPECT_EQ(handler.calls, c.calls) << what;
        EXPECT_EQ(drives.Status("a"), c.status) << what << ": a check changes nothing on the disc";
        EXPECT_FALSE(job.Running());
    }
    // A medium inspected earlier is judged as it was, without asking the drive again.
    SVMedia blank;
    blank.mediaType = "DVD-R";
    blank.blank = true;
    handler.calls.clear();
    // This overload judges the medium it is given, so no drive is asked and a blank DVD-R raises
    // no question.
    EXPECT_TRUE(job.Check(blank));
    EXPECT_TRUE(handler.calls.empty());
    // No burner at the chosen place.
    v.settings.burnerIndex = 4;
    // Index 4 is past the one scanned drive, so both calls stop at "no burner" before looking at a
    // medium or a size.
    EXPECT_FALSE(job.Check());
    EXPECT_FALSE(job.CheckFits(1));
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"no burner", "no burner"}));
}

TEST_F(BurnJobTest, AWrittenDiscIsSwappedUntilOneCanBeUsed) {
    // Out comes the written disc: the tray is empty, asked about again; then a blank DVD-R.
    Drive("a", "DVD-R", "complete");
    Scan();
    int swaps = 0;
    // The first swap leaves an empty tray (0 sectors), so the job asks again with "nothing". The
    // second swap puts in a blank DVD-R, which passes, so exactly two questions are asked.
    handler.swapDisc = [&] {
        ++swaps;
        if (swaps == 1) Drive("a", "none", "empty", 0);
        if (swaps == 2) Drive("a", "DVD-R", "empty");
        return true;
    };
    EXPECT_TRUE(job.Check());
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"another disc instead of DVD-R?", "another disc instead of nothing?"}));

    // A CD ends the swapping; so does the user giving up.
    Drive("a", "DVD-R", "complete");
    handler.calls.clear();
    handler.swapDisc = [&] {
        Drive("a", "CD-R", "empty");
        return true;
    };
    // After the swap to a CD, the job refuses it instead of asking for yet another disc.
    EXPECT_FALSE(job.Check());
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"another disc instead of DVD-R?",
                                                       "refused: You must insert a DVD Disk. You have inserted a CD-R"}));
    Drive("a", "DVD-R", "complete");
    handler.calls.clear();
    handler.swapDisc = nullptr;
    EXPECT_FALSE(job.Check());
    EXPECT_EQ(handler.calls, std::vector<std::string>{"another disc instead of DVD-R?"});
}

TEST_F(BurnJobTest, AFolderFitsUpToTheLastByteOfTheDisc) {
    Drive("a", "DVD-R", "empty", 16);
    Scan();
    // 16 sectors of 2048 bytes make 32768 bytes, so a folder of exactly that size fits and one
    // byte more is reported as too big.
    EXPECT_TRUE(job.CheckFits(16 * 2048));
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_FALSE(job.CheckFits(16 * 2048 + 1));
    EXPECT_EQ(handler.calls, std::vector<std::string>{"too big: 32769 of 32768"});
}

// A rewritable disc with data, as the user agreed in the check: erased, written, ejected,
// each stage in turn, and a disc a player reads.
TEST_F(BurnJobTest, EraseWriteAndEjectInTurn) {
    const std::string image = drives.Add("rw", "9,0,0", "DVD-RW", "complete", 2297888, "old data");
    Scan();
    const std::string folder = temp / "dvd";
    ASSERT_TRUE(MakeDvdFolder(folder, 1));
    Reports reports(v);
    // The prepared DVD folder itself is the working folder, so the write burns it.
    v.SetWorkingFolder(platform::Widen(folder));
    v.SetDiscLabel(L"AGAIN");
    v.settings.eject = true;
    // The eject follows its own setting, also when burning a folder with burning switched off.
    v.settings.burnEnabled = false;
    ASSERT_TRUE(job.Check());
    // The end of a burn nobody started changes nothing.
    job.BurnFinished(true, L"");
    job.BlankFinished(true, L"");
    EXPECT_EQ(job.GetState(), BurnJob::State::idle);

    // Write returns once the run has started; the stages then advance as RunToTheEnd hands the
    // application's reports to the job.
    ASSERT_TRUE(job.Write());
    EXPECT_FALSE(job.Write()) << "one run at a time";
    ASSERT_TRUE(reports.RunToTheEnd(job, 60s)) << testing::PrintToString(handler.calls);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"erase the DVD-RW?", "stage erase", "stage write", "stage eject", "finished"}));
    EXPECT_EQ(job.GetState(), BurnJob::State::finished);
    EXPECT_EQ(ReadDvd(image).discTitle, "AGAIN");
    // The disc was blanked and then written, so it ends as complete again.
    EXPECT_EQ(drives.Status("rw"), "complete");

    // The erase's lines come in its stage, the tools' lines in the write; the track lines are
    // read once, into progress up to the whole track.
    auto has = [&](const std::string& start) {
        // rfind from position 0 can match only at the start, so this is a prefix test.
        for (const std::string& line : handler.lines)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has("erase Blanking time")) << testing::PrintToString(handler.lines);
    EXPECT_TRUE(has("write [cdr] ")) << testing::PrintToString(handler.lines);
    EXPECT_TRUE(has("write [mkfs] ")) << testing::PrintToString(handler.lines);
    // Track lines are turned into progress pairs instead of being passed on as lines.
    EXPECT_FALSE(has("write [cdr] Track"));
    ASSERT_FALSE(handler.progress.empty());
    EXPECT_GT(handler.progress.back().second, 0);
    // The last pair covers the whole track: written equals a nonzero total.
    EXPECT_EQ(handler.progress.back().first, handler.progress.back().second);
}

// The application object with its blank and burn recorded instead of run, so that a test
// decides how each ends.
class RecordingVidorra : public Vidorra {
public:
    // Neither override ever reports an end, so each case hands its own blank and burn reports to
    // the job.
    void PrepareMedium() override { calls.push_back("prepare"); }
    void StartBurn() override { calls.push_back("burn"); }
    std::vector<std::string> calls;
};

TEST(BurnJobStages, AFailureOrAStopEndsTheJobWhereItIs) {
    using Report = Reports::Report;
    const std::wstring stopped = BurnJob::kStoppedText;
    const struct {
        const char* name;
        bool write;            // Write, else Erase alone
        bool stopDuringErase;  // the program is asked to stop
        std::vector<Report> reports;
        std::vector<std::string> engine;
        std::vector<std::string> calls;
        std::vector<std::string> lines;
        BurnJob::State end;
    } cases[] = {
        {"the erase fails",
         true,
         false,
         {{Reports::blankLine, 0, L"Blanking"}, {Reports::blankFinished, 0, L"no blank"}, {Reports::burnFinished, 1, L""}},
         {"prepare"},
         {"stage erase", "failed in erase: no blank"},
         {"erase Blanking"},
         BurnJob::State::failed},
        {"the write fails",
         true,
         false,
         {{Reports::blankFinished, 1, L""}, {Reports::burnFinished, 0, L"took 0 of 20 bytes"}},
         {"prepare", "burn"},
         {"stage erase", "stage write", "failed in write: took 0 of 20 bytes"},
         {},
         BurnJob::State::failed},
        {"a stop during the erase",
         true,
         true,
         {{Reports::blankFinished, 1, L""}},
         {"prepare"},
         {"stage erase", "failed in write: " + platform::Narrow(stopped)},
         {},
         BurnJob::State::failed},
        {"reports of other stages",
         true,
         false,
         {{Reports::burnLine, 0, L"[cdr] late"},
          {Reports::burnFinished, 0, L"late"},
          {Reports::blankFinished, 1, L""},
          {Reports::blankLine, 0, L"late"},
          {Reports::blankFinished, 0, L"late"},
          {Reports::burnFinished, 1, L""}},
         {"prepare", "burn"},
         {"stage erase", "stage write", "finished"},
         {},
         BurnJob::State::finished},
        {"an erase alone",
         false,
         false,
         {{Reports::blankFinished, 1, L""}, {Reports::burnFinished, 1, L""}},
         {"prepare"},
         {"stage erase", "finished"},
         {},
         BurnJob::State::finished},
    };
    for (const auto& c : cases) {
        RecordingVidorra v;
        // With eject off the job finishes after the write, so no case expects an eject stage.
        v.settings.eject = false;
        ScriptedHandler handler;
        BurnJob job(v, handler);
        // The rows in turn: a failed blank ends the job in the erase stage, and the later burn end
        // is ignored. After a good blank the burn starts, and its failure ends the job in the
        // write. A stop requested during the erase turns the good blank into a write failure with
        // the stopped text, and no burn starts. Reports for a stage the job is not in are dropped,
        // so only the final burn end finishes the job. Erase alone finishes on its blank end and
        // ignores the burn end.
        ASSERT_TRUE(c.write ? job.Write() : job.Erase()) << c.name;
        // The stop is requested after the erase has started and before its end is handed over.
        if (c.stopDuringErase) v.RequestStop();
        for (const Report& report : c.reports) Reports::Hand(job, report);
        EXPECT_EQ(v.calls, c.engine) << c.name;
        EXPECT_EQ(handler.calls, c.calls) << c.name;
        EXPECT_EQ(handler.lines, c.lines) << c.name;
        EXPECT_EQ(job.GetState(), c.end) << c.name;
        // An ended job can run again.
        EXPECT_TRUE(job.Write()) << c.name;
    }
}

}  // namespace
