// Pictures of the program's windows, for the docs and for a look before a commit:
//   window_screenshots OUT_DIR
// Each dialog is shown the way the program shows it (modally, through Execute) and grabbed
// from inside its modal loop, with the chrome off (the desktop draws the frame, so only the
// client area is in the picture) and on.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "platform/SystemVersion.h"
#include "settings/VidorraSetting.h"
#include "ui/DesktopAddressOpener.h"
#include "ui/MakerAddresses.h"
#include "ui/TFrmAbout.h"
#include "ui/TFrmNewVersionReminder.h"
#include "ui/TFrmProperties.h"

namespace {

class Shots {
public:
    explicit Shots(QString into) : folder(std::move(into)) {}

    // Runs `execute` and grabs `dialog` once its modal loop is running, then closes it.
    void Take(ThemedDialog& dialog, const std::function<int()>& execute, const QString& name) {
        QTimer::singleShot(0, &dialog, [&] {
            QApplication::processEvents();
            const QString path = folder + "/" + name + ".png";
            const bool saved = dialog.grab().save(path);
            std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
            ok &= saved;
            dialog.reject();
        });
        execute();
    }

    bool ok = true;

private:
    QString folder;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_screenshots OUT_DIR\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    Shots shots(folder);

    VidorraSetting settings;
    settings.workingFolder = L"/home/user/Videos/Vidorra";
    TFrmProperties properties(nullptr, settings, platform::SystemMajorVersion());
    const char* pages[] = {"tvsystem", "encoding", "window"};
    for (bool chrome : {false, true}) {
        properties.SetChrome(chrome);
        for (int page = 0; page < 3; ++page) {
            const QString name = QString("properties_%1_chrome_%2").arg(pages[page], chrome ? "on" : "off");
            shots.Take(
                properties, [&] { return properties.Execute(page); }, name);
        }
    }

    DesktopAddressOpener opener;
    TFrmAbout about(nullptr, opener, HomePageAddress());
    TFrmNewVersionReminder reminder(nullptr, settings, WebSiteAddress());
    for (bool chrome : {false, true}) {
        settings.vistaTheme = chrome;
        about.ApplySettings(settings);
        reminder.ApplySettings(settings);
        const QString suffix = chrome ? "_chrome_on" : "_chrome_off";
        shots.Take(
            about, [&] { return about.Execute(); }, "about" + suffix);
        shots.Take(
            reminder, [&] { return reminder.Execute(); }, "new_version" + suffix);
    }
    // The message as a build with a web site shows it: the longest it gets.
    TFrmNewVersionReminder named(nullptr, settings, "www.example.com");
    named.ApplySettings(settings);
    shots.Take(
        named, [&] { return named.Execute(); }, "new_version_with_address");
    return shots.ok ? 0 : 1;
}
