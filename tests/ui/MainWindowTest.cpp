/*
 * Drives the Qt MainWindow as a user would, on a virtual burner and real clip files, and checks
 * what its widgets and the Vidorra object show afterwards. Each MainWindowTest writes a settings
 * file with burning on, builds and shows the window, and waits for its logic to report start-up
 * before acting. A click that opens a modal dialog does not return until the dialog closes, so
 * WhenModal is armed first and its timer answers the dialog from inside that dialog's own event
 * loop. JobEnds waits on the Next button's caption for an encode or burn to finish. The last test
 * runs the built program as a child process and hangs it up.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <cstdlib>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <functional>

#include "platform/ChildProcess.h"
#include "platform/TextCodec.h"
#include "tests/support/Clips.h"
#include "tests/support/DvdReader.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDrives.h"
#include "ui/ModalResults.h"
#include "ui/desktop/MainWindow.h"
#include "ui/desktop/VideoFileFilter.h"

namespace {

namespace fs = std::filesystem;

// Stands in for the window's address opener, keeping each address it is asked to open in opened so
// a test can check that none was opened.
class RecordingOpener : public AddressOpener {
public:
    void Open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

// Clicks at the centre of the widget's rectangle, where a button takes the click as a whole.
void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center()); }

// Runs the event loop until `done`, at most `seconds`.
bool Until(const std::function<bool()>& done, int seconds) {
    QElapsedTimer timer;
    timer.start();
    // done is checked before any events are processed, so a condition that is already true returns
    // at once. Each pass processes pending events for at most 50 ms, and after seconds*1000 ms
    // without done the function returns false.
    while (!done()) {
        if (timer.elapsed() > seconds * 1000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Acts on the next modal window of type T once it is up (the caller then opens it).
// A message box it did not expect is reported and closed, so no test waits for ever.
template <typename T>
void WhenModal(std::function<void(T*)> act) {
    // The timer has no parent; the slot stops and deletes it once a modal of type T appears. It
    // must be armed before the call that opens the modal, because that call returns only after the
    // dialog has closed.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        // Polled every 20 ms, including from inside the modal's own exec loop; qobject_cast gives
        // null when no modal is up or when the modal is of another type, so polling simply goes
        // on.
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            // The delayed check captures this guarded pointer, but it closes whatever modal is
            // active at that moment.
            QPointer<QDialog> acted = modal;
            // Half a second after act runs, each dialog still modal is reported as a failure, with
            // a message box's text, and rejected. The loop repeats until no dialog is modal, so a
            // box nested under another is closed too.
            QTimer::singleShot(500, [acted] {
                // Anything still open now was not expected: closed, and reported.
                while (auto* left = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    const auto* box = qobject_cast<QMessageBox*>(left);
                    ADD_FAILURE() << "still open: " << left->metaObject()->className() << " "
                                  << (box ? box->text().toStdString() : std::string());
                    left->done(QDialog::Rejected);
                    QApplication::processEvents();
                }
            });
            // act is expected to close the modal itself; the 500 ms check catches an act that does
            // not.
            act(modal);
        }
    });
    poll->start(20);
}

// Holds a temporary folder with the drive images, the settings file and the working folder, one
// virtual burner, the application object and the window. SetUp builds the window once the other
// members exist.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The burner gets an empty DVD-R of 2298496 sectors. image is the file that stands for the
        // disc, read back by ReadDvd and ReadFileBytes after a burn.
        image = drives.Add("burner", "9,0,0", "DVD-R", "empty", 2298496);
        VidorraSetting stored;
        stored.workingFolder = platform::Widen(temp / "work");
        stored.burnEnabled = true;
        stored.eject = false;
        stored.removeFiles = false;
        stored.vistaTheme = false;
        // Saved before the window is built, so the window starts with these values: burning on,
        // and neither eject nor file removal, which leaves the disc image and the DVD folder
        // readable after a burn.
        ASSERT_TRUE(stored.Save(platform::Widen(temp / "settings.ini")));
        WizardSetup setup;
        setup.toolFolder = platform::Widen(BinFolder());
        setup.settingsPath = platform::Widen(temp / "settings.ini");
        window = std::make_unique<MainWindow>(vidorra, setup, opener);
        window->show();
        // Start-up runs from the event loop after show, and the burner and speed lists are filled
        // only then; up to 30 s are allowed.
        ASSERT_TRUE(Until([this] { return window->Logic().StartedUp(); }, 30));
    }
    void TearDown() override {
        // Closing before destroying lets the window's close handling run, which saves the
        // settings, as the closing test checks.
        window->close();
        window.reset();
    }
    // Waits for the job on the working page to end.
    bool JobEnds() {
        // While a job runs, the Next button reads "Cancel". It reads "Next >" again when the job
        // ends, whether the job succeeded, failed or was cancelled. Two minutes are allowed for a
        // real encode and burn.
        return Until([this] { return window->bt_next->text() == "Next >"; }, 120);
    }

    TempFolder temp;
    VirtualDrives drives{temp / "drives"};
    std::string image;
    Vidorra vidorra;
    RecordingOpener opener;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, ControlsByTheirNamesAndTheFileFilters) {
    for (const char* name : {"bt_video",
                             "lb_file",
                             "btp_file",
                             "bt_output",
                             "lb_video",
                             "btp_video",
                             "bt_burn",
                             "lb_burn",
                             "btp_burn",
                             "bt_help",
                             "VistaButton3",
                             "bt_prev",
                             "bt_next",
                             "p_video",
                             "p_output",
                             "p_burn",
                             "p_convert",
                             "p_working",
                             "p_end",
                             "vst_movie",
                             "bt_add",
                             "bt_delete",
                             "bt_up",
                             "bt_down",
                             "cb_videoFormat",
                             "cb_TVScreen",
                             "cb_quality",
                             "cb_burnEnabled",
                             "lb_target",
                             "cb_burnerList",
                             "cb_speeds",
                             "bt_eject",
                             "cb_removeAfterBurn",
                             "cb_ejectAfterBurn",
                             "lb_diskLabel",
                             "ed_diskLabel",
                             "bt_convert",
                             "lb_action",
                             "lb_time",
                             "pb_encode",
                             "pb_burn",
                             "st_message",
                             "rb_close",
                             "rb_new",
                             "rb_burn"})
        EXPECT_NE(window->findChild<QWidget*>(name), nullptr) << name;
    // The popup menus are looked up through MainWindow::Menu rather than as child widgets.
    for (const char* menu : {"pm_videolist", "pm_video", "pm_burn", "pm_help"}) EXPECT_NE(window->Menu(menu), nullptr) << menu;
    // The burner found at start-up is offered, with its speeds.
    EXPECT_EQ(window->cb_burnerList->count(), 1);
    EXPECT_EQ(window->cb_speeds->itemText(0), "Max");
    // Each filter reads "Name (patterns)". section('(', -1) takes the text after the last
    // parenthesis, chopped(1) drops the closing one, and split(' ') gives the glob list for
    // QDir::match. Filter 0 must take an upper-case .MKV name, the last filter a name without
    // extension, and filter 1 must refuse an .mp4.
    const QStringList filters = QtNameFilters();
    ASSERT_EQ(filters.size(), 17);
    EXPECT_TRUE(filters[6].startsWith("MPEG-2 files (*.vob, *.ts) ("));
    EXPECT_TRUE(QDir::match(filters[0].section('(', -1).chopped(1).split(' '), "HOLIDAY.MKV"));
    EXPECT_TRUE(QDir::match(filters[16].section('(', -1).chopped(1).split(' '), "README"));
    EXPECT_FALSE(QDir::match(filters[1].section('(', -1).chopped(1).split(' '), "holiday.mp4"));
}

// The whole path as a person walks it: two clips through the file dialog, Next to the
// large button, the encode and the burn onto a blank DVD-R, the end page, a new compilation.
TEST_F(MainWindowTest, FromTwoClipsToABurnedDisc) {
    // The first name contains a space, so the dialog's file-name field below quotes each name.
    const std::string first = temp / "first day.mp4", second = temp / "second.mp4";
    ASSERT_TRUE(MakeClip(first, {320, 240, "25", 2}));
    ASSERT_TRUE(MakeClip(second, {320, 240, "25", 3}));
    // Armed before the click on bt_add, which blocks in the dialog until the timer accepts it.
    // setDirectory makes the two quoted names resolve inside the temporary folder.
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(QString::fromStdString(temp.path()));
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"first day.mp4\" \"second.mp4\"");
        static_cast<QDialog*>(dialog)->accept();
    });
    Click(window->bt_add);
    ASSERT_EQ(window->vst_movie->model()->rowCount(), 2);
    EXPECT_EQ(window->vst_movie->model()->index(0, 0).data().toString(), "first day.mp4");
    // Each movie row has four detail rows as its children in the tree model.
    EXPECT_EQ(window->vst_movie->model()->rowCount(window->vst_movie->model()->index(0, 0)), 4);
    // Two clicks lead from the video page through the output page to the burn page, where the
    // label is typed; the third click reaches the convert page.
    Click(window->bt_next);
    Click(window->bt_next);
    window->ed_diskLabel->setFocus();
    QTest::keyClicks(window->ed_diskLabel, "OUR HOLIDAY");
    Click(window->bt_next);
    EXPECT_TRUE(window->p_convert->isVisible());
    EXPECT_EQ(window->bt_next->text(), "Convert");
    // Starts the encode and, with burning on, the blank and burn onto the virtual DVD-R. The
    // window moves to the working page at once, and the job runs while JobEnds pumps events.
    Click(window->bt_convert);
    EXPECT_TRUE(window->p_working->isVisible());
    EXPECT_EQ(window->bt_next->text(), "Cancel");
    ASSERT_TRUE(JobEnds()) << window->lb_action->text().toStdString();
    EXPECT_EQ(window->lb_action->text(), "Operations terminated. Click Next to continue.");
    // Every message line held by the logic has one row in the message view.
    EXPECT_EQ(window->st_message->model()->rowCount(), static_cast<int>(window->Logic().messageLines.size()));
    EXPECT_EQ(window->Logic().messageLines.back(), L"Birn finished");
    EXPECT_EQ(window->pb_burn->value(), 100);
    const DvdLayout dvd = ReadDvd(image);
    EXPECT_EQ(dvd.chapterSeconds.size(), 2u) << dvd.output;
    // The volume identifier, as the label was typed.
    EXPECT_EQ(ReadFileBytes(image).substr(16 * 2048 + 40, 32), "OUR HOLIDAY" + std::string(21, ' '));
    Click(window->bt_next);
    EXPECT_TRUE(window->p_end->isVisible());
    // A radio button takes clicks on its circle and its text.
    QTest::mouseClick(window->rb_new, Qt::LeftButton, Qt::NoModifier, QPoint(6, window->rb_new->height() / 2));
    EXPECT_EQ(window->bt_next->text(), "New");
    // Starts a new compilation: back on the video page, with the list emptied both in the view and
    // in the Vidorra object.
    Click(window->bt_next);
    EXPECT_TRUE(window->p_video->isVisible());
    EXPECT_EQ(window->vst_movie->model()->rowCount(), 0);
    EXPECT_EQ(vidorra.MovieCount(), 0);
}

// "Burn an existing compilation": a folder chosen in the folder dialog, burned onto a blank disc.
TEST_F(MainWindowTest, BurnAnExistingCompilation) {
    // MakeDvdFolder builds a finished DVD-Video folder. Its name contains a space and is given
    // whole in the dialog's file-name field.
    const std::string folder = temp / "made earlier";
    ASSERT_TRUE(MakeDvdFolder(folder, 2));
    // The burn tab's drop button switches to the burn page and also pops up pm_burn, as the check
    // on the menu below shows.
    Click(window->btp_burn);
    EXPECT_TRUE(window->p_burn->isVisible());
    // Armed now, because triggering mi_burnExisting opens the folder dialog and blocks until this
    // answers it with the prepared folder.
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(QString::fromStdString(temp.path()));
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(folder));
        static_cast<QDialog*>(dialog)->accept();
    });
    // The drop button opened its menu; the user picks the item, which closes it.
    QMenu* menu = window->Menu("pm_burn");
    EXPECT_TRUE(menu->isVisible());
    // trigger() runs the action but leaves the popup open, so the menu is hidden first, as a real
    // click on the item would do.
    menu->hide();
    menu->findChild<QAction*>("mi_burnExisting")->trigger();
    EXPECT_TRUE(window->Logic().burnOnly);
    // In burn-only mode the burn checkbox is disabled, since burning is the whole job.
    EXPECT_FALSE(window->cb_burnEnabled->isEnabled());
    Click(window->bt_next);
    // Next leads from the burn page to the convert page, where the caption reads "Burn" in this
    // mode; the second Next starts the burn.
    EXPECT_EQ(window->bt_next->text(), "Burn");
    Click(window->bt_next);
    ASSERT_TRUE(JobEnds()) << window->lb_action->text().toStdString();
    EXPECT_EQ(window->lb_action->text(), "Operations terminated. Click Next to continue.");
    EXPECT_EQ(ReadDvd(image).titles, 1);
    // The settings from SetUp keep removal off, so the chosen folder survives its burn.
    EXPECT_TRUE(fs::exists(folder + "/VIDEO_TS/VIDEO_TS.IFO")) << "kept: removing is off";
}

// A compilation that fails says why on the working page, goes no further and gives Next back.
TEST_F(MainWindowTest, AFailedCompilationSaysWhy) {
    const std::string clip = temp / "gone.mp4";
    ASSERT_TRUE(MakeClip(clip, {320, 240, "25", 2}));
    // FilesDropped reads the clip while it still exists, so its row is valid.
    window->Logic().FilesDropped({platform::Widen(clip)});
    ASSERT_EQ(window->vst_movie->model()->rowCount(), 1);
    // The file goes away after it was read; burning is off.
    fs::remove(clip);
    // Clicks the checkbox's indicator, 6 px in. The settings object changes at once, so the
    // compilation below does not burn.
    QTest::mouseClick(window->cb_burnEnabled, Qt::LeftButton, Qt::NoModifier, QPoint(6, window->cb_burnEnabled->height() / 2));
    EXPECT_FALSE(vidorra.settings.burnEnabled);
    // GoToPage(3) jumps straight to the convert page without Next's checks.
    window->Logic().GoToPage(3);
    Click(window->bt_convert);
    ASSERT_TRUE(JobEnds());
    EXPECT_TRUE(window->lb_action->text().startsWith("The compilation failed: ")) << window->lb_action->text().toStdString();
    EXPECT_TRUE(window->lb_action->text().endsWith(" Click Next to continue."));
    EXPECT_TRUE(window->bt_next->isEnabled());
    // The working folder the failed compilation was writing into no longer exists.
    EXPECT_FALSE(fs::exists(platform::Narrow(vidorra.GetWorkingFolder()))) << "the unfinished folder is removed";
}

// Files dropped from a file manager come in the order given; Delete removes the selected
// video; the themed buttons answer the keyboard.
TEST_F(MainWindowTest, DropsDeleteAndTheKeyboard) {
    QMimeData data;
    // Three paths that do not exist, given out of alphabetical order, so the list's order shows
    // that the drop order was kept and not sorted.
    data.setUrls({QUrl::fromLocalFile("/nowhere/c.avi"), QUrl::fromLocalFile("/nowhere/a.avi"), QUrl::fromLocalFile("/nowhere/b.avi")});
    QWidget* viewport = window->vst_movie->viewport();
    // Three unreadable files: three error boxes, each answered.
    auto* answer = new QTimer(window.get());
    QObject::connect(answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(QMessageBox::Ok);
    });
    answer->start(20);
    // The list's viewport must accept the drag-enter before a drop is delivered; both events go
    // straight to the viewport through sendEvent.
    QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    answer->stop();
    QAbstractItemModel* model = window->vst_movie->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(0, 0).data().toString(), "c.avi");
    EXPECT_EQ(model->index(2, 0).data().toString(), "b.avi");
    window->vst_movie->setCurrentIndex(model->index(1, 0));
    window->vst_movie->setFocus();
    // Row 1 holds a.avi, so after Delete the order is c.avi, b.avi.
    QTest::keyClick(window->vst_movie, Qt::Key_Delete);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(vidorra.GetMovieFileName(1), L"/nowhere/b.avi");
    // Space on the focused "down" button moves the selected video down.
    window->vst_movie->setCurrentIndex(model->index(0, 0));
    window->bt_down->setFocus(Qt::TabFocusReason);
    // Row 0, c.avi, moves below b.avi to index 1.
    QTest::keyClick(window->bt_down, Qt::Key_Space);
    EXPECT_EQ(vidorra.GetMovieFileName(1), L"/nowhere/c.avi");
    EXPECT_EQ(window->vst_movie->currentIndex().row(), 1) << "the moved video stays selected";
    // The themed button keeps tab focus in its policy, so the keyboard can reach it.
    EXPECT_EQ(window->bt_down->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

TEST_F(MainWindowTest, PostedMessagesKeepTheirOrder) {
    // Reaches the working page by way of the convert page; posted encoder lines are shown there.
    window->Logic().GoToPage(3);
    window->Logic().GoToPage(4);
    // Posted through the Poster, as the encoding side would post them; they reach the logic only
    // when the event loop runs.
    for (int i = 0; i < 200; ++i) window->Logic().Poster().EncodeLine(L"[Enc] line " + std::to_wstring(i));
    // One processEvents pass delivers all 200 lines, in the order they were posted.
    QApplication::processEvents();
    ASSERT_EQ(window->Logic().messageLines.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(window->Logic().messageLines[static_cast<size_t>(i)], L"[Enc] line " + std::to_wstring(i));
    EXPECT_EQ(window->st_message->model()->rowCount(), 200);
}

TEST_F(MainWindowTest, ClosingSavesTheSettingsAndTheLogoOpensNothingWithoutAHomePage) {
    // setCurrentIndex does not emit activated, which is the signal the window acts on, so the
    // signal is emitted by hand as a user's choice would emit it.
    window->cb_quality->setCurrentIndex(2);
    emit window->cb_quality->activated(2);
    // The WizardSetup built in SetUp has no home page, so the logo button asks the opener for
    // nothing.
    Click(window->VistaButton3);
    EXPECT_TRUE(opener.opened.empty());
    // Closing saves the settings to the file SetUp wrote; reloading that file must show the chosen
    // quality.
    window->close();
    VidorraSetting saved;
    saved.Load(platform::Widen(temp / "settings.ini"));
    EXPECT_EQ(saved.quality, 2);
}

// The erase question has Cancel as its default: Enter never erases a disc.
TEST_F(MainWindowTest, EnterNeverErasesADisc) {
    // Added under the name used in SetUp, this turns the burner's disc into a written DVD-RW,
    // which CheckMedia meets with the erase question.
    drives.Add("burner", "9,0,0", "DVD-RW", "complete", 2297888, "old");
    bool cancelIsDefault = false;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        // Return presses the default button. With Cancel as the default, CheckMedia gets Cancel
        // and returns false.
        cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel);
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_FALSE(window->Logic().CheckMedia());
    EXPECT_TRUE(cancelIsDefault);
}

// A closed session (SIGHUP) closes the window as SIGTERM does: the program ends well and saves
// its settings, instead of dying on the spot.
TEST(DesktopProgram, AHangUpClosesTheWindowCleanly) {
    // The settings file the child writes under XDG_CONFIG_HOME. It is removed first, so finding it
    // afterwards shows the child saved it on the way out.
    const std::string settings = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Quorvel/RavuvuzIridezi/settings.ini";
    std::filesystem::remove(settings);
    platform::ChildSpec spec;
    spec.argv = {BinFolder() + "/vidorra"};
    // The offscreen platform lets the program show its window without a display; the child's error
    // output is discarded.
    spec.extraEnvironment = {"QT_QPA_PLATFORM=offscreen"};
    spec.discardErrors = true;
    platform::ChildProcess program;
    ASSERT_TRUE(program.Start(spec));
    // Time to start up and show its window.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // kill returns 0 once the signal is sent. The child then has 20 s to close its window and exit
    // with success rather than end on the signal.
    ASSERT_EQ(::kill(program.Pid(), SIGHUP), 0);
    ASSERT_TRUE(program.WaitFor(std::chrono::seconds(20)));
    EXPECT_TRUE(program.Exit().Succeeded()) << "code " << program.Exit().code << ", signal " << program.Exit().signal;
    EXPECT_TRUE(std::filesystem::exists(settings)) << "the settings were saved on the way out";
}

}  // namespace
