// How soon the wizard is there, and what adding videos costs it:
//   (a) from starting a fresh process to the first painted main window, and to the end of
//       its start-up (burner scan, settings, version check), with no drive and no network
//       (the version host is the build's, by default a name that never resolves);
//   (b) the time to add 20 short clips at once (each is probed on the window's thread).
// The window runs on the offscreen platform in a child process of this program.
//   wizard_bench [runs]     default 5; prints the median and slowest of each in ms
#include <poll.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Vidorra.h"
#include "platform/ChildProcess.h"
#include "platform/ExecutablePath.h"
#include "platform/TextCodec.h"
#include "ui/desktop/MainWindow.h"
#include "version/SVOnlineVersion.h"

namespace {

using Clock = std::chrono::steady_clock;

class NoOpener : public AddressOpener {
public:
    void Open(const std::string&) override {}
};

// Reports the first paint of the window on standard output.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            std::printf("painted\n");
            std::fflush(stdout);
        }
        return QObject::eventFilter(watched, event);
    }
    bool seen = false;
};

// The child: the window as the program builds it, then 20 clips added.
int Window(int argc, char** argv, const std::string& folder) {
    QApplication application(argc, argv);
    Vidorra vidorra;
    NoOpener opener;
    WizardSetup setup;
    setup.toolFolder = platform::ExecutableFolder();
    setup.settingsPath = platform::Widen(folder + "/settings.ini");
    setup.publishedVersion = [] { return SVOnlineVersion(SVOnlineVersion::kDefaultHost, SVOnlineVersion::kVersionPath); };
    MainWindow window(vidorra, setup, opener);
    FirstPaint paint;
    window.installEventFilter(&paint);
    window.show();
    while (!window.Logic().StartedUp() || !paint.seen) QApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("ready\n");
    std::fflush(stdout);
    std::vector<std::wstring> clips;
    for (int i = 0; i < 20; ++i) clips.push_back(platform::Widen(folder + "/clip" + std::to_string(i) + ".mp4"));
    QElapsedTimer timer;
    timer.start();
    window.Logic().FilesDropped(clips);
    std::printf("added %lld %d\n", static_cast<long long>(timer.elapsed()), window.Logic().RowCount());
    std::fflush(stdout);
    return 0;
}

struct Run {
    double painted = 0, ready = 0, added = 0;
};

Run Measure(const std::string& self, const std::string& folder) {
    Run run;
    platform::ChildProcess child;
    platform::ChildSpec spec;
    spec.argv = {self, "--window", folder};
    spec.extraEnvironment = {"QT_QPA_PLATFORM=offscreen", "VIDORRA_VIRTUAL_DRIVES=" + folder + "/drives",
                             "XDG_CONFIG_HOME=" + folder + "/config"};
    spec.discardErrors = true;
    const auto start = Clock::now();
    if (!child.Start(spec)) std::exit(1);
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t got = ::read(child.OutputFd(), buffer, sizeof buffer);
        if (got <= 0) break;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        text.append(buffer, static_cast<size_t>(got));
        if (run.painted == 0 && text.find("painted") != std::string::npos) run.painted = ms;
        if (run.ready == 0 && text.find("ready") != std::string::npos) run.ready = ms;
    }
    const size_t added = text.find("added ");
    if (added != std::string::npos) run.added = std::atof(text.c_str() + added + 6);
    if (text.find(" 20\n") == std::string::npos) std::fprintf(stderr, "the clips were not all added: %s\n", text.c_str());
    return run;
}

void Print(const char* what, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("%-44s median %8.1f ms   slowest %8.1f ms\n", what, values[values.size() / 2], values.back());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--window") return Window(argc, argv, argv[2]);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char pattern[] = "/tmp/vidorra-wizard-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string folder = pattern;
    std::filesystem::create_directories(folder + "/drives");
    for (int i = 0; i < 20; ++i) {
        const std::string command =
            "ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -f lavfi -i "
            "sine=duration=1 -pix_fmt yuv420p '" +
            folder + "/clip" + std::to_string(i) + ".mp4'";
        if (std::system(command.c_str()) != 0) return 1;
    }
    std::vector<double> painted, ready, added;
    for (int i = 0; i < runs; ++i) {
        const Run run = Measure(platform::Narrow(platform::ExecutablePath()), folder);
        painted.push_back(run.painted);
        ready.push_back(run.ready);
        added.push_back(run.added);
    }
    std::printf("wizard_bench: %d runs, offscreen, no drive, no network\n", runs);
    Print("start to first painted window", painted);
    Print("start to the end of start-up", ready);
    Print("adding 20 clips of 1 s (20 probes)", added);
    std::filesystem::remove_all(folder);
    return 0;
}
