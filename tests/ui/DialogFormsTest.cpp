/*
 * Drives the real Qt dialog forms with mouse and keyboard events while their modal loops run, and
 * checks what reaches the shared VidorraSetting record they are built on. RunWith queues a test
 * body on a zero-delay timer, so the body runs inside the loop that Execute starts; the body must
 * end the dialog, or Execute never returns. The Properties form is checked for its control names,
 * for OK against Cancel or frame close, for the toolkit's folder chooser and for anchored layout
 * on resize. The About and reminder forms are checked for the logo link, the chrome switch, the
 * check box and the closing answers.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/TextCodec.h"
#include "ui/ModalResults.h"
#include "ui/TFrmAbout.h"
#include "ui/TFrmNewVersionReminder.h"
#include "ui/TFrmProperties.h"

namespace {

// Runs `inside` once the dialog's modal loop runs; the dialog must be closed by it.
int RunWith(const std::function<int()>& execute, std::function<void()> inside) {
    // A zero-delay single shot fires only once an event loop spins, which here is the modal loop
    // inside execute. The lambda takes ownership of inside so the body is still alive when the
    // timer fires.
    QTimer::singleShot(0, [inside = std::move(inside)] { inside(); });
    return execute();
}

// Clicks the centre of the control, which suits push buttons but not check boxes.
void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center()); }

// A check box takes clicks on its box and its text only.
void Tick(QWidget* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2)); }

// Keeps every address it is asked to open, in order, so a test can compare the list instead of
// launching anything.
class RecordingOpener : public AddressOpener {
public:
    void Open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

// Builds the form with system major version 0 and looks up every control by object name, so a
// renamed control fails here with its name in the message.
TEST(TFrmProperties, ControlsByTheirNames) {
    VidorraSetting live;
    TFrmProperties form(nullptr, live, 0);
    for (const char* name : {"pc_properties", "ts_tvformat", "ts_encoding", "ts_window", "lb_videoformat", "cb_videoformat", "lb_tvscreen",
                             "cb_screenformat", "lb_workingfolder", "ed_workingfolder", "Button3", "cb_vistatheme", "bt_ok", "bt_cancel"})
        EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(form.windowTitle(), "Properties");
    EXPECT_EQ(form.size(), QSize(346, 263));
    // With major version 0 the third tab, the window page, stays visible; the logic tests show
    // that only version 6 hides it.
    EXPECT_TRUE(form.pc_properties->isTabVisible(2));
}

// Each input is a real event, so the test covers both the widget wiring and the OK path that
// copies the choices into the live record.
TEST(TFrmProperties, ChoicesMadeWithTheKeyboardAndMouseReachTheLiveSettingsOnOk) {
    VidorraSetting live;
    live.videoFormat = 0;
    live.screenFormat = 0;
    live.vistaTheme = true;
    live.quality = 1;
    // The form shows neither quality nor burnerSpeed; both are expected unchanged after OK.
    live.burnerSpeed = 2770;
    TFrmProperties form(nullptr, live, 0);
    // Execute(0) opens on the first page, which the body checks first.
    const int result = RunWith([&] { return form.Execute(0); },
                               [&] {
                                   EXPECT_EQ(form.pc_properties->currentIndex(), 0);
                                   // Two Down presses move video format 0 to 2, and the one Down
                                   // below moves screen format 0 to 1.
                                   QTest::keyClick(form.cb_videoformat, Qt::Key_Down);
                                   QTest::keyClick(form.cb_videoformat, Qt::Key_Down);
                                   QTest::keyClick(form.cb_screenformat, Qt::Key_Down);
                                   // The theme box sits on page 2, so that page is shown first; a
                                   // box on a hidden page would not take the click.
                                   form.pc_properties->setCurrentIndex(2);
                                   Tick(form.cb_vistatheme);
                                   // Typed text is not a folder choice.
                                   QTest::keyClicks(form.ed_workingfolder, "/typed");
                                   // Checked before OK, because the form edits a private copy
                                   // until then.
                                   EXPECT_EQ(live.videoFormat, 0) << "nothing reaches the live record before OK";
                                   // The dialog ends here, so RunWith can return with modal::ok.
                                   Click(form.bt_ok);
                               });
    EXPECT_EQ(result, modal::ok);
    EXPECT_EQ(live.videoFormat, 2);
    EXPECT_EQ(live.screenFormat, 1);
    EXPECT_FALSE(live.vistaTheme);
    // Only the chooser sets the folder, so the typed text leaves the default-constructed value in
    // place.
    EXPECT_EQ(live.workingFolder, VidorraSetting().workingFolder);
    EXPECT_EQ(live.quality, 1);
    EXPECT_EQ(live.burnerSpeed, 2770);
}

TEST(TFrmProperties, CancelAndTheWindowsCloseButtonLeaveTheLiveSettings) {
    // The pass with false closes with the Cancel button and the pass with true closes the window
    // itself; both must give modal::cancel.
    for (bool byFrame : {false, true}) {
        VidorraSetting live;
        live.screenFormat = 2;
        TFrmProperties form(nullptr, live, 0);
        const int result = RunWith([&] { return form.Execute(0); },
                                   [&] {
                                       // Up moves screen format 2 to 1, the abandoned value.
                                       QTest::keyClick(form.cb_screenformat, Qt::Key_Up);
                                       EXPECT_EQ(form.cb_screenformat->currentIndex(), 1);
                                       if (byFrame) {
                                           form.close();
                                       } else {
                                           Click(form.bt_cancel);
                                       }
                                   });
        EXPECT_EQ(result, modal::cancel) << byFrame;
        EXPECT_EQ(live.screenFormat, 2) << byFrame;
        // Shown again, the dialog shows the live value, not the abandoned one.
        RunWith([&] { return form.Execute(0); },
                [&] {
                    // Index 2 again proves the form reloads from the live record on each Execute
                    // rather than keeping its last copy.
                    EXPECT_EQ(form.cb_screenformat->currentIndex(), 2);
                    Click(form.bt_cancel);
                });
    }
}

// The "..." button runs the toolkit's own folder dialog: a confirmed folder is taken, a
// cancelled choice changes nothing.
TEST(TFrmProperties, FolderDialogConfirmedAndCancelled) {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs from sharing one folder.
    const fs::path chosen = fs::temp_directory_path() / ("vidorra-chosen-" + std::to_string(getpid()));
    fs::create_directories(chosen);
    VidorraSetting live;
    live.workingFolder = L"/nowhere/yet";
    TFrmProperties form(nullptr, live, 0);
    for (bool confirm : {false, true}) {
        // Execute(1) opens on the encoding page, which holds the folder edit and its button.
        RunWith([&] { return form.Execute(1); },
                [&] {
                    // Queued before the click, because the click opens the chooser's own modal
                    // loop and does not return until the chooser is gone; the timer fires inside
                    // that loop, where the chooser is the active modal widget.
                    QTimer::singleShot(0, [&] {
                        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                        ASSERT_NE(chooser, nullptr);
                        if (confirm) {
                            chooser->setDirectory(QString::fromStdString(chosen.string()));
                            chooser->selectFile(QString::fromStdString(chosen.string()));
                            static_cast<QDialog*>(chooser)->accept();
                        } else {
                            chooser->reject();
                        }
                    });
                    // Opens the chooser; the nested timer above answers it.
                    Click(form.Button3);
                    // OK applies the copy: the chosen folder if one was confirmed, or the
                    // unchanged earlier folder.
                    Click(form.bt_ok);
                });
        // Widen turns the narrow path into the wide string the setting stores, so the two can be
        // compared.
        EXPECT_EQ(live.workingFolder, confirm ? platform::Widen(chosen.string()) : L"/nowhere/yet") << confirm;
    }
    // Removes the folder made at the start.
    fs::remove_all(chosen);
}

// Each case names the edges a control holds and its expected place after the parent grows from
// 100x100 to 150x120, a growth of 50 by 20.
TEST(Anchors, PlacesByTheEdgesHeld) {
    const QRect drawn(10, 20, 30, 40);
    const QSize in(100, 100), now(150, 120);
    const struct {
        int edges;
        QRect placed;
    } cases[] = {
        {Anchors::left | Anchors::top, QRect(10, 20, 30, 40)},
        {Anchors::right | Anchors::bottom, QRect(60, 40, 30, 40)},
        {Anchors::all, QRect(10, 20, 80, 60)},
        {Anchors::left | Anchors::top | Anchors::right, QRect(10, 20, 80, 40)},
        {0, QRect(35, 30, 30, 40)},
    };
    // For right and bottom x goes 10+50=60 and y 20+20=40 with the size kept; for all four edges
    // the size grows to 30+50=80 by 40+20=60; with no edge the control keeps its size and moves by
    // half the growth, to 35,30.
    for (const auto& c : cases) EXPECT_EQ(Anchors::Place(drawn, c.edges, in, now), c.placed) << c.edges;
    // A parent smaller than drawn never gives a negative size.
    EXPECT_EQ(Anchors::Place(drawn, Anchors::all, in, QSize(50, 50)).size(), QSize(0, 0));
}

// Widened, the dialog stretches the folder edit and keeps the buttons at their corner, with
// its own frame and inside the chrome alike.
TEST(TFrmProperties, AnchoredControlsFollowAResize) {
    // The same form is reused for both passes, with and without its own chrome.
    VidorraSetting live;
    TFrmProperties form(nullptr, live, 0);
    for (bool chrome : {false, true}) {
        form.SetChrome(chrome);
        RunWith([&] { return form.Execute(1); },
                [&] {
                    // Measured before the resize, so each expectation below is a plain difference.
                    const QSize client = form.CurrentClient();
                    const int editWidth = form.ed_workingfolder->width();
                    const int buttonMargin = form.ts_encoding->width() - form.Button3->x();
                    form.resize(form.size() + QSize(100, 40));
                    // Lets the resize event be handled, so the anchored controls are placed again
                    // before they are measured.
                    QApplication::processEvents();
                    // The client area grows by exactly the amount the window grew, whether the
                    // frame is the desktop's or the form's chrome.
                    EXPECT_EQ(form.CurrentClient(), client + QSize(100, 40)) << chrome;
                    EXPECT_EQ(form.ed_workingfolder->width(), editWidth + 100) << chrome;
                    EXPECT_EQ(form.ts_encoding->width() - form.Button3->x(), buttonMargin) << chrome;
                    // The folder button keeps a fixed 7-pixel step from the edit's right edge as
                    // the edit stretches.
                    EXPECT_EQ(form.Button3->x() - form.ed_workingfolder->geometry().right(), 7) << chrome;
                    // The Cancel and OK positions are their drawn places moved by the full growth,
                    // as right and bottom anchoring gives.
                    EXPECT_EQ(form.bt_cancel->geometry().bottomRight(), QPoint(337 + 100, 254 + 40)) << chrome;
                    EXPECT_EQ(form.bt_ok->geometry().topLeft(), QPoint(183 + 100, 230 + 40)) << chrome;
                    // Shrinks back so the next pass measures from the drawn size.
                    form.resize(form.size() - QSize(100, 40));
                    Click(form.bt_cancel);
                });
    }
}

TEST(TFrmAbout, ShowsTheVersionAndOpensTheHomePageFromTheLogo) {
    RecordingOpener opener;
    TFrmAbout form(nullptr, opener, "https://example.com/vidorra");
    SVVersion version;
    version.Load();
    // The label shows the same text the pure VersionCaption gives for the loaded version.
    EXPECT_EQ(form.lb_version->text().toStdWString(), AboutDialog::VersionCaption(version));
    EXPECT_EQ(form.Image1->cursor().shape(), Qt::PointingHandCursor);
    const int result = RunWith([&] { return form.Execute(); },
                               [&] {
                                   // The logo reacts to a press with the right button too; one
                                   // recorded address is expected after it.
                                   QTest::mousePress(form.Image1, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
                                   Click(form.bt_OK);
                               });
    EXPECT_EQ(result, modal::ok);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.com/vidorra"});

    RecordingOpener none;
    // An empty home page leaves the logo inert: no pointing hand, and a press opens nothing.
    TFrmAbout plain(nullptr, none, "");
    EXPECT_NE(plain.Image1->cursor().shape(), Qt::PointingHandCursor);
    QTest::mousePress(plain.Image1, Qt::LeftButton);
    EXPECT_TRUE(none.opened.empty());
}

// With the setting off the dialogs have the desktop's frame; on, their own chrome; and the
// client area is the one drawn either way.
TEST(Dialogs, ChromeFollowsTheSettingAndKeepsTheClientArea) {
    VidorraSetting live;
    RecordingOpener opener;
    TFrmAbout about(nullptr, opener, "");
    TFrmNewVersionReminder reminder(nullptr, live, "");
    const struct {
        ThemedDialog* dialog;
        QSize client;
    } dialogs[] = {{&about, {358, 186}}, {&reminder, {408, 113}}};
    // The sequence on, off, on switches the chrome both ways and back again.
    for (bool on : {true, false, true}) {
        live.vistaTheme = on;
        about.ApplySettings(live);
        reminder.ApplySettings(live);
        for (const auto& d : dialogs) {
            EXPECT_EQ(d.dialog->Chrome().Enabled(), on) << d.dialog->windowTitle().toStdString();
            EXPECT_EQ(d.dialog->windowFlags().testFlag(Qt::FramelessWindowHint), on);
            // The client area stays at the drawn size in every state, so switching frames never
            // crops or pads the content.
            EXPECT_EQ(d.dialog->CurrentClient(), d.client);
        }
    }
    // The About chrome is fixed in size, while the reminder's can be resized.
    EXPECT_FALSE(about.Chrome().ResizeEnabled());
    EXPECT_TRUE(reminder.Chrome().ResizeEnabled());
}

// The box means do not remind, so the live value true starts it unchecked.
TEST(TFrmNewVersionReminder, CheckBoxAndAnswers) {
    VidorraSetting live;
    live.checkVersion = false;
    live.checkVersionRemind = true;
    TFrmNewVersionReminder form(nullptr, live, "www.example.com");
    form.ApplySettings(live);
    EXPECT_FALSE(form.cb_reminder->isChecked());
    EXPECT_TRUE(form.lb_version->text().contains("www.example.com"));
    const int result = RunWith([&] { return form.Execute(); },
                               [&] {
                                   // Each tick writes straight into the live record, unlike the
                                   // Properties form; three ticks leave it checked and the
                                   // reminder off.
                                   Tick(form.cb_reminder);
                                   EXPECT_FALSE(live.checkVersionRemind);
                                   Tick(form.cb_reminder);
                                   EXPECT_TRUE(live.checkVersionRemind);
                                   Tick(form.cb_reminder);
                                   Click(form.bt_yes);
                               });
    EXPECT_EQ(result, modal::yes);
    // Yes turns version checking on.
    EXPECT_TRUE(live.checkVersion);
    EXPECT_FALSE(live.checkVersionRemind);
}

TEST(TFrmNewVersionReminder, ClosedByItsFrameNeitherYesNorNo) {
    for (bool chrome : {false, true}) {
        VidorraSetting live;
        live.checkVersion = false;
        live.vistaTheme = chrome;
        TFrmNewVersionReminder form(nullptr, live, "");
        form.ApplySettings(live);
        const int result = RunWith([&] { return form.Execute(); },
                                   [&] {
                                       if (chrome) {
                                           // The chrome's own close button.
                                           Click(form.Chrome().Button(TVistaManifest::close));
                                       } else {
                                           form.close();
                                       }
                                   });
        // Closing by the frame counts as neither answer, so version checking stays off.
        EXPECT_EQ(result, modal::cancel) << chrome;
        EXPECT_FALSE(live.checkVersion) << chrome;
    }
}

}  // namespace
