/*
 * Tests the application object Vidorra: its movie list, label and working folder, the compilation
 * folder and the guard on deleting it, and preparing a medium, compiling and burning on virtual
 * drives with the real tools. The end callbacks are plain functions, so their reports go to one
 * process-wide Ends log. A test reads that log at once for reports made before a call returns, or
 * waits for a count of reports for work that ends on another thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "app/Vidorra.h"
#include "platform/TextCodec.h"
#include "tests/support/Clips.h"
#include "tests/support/DvdReader.h"
#include "tests/support/FileText.h"
#include "tests/support/Leftovers.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDrives.h"

namespace {

using namespace std::chrono_literals;

// The ends the application object reported (its callbacks carry no context).
struct Ends {
    static Ends& Get() {
        // There is one log for the whole test program; VidorraDriveTest resets it before each test
        // and each case.
        static Ends ends;
        return ends;
    }
    static void Blank(int32_t flag, std::wstring text) { Get().Add("blank", flag, text); }
    static void Burn(int32_t flag, std::wstring text) { Get().Add("burn", flag, text); }
    static void Encode(int32_t flag, std::wstring text) { Get().Add("encode", flag, text); }
    void Add(const std::string& kind, int32_t flag, const std::wstring& text) {
        std::lock_guard<std::mutex> lock(mutex);
        reports.push_back(kind + " " + std::to_string(flag) + " " + platform::Narrow(text));
        changed.notify_all();
    }
    std::vector<std::string> WaitFor(size_t count, std::chrono::seconds timeout) {
        std::unique_lock<std::mutex> lock(mutex);
        // After the timeout the list is returned as it stands, so a late report shows up as a
        // failed comparison, not a hang.
        changed.wait_for(lock, timeout, [&] { return reports.size() >= count; });
        return reports;
    }
    std::vector<std::string> Now() {
        std::lock_guard<std::mutex> lock(mutex);
        return reports;
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex);
        reports.clear();
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> reports;
};

SVDVDAuthorMovie Movie(const wchar_t* name, double seconds) {
    SVDVDAuthorMovie movie;
    movie.fileName = name;
    movie.duration = seconds;
    return movie;
}

std::vector<std::wstring> Order(Vidorra& v) {
    std::vector<std::wstring> names;
    for (size_t i = 0; i < v.author.movies.size(); ++i) names.push_back(v.GetMovieFileName(static_cast<int>(i)));
    return names;
}

TEST(Vidorra, ListLabelAndEmptiness) {
    Vidorra v;
    EXPECT_TRUE(v.IsEmpty());
    int added = 0;
    v.OnMovieAdded = [&] { ++added; };
    // A file that cannot be read is still added and announced once, with duration 0.
    v.AddMovie(L"/nonexistent/a.avi");
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(v.IsEmpty()) << "every movie has duration 0";
    // Movies and their progress entries are pushed in pairs, so both lists stay the same length.
    v.author.Clear();
    for (const wchar_t* name : {L"A", L"B", L"C"}) {
        v.author.movies.push_back(Movie(name, 2));
        v.author.movieProgress.push_back(0);
    }
    EXPECT_FALSE(v.IsEmpty());
    v.MoveMovie(1, 1);
    EXPECT_EQ(Order(v), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    // Traced: (1,1) changes nothing, (0,1) turns A,B,C into B,A,C, and (2,1) then turns that into
    // B,C,A.
    v.MoveMovie(0, 1);  // up
    EXPECT_EQ(Order(v), (std::vector<std::wstring>{L"B", L"A", L"C"}));
    v.MoveMovie(2, 1);  // down
    EXPECT_EQ(Order(v), (std::vector<std::wstring>{L"B", L"C", L"A"}));
    // A negative index leaves the list as it is, both for a move and for a removal.
    v.MoveMovie(-1, 0);
    v.RemoveMovie(-1);
    EXPECT_EQ(Order(v), (std::vector<std::wstring>{L"B", L"C", L"A"}));
    v.RemoveMovie(0);
    EXPECT_EQ(Order(v), (std::vector<std::wstring>{L"C", L"A"}));
    v.SetDiscLabel(L"Holiday");
    v.SetWorkingFolder(L"/w");
    EXPECT_EQ(v.GetWorkingFolder(), L"/w");
    v.NewCompilation();
    EXPECT_TRUE(v.discLabel.empty());
    EXPECT_TRUE(v.author.movies.empty());
}

// The window and the command line ask the application object for the compilation folder
// and for every deletion; both keep the user's files.
TEST(Vidorra, CompilationFolderAndTheDeletionGuard) {
    TempFolder temp;
    Vidorra v;
    const std::string settings = temp / "config/settings.ini";
    std::filesystem::create_directories(temp / "config");
    // The settings file holds only the working folder, so every other key takes its default.
    WriteFileBytes(settings, "[Encoding]\nworkingFolder=" + temp / "work" + "\n");
    v.LoadSettings(platform::Widen(settings));
    const std::wstring video = platform::Widen(temp / "work/...mp4");
    v.author.movies.push_back(Movie(video.c_str(), 2));
    v.author.movieProgress.push_back(0);
    // The movie's name "...mp4" gives no usable folder name, so the compilation folder falls back
    // to "DVD" inside the working folder.
    EXPECT_EQ(v.CompilationFolder(), platform::Widen(temp / "work/DVD"));

    std::filesystem::create_directories(temp / "work/DVD/VIDEO_TS");
    WriteFileBytes(temp / "work/DVD/VIDEO_TS/VIDEO_TS.IFO", "ifo");
    v.SetWorkingFolder(v.CompilationFolder());
    // The folder holds only a VIDEO_TS folder with its IFO, so the guard lets it go.
    EXPECT_TRUE(v.RemoveWorkingFolder().removed);
    EXPECT_FALSE(std::filesystem::exists(temp / "work/DVD"));

    // The working folder, the settings folder and the folder above both are each refused with a
    // reason, and all of them remain.
    for (const std::string& folder : {temp / "work", temp / "config", temp.path()}) {
        v.SetWorkingFolder(platform::Widen(folder));
        const FolderRemoval removal = v.RemoveWorkingFolder();
        EXPECT_FALSE(removal.removed) << folder;
        EXPECT_TRUE(std::filesystem::exists(folder)) << folder;
        EXPECT_NE(removal.reason.find(L"was kept: it holds "), std::wstring::npos) << platform::Narrow(removal.reason);
    }
    // The refused deletions leave the settings file unchanged.
    EXPECT_EQ(ReadFileBytes(settings), "[Encoding]\nworkingFolder=" + temp / "work" + "\n");
}

class VidorraDriveTest : public testing::Test {
protected:
    void SetUp() override {
        Ends::Get().Reset();
        // Points the recorder at the test binaries' folder before any scan.
        v.ResetRecorder(platform::Widen(BinFolder()));
        v.OnBlankFinished = Ends::Blank;
        v.OnBurnFinished = Ends::Burn;
    }
    void Scan(int index) {
        v.recorder.Scan();
        v.settings.burnerIndex = index;
    }
    TempFolder temp;
    VirtualDrives drives{temp / "drives"};
    Vidorra v;
};

// Nothing to blank: the report comes at once, before PrepareMedium returns, and the disc
// is untouched.
TEST_F(VidorraDriveTest, PrepareMediumWithoutBlanking) {
    const struct {
        const char* name;
        const char* media;
        const char* status;
    } cases[] = {
        {"a blank DVD-R", "DVD-R", "empty"},
        {"a disc that cannot be erased", "DVD-R", "complete"},
        {"a DVD+RW with data", "DVD+RW", "complete"},
    };
    int target = 0;
    for (const auto& c : cases) {
        const std::string name = "d" + std::to_string(target);
        // Each case adds a drive at a new target and selects it by index, so the earlier drives
        // stay in place.
        drives.Add(name, "9," + std::to_string(target) + ",0", c.media, c.status, 2298496, "data");
        Scan(target++);
        Ends::Get().Reset();
        v.PrepareMedium();
        // Read without waiting: success with empty text has already been reported, and the disc
        // status is unchanged.
        EXPECT_EQ(Ends::Get().Now(), std::vector<std::string>{"blank 1 "}) << c.name;
        EXPECT_EQ(drives.Status(name), c.status) << c.name;
    }
}

TEST_F(VidorraDriveTest, PrepareMediumBlanksARewritableDiscWithData) {
    drives.Add("rw", "9,0,0", "DVD-RW", "complete", 2297888, "data");
    Scan(0);
    v.PrepareMedium();
    // The blanking runs on after the call, and its report may come from another thread, so the
    // test waits for it.
    EXPECT_EQ(Ends::Get().WaitFor(1, 30s), std::vector<std::string>{"blank 1 "});
    EXPECT_EQ(drives.Status("rw"), "empty");
}

TEST_F(VidorraDriveTest, NoBurnerAtTheChosenPosition) {
    // Index 3, with no drive added at all.
    Scan(3);  // no drive at all
    v.PrepareMedium();
    v.StartBurn();
    const std::string text = platform::Narrow(Vidorra::kNoBurnerText);
    // Both calls fail at once, with flag 0 and the no-burner text.
    EXPECT_EQ(Ends::Get().Now(), (std::vector<std::string>{"blank 0 " + text, "burn 0 " + text}));
}

// The settings reach the compilation; a cancel during the burn leaves the burn alone.
TEST_F(VidorraDriveTest, CompileWithTheSettingsThenBurnThroughACancel) {
    const std::string image = drives.Add("r", "9,0,0", "DVD-R", "empty", 2298496);
    Scan(0);
    const std::string clip = temp / "clip.mp4";
    ASSERT_TRUE(MakeClip(clip, {320, 240, "25", 1}));
    v.OnEncodeFinished = Ends::Encode;
    v.NewCompilation();
    v.AddMovie(platform::Widen(clip));
    v.settings.videoFormat = 2;
    v.settings.screenFormat = 2;
    v.SetWorkingFolder(platform::Widen(temp / "work"));
    v.StartCompilation();
    // Encoding ends on another thread, so the folder is read only after its success report.
    ASSERT_EQ(Ends::Get().WaitFor(1, 60s), std::vector<std::string>{"encode 1 Success"});
    const DvdLayout folder = ReadDvd(temp / "work");
    EXPECT_EQ(folder.format, "NTSC");
    EXPECT_EQ(folder.aspect, "16/9");

    v.SetDiscLabel(L"TRIP");
    v.settings.burnerSpeed = 8;
    v.StartBurn();
    // The cancel comes straight after the burn starts, yet the burn still ends with success and
    // the disc gets its label.
    v.Cancel();
    EXPECT_EQ(Ends::Get().WaitFor(2, 60s), (std::vector<std::string>{"encode 1 Success", "burn 1 "}));
    EXPECT_EQ(ReadDvd(image).discTitle, "TRIP");
    // Within a second, no child process of the test is still running.
    EXPECT_TRUE(WaitUntil([] { return ChildPids().empty(); }, 1s));
}

}  // namespace
