// Pictures per bit: three kinds of content encoded to the disc's frame at three rates, with
// the plain -target settings and with each of our quality levels, measured against the
// source scaled to the disc frame (lanczos). Prints the achieved video rate, PSNR, SSIM and
// the encoder's CPU time, then each level's gain over the plain settings and its goals.
//   quality [seconds]     default 8
// Needs the real ffmpeg. The content is made here from ffmpeg's own lavfi sources.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/Clips.h"
#include "tools/DiscConversion.h"

namespace {

namespace fs = std::filesystem;

std::string work;
int seconds = 8;

struct Kind {
    const char* name;
    const char* chain;  // from the detailed still to a 1280x720 moving picture
};

// A detailed still (a Mandelbrot view) to film: a camera pan across it, the same with
// moving film grain, and a talking-head shot (a soft picture that barely moves).
const Kind kKinds[] = {
    {"camera pan", "gblur=sigma=0.6,crop=1280:720:x='t*120':y='t*40'"},
    {"film grain", "gblur=sigma=1.2,crop=1280:720:x='200+t*8':y=300,noise=alls=14:allf=t"},
    {"talking head", "gblur=sigma=0.8,crop=1280:720:x='600+4*sin(t*2)':y='400+3*sin(t*3)'"},
};
const char* const kRates[] = {"8500k", "5000k", "3000k"};

struct Variant {
    const char* name;
    const char* scaler;
    bool ours;  // our settings for the level; else the plain -target settings
};
const Variant kVariants[] = {
    {"plain", "bicublin", false},           // today's standard level, before this change
    {"plain bilinear", "bilinear", false},  // today's low level
    {"low", "bilinear", true},
    {"standard", "bicublin", true},
    {"high", "bicubic", true},
};

struct Measure {
    double kbits = 0, psnr = 0, ssim = 0, cpu = 0;
};

std::string Raw() { return " -f rawvideo -pix_fmt yuv420p -s 1280x720 -r 25 "; }

double ChildrenCpu() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

double After(const std::string& text, const std::string& key) {
    const size_t at = text.rfind(key);
    return at == std::string::npos ? 0 : std::atof(text.c_str() + at + key.size());
}

Measure Encode(const std::string& source, const Variant& variant, const std::string& rate) {
    std::string settings;
    if (variant.ours) {
        for (const std::string& setting : tools::EncoderSettings(variant.scaler)) settings += " " + setting;
    }
    const std::string out = work + "/out.m2v";
    const std::string encode = "ffmpeg -nostdin -v error -y" + Raw() + "-i '" + source + "' -an -vf scale=720:576:flags=" + variant.scaler +
                               " -target pal-dvd -b:v " + rate + settings + " -f mpeg2video '" + out + "'";
    Measure m;
    const double before = ChildrenCpu();
    if (std::system(encode.c_str()) != 0) return m;
    m.cpu = ChildrenCpu() - before;
    struct stat info {};
    ::stat(out.c_str(), &info);
    m.kbits = static_cast<double>(info.st_size) * 8 / 1000 / seconds;
    // Both start at 0, so frame n meets frame n.
    const std::string compare = "ffmpeg -nostdin -v info -i '" + out + "'" + Raw() + "-i '" + source +
                                "' -filter_complex \"[1]scale=720:576:flags=lanczos,setpts=PTS-STARTPTS,split[r1][r2];"
                                "[0]setpts=PTS-STARTPTS,split[d1][d2];[d1][r1]psnr;[d2][r2]ssim\" -f null - 2>&1";
    const std::string report = ShellOutput(compare);
    m.psnr = After(report, "average:");
    m.ssim = After(report, "All:");
    return m;
}

bool MakeSources() {
    const std::string still = work + "/still.png";
    if (std::system(("ffmpeg -nostdin -v error -y -f lavfi -i mandelbrot=s=2560x1440:end_pts=1:start_scale=0.5 -frames:v 1 '" + still + "'")
                        .c_str()) != 0)
        return false;
    for (const Kind& kind : kKinds) {
        const std::string make = "ffmpeg -nostdin -v error -y -loop 1 -i '" + still + "' -vf \"" + kind.chain + ",format=yuv420p\" -t " +
                                 std::to_string(seconds) + " -r 25 -f rawvideo '" + work + "/" + kind.name + ".yuv'";
        if (std::system(make.c_str()) != 0) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
    char pattern[] = "/tmp/vidorra-quality-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    work = pattern;
    if (!MakeSources()) return 1;

    std::map<std::string, std::map<std::string, std::vector<Measure>>> byVariant;  // variant -> kind -> one per rate
    std::printf("%-13s %-6s %-15s %9s %8s %8s %7s\n", "content", "rate", "settings", "kbit/s", "PSNR dB", "SSIM", "CPU s");
    for (const Kind& kind : kKinds) {
        for (const char* rate : kRates) {
            for (const Variant& variant : kVariants) {
                const Measure m = Encode(work + "/" + kind.name + ".yuv", variant, rate);
                byVariant[variant.name][kind.name].push_back(m);
                std::printf("%-13s %-6s %-15s %9.0f %8.3f %8.5f %7.2f\n", kind.name, rate, variant.name, m.kbits, m.psnr, m.ssim, m.cpu);
            }
        }
    }

    // Each level against the plain settings: the PSNR gain averaged over the rates for each kind,
    // the mean over the kinds, the SSIM gain and the CPU time ratio over everything.
    auto mean = [](const std::vector<Measure>& ms, double Measure::*field) {
        double sum = 0;
        for (const Measure& m : ms) sum += m.*field;
        return ms.empty() ? 0 : sum / ms.size();
    };
    std::printf("\n%-9s %-28s %10s %10s %9s  %s\n", "level", "PSNR gain by kind, dB", "mean dB", "SSIM gain", "CPU x", "goal");
    bool allMet = true;
    for (const char* level : {"low", "standard", "high"}) {
        const std::string baseline = std::string(level) == "low" ? "plain bilinear" : "plain";
        double gainSum = 0, least = 1e9, ssimGain = 0, cpu = 0, cpuBase = 0;
        std::string gains;
        for (const Kind& kind : kKinds) {
            const auto& ours = byVariant[level][kind.name];
            const auto& base = byVariant[baseline][kind.name];
            const double gain = mean(ours, &Measure::psnr) - mean(base, &Measure::psnr);
            gainSum += gain;
            least = std::min(least, gain);
            ssimGain += (mean(ours, &Measure::ssim) - mean(base, &Measure::ssim)) / std::size(kKinds);
            cpu += mean(ours, &Measure::cpu);
            cpuBase += mean(base, &Measure::cpu);
            char text[32];
            std::snprintf(text, sizeof text, "%+.2f ", gain);
            gains += text;
        }
        const double gain = gainSum / std::size(kKinds), ratio = cpu / cpuBase;
        std::string goal;
        bool met = true;
        if (std::string(level) == "standard") {
            met = gain >= 0.8 && least >= 0 && ssimGain > 0 && ratio <= 1.6;
            goal = "+0.8 dB mean, none worse, SSIM up, CPU <= 1.6x plain";
        } else if (std::string(level) == "high") {
            met = ratio <= 3.0 && least >= 0;
            goal = "the best within CPU <= 3x plain";
        } else {
            met = ratio <= 1.05;
            goal = "no slower than today's low (plain bilinear)";
        }
        allMet = allMet && met;
        std::printf("%-9s %-28s %+10.2f %+10.5f %9.2f  %s: %s\n", level, gains.c_str(), gain, ssimGain, ratio, goal.c_str(),
                    met ? "met" : "not met");
    }
    fs::remove_all(work);
    return allMet ? 0 : 1;
}
