// vidorra: the wizard that turns video files into a DVD-Video disc.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSocketNotifier>
#include <exception>

#include "app/Vidorra.h"
#include "platform/ExecutablePath.h"
#include "platform/Fifo.h"
#include "platform/SystemVersion.h"
#include "platform/TextCodec.h"
#include "ui/DesktopAddressOpener.h"
#include "ui/MakerAddresses.h"
#include "ui/desktop/MainWindow.h"
#include "version/SVOnlineVersion.h"

namespace {

int signalPipe[2] = {-1, -1};

// Ctrl-C or a session ending: stop what can be stopped and close the window as its close
// button would. Only async-signal-safe calls here.
void OnSignal(int) {
    theVidorra.RequestStop();
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

WizardSetup ProgramSetup() {
    WizardSetup setup;
    setup.toolFolder = platform::ExecutableFolder();
    setup.settingsPath = VidorraSetting::DefaultPath();
    setup.systemMajorVersion = platform::SystemMajorVersion();
    setup.homePage = HomePageAddress();
    setup.helpAddress = HelpAddress();
    setup.publishedVersion = [] { return SVOnlineVersion(SVOnlineVersion::kDefaultHost, SVOnlineVersion::kVersionPath); };
    return setup;
}

// "vidorra FILE...": the videos to start with (the toolkit has taken its own options out).
std::vector<std::wstring> FilesGiven(const QStringList& arguments) {
    std::vector<std::wstring> files;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString path = QFileInfo(arguments[i]).absoluteFilePath();
        files.push_back(platform::Widen(QFile::encodeName(path).toStdString()));
    }
    return files;
}

int Run(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vidorra"));
    // Made now, so that the pipe folders of earlier runs that were killed are cleared away.
    platform::PrivatePipeFolder();
    DesktopAddressOpener opener;
    WizardSetup setup = ProgramSetup();
    setup.initialFiles = FilesGiven(QApplication::arguments());
    MainWindow window(theVidorra, setup, opener);
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
        QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
            char byte;
            while (::read(signalPipe[0], &byte, 1) > 0) {}
            window.close();
        });
        struct sigaction action {};
        action.sa_handler = OnSignal;
        // A closed session (SIGHUP) closes the window as SIGTERM does: its own rules for a
        // running job apply.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    }
    window.show();
    return application.exec();
}

void ShowFailure(const QString& text) {
    if (QApplication::instance()) QMessageBox::critical(nullptr, QStringLiteral("vidorra"), text);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Run(argc, argv);
    } catch (const std::exception& failure) {
        ShowFailure(QString::fromUtf8(failure.what()));
    } catch (...) {
        ShowFailure(QString());
    }
    return 0;
}
