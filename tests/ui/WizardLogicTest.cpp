/*
 * Tests the wizard logic TfrmMain without a real window and without running any job. FakeView
 * records every call the logic makes on its view into maps and vectors, and answers boxes and
 * dialogs from fields the test sets. QueueSink holds the messages the logic's Poster sends until
 * the test calls Pump, which hands them to HandleMessage on the test's thread. RecordingVidorra
 * records job starts and cancels as strings instead of running them. A test therefore plays each
 * job by posting its lines, progress and ends, pumping, and reading the fake view, messageLines
 * and the log file; WizardDrivesTest adds virtual drives read through the real recorder tool in
 * BinFolder.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/TextCodec.h"
#include "settings/PathHelpers.h"
#include "tests/support/FileText.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDrives.h"
#include "ui/ModalResults.h"
#include "ui/wizard/ProgressTexts.h"
#include "ui/wizard/RowTexts.h"
#include "ui/wizard/SpeedList.h"
#include "ui/wizard/TfrmMain.h"

namespace {

namespace fs = std::filesystem;

// Every call the logic makes on its window, as state a test can read.
class FakeView : public MainView {
public:
    // One message box as shown: its text, caption, buttons and icon. boxes keeps them in the order
    // they were shown.
    struct Box {
        std::wstring text, caption;
        Buttons buttons;
        Icon icon;
    };

    void SetWindowCaption(const std::wstring& t) override { caption = t; }
    void SetText(const std::string& c, const std::wstring& t) override { text[c] = t; }
    void SetEnabled(const std::string& c, bool e) override { enabled[c] = e; }
    void SetChecked(const std::string& c, bool on) override { checked[c] = on; }
    void SetVisible(const std::string& c, bool v) override { visible[c] = v; }
    // Filling a list leaves nothing selected, so index goes back to -1 until SetItemIndex follows.
    void SetItems(const std::string& c, const std::vector<std::wstring>& i) override {
        items[c] = i;
        index[c] = -1;
    }
    void SetItemIndex(const std::string& c, int i) override { index[c] = i; }
    void SetRange(const std::string& b, int lo, int hi) override { range[b] = {lo, hi}; }
    void SetPosition(const std::string& b, int p) override { position[b] = p; }
    void SetBurnOnlyPictures(bool on) override { burnOnlyPictures = on; }
    void SetChrome(bool on) override { chrome = on; }
    void Repaint() override {}
    // rows counts the movie rows in the view, one by one up and down and back to zero on clear;
    // moves keeps each (from, to) pair.
    void MovieRowAdded() override { ++rows; }
    void MovieRowRemoved(int) override { --rows; }
    void MovieRowMoved(int from, int to) override { moves.emplace_back(from, to); }
    void MovieRowsCleared() override { rows = 0; }
    std::vector<ListRow> SelectedRows() override { return selection; }
    void MessageLineAdded() override { ++messageRows; }
    void MessageLinesCleared() override { messageRows = 0; }
    // Records the box, then answers through answer when a test has set one, else with modal::ok.
    // answer may also change the test's state before returning, as when a disc is swapped.
    int MessageBox(const std::wstring& t, const std::wstring& c, Buttons b, Icon i) override {
        boxes.push_back({t, c, b, i});
        return answer ? answer(boxes.back()) : modal::ok;
    }
    // Counts the dialogs and returns filesToChoose, which stays empty unless a test fills it.
    std::vector<std::wstring> ChooseVideoFiles() override {
        ++fileDialogs;
        return filesToChoose;
    }
    // Records the title; with folderToChoose left empty, the choice comes back cancelled.
    std::optional<std::wstring> ChooseFolder(const std::wstring& title, const std::wstring&) override {
        folderTitles.push_back(title);
        return folderToChoose;
    }
    void OpenAddress(const std::string& a) override { addresses.push_back(a); }
    void OpenFile(const std::wstring& f) override { files.push_back(f); }
    void ShowMenu(const std::string& m, const std::string& b) override { menus.emplace_back(m, b); }
    int ShowProperties(int page) override {
        propertiesPages.push_back(page);
        return modal::ok;
    }
    // About is counted and answered OK; the reminder is answered with reminderAnswer, which is
    // Cancel unless a test changes it.
    int ShowAbout() override { return ++aboutShown, modal::ok; }
    int ShowReminder() override { return ++reminderShown, reminderAnswer; }
    void ShowFileInfo(const std::vector<std::wstring>& lines) override { fileInfo.push_back(lines); }
    void ApplyToDialogs(const VidorraSetting&) override { ++dialogsApplied; }
    void WatchNotifier(int fd) override { watchedFd = fd; }
    void CloseWindow() override { ++closed; }

    std::wstring caption;
    std::map<std::string, std::wstring> text;
    std::map<std::string, bool> enabled, checked, visible;
    std::map<std::string, std::vector<std::wstring>> items;
    std::map<std::string, int> index, position;
    std::map<std::string, std::pair<int, int>> range;
    // Empty until the logic sets them, so a test can tell "never set" from false.
    std::optional<bool> burnOnlyPictures, chrome;
    int rows = 0, messageRows = 0, fileDialogs = 0, aboutShown = 0, reminderShown = 0, reminderAnswer = modal::cancel;
    // watchedFd starts at -2, a value set by no call, so any call to WatchNotifier shows.
    int dialogsApplied = 0, watchedFd = -2, closed = 0;
    std::vector<ListRow> selection;
    std::vector<std::pair<int, int>> moves;
    std::vector<Box> boxes;
    // Empty by default, in which case every box is answered OK.
    std::function<int(const Box&)> answer;
    std::vector<std::wstring> filesToChoose;
    std::optional<std::wstring> folderToChoose;
    std::vector<std::wstring> folderTitles, files;
    std::vector<std::string> addresses;
    std::vector<std::pair<std::string, std::string>> menus;
    std::vector<int> propertiesPages;
    std::vector<std::vector<std::wstring>> fileInfo;
};

// The window's queue, pumped by the test on its own thread.
class QueueSink : public MessageSink {
public:
    // The logic's Poster may call this from another thread, hence the lock.
    void Post(WindowMessage message) override {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(std::move(message));
    }
    // Takes one message at a time under the lock and calls HandleMessage with the lock released. A
    // handler that posts further messages, as when one stage's end starts the next, neither blocks
    // on the mutex nor is missed, because the loop runs until the queue is empty.
    void Pump(TfrmMain& logic) {
        for (;;) {
            WindowMessage message;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (queue.empty()) return;
                message = std::move(queue.front());
                queue.pop_front();
            }
            logic.HandleMessage(message);
        }
    }
    std::mutex mutex;
    std::deque<WindowMessage> queue;
};

// The application object with its jobs recorded instead of run: the window's side of every
// job is driven by the messages a test hands it.
class RecordingVidorra : public Vidorra {
public:
    // Records the start and runs nothing, so the job's messages come only from the test.
    void StartCompilation() override { calls.push_back("compile"); }
    void StartBurn() override { calls.push_back("burn"); }
    void PrepareMedium() override { calls.push_back("prepare"); }
    // Records whether the settings file already existed when the cancel came, which shows whether
    // the logic cancelled before or after saving.
    void Cancel() override { calls.push_back(PathExists(settingsFile) ? "cancel after save" : "cancel"); }
    std::vector<std::string> calls;
    std::wstring settingsFile;
};

// A movie as a successful probe would leave it: 720x576, 4:3, 25/1 fps. A duration of 0 makes it
// count as unreadable and shows the invalid image.
SVDVDAuthorMovie Movie(const std::wstring& name, double seconds) {
    SVDVDAuthorMovie movie;
    movie.fileName = name;
    movie.duration = seconds;
    movie.width = 720;
    movie.height = 576;
    movie.aspectRatio = 4.0f / 3.0f;
    movie.frameRateNum = 25;
    movie.frameRateDen = 1;
    return movie;
}

class WizardTest : public testing::Test {
protected:
    void SetUp() override {
        // Burning is off by default; tests that burn turn it on.
        vidorra.settingsFile = platform::Widen(temp / "settings.ini");
        vidorra.settings.workingFolder = platform::Widen(temp / "work");
        vidorra.settings.burnEnabled = false;
    }

    // The sink set here receives everything the logic posts. The home page is what LogoClicked and
    // an accepted version reminder open.
    WizardSetup MakeSetup() {
        WizardSetup setup;
        setup.toolFolder = platform::Widen(BinFolder());
        setup.settingsPath = platform::Widen(temp / "settings.ini");
        setup.homePage = "https://example.com/";
        setup.messages = &sink;
        return setup;
    }
    // Movies as the probe would have left them, without running it.
    void AddMovies(std::initializer_list<double> durations) {
        int n = 0;
        for (double seconds : durations) {
            vidorra.author.movies.push_back(Movie(platform::Widen(temp / ("clip" + std::to_string(n++) + ".mp4")), seconds));
            // The view is told by hand, because the logic is not notified of movies pushed
            // straight into author.movies.
            view.MovieRowAdded();
        }
    }
    // Reads the file at vidorra.log's path whole, as bytes.
    std::string LogText() { return ReadFileBytes(platform::Narrow(vidorra.log.Path())); }
    // Ends a job as the window runs it, a compilation (burning or not) or a burn-only run, its
    // burn ending as given.
    void EndAJob(bool burnOk) {
        // In burn-only mode BeginBurn starts the burn directly; otherwise the encode's end is
        // posted. When there is a burn, the blank's end and the burn's end with its result follow,
        // and the single Pump handles all of them in order.
        if (logic.burnOnly) {
            ASSERT_TRUE(logic.BeginBurn());
        } else {
            logic.Poster().EncodeFinished(1, L"");
        }
        if (logic.burnOnly || vidorra.settings.burnEnabled) {
            logic.Poster().BlankFinished(1, L"");
            logic.Poster().BurnFinished(burnOk ? 1 : 0, burnOk ? L"" : L"The recorder stopped.");
        }
        sink.Pump(logic);
    }
    // Runs the chain of a compilation with burning up to the stage whose end `kind` reports.
    void RunChainUpTo(int kind) {
        // For encodeFinished nothing runs first. For blankFinished the encode ends, and for
        // burnFinished the encode and the blank end. The test then hands in the failing end
        // itself.
        if (kind == wm::encodeFinished) return;
        logic.Poster().EncodeFinished(1, L"");
        if (kind == wm::burnFinished) logic.Poster().BlankFinished(1, L"");
        sink.Pump(logic);
    }

    TempFolder temp;
    VirtualDrives drives{temp / "drives"};
    FakeView view;
    QueueSink sink;
    RecordingVidorra vidorra;
    // Declared last: it keeps references to view and vidorra, and MakeSetup reads temp and sink,
    // so all of them must be constructed before it.
    TfrmMain logic{view, vidorra, MakeSetup()};
};

// 3725.9 is cut to 3725 s, which is 1 h 2 min 5 s. The unit words are singular for 0 and 1 and
// plural above, and each text ends with a space.
TEST(RowTexts, DetailRows) {
    EXPECT_EQ(rows::DurationText(3725.9), L"Duration : 1 hour 2 minutes 5 seconds ");
    EXPECT_EQ(rows::DurationText(59), L"Duration : 0 hour 0 minute 59 seconds ");
    EXPECT_EQ(rows::DurationText(7322), L"Duration : 2 hours 2 minutes 2 seconds ");
    EXPECT_EQ(rows::DurationText(0), L"Duration : 0 hour 0 minute 0 second ");
    SVDVDAuthorMovie movie = Movie(L"/videos/a.b/holiday.avi", 10);
    EXPECT_EQ(rows::DetailText(movie, 1), L"Input video format : 720x576");
    EXPECT_EQ(rows::DetailText(movie, 2), L"Input aspect ratio :  4:3 (1.33333)");
    EXPECT_EQ(rows::AspectText(16.0f / 9.0f), L"Input aspect ratio : 1.77778");
    // 30000/1001 is 29.97 and shows as 29; a denominator of 0 shows the numerator alone, 25.
    EXPECT_EQ(rows::FrameRateText(30000, 1001), L"Frame per second : 29");
    EXPECT_EQ(rows::FrameRateText(25, 0), L"Frame per second : 25");
    EXPECT_EQ(rows::MovieText(L"/videos/a.b/holiday.avi"), L"holiday.avi");
    EXPECT_EQ(rows::MovieText(L"holiday.avi"), L"holiday.avi");
    // -1 asks for a movie row's own image, valid when there is a duration and invalid for 0; a
    // detail index asks for that detail's image, and 3 gives 4.
    EXPECT_EQ(rows::Image(movie, -1), rows::kValidImage);
    EXPECT_EQ(rows::Image(Movie(L"x", 0), -1), rows::kInvalidImage);
    EXPECT_EQ(rows::Image(movie, 3), 4);
}

TEST(ProgressTexts, TimeAndBurnBar) {
    // 5400.5 s gives 1 h 30 min 0 s with the fraction dropped, and 59.9 gives 59 s.
    EXPECT_EQ(RemainingTimeText(5400.5), L"Remaining time : 1 hours 30 min 0 seconds");
    EXPECT_EQ(RemainingTimeText(59.9), L"Remaining time : 0 hours 0 min 59 seconds");
    // What the recorder's track line says (read by the burn job) on the bar of 100.
    const struct {
        int64_t written, total;
        int position;
    } cases[] = {
        {1200, 4000, 30},  {0, 4000, 0}, {4000, 4000, 100}, {0, 0, 0},  // a line without "of": nothing usable
        {10, 0, 0},        {0, 0, 0},                                   // "x of y MB"
        {5000, 4000, 100},                                              // never beyond the bar
    };
    // The expected positions follow written*bar/total: 1200 of 4000 on a bar of 100 gives 30. A
    // total of 0 gives 0, and more than the total is held at 100.
    for (const auto& c : cases) EXPECT_EQ(BurnBarPosition(c.written, c.total, 100), c.position) << c.written << " of " << c.total;
}

// The expected selections follow one rule: the first item whose value does not exceed the stored
// speed, else the last item. For 4, 8, 16 and a stored 12 the values are 16, 16, 8, 4, and the
// first at most 12 is item 2, "8x". A stored 2 fits none and gives item 3; an empty list gives -1.
TEST(SpeedList, ItemsAndTheStoredSpeed) {
    const std::vector<SVBurnerSpeed> speeds{{4}, {8}, {16}};
    const struct {
        std::vector<SVBurnerSpeed> speeds;
        int32_t stored;
        std::vector<std::wstring> texts;
        std::vector<int32_t> values;
        int selected;
    } cases[] = {
        // As the recorder tool lists them, slowest first: "Max" is the fastest all the same.
        {speeds, 8, {L"Max", L"16x", L"8x", L"4x"}, {16, 16, 8, 4}, 2},
        {speeds, 2, {L"Max", L"16x", L"8x", L"4x"}, {16, 16, 8, 4}, 3},  // below every offer: the slowest
        {speeds, 4, {L"Max", L"16x", L"8x", L"4x"}, {16, 16, 8, 4}, 3},
        {speeds, 100, {L"Max", L"16x", L"8x", L"4x"}, {16, 16, 8, 4}, 0},  // "Max" carries 16 and comes first
        // Any order, each speed once.
        {{{8}, {8}, {4}}, 8, {L"Max", L"8x", L"4x"}, {8, 8, 4}, 0},
        {{{4}, {16}, {8}}, 12, {L"Max", L"16x", L"8x", L"4x"}, {16, 16, 8, 4}, 2},
        {{}, 8, {}, {}, -1},
    };
    for (const auto& c : cases) {
        const SpeedItems items = BuildSpeedItems(c.speeds, c.stored);
        EXPECT_EQ(items.texts, c.texts) << c.stored;
        EXPECT_EQ(items.values, c.values) << c.stored;
        EXPECT_EQ(items.selected, c.selected) << c.stored;
    }
}

TEST_F(WizardTest, NextAndPrevFollowTheStateTable) {
    // Page 0 with an empty list, or only unreadable files: the file dialog, same page.
    logic.NextClicked();
    EXPECT_EQ(logic.currentPage, 0);
    EXPECT_EQ(view.fileDialogs, 1);
    AddMovies({0});
    logic.NextClicked();
    EXPECT_EQ(logic.currentPage, 0);
    EXPECT_EQ(view.fileDialogs, 2);
    AddMovies({12.5});
    // One readable movie lets Next leave page 0; the page's panel and its tab button change
    // together.
    logic.NextClicked();
    EXPECT_EQ(logic.currentPage, 1);
    EXPECT_TRUE(view.visible["p_output"]);
    EXPECT_FALSE(view.visible["p_video"]);
    EXPECT_TRUE(view.checked["bt_output"]);
    EXPECT_FALSE(view.checked["bt_video"]);
    logic.NextClicked();
    EXPECT_EQ(logic.currentPage, 2);
    logic.NextClicked();
    EXPECT_EQ(logic.currentPage, 3);
    logic.PrevClicked();
    EXPECT_EQ(logic.currentPage, 2);
    logic.PrevClicked();
    logic.PrevClicked();
    EXPECT_EQ(logic.currentPage, 0);
    // On page 0 Prev is disabled.
    EXPECT_FALSE(view.enabled["bt_prev"]);
    // The tabs lead to their pages.
    for (int page : {2, 1, 0}) {
        logic.TabPressed(page);
        EXPECT_EQ(logic.currentPage, page);
    }
    // Pages 1 and 2 with an empty list send the user back to page 0 and its file dialog.
    vidorra.author.movies.clear();
    logic.GoToPage(2);
    logic.NextClicked();
    EXPECT_EQ(logic.currentPage, 0);
    EXPECT_EQ(view.fileDialogs, 3);
}

TEST_F(WizardTest, AJobRunningOnPageFourIsCancelledByNextAndPrev) {
    AddMovies({30});
    logic.GoToPage(3);
    // Convert moves to page 4, the working page, and starts the compilation; the tabs stay
    // disabled while it runs.
    logic.ConvertClicked();
    EXPECT_EQ(logic.currentPage, 4);
    EXPECT_EQ(vidorra.calls, std::vector<std::string>{"compile"});
    EXPECT_EQ(logic.NextCaption(), L"Cancel");
    for (const char* tab : {"bt_video", "lb_file", "btp_file", "bt_output", "lb_video", "btp_video", "bt_burn", "lb_burn", "btp_burn"})
        EXPECT_FALSE(view.enabled[tab]) << tab;
    // During the job a tab changes nothing, while Next and Prev each ask for a cancel, recorded
    // once per click; the page stays 4.
    logic.TabPressed(0);
    logic.NextClicked();
    logic.PrevClicked();
    EXPECT_EQ(logic.currentPage, 4);
    EXPECT_EQ(vidorra.calls, (std::vector<std::string>{"compile", "cancel", "cancel"}));
    // The job counts as ended only when the engine reports the cancel. Then Next reads "Next >"
    // again, Prev leads back to page 3, and Next leads from page 4 to the end page.
    logic.Poster().EncodeCancelled(L"cancelled");
    sink.Pump(logic);
    EXPECT_EQ(view.text["lb_action"], L"Operations cancelled. Click Next to continue.");
    EXPECT_EQ(logic.NextCaption(), L"Next >");
    logic.PrevClicked();
    EXPECT_EQ(logic.currentPage, 3);
    logic.GoToPage(4);
    logic.NextClicked();
    EXPECT_EQ(logic.currentPage, 5);
}

TEST_F(WizardTest, NextCaptions) {
    AddMovies({30});
    const struct {
        int page;
        bool burnOnly;
        TfrmMain::EndChoice choice;
        const wchar_t* caption;
    } cases[] = {
        {0, false, TfrmMain::endClose, L"Next >"}, {2, true, TfrmMain::endClose, L"Next >"},  {3, false, TfrmMain::endClose, L"Convert"},
        {3, true, TfrmMain::endClose, L"Burn"},    {4, false, TfrmMain::endClose, L"Next >"}, {5, false, TfrmMain::endClose, L"Close"},
        {5, false, TfrmMain::endNew, L"New"},      {5, false, TfrmMain::endBurn, L"Burn"},
    };
    for (const auto& c : cases) {
        // Goes to a different page first, so each case enters its page afresh; then the mode and
        // the end choice set the caption.
        logic.GoToPage(c.page == 0 ? 1 : 0);
        logic.GoToPage(c.page);
        logic.SetBurnOnly(c.burnOnly);
        logic.EndChoiceClicked(c.choice);
        EXPECT_EQ(view.text["bt_next"], c.caption) << c.page << " " << c.burnOnly;
    }
}

TEST_F(WizardTest, BurnOnlyModeEnteredAndLeft) {
    vidorra.settings.burnEnabled = false;
    AddMovies({30, 40});
    const std::string folder = temp / "old dvd";
    // A folder with an empty VIDEO_TS is enough to be chosen here. The two movies already listed
    // are dropped on entering the mode.
    fs::create_directories(folder + "/VIDEO_TS");
    logic.GoToPage(2);
    view.folderToChoose = platform::Widen(folder);
    logic.BurnExistingChosen();
    EXPECT_EQ(view.folderTitles, std::vector<std::wstring>{L"Select the DVD folder to burn"});
    EXPECT_TRUE(logic.burnOnly);
    EXPECT_EQ(view.burnOnlyPictures, true);
    EXPECT_TRUE(view.checked["cb_burnEnabled"]);
    EXPECT_FALSE(view.enabled["cb_burnEnabled"]);
    EXPECT_TRUE(view.enabled["cb_burnerList"]) << "the burn controls serve burn-only mode";
    EXPECT_EQ(view.rows, 0);
    EXPECT_EQ(vidorra.MovieCount(), 0);
    EXPECT_EQ(logic.currentPage, 2);
    // A click on the box in this mode leaves the setting alone.
    logic.BurnEnabledClicked(false);
    EXPECT_FALSE(vidorra.settings.burnEnabled);
    // Next from page 2 goes on only while the folder exists.
    logic.NextClicked();
    EXPECT_EQ(logic.currentPage, 3);
    // With the folder gone, Next stays on page 2 and shows no message box.
    fs::remove_all(folder);
    logic.GoToPage(2);
    logic.NextClicked();
    EXPECT_EQ(logic.currentPage, 2);
    EXPECT_TRUE(view.boxes.empty());
    // Page 1 (or 0) leaves the mode and gives the box back its setting.
    logic.GoToPage(1);
    EXPECT_FALSE(logic.burnOnly);
    EXPECT_EQ(view.burnOnlyPictures, false);
    EXPECT_TRUE(view.enabled["cb_burnEnabled"]);
    EXPECT_FALSE(view.checked["cb_burnEnabled"]);
    // Adding files leaves it too; a cancelled folder choice changes nothing.
    view.folderToChoose.reset();
    logic.BurnExistingChosen();
    EXPECT_FALSE(logic.burnOnly);
    logic.SetBurnOnly(true);
    // Choosing files leaves burn-only mode even when the file, missing here, cannot be added.
    view.filesToChoose = {platform::Widen(temp / "missing.avi")};
    logic.AddFilesChosen();
    EXPECT_FALSE(logic.burnOnly);
}

TEST_F(WizardTest, TheLogHeaderComesBeforeAnyCheck) {
    AddMovies({30});
    vidorra.settings.burnEnabled = true;  // and no burner at all
    logic.GoToPage(3);
    // The burner check fails: Convert goes back to page 2 with one box and starts no job, yet the
    // log header must already be in the log.
    logic.ConvertClicked();
    EXPECT_EQ(logic.currentPage, 2);
    EXPECT_TRUE(vidorra.calls.empty());
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, L"No burner was found at the chosen position.");
    EXPECT_EQ(view.boxes[0].caption, L"No DVD burner.");
    // An empty line, 47 underscores, two lines each indented by 26 spaces, then another empty
    // line.
    const std::string expected = "\n" + std::string(47, '_') + "\n" + std::string(26, ' ') + "Start new compilation\n" +
                                 std::string(26, ' ') + "Write date here\n\n";
    EXPECT_NE(LogText().find(expected), std::string::npos) << LogText();
}

TEST_F(WizardTest, AnExistingCompilationFolder) {
    AddMovies({30});
    // The compilation folder is the working folder joined with the first movie's name without its
    // extension, so clip0.mp4 gives work/clip0.
    const std::string folder = platform::Narrow(vidorra.CompilationFolder());
    EXPECT_EQ(folder, temp / "work/clip0");
    fs::create_directories(folder + "/VIDEO_TS");
    WriteFileBytes(folder + "/VIDEO_TS/VIDEO_TS.IFO", "ifo");
    // Cancel: the folder stays, nothing starts, page 2.
    view.answer = [](const FakeView::Box&) { return modal::cancel; };
    logic.GoToPage(3);
    logic.ConvertClicked();
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].caption, L"Delete working folder.");
    EXPECT_EQ(view.boxes[0].buttons, MainView::Buttons::okCancel);
    EXPECT_TRUE(fs::exists(folder + "/VIDEO_TS/VIDEO_TS.IFO"));
    EXPECT_EQ(logic.currentPage, 2);
    // OK on a folder that holds something else: kept, and the user told why.
    WriteFileBytes(folder + "/letter.txt", "mine");
    view.answer = nullptr;
    logic.GoToPage(3);
    logic.ConvertClicked();
    // The second attempt shows two boxes: the question, answered OK by default, and one naming the
    // foreign file, which keeps the folder. That makes three boxes in all.
    ASSERT_EQ(view.boxes.size(), 3u);
    EXPECT_NE(view.boxes[2].text.find(L"letter.txt"), std::wstring::npos) << platform::Narrow(view.boxes[2].text);
    EXPECT_TRUE(fs::exists(folder + "/letter.txt"));
    EXPECT_TRUE(vidorra.calls.empty());
    // OK on a compilation folder: deleted, the compilation starts.
    fs::remove(folder + "/letter.txt");
    logic.GoToPage(3);
    // With only the compilation's own files inside, OK deletes the folder and the compilation
    // starts.
    logic.ConvertClicked();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(vidorra.calls, std::vector<std::string>{"compile"});
    EXPECT_EQ(logic.currentPage, 4);
}

// A list that cannot make one disc is refused at Convert, with the limit named, before the
// disc or the folder is looked at and before anything is encoded.
TEST_F(WizardTest, ConvertRefusesWhatCannotMakeOneDisc) {
    // 9000 + 9000 s is 5:00:00, above the 4:51:43 limit, and 100 videos are one more than the 99
    // titles allowed.
    const struct {
        const char* name;
        std::vector<double> durations;
        std::wstring says;
    } cases[] = {
        {"five hours", {9000, 9000}, L"The videos are too long for one DVD (5:00:00 in all): at most 4:51:43 fit at a decent quality."},
        {"100 videos", std::vector<double>(100, 5.0),
         L"There are 100 videos, and a DVD's title holds at most 99: put the others on another disc."},
    };
    // Burning is on with no burner, so the box about the list must be the only box; the list is
    // judged before any burner check.
    vidorra.settings.burnEnabled = true;  // and no burner: the list is judged first
    for (const auto& c : cases) {
        vidorra.author.movies.clear();
        for (double seconds : c.durations) vidorra.author.movies.push_back(Movie(platform::Widen(temp / "clip.mp4"), seconds));
        view.boxes.clear();
        logic.GoToPage(3);
        logic.NextClicked();
        ASSERT_EQ(view.boxes.size(), 1u) << c.name;
        EXPECT_EQ(view.boxes[0].text, c.says) << c.name;
        EXPECT_EQ(view.boxes[0].caption, L"The videos do not fit one DVD.") << c.name;
        EXPECT_EQ(logic.currentPage, 2) << c.name;
        EXPECT_TRUE(vidorra.calls.empty()) << c.name;
    }
    // The file information says why a row is invalid, as vidorra-cli does.
    SVDVDAuthorMovie sound = Movie(platform::Widen(temp / "song.m4a"), 0);
    WriteFileBytes(temp / "song.m4a", "sound");
    sound.problem = L"holds sound but no video";
    // InfoLines ends with the movie's problem written into a sentence.
    const std::vector<std::wstring> lines = rows::InfoLines(sound.fileName, sound);
    EXPECT_EQ(lines.back(), L"This file holds sound but no video.");
}

// "Remove data after burn" on the end page, by the choice, the settings and the last burn.
TEST_F(WizardTest, EndPageRemovalRules) {
    // Each case gives the end choice, the settings, burn-only mode, the last burn's result, and
    // whether the folder is removed. New and Close remove a folder that was compiled and burned
    // when removal is on, and Burn keeps it to burn again. Burning off, a picked folder, removal
    // off or a failed burn each keep it.
    const struct {
        TfrmMain::EndChoice choice;
        bool burnEnabled, burnOnly, removeFiles, burnOk, removed;
    } cases[] = {
        {TfrmMain::endNew, true, false, true, true, true},
        {TfrmMain::endClose, true, false, true, true, true},
        {TfrmMain::endBurn, true, false, true, true, false},
        {TfrmMain::endNew, false, false, true, true, false},
        // A folder the user picked to burn is theirs: burned, never removed.
        {TfrmMain::endNew, false, true, true, true, false},
        {TfrmMain::endNew, true, false, false, true, false},
        {TfrmMain::endNew, true, false, true, false, false},  // a failed burn keeps the folder
    };
    // A blank disc for the burn-only run.
    drives.Add("a", "9,0,0", "DVD-R", "empty", 2298496);
    // The blank DVD-R lets BeginBurn pass its disc checks in the burn-only case.
    vidorra.ResetRecorder(platform::Widen(BinFolder()));
    vidorra.ScanBurners();
    logic.FillBurners();
    for (const auto& c : cases) {
        const std::string folder = temp / (c.burnOnly ? "picked" : "done");
        fs::create_directories(folder + "/VIDEO_TS");
        WriteFileBytes(folder + "/VIDEO_TS/VIDEO_TS.IFO", "DVDVIDEO-VMG");
        vidorra.SetWorkingFolder(platform::Widen(folder));
        vidorra.settings.burnEnabled = c.burnEnabled;
        vidorra.settings.removeFiles = c.removeFiles;
        vidorra.settings.eject = false;
        // Page 4 with no job started: EndAJob plays the job's end messages, Next reaches the end
        // page, and the second Next acts on the choice.
        logic.GoToPage(4);
        logic.SetBurnOnly(c.burnOnly);
        EndAJob(c.burnOk);
        logic.NextClicked();
        EXPECT_EQ(logic.currentPage, 5);
        logic.EndChoiceClicked(c.choice);
        logic.NextClicked();
        EXPECT_EQ(fs::exists(folder), !c.removed) << c.choice << c.burnEnabled << c.burnOnly << c.removeFiles << c.burnOk;
        // New returns to page 0; Burn returns to page 2 in burn-only mode.
        if (c.choice == TfrmMain::endNew) {
            EXPECT_EQ(logic.currentPage, 0);
        }
        if (c.choice == TfrmMain::endBurn) {
            EXPECT_EQ(logic.currentPage, 2);
            EXPECT_TRUE(logic.burnOnly);
        }
        fs::remove_all(folder);
    }
    // Of all the cases, only endClose asks the view to close.
    EXPECT_EQ(view.closed, 1);
    // "Burn another copy" of what this window compiled: that folder is removed after its burn.
    const std::string made = temp / "made";
    fs::create_directories(made + "/VIDEO_TS");
    WriteFileBytes(made + "/VIDEO_TS/VIDEO_TS.IFO", "DVDVIDEO-VMG");
    vidorra.SetWorkingFolder(platform::Widen(made));
    vidorra.settings.burnEnabled = false;
    vidorra.settings.removeFiles = true;
    logic.GoToPage(4);
    logic.SetBurnOnly(false);
    EndAJob(true);
    logic.SetBurnOnly(true);
    EndAJob(true);
    logic.NextClicked();
    logic.EndChoiceClicked(TfrmMain::endNew);
    logic.NextClicked();
    EXPECT_FALSE(fs::exists(made));
}

// Burning a folder that holds no DVD-Video is refused before the disc is looked at (a DVD-RW
// is never erased for it); VIDEO_TS itself chosen means the folder that holds it.
TEST_F(WizardTest, BurnOnlyChecksTheFolderBeforeTheDisc) {
    // A written DVD-RW, which any disc check would ask to erase.
    drives.Add("a", "9,0,0", "DVD-RW", "complete", 2297888, "old");
    vidorra.ResetRecorder(platform::Widen(BinFolder()));
    vidorra.ScanBurners();
    logic.FillBurners();
    fs::create_directories(temp / "holiday/VIDEO_TS");
    WriteFileBytes(temp / "holiday/VIDEO_TS/VIDEO_TS.IFO", "DVDVIDEO-VMG");
    fs::create_directories(temp / "photos");
    // photos has no VIDEO_TS, so Next from page 3 is refused with an "Invalid compilation." box,
    // and the erase question never comes.
    vidorra.SetWorkingFolder(platform::Widen(temp / "photos"));
    logic.SetBurnOnly(true);
    logic.GoToPage(3);
    logic.NextClicked();
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].caption, L"Invalid compilation.");
    EXPECT_NE(view.boxes[0].text.find(L"holds no DVD-Video"), std::wstring::npos);
    EXPECT_EQ(logic.currentPage, 2);
    // VIDEO_TS itself: its parent is burned, and the disc is asked about only now.
    view.boxes.clear();
    view.answer = [](const FakeView::Box&) { return modal::cancel; };
    // Choosing the VIDEO_TS folder itself makes its parent the working folder. Only then is the
    // disc checked, and Cancel stops at the erase question.
    vidorra.SetWorkingFolder(platform::Widen(temp / "holiday/VIDEO_TS"));
    logic.GoToPage(3);
    logic.NextClicked();
    EXPECT_EQ(vidorra.GetWorkingFolder(), platform::Widen(temp / "holiday"));
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].buttons, MainView::Buttons::okCancelSafe) << "the erase question";
}

TEST_F(WizardTest, EncodingMessages) {
    AddMovies({100, 20});
    logic.GoToPage(3);
    // BeginCompilation sets the encode bar's range to the sum of the durations, 100 + 20 = 120 s,
    // and the burn bar's range to 0–100.
    ASSERT_TRUE(logic.BeginCompilation());
    EXPECT_EQ(view.range["pb_encode"], std::make_pair(0, 120));
    EXPECT_EQ(view.range["pb_burn"], std::make_pair(0, 100));
    EXPECT_EQ(logic.compilationSeconds, 120.0f);
    // Only two of these lines reach the message view: the output line, cut to "[Enc] Output, dvd",
    // and the frame line. The version, build, key and configuration lines are dropped, and the log
    // gets the output line without its tag.
    for (const wchar_t* line :
         {L"[Enc] Output #0, dvd, to 'pipe':", L"[Enc] ffmpeg version 5.1 Copyright (c) 2000", L"[Enc] built with mingw32",
          L"[Enc] Press [q] to stop", L"[Enc]   configuration: --cc=gcc", L"[Enc] frame=  25 fps=0.0"})
        logic.Poster().EncodeLine(line);
    // 30 s of 120 puts the bar at 30 and the caption at 25%. 60.5 s then puts the bar at 60 in
    // whole seconds and the caption at 50%.
    logic.Poster().EncodeProgress(FloatBits(30.0f));
    sink.Pump(logic);
    EXPECT_EQ(logic.messageLines, (std::vector<std::wstring>{L"[Enc] Output, dvd", L"[Enc] frame=  25 fps=0.0"}));
    EXPECT_EQ(view.messageRows, 2);
    const std::string log = LogText();
    EXPECT_NE(log.find("\nOutput, dvd\n"), std::string::npos);
    EXPECT_EQ(log.find("Copyright"), std::string::npos);
    // The first progress: bar and caption, no time yet.
    EXPECT_EQ(view.position["pb_encode"], 30);
    EXPECT_EQ(view.caption, L"Vidorra Vozeviv 25%");
    EXPECT_EQ(view.text["lb_time"], L"");
    logic.Poster().EncodeProgress(FloatBits(60.5f));
    sink.Pump(logic);
    EXPECT_EQ(view.position["pb_encode"], 60);
    EXPECT_EQ(view.caption, L"Vidorra Vozeviv 50%");
    // Without burning, the end of the encode ends the job.
    logic.Poster().EncodeFinished(1, L"done");
    sink.Pump(logic);
    // The caption loses its percentage, and "Convertion terminated" becomes the last message line.
    EXPECT_EQ(view.caption, L"Vidorra Vozeviv");
    EXPECT_EQ(view.text["lb_action"], L"Operations terminated. Click Next to continue.");
    EXPECT_EQ(logic.NextCaption(), L"Next >");
    EXPECT_EQ(logic.messageLines.back(), L"Convertion terminated");
    EXPECT_EQ(view.messageRows, static_cast<int>(logic.messageLines.size()));
    EXPECT_EQ(vidorra.calls, std::vector<std::string>{"compile"});
}

TEST_F(WizardTest, BlankAndBurnMessages) {
    vidorra.settings.burnEnabled = true;
    vidorra.settings.eject = false;
    // Page 4 is reached without Convert, so the chain runs from the encode's end alone. With
    // burning on, the encode's end starts preparing the disc and the blank's end starts the burn.
    logic.GoToPage(4);
    logic.Poster().EncodeFinished(1, L"");
    sink.Pump(logic);
    EXPECT_EQ(vidorra.calls, std::vector<std::string>{"prepare"});
    EXPECT_EQ(view.text["lb_action"], L"Formating...");
    EXPECT_EQ(logic.JobStage(), TfrmMain::Stage::blanking);
    logic.Poster().BlankLine(L"[cdr] Cdrecord-ProDVD Copyright (C) 1995");
    logic.Poster().BlankLine(L"[cdr] Blanking time: 12.000s");
    logic.Poster().BlankFinished(1, L"");
    sink.Pump(logic);
    EXPECT_EQ(vidorra.calls, (std::vector<std::string>{"prepare", "burn"}));
    EXPECT_EQ(view.text["lb_action"], L"Burning...");
    // The track line sets the burn bar, 1200 of 4000 MB giving 30, and is not shown. Of the other
    // lines, only the total extents line reaches the message view.
    for (const wchar_t* line : {L"[cdr] Track 01: 1200 of 4000 MB written", L"[mkfs]  45.00% done, estimate finish Sat",
                                L"[cdr] Last chance to quit, starting real write", L"[mkfs] Warning: Directory loop", L"[mkfs] Copyright",
                                L"[mkfs] Total extents written = 2048"})
        logic.Poster().BurnLine(line);
    sink.Pump(logic);
    EXPECT_EQ(view.position["pb_burn"], 30);
    // Fixating is not shown; a successful end fills the bar to 100 and adds the closing line.
    logic.Poster().BurnLine(L"[cdr] Fixating...");
    logic.Poster().BurnFinished(1, L"");
    sink.Pump(logic);
    EXPECT_EQ(view.position["pb_burn"], 100);
    EXPECT_EQ(logic.messageLines, (std::vector<std::wstring>{L"Convertion terminated", L"[cdr] Blanking time: 12.000s",
                                                             L"[mkfs] Total extents written = 2048", L"Birn finished"}));
    EXPECT_EQ(view.messageRows, 4);
    EXPECT_EQ(view.text["lb_action"], L"Operations terminated. Click Next to continue.");
}

// A job that ends with a failure says so and why, and goes no further.
TEST_F(WizardTest, FailuresStopTheChainAndSayWhy) {
    // An empty reason is replaced by "the tool gave no reason"; each status is the last message
    // line followed by " Click Next to continue.".
    const struct {
        int kind;
        const wchar_t* reason;
        const wchar_t* status;
    } cases[] = {
        {wm::encodeFinished, L"The encoder could not be started.",
         L"The compilation failed: The encoder could not be started. Click Next to continue."},
        {wm::blankFinished, L"", L"The disc could not be prepared: the tool gave no reason. Click Next to continue."},
        {wm::burnFinished, L"The recorder took 10 of 20 bytes.",
         L"The burn failed: The recorder took 10 of 20 bytes. Click Next to continue."},
    };
    vidorra.settings.burnEnabled = true;
    vidorra.settings.eject = false;
    for (const auto& c : cases) {
        logic.GoToPage(3);
        logic.GoToPage(4);
        // Reaches the stage before the failing one, then clears calls so that only what the
        // failure starts would be recorded.
        RunChainUpTo(c.kind);
        vidorra.calls.clear();
        // The failing end, with result 0, goes to HandleMessage directly, without the queue.
        logic.HandleMessage({c.kind, 0, c.reason});
        EXPECT_EQ(view.text["lb_action"], c.status);
        EXPECT_TRUE(vidorra.calls.empty()) << "nothing more is started";
        EXPECT_EQ(logic.NextCaption(), L"Next >");
        EXPECT_EQ(logic.JobStage(), TfrmMain::Stage::idle);
        EXPECT_EQ(logic.messageLines.back() + L" Click Next to continue.", c.status);
        EXPECT_NE(LogText().find(platform::Narrow(logic.messageLines.back())), std::string::npos);
        EXPECT_NE(logic.messageLines.back(), L"Birn finished");
    }
}

TEST_F(WizardTest, VideoListEdits) {
    // Dropped files (here none can be read) come in the order given, each with the error box.
    const std::vector<std::wstring> dropped{L"/nowhere/c.avi", L"/nowhere/a.avi", L"/nowhere/b.avi"};
    // Hooked so that each movie the application adds, unreadable ones included, reaches the
    // logic's MovieAdded, which tells the view.
    vidorra.OnMovieAdded = [this] { logic.MovieAdded(); };
    logic.FilesDropped(dropped);
    ASSERT_EQ(view.rows, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(logic.RowText({i, -1}), FileNameOf(dropped[static_cast<size_t>(i)]));
    EXPECT_EQ(logic.RowImage({0, -1}), rows::kInvalidImage);
    ASSERT_EQ(view.boxes.size(), 3u);
    EXPECT_EQ(view.boxes[0].text, L"Invalid video file format is not recognized by vidorra express.");
    EXPECT_EQ(view.boxes[0].caption, L"Invalid video file format.");
    EXPECT_EQ(view.boxes[0].icon, MainView::Icon::error);
    // Up on the first row, down on the last, and any edit on a detail row do nothing.
    view.selection = {{0, -1}};
    logic.UpChosen();
    view.selection = {{2, -1}};
    logic.DownChosen();
    view.selection = {{1, 2}};
    logic.UpChosen();
    logic.DeleteChosen();
    EXPECT_TRUE(view.moves.empty());
    EXPECT_EQ(view.rows, 3);
    view.selection = {{0, -1}};
    // The rows are c, a, b. Down on row 0 gives a, c, b with one move (0, 1), and deleting row 2
    // then removes b.
    logic.DownChosen();
    EXPECT_EQ(view.moves, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(logic.RowText({0, -1}), L"a.avi");
    EXPECT_EQ(logic.RowText({1, -1}), L"c.avi");
    view.selection = {{2, -1}};
    logic.DeleteChosen();
    EXPECT_EQ(view.rows, 2);
    EXPECT_EQ(vidorra.MovieCount(), 2);
    // File information: one block per selected movie; a detail row contributes nothing.
    view.selection = {{1, 0}};
    EXPECT_TRUE(logic.FileInfoEnabled());
    logic.FileInfoChosen();
    EXPECT_TRUE(view.fileInfo.empty());
    view.selection = {{1, -1}};
    logic.FileInfoChosen();
    ASSERT_EQ(view.fileInfo.size(), 1u);
    EXPECT_EQ(view.fileInfo[0][0], std::wstring(51, L'-'));
    EXPECT_EQ(view.fileInfo[0][1], L"filename : /nowhere/c.avi");
    view.selection.clear();
    EXPECT_FALSE(logic.FileInfoEnabled());
    // A click on the empty list opens the file dialog, not on a list with rows.
    logic.ListClicked();
    EXPECT_EQ(view.fileDialogs, 0);
    logic.BurnExistingChosen();  // cancelled: nothing
    EXPECT_EQ(view.rows, 2);
}

TEST_F(WizardTest, MenusAndButtons) {
    // Drop button 0 opens pm_videolist at btp_file and button 2 opens pm_burn at btp_burn; the
    // help button opens pm_help at bt_help.
    logic.DropButtonClicked(0);
    logic.DropButtonClicked(2);
    logic.HelpButtonClicked();
    EXPECT_EQ(view.menus, (std::vector<std::pair<std::string, std::string>>{
                              {"pm_videolist", "btp_file"}, {"pm_burn", "btp_burn"}, {"pm_help", "bt_help"}}));
    // The two items open the properties dialog on pages 0 and 1, and the view applies the settings
    // to the dialogs after each.
    logic.TvFormatChosen();
    logic.EncodingChosen();
    EXPECT_EQ(view.propertiesPages, (std::vector<int>{0, 1}));
    EXPECT_EQ(view.dialogsApplied, 2) << "the settings are applied again after the dialog";
    logic.HelpChosen();
    logic.ShowLogChosen();
    // Help opens help.html in the tool folder, and the log item opens the log's own path.
    EXPECT_EQ(view.files, (std::vector<std::wstring>{platform::Widen(BinFolder()) + L"/help.html", vidorra.log.Path()}));
    logic.LogoClicked();
    EXPECT_EQ(view.addresses, std::vector<std::string>{"https://example.com/"});
    logic.AboutChosen();
    EXPECT_EQ(view.aboutShown, 1);
    // Page 1's lists write the settings.
    logic.VideoFormatChanged(1);
    logic.ScreenFormatChanged(2);
    logic.QualityChanged(2);
    EXPECT_EQ(vidorra.settings.videoFormat, 1);
    EXPECT_EQ(vidorra.settings.screenFormat, 2);
    EXPECT_EQ(vidorra.settings.quality, 2);
}

TEST_F(WizardTest, WithoutABurnerNothingReadsOutsideTheList) {
    vidorra.settings.burnEnabled = true;
    // A stored index of 3 while there is no burner at all.
    vidorra.settings.burnerIndex = 3;
    logic.FillBurners();
    EXPECT_TRUE(view.items["cb_burnerList"].empty());
    EXPECT_TRUE(view.items["cb_speeds"].empty());
    logic.FillSpeeds();
    // FillSpeeds sets the index to -1, since no burner exists at any index.
    EXPECT_EQ(vidorra.settings.burnerIndex, -1);
    // Eject, CheckMedia and CheckFits each show the same no-burner box, one box per call.
    logic.EjectClicked();
    EXPECT_FALSE(logic.CheckMedia());
    EXPECT_FALSE(logic.CheckFits());
    ASSERT_EQ(view.boxes.size(), 3u);
    for (const auto& box : view.boxes) {
        EXPECT_EQ(box.text, L"No burner was found at the chosen position.");
        EXPECT_EQ(box.caption, L"No DVD burner.");
    }
}

// The burn page on virtual drives, through the real recorder tool.
class WizardDrivesTest : public WizardTest {
protected:
    // A drive that is not empty gets 4096 bytes of content. Calling this again with the same name
    // changes that drive's medium, speeds or address.
    void Drive(const std::string& name, const std::string& media, const std::string& status, int64_t sectors,
               const std::string& speeds = "4,8,16", const std::string& address = "9,0,0") {
        drives.Add(name, address, media, status, sectors, status == "empty" ? "" : std::string(4096, 'd'), speeds);
    }
    // The recorder is rebuilt from the tool folder and rescanned, then the logic fills its burner
    // and speed lists from the result.
    void Start() {
        vidorra.ResetRecorder(platform::Widen(BinFolder()));
        vidorra.recorder.Scan();
        logic.FillBurners();
    }
};

// A drive's name is text (UTF-8 from the recorder), not bytes to copy one by one.
TEST_F(WizardDrivesTest, BurnerNamesAreDecoded) {
    Drive("a", "DVD-R", "empty", 2298496);
    const std::string file = drives.folder + "/a.ini";
    // The product name is written in the drive's file as UTF-8, and the list must show it as the
    // single character U+00FB.
    WriteFileBytes(file, ReadFileBytes(file) + "vendor=ACME\nproduct=Br\xc3\xbbleur\n");
    Start();
    ASSERT_EQ(view.items["cb_burnerList"].size(), 1u);
    EXPECT_NE(view.items["cb_burnerList"][0].find(L"Br\u00fbleur"), std::wstring::npos);
}

TEST_F(WizardDrivesTest, BurnersAndSpeeds) {
    Drive("a", "DVD-R", "empty", 2298496, "4,8,16", "9,0,0");
    Drive("b", "DVD-R", "empty", 2298496, "8,8,4", "9,1,0");
    // Index 7 is beyond the two burners, so it is clamped to the last, 1, and written back to the
    // settings.
    vidorra.settings.burnerIndex = 7;  // beyond the list: the last burner
    vidorra.settings.burnerSpeed = 8;
    Start();
    EXPECT_EQ(view.items["cb_burnerList"].size(), 2u);
    EXPECT_EQ(view.index["cb_burnerList"], 1);
    EXPECT_EQ(vidorra.settings.burnerIndex, 1);
    // Reported 8, 8, 4: fastest first, each once; the stored 8x is the fastest, so "Max".
    EXPECT_EQ(view.items["cb_speeds"], (std::vector<std::wstring>{L"Max", L"8x", L"4x"}));
    EXPECT_EQ(view.index["cb_speeds"], 0);
    // Burner a offers 4, 8 and 16, so the stored 8 is item 2; choosing item 1 then stores 16.
    logic.BurnerChanged(0);
    EXPECT_EQ(vidorra.settings.burnerIndex, 0);
    EXPECT_EQ(view.items["cb_speeds"], (std::vector<std::wstring>{L"Max", L"16x", L"8x", L"4x"}));
    EXPECT_EQ(view.index["cb_speeds"], 2);
    logic.SpeedChanged(1);
    EXPECT_EQ(vidorra.settings.burnerSpeed, 16);
    // A medium change in another drive changes nothing; in this one the speeds are read again.
    Drive("a", "DVD-R", "empty", 2298496, "4", "9,0,0");
    // (A virtual drive has no device, so no letter of its own: it is given one here.)
    vidorra.recorder.burners[0].driveLetter = "D";
    // The arrival is for letter E, not D, so the list keeps four items. The removal for D reads
    // drive a again, which now offers only 4x.
    logic.HandleMessage({wm::driveArrived, 'E', L""});
    EXPECT_EQ(view.items["cb_speeds"].size(), 4u);
    logic.HandleMessage({wm::driveRemoved, 'D', L""});
    EXPECT_EQ(view.items["cb_speeds"], (std::vector<std::wstring>{L"Max", L"4x"}));
}

TEST_F(WizardDrivesTest, CheckMediaOnEveryKindOfDisc) {
    vidorra.settings.burnEnabled = true;
    const struct {
        const char* media;
        const char* status;
        bool result;
        const wchar_t* box;  // the one box shown, or none
    } cases[] = {
        {"DVD-R", "empty", true, nullptr},
        {"CD-R", "empty", false, L"You must insert a DVD Disk. You have inserted a CD-R"},
        {"none", "empty", false, L"Please insert a DVD disk."},
        {"DVD-RW", "complete", true,
         L"The target DVD disk seems contain datas. if you continue, all datas will be erased and replaced by your great video!"},
    };
    // Drive a is replaced for each case, and Start rescans it.
    for (const auto& c : cases) {
        Drive("a", c.media, c.status, 2298496);
        Start();
        view.boxes.clear();
        EXPECT_EQ(logic.CheckMedia(), c.result) << c.media;
        ASSERT_EQ(view.boxes.size(), c.box ? 1u : 0u) << c.media;
        if (c.box) {
            EXPECT_EQ(view.boxes[0].text, c.box) << c.media;
        }
    }
    // The erase question's safe answer is the default one: Enter never erases a disc.
    EXPECT_EQ(view.boxes.back().buttons, MainView::Buttons::okCancelSafe);
    // Burning off and not in burn-only mode: no check passes.
    vidorra.settings.burnEnabled = false;
    EXPECT_FALSE(logic.CheckMedia());
}

TEST_F(WizardDrivesTest, AWrittenDiscAsksForAnotherUntilCancelOrABlankOne) {
    vidorra.settings.burnEnabled = true;
    Drive("a", "DVD-R", "complete", 2298496);
    Start();
    // A written DVD-R cannot be erased, so CheckMedia asks for another disc with OK and Cancel;
    // Cancel ends the check with false.
    view.answer = [](const FakeView::Box&) { return modal::cancel; };
    EXPECT_FALSE(logic.CheckMedia());
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, L"Please insert a DVD disk.");
    EXPECT_EQ(view.boxes[0].buttons, MainView::Buttons::okCancel);
    // The user swaps the disc for a blank one, then answers OK.
    view.boxes.clear();
    // The answer swaps in a blank disc before saying OK. CheckMedia then reads the drive again and
    // passes with no further box.
    view.answer = [this](const FakeView::Box&) {
        Drive("a", "DVD-R", "empty", 2298496);
        return modal::ok;
    };
    EXPECT_TRUE(logic.CheckMedia());
    EXPECT_EQ(view.boxes.size(), 1u);
}

TEST_F(WizardDrivesTest, AFolderExactlyAsLargeAsTheDiscFits) {
    // A 16-sector disc: a VOB of 16 × 2048 bytes fills it exactly and fits, and one more byte in
    // another file does not.
    Drive("a", "DVD-R", "empty", 16);
    Start();
    const std::string folder = temp / "dvd";
    fs::create_directories(folder + "/VIDEO_TS");
    vidorra.SetWorkingFolder(platform::Widen(folder));
    WriteFileBytes(folder + "/VIDEO_TS/VTS_01_1.VOB", std::string(16 * 2048, 'v'));
    EXPECT_TRUE(logic.CheckFits());
    EXPECT_TRUE(view.boxes.empty());
    WriteFileBytes(folder + "/VIDEO_TS/VIDEO_TS.IFO", "x");
    EXPECT_FALSE(logic.CheckFits());
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].caption, L"Movie to big to burn.");
    EXPECT_EQ(view.boxes[0].icon, MainView::Icon::warning);
}

// Burning a folder made earlier onto a rewritable disc with data: the erase the user agreed
// to happens before the write, and the burn ends with its closing line even with burning
// switched off in the settings.
TEST_F(WizardDrivesTest, BurningAnExistingCompilationErasesTheDiscFirst) {
    Drive("a", "DVD-RW", "complete", 2297888);
    Start();
    const std::string folder = temp / "made earlier";
    fs::create_directories(folder + "/VIDEO_TS");
    WriteFileBytes(folder + "/VIDEO_TS/VIDEO_TS.IFO", "ifo");
    vidorra.settings.burnEnabled = false;
    vidorra.settings.eject = true;
    view.folderToChoose = platform::Widen(folder);
    // Burn-only mode with burning off in the settings. Convert asks to erase, the question is
    // answered OK by default, and preparing the disc starts.
    logic.BurnExistingChosen();
    logic.GoToPage(3);
    logic.ConvertClicked();
    EXPECT_EQ(logic.currentPage, 4);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].caption, L"Erase DVD disk.");
    EXPECT_EQ(vidorra.calls, std::vector<std::string>{"prepare"});
    EXPECT_EQ(view.text["lb_action"], L"Formating...");
    // The blanking line is kept, and the blank's end starts the burn.
    logic.Poster().BlankLine(L"Blanking time:   0.001s");
    logic.Poster().BlankFinished(1, L"");
    sink.Pump(logic);
    EXPECT_EQ(vidorra.calls, (std::vector<std::string>{"prepare", "burn"}));
    EXPECT_EQ(logic.JobStage(), TfrmMain::Stage::burning);
    logic.Poster().BurnFinished(1, L"");
    sink.Pump(logic);
    EXPECT_EQ(logic.messageLines, (std::vector<std::wstring>{L"Blanking time:   0.001s", L"Birn finished"}));
    EXPECT_EQ(view.text["lb_action"], L"Operations terminated. Click Next to continue.");
    EXPECT_EQ(drives.Status("a"), "complete") << "the recorded engine erased nothing; the check did not either";
}

TEST_F(WizardTest, StartUpRunsOnceAndChecksTheVersion) {
    int asked = 0;
    WizardSetup setup = MakeSetup();
    // Reports a version above any the program can have, so the reminder is due; answered yes, it
    // opens the home page.
    setup.publishedVersion = [&asked] {
        ++asked;
        return SVVersion(65535, 0, 0, 0);
    };
    TfrmMain main(view, vidorra, setup);
    view.reminderAnswer = modal::yes;
    // The start-up work runs on the first activation only: one version request, one reminder, one
    // application of the settings to the dialogs.
    main.FormActivated();
    main.FormActivated();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(view.reminderShown, 1);
    EXPECT_EQ(view.addresses, std::vector<std::string>{"https://example.com/"});
    EXPECT_EQ(view.dialogsApplied, 1);
    ASSERT_TRUE(vidorra.OnMovieAdded);
    // The engines' reports now reach the window's queue.
    vidorra.OnEncodeFinished(1, L"done");
    ASSERT_EQ(sink.queue.size(), 1u);
    EXPECT_EQ(sink.queue.front().kind, wm::encodeFinished);
    sink.queue.clear();
    // The settings say not to ask: no request.
    RecordingVidorra quiet;
    quiet.settingsFile = vidorra.settingsFile;
    VidorraSetting stored;
    stored.checkVersionRemind = false;
    ASSERT_TRUE(stored.Save(vidorra.settingsFile));
    // A second logic reads the saved setting not to remind and makes no request, so asked stays 1.
    TfrmMain second(view, quiet, setup);
    second.FormActivated();
    EXPECT_EQ(asked, 1);
}

// "vidorra FILE...": the files given are in the list once the window has started.
TEST_F(WizardTest, FilesGivenOnTheCommandLineStartTheList) {
    WizardSetup setup = MakeSetup();
    // Added on the first activation, in the order given and not sorted.
    setup.initialFiles = {L"/nowhere/b.avi", L"/nowhere/a.avi"};
    TfrmMain main(view, vidorra, setup);
    main.FormActivated();
    ASSERT_EQ(main.RowCount(), 2);
    EXPECT_EQ(main.RowText({0, -1}), L"b.avi");
    EXPECT_EQ(main.RowText({1, -1}), L"a.avi");
    EXPECT_EQ(view.rows, 2);
}

TEST_F(WizardTest, ClosingDuringAnEncodeCancelsBeforeSaving) {
    AddMovies({30});
    logic.GoToPage(3);
    logic.ConvertClicked();
    // During an encode a close request is granted. The job is cancelled first ("cancel", not
    // "cancel after save"), and then the settings are saved.
    EXPECT_TRUE(logic.CloseRequested());
    EXPECT_EQ(vidorra.calls, (std::vector<std::string>{"compile", "cancel"}));
    EXPECT_TRUE(PathExists(vidorra.settingsFile));
}

TEST_F(WizardTest, ClosingWhileADiscIsWrittenWaitsForTheEnd) {
    vidorra.settings.burnEnabled = true;
    vidorra.settings.eject = false;
    logic.GoToPage(4);
    logic.Poster().EncodeFinished(1, L"");
    logic.Poster().BlankFinished(1, L"");
    sink.Pump(logic);
    EXPECT_EQ(logic.JobStage(), TfrmMain::Stage::burning);
    // While a disc is being written, a close request is refused with a box and nothing is saved.
    // When the burn ends, the logic closes the view itself and saves.
    EXPECT_FALSE(logic.CloseRequested());
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].caption, L"Burning in progress.");
    EXPECT_FALSE(PathExists(vidorra.settingsFile));
    EXPECT_EQ(view.closed, 0);
    logic.Poster().BurnFinished(1, L"");
    sink.Pump(logic);
    EXPECT_EQ(view.closed, 1);
    EXPECT_TRUE(logic.CloseRequested());
    EXPECT_TRUE(PathExists(vidorra.settingsFile));
}

}  // namespace

namespace {

// A disc far too small is said at Convert, before any encoding; a label the image maker would
// refuse is made valid at the start and the change said in the message view.
TEST_F(WizardDrivesTest, TooSmallADiscAndALabelAreSettledBeforeTheWork) {
    vidorra.settings.burnEnabled = true;
    // 100 sectors cannot hold 600 s of video, so Convert refuses with one box before anything
    // starts.
    Drive("a", "DVD-R", "empty", 100);
    Start();
    AddMovies({600});
    logic.GoToPage(3);
    logic.ConvertClicked();
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text.rfind(L"The compiled movie is too big. Burn is not possible.", 0), 0u);
    EXPECT_TRUE(vidorra.calls.empty()) << "nothing was encoded";
    EXPECT_EQ(logic.currentPage, 2);

    Drive("a", "DVD-R", "empty", 2298496);
    // The label is made valid at Convert: accented letters lose their accents, and a message line
    // reports the label it became.
    vidorra.SetDiscLabel(L"\u00C9T\u00C9 \u00C0 LA PLAGE TR\u00C8S TR\u00C8S LOIN OK");
    view.boxes.clear();
    logic.GoToPage(3);
    logic.ConvertClicked();
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_EQ(vidorra.calls, std::vector<std::string>{"compile"});
    EXPECT_EQ(vidorra.discLabel, L"ETE A LA PLAGE TRES TRES LOIN OK");
    ASSERT_FALSE(logic.messageLines.empty());
    EXPECT_NE(logic.messageLines.back().find(L"became \"ETE A LA PLAGE TRES TRES LOIN OK\""), std::wstring::npos);
}

}  // namespace

namespace {

// The window reads the settings as vidorra-cli does: a first run lets the videos decide, and
// nonsense is replaced by the fallbacks and said once in the message view.
TEST_F(WizardTest, SettingsAreReadAsTheCommandLineReadsThem) {
    WizardSetup setup = MakeSetup();
    {
        // With no settings file yet, a first run leaves both formats at 0, automatic, and adds no
        // message lines.
        TfrmMain first(view, vidorra, setup);
        first.FormActivated();
        EXPECT_EQ(vidorra.settings.videoFormat, 0) << "a first run: automatic";
        EXPECT_EQ(vidorra.settings.screenFormat, 0);
        EXPECT_TRUE(first.messageLines.empty());
    }
    // Three keys out of range, each replaced by its fallback and reported in its own message line:
    // -3 and 7 become 0, and burnerIndex -1 becomes 0.
    WriteFileBytes(platform::Narrow(setup.settingsPath), "[Format]\nvideoFormat=-3\nscreenFormat=7\n[Burner]\nburnerIndex=-1\n");
    TfrmMain main(view, vidorra, setup);
    main.FormActivated();
    EXPECT_EQ(vidorra.settings.videoFormat, 0);
    EXPECT_EQ(vidorra.settings.screenFormat, 0);
    EXPECT_EQ(vidorra.settings.burnerIndex, 0);
    ASSERT_EQ(main.messageLines.size(), 3u);
    EXPECT_NE(main.messageLines[0].find(L"videoFormat=-3 is not 0, 1 or 2; automatic is used."), std::wstring::npos);
    EXPECT_NE(main.messageLines[2].find(L"burnerIndex=-1 is below 0; the first burner is used."), std::wstring::npos);
}

}  // namespace

namespace {

// The window says a full disk at Convert, before anything is encoded.
TEST_F(WizardTest, AFullDiskIsSaidAtConvert) {
    // A 1 MB tmpfs serves as the working folder; where none can be mounted, the test is skipped.
    const SmallDisk small(temp / "small", "1m");
    if (!small.mounted) GTEST_SKIP() << "no tmpfs can be mounted here";
    vidorra.settings.workingFolder = platform::Widen(small.path);
    // 600 s of video cannot fit in 1 MB, so Convert refuses with one box before anything is
    // encoded.
    AddMovies({600});
    logic.GoToPage(3);
    logic.ConvertClicked();
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].caption, L"Not enough free space.");
    EXPECT_NE(view.boxes[0].text.find(L"There is not enough free space for the DVD folder"), std::wstring::npos);
    EXPECT_TRUE(vidorra.calls.empty());
}

}  // namespace

namespace {

// Tool lines that come faster than the window handles them wait in a bounded queue: the rest
// is counted in one line; progress and ends are never left out.
TEST_F(WizardTest, AFloodOfToolLinesIsBounded) {
    logic.GoToPage(4);
    // Posts 250 lines beyond kMostLinesInFlight, then one progress. The queue stops at
    // kMostLinesInFlight + 1 entries, and the left-out lines are counted in a single line at index
    // kMostLinesInFlight − 1.
    for (size_t i = 0; i < WindowPoster::kMostLinesInFlight + 250; ++i) logic.Poster().EncodeLine(L"[Enc] line");
    logic.Poster().EncodeProgress(FloatBits(1.0f));
    EXPECT_EQ(sink.queue.size(), WindowPoster::kMostLinesInFlight + 1);
    sink.Pump(logic);
    ASSERT_EQ(logic.messageLines.size(), WindowPoster::kMostLinesInFlight + 1);
    EXPECT_EQ(logic.messageLines[WindowPoster::kMostLinesInFlight - 1],
              L"[250 lines of tool output were left out: they came faster than they could be shown.]");
}

}  // namespace
