// Pictures of the main window as a person sees it, for the docs and for a look before a
// commit:
//   wizard_screenshots OUT_DIR
// It runs the real window offscreen on a private settings file, log and virtual blank DVD-R,
// with three short clips made by ffmpeg: each page, a real encode in progress, the file
// information and one message box of each kind.
#include <stdlib.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <functional>

#include "app/Vidorra.h"
#include "platform/ExecutablePath.h"
#include "platform/TextCodec.h"
#include "ui/desktop/MainWindow.h"

namespace {

// Prints the address instead of opening it, so a link clicked while pictures are taken opens
// nothing on the desktop.
class NoOpener : public AddressOpener {
public:
    void Open(const std::string& address) override { std::printf("(would open %s)\n", address.c_str()); }
};

// Saves each picture as NAME.png in the output folder and prints "wrote" or "FAILED" for it. ok
// stays true only while every save has worked, and main's exit code comes from it.
class Shots {
public:
    explicit Shots(QString into) : folder(std::move(into)) {}

    void Save(const QPixmap& picture, const QString& name) {
        const QString path = folder + "/" + name + ".png";
        const bool saved = picture.save(path);
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
        ok &= saved;
    }
    void Take(QWidget& window, const QString& name) {
        // Pending layout and repaints from the last logic call are processed first so that they
        // appear in the picture.
        Settle();
        Save(window.grab(), name);
    }
    // Grabs the modal window `open` brings up, then closes it with `result`.
    void TakeModal(const QString& name, const std::function<void()>& open, int result) {
        // The timer is armed before open() because open() blocks in the dialog's modal loop. The
        // 100 ms shot fires inside that loop, grabs the active modal dialog and ends it with
        // done(result), and that return lets open() come back.
        QTimer::singleShot(100, [this, name, result] {
            Settle();
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Without a modal QDialog the grab is skipped and the run is marked failed, rather
            // than a picture of some other window being saved.
            if (!dialog) {
                std::printf("FAILED %s: no modal window\n", qPrintable(name));
                ok = false;
                return;
            }
            Save(dialog->grab(), name);
            dialog->done(result);
        });
        open();
    }
    static void Settle() {
        // Several passes are made so that events posted while earlier ones were handled are
        // processed too.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // Runs the event loop until `done` or the time is up.
    static bool Until(const std::function<bool()>& done, int milliseconds) {
        QElapsedTimer timer;
        timer.start();
        // done is checked between event slices of at most 50 ms, so a 10000 ms limit is tested
        // roughly every 50 ms. On timeout the function only returns false and stops nothing.
        while (!done()) {
            if (timer.elapsed() > milliseconds) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return true;
    }

    bool ok = true;

private:
    QString folder;
};

// Any nonzero status from std::system counts as failure.
bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wizard_screenshots OUT_DIR\n");
        return 2;
    }
    // mkdtemp fills in the XXXXXX in place, so pattern then names the folder it created.
    char pattern[] = "/tmp/vidorra-shots-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string temp = pattern;
    // Our own log, settings and drives: nothing of the user's is touched.
    setenv("XDG_CONFIG_HOME", (temp + "/config").c_str(), 1);
    setenv("VIDORRA_VIRTUAL_DRIVES", (temp + "/drives").c_str(), 1);
    // Must be set before the QApplication below is constructed, or the platform plugin is already
    // chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(QString::fromStdString(temp + "/drives"));
    // Describes one empty DVD-R burner for the virtual drive folder. Its image line points into
    // the temporary folder, so a burn would write there.
    Write(temp + "/drives/burner.ini",
          "address=9,0,0\nproduct=Virtual DVD-R\nmedia=DVD-R\nstatus=empty\nsectors=2298496\nspeeds=4,8,16\nimage=" + temp + "/disc.iso\n");
    const struct {
        const char* name;
        const char* size;
        int seconds;
    } clips[] = {{"Holiday in Lisbon.mp4", "640x480", 20}, {"Birthday party.mkv", "1280x720", 15}, {"Garden.mp4", "720x576", 10}};
    std::vector<std::wstring> paths;
    for (const auto& clip : clips) {
        const std::string path = temp + "/" + clip.name;
        // Each clip is a lavfi test pattern with a 440 Hz tone of the same length. The path is
        // single-quoted because the names contain spaces. Any failure ends the program with 1
        // before a window exists.
        if (!Run("ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=" + std::string(clip.size) +
                 ":rate=25:duration=" + std::to_string(clip.seconds) +
                 " -f lavfi -i sine=frequency=440:duration=" + std::to_string(clip.seconds) + " -pix_fmt yuv420p '" + path + "'"))
            return 1;
        paths.push_back(platform::Widen(path));
    }
    // Written to the file named by setup.settingsPath below, so the window loads these values at
    // start-up. burnEnabled is on here so that the box clicked further down turns it off.
    VidorraSetting stored;
    stored.workingFolder = platform::Widen(temp + "/work");
    stored.vistaTheme = false;
    stored.burnEnabled = true;
    stored.videoFormat = 1;
    stored.burnerSpeed = 8;
    stored.Save(platform::Widen(temp + "/settings.ini"));

