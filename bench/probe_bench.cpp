// What adding a file costs: the program probes each file it is given on the caller's thread
// (the window's), through the encoder tool's information mode. On a generated clip:
//   (a) SVDVDAuthorMovie::Probe, as the program runs it (the tool, opening the file once);
//   (b) ffprobe alone on the same file, printing the same values as JSON.
// Prints the median and the slowest of each in milliseconds, and the ratio a/b.
//   probe_bench [runs] [WxH] [seconds]     defaults: 21 1280x720 10
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "authoring/SVDVDAuthorMovie.h"
#include "platform/ChildProcess.h"
#include "platform/TextCodec.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
    double median = 0, slowest = 0;
};

Figures Measure(int runs, const std::function<bool()>& once) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        if (!once()) {
            std::fprintf(stderr, "a run failed\n");
            std::exit(1);
        }
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::string size = argc > 2 ? argv[2] : "1280x720";
    const std::string seconds = argc > 3 ? argv[3] : "10";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("probe_bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string clip = (folder / "clip.mp4").string();
    const std::string make = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=" + size + ":rate=25:duration=" + seconds +
                             " -f lavfi -i sine=duration=" + seconds + " -pix_fmt yuv420p '" + clip + "'";
    if (std::system(make.c_str()) != 0) return 1;

    const Figures program = Measure(runs, [&] {
        SVDVDAuthorMovie movie;
        movie.Probe(platform::Widen(clip));
        return movie.duration > 0;
    });
    const Figures alone = Measure(runs, [&] {
        platform::ChildProcess ffprobe;
        platform::ChildSpec spec;
        spec.argv = {"ffprobe",
                     "-v",
                     "error",
                     "-select_streams",
                     "V:0",
                     "-show_entries",
                     "stream=width,height,sample_aspect_ratio,display_aspect_ratio,r_frame_rate:format=duration",
                     "-of",
                     "json",
                     clip};
        if (!ffprobe.Start(spec)) return false;
        char buffer[4096];
        while (::read(ffprobe.OutputFd(), buffer, sizeof buffer) > 0) {}
        ffprobe.Wait();
        return ffprobe.Exit().Succeeded();
    });
    std::filesystem::remove_all(folder);

    std::printf("clip             %s, %s s, %d runs each\n", size.c_str(), seconds.c_str(), runs);
    std::printf("probe (program)  median %6.1f ms, slowest %6.1f ms\n", program.median, program.slowest);
    std::printf("ffprobe alone    median %6.1f ms, slowest %6.1f ms\n", alone.median, alone.slowest);
    std::printf("probe / ffprobe  %.2f\n", program.median / alone.median);
    return 0;
}
