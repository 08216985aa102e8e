// What many short clips cost against one: `vidorra-cli compile --no-burn` of N one-second
// 320x240 clips, its wall time against N single-clip compilations, and the program's own CPU
// (its threads, without its children) against its children's (the encoders, the authoring
// tool, the probes). Waiting for a tool must cost nothing, so both ratios stay flat in N.
//   many_clips [N...]     default: 1 10 40 99
// Needs the real ffmpeg and dvdauthor and the built vidorra-cli beside it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Median.h"
#include "platform/ExecutablePath.h"
#include "platform/TextCodec.h"
#include "tests/support/Clips.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
    bool ok = false;
    double wall = 0;
    double ownCpu = 0;       // the program's threads
    double childrenCpu = 0;  // the tools it ran and waited for
};

// utime, stime, cutime and cstime of a process that has ended but is not reaped yet.
bool ReadTimes(pid_t pid, double& own, double& children) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> field;
    for (std::string word; fields >> word;) field.push_back(word);
    // After the name: state is field 3, utime 14 ... cstime 17 (numbered from 1).
    if (field.size() < 15) return false;
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    own = (std::stod(field[11]) + std::stod(field[12])) / tick;
    children = (std::stod(field[13]) + std::stod(field[14])) / tick;
    return true;
}

Run Compile(const std::vector<std::string>& clips, const std::string& folder) {
    fs::remove_all(folder);
    std::vector<std::string> arguments = {platform::Narrow(platform::ExecutableFolder()) + "/vidorra-cli",
                                          "compile",
                                          "--no-burn",
                                          "--tv",
                                          "pal",
                                          "--format",
                                          "4:3",
                                          "--folder",
                                          folder};
    arguments.insert(arguments.end(), clips.begin(), clips.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    Run run;
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (child < 0) return run;
    // Ended but not reaped: its times are still there to read.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0) {}
    run.wall = std::chrono::duration<double>(Clock::now() - start).count();
    const bool timed = ReadTimes(child, run.ownCpu, run.childrenCpu);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.ok = timed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    fs::remove_all(folder);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {1, 10, 40, 99};
    char pattern[] = "/tmp/vidorra-many-clips-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::string work = pattern;

    const int most = *std::max_element(counts.begin(), counts.end());
    std::vector<std::string> clips;
    ClipSpec spec;
    spec.seconds = 1;
    if (!MakeClip(work + "/clip.mp4", spec)) return 1;
    for (int i = 0; i < most; ++i) {
        clips.push_back(work + "/clip" + std::to_string(i) + ".mp4");
        fs::copy_file(work + "/clip.mp4", clips.back());
    }

    std::vector<double> singles;
    for (int i = 0; i < 5; ++i) singles.push_back(Compile({clips[0]}, work + "/disc").wall);
    const double single = Median(singles);
    std::printf("one clip: %.2f s (median of 5)\n", single);
    std::printf("%4s %9s %11s %7s %9s %12s %7s  %s\n", "N", "wall s", "N x one s", "ratio", "own CPU s", "children s", "own %",
                "goal (ratio <= 1.05, own <= 2 %)");
    bool allMet = true;
    for (int n : counts) {
        const Run run = Compile(std::vector<std::string>(clips.begin(), clips.begin() + n), work + "/disc");
        const double ratio = run.wall / (n * single);
        const double share = run.childrenCpu > 0 ? 100.0 * run.ownCpu / run.childrenCpu : 0;
        const bool met = run.ok && ratio <= 1.05 && share <= 2.0;
        allMet = allMet && met;
        std::printf("%4d %9.2f %11.2f %7.3f %9.2f %12.2f %7.2f  %s\n", n, run.wall, n * single, ratio, run.ownCpu, run.childrenCpu, share,
                    !run.ok ? "FAILED"
                    : met   ? "met"
                            : "not met");
    }
    fs::remove_all(work);
    return allMet ? 0 : 1;
}