    QApplication application(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    Shots shots(out);
    Vidorra vidorra;
    NoOpener opener;
    WizardSetup setup;
    setup.toolFolder = platform::ExecutableFolder();
    setup.settingsPath = platform::Widen(temp + "/settings.ini");
    MainWindow window(vidorra, setup, opener);
    TfrmMain& logic = window.Logic();
    window.show();
    // StartedUp becomes true once the window has run its start-up. The wait is capped at 10 s and
    // its result is not checked.
    Shots::Until([&] { return logic.StartedUp(); }, 10000);

    shots.Take(window, "main_page0_empty");
    logic.FilesDropped(paths);
    // Expands the first movie to show its detail rows and selects the second top-level row.
    window.vst_movie->expand(window.vst_movie->model()->index(0, 0));
    window.vst_movie->setCurrentIndex(window.vst_movie->model()->index(1, 0));
    shots.Take(window, "main_page0_videos");
    for (int page : {1, 2, 3}) {
        logic.GoToPage(page);
        shots.Take(window, QString("main_page%1").arg(page));
    }
    // A real encode, without burning, caught in the middle.
    window.cb_burnEnabled->click();
    logic.GoToPage(3);
    logic.ConvertClicked();
    const bool encoding =
        Shots::Until([&] { return window.pb_encode->value() * 4 >= window.pb_encode->maximum() && logic.messageLines.size() >= 8; }, 60000);
    if (!encoding) std::printf("(the encode did not get far: the picture shows where it was)\n");
    shots.Take(window, "main_page4_encoding");
    // On the working page a running job is cancelled. The caption returns to "Next >" once the
    // window sees no job running.
    logic.NextClicked();  // Cancel
    Shots::Until([&] { return logic.NextCaption() == L"Next >"; }, 30000);
    logic.GoToPage(5);
    shots.Take(window, "main_page5");

    logic.GoToPage(0);
    // Chrome is turned on only for this picture and turned off again, so the dialogs that follow
    // are pictured without it.
    vidorra.settings.vistaTheme = true;
    logic.ApplySettings(vidorra.settings);
    shots.Take(window, "main_chrome_on");
    vidorra.settings.vistaTheme = false;
    logic.ApplySettings(vidorra.settings);

    // Selects the first movie so that the file information describes it. Result 1 closes the
    // dialog as OK.
    window.vst_movie->setCurrentIndex(window.vst_movie->model()->index(0, 0));
    shots.TakeModal(
        "file_info", [&] { logic.FileInfoChosen(); }, 1);
    // A text file is no video, so dropping it brings up the error box.
    Write(temp + "/notes.txt", "not a video\n");
    shots.TakeModal(
        "message_error", [&] { logic.FilesDropped({platform::Widen(temp + "/notes.txt")}); }, QMessageBox::Ok);
    // With VIDEO_TS already present in the compilation folder, Convert asks whether to delete it.
    // Cancel declines, so nothing is removed.
    QDir().mkpath(QString::fromStdWString(vidorra.CompilationFolder()) + "/VIDEO_TS");
    logic.GoToPage(3);
    shots.TakeModal(
        "message_question", [&] { logic.ConvertClicked(); }, QMessageBox::Cancel);
    // The burner now reports a one-sector disc, and the 8192-byte VOB written next cannot fit it,
    // so CheckFits warns.
    Write(temp + "/drives/burner.ini",
          "address=9,0,0\nproduct=Virtual DVD-R\nmedia=DVD-R\nstatus=empty\nsectors=1\nspeeds=4\nimage=" + temp + "/disc.iso\n");
    Write(platform::Narrow(vidorra.CompilationFolder()) + "/VIDEO_TS/VTS_01_1.VOB", std::string(8192, 'v'));
    // Points the working folder at the compilation so CheckFits measures that folder.
    vidorra.SetWorkingFolder(vidorra.CompilationFolder());
    shots.TakeModal(
        "message_warning", [&] { logic.CheckFits(); }, QMessageBox::Ok);

    window.close();
    // The temporary folder is removed only after the window is closed.
    QDir(QString::fromStdString(temp)).removeRecursively();
    return shots.ok ? 0 : 1;
}
