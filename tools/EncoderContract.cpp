/*
 * Parses the fixed nineteen-argument command line an encoder receives into a Conversion, rejecting
 * with a message rather than guessing, and turns probe values into text for the caller. InfoBlock
 * writes "[sorvane info]" lines, WithTimeInSeconds rewrites a progress line's time as seconds, and
 * StandardInfoLines keeps only the input summary of a standard run. RealFrameRate is shared by
 * InfoBlock and the conversion code, and Clamped keeps values from broken metadata within
 * printable ranges. The small parsers in the anonymous namespace accept only plain digits and
 * positive ratios, so the public functions never divide by zero or overflow stoi.
 */
#include "tools/EncoderContract.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace tools {
namespace {

// Plain digits only, at most six, so stoi never overflows; signs, spaces and "" are refused, so a
// negative value cannot pass.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6) return false;
    out = std::stoi(text);
    return true;
}

// Splits at the first 'x': "720x576" gives 720 and 576, while "720x" fails on its empty height.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    return x != std::string::npos && ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height);
}

// Takes "16:9" or "30000/1001"; both halves must parse whole and be above zero, so "0/0" never
// reaches a division.
bool ParseRatio(const std::string& text, double& num, double& den) {
    const size_t sep = text.find_first_of(":/");
    if (sep == std::string::npos) return false;
    char* end = nullptr;
    num = std::strtod(text.substr(0, sep).c_str(), &end);
    if (*end) return false;
    den = std::strtod(text.substr(sep + 1).c_str(), &end);
    return !*end && num > 0 && den > 0;
}

// Values beyond these come from broken metadata; kept in range, they still print sanely.
constexpr double kMaxDuration = 1e6;  // seconds, about 277 hours
constexpr double kMaxAspect = 100;
constexpr double kMaxRatePart = 1e9;

// Fixed six decimals: 1.5 prints "1.500000".
std::string Decimal(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    return buffer;
}

// NaN and infinities become 0; anything else is held in [0, high], so -5 becomes 0.
double Clamped(double value, double high) { return std::isfinite(value) ? std::clamp(value, 0.0, high) : 0.0; }

// The message counts from one: index 4 is reported as argument 5.
bool Expect(const std::vector<std::string>& args, size_t i, const char* flag, std::string& error) {
    if (i < args.size() && args[i] == flag) return true;
    error = std::string("expected ") + flag + " as argument " + std::to_string(i + 1);
    return false;
}

}  // namespace

// Positions are fixed: -i input, -target, -b, -ab, -sws_flags, -s, two band flags with their
// values at 12 to 15, -aspect at 16 and the output last at 18.
std::optional<Conversion> ParseConversion(const std::vector<std::string>& a, std::string& error) {
    if (a.size() != 19) {
        error = "expected 19 arguments, got " + std::to_string(a.size());
        return std::nullopt;
    }
    Conversion c;
    // Stops at the first misplaced flag, whose message is the one left in error.
    if (!Expect(a, 0, "-i", error) || !Expect(a, 2, "-target", error) || !Expect(a, 4, "-b", error) || !Expect(a, 6, "-ab", error) ||
        !Expect(a, 8, "-sws_flags", error) || !Expect(a, 10, "-s", error) || !Expect(a, 16, "-aspect", error))
        return std::nullopt;
    c.input = a[1];
    if (a[3] != "pal-dvd" && a[3] != "ntsc-dvd") {
        error = "unknown target " + a[3];
        return std::nullopt;
    }
    c.pal = a[3] == "pal-dvd";
    int kilo = 0;
    // "6000k" gives 6000; "k", "0k" and "6000" are refused.
    if (a[5].size() < 2 || a[5].back() != 'k' || !ParseInt(a[5].substr(0, a[5].size() - 1), kilo) || kilo <= 0) {
        error = "bad video rate " + a[5];
        return std::nullopt;
    }
    c.videoKilo = kilo;
    c.audioRate = a[7];
    c.scaler = a[9];
    if (c.scaler != "bicubic" && c.scaler != "bicublin" && c.scaler != "bilinear") {
        error = "unknown scaler " + c.scaler;
        return std::nullopt;
    }
    if (!ParseSize(a[11], c.width, c.height) || c.width <= 0 || c.height <= 0) {
        error = "bad size " + a[11];
        return std::nullopt;
    }
    int first = 0, second = 0;
    // Both band values are parsed before their flag names are checked, so bad numbers are reported
    // first.
    if (!ParseInt(a[13], first) || !ParseInt(a[15], second)) {
        error = "bad band sizes";
        return std::nullopt;
    }
    if (a[12] == "-padtop" && a[14] == "-padbottom") {
        c.padTop = first;
        c.padBottom = second;
    } else if (a[12] == "-padleft" && a[14] == "-padright") {
        c.padLeft = first;
        c.padRight = second;
    } else {
        error = "expected -padtop/-padbottom or -padleft/-padright";
        return std::nullopt;
    }
    // The width with its side bands must fit 720, the height with its top and bottom bands must
    // fit FrameHeight.
    if (c.width + c.padLeft + c.padRight > 720 || c.height + c.padTop + c.padBottom > c.FrameHeight()) {
        error = "picture and bands exceed the DVD frame";
        return std::nullopt;
    }
    c.aspect = a[17];
    if (c.aspect != "4:3" && c.aspect != "16:9") {
        error = "unknown aspect " + c.aspect;
        return std::nullopt;
    }
    // A frame 352 wide is accepted only with "4:3".
    if (c.FrameWidth() == 352 && c.aspect != "4:3") {
        error = "a DVD's half-width frame is shown at 4:3 only";
        return std::nullopt;
    }
    c.output = a[18];
    return c;
}

// "frame=9 time=00:01:02.50 q=2" becomes "frame=9 time=62.50 q=2"; a value that does not scan as
// exactly three fields ("N/A", or any text after the seconds) leaves the line unchanged.
std::string WithTimeInSeconds(const std::string& line) {
    const size_t at = line.find("time=");
    if (at == std::string::npos) return line;
    const size_t start = at + 5;
    const size_t end = line.find(' ', start);
    const std::string value = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    int hours = 0, minutes = 0;
    double seconds = 0;
    char tail = 0;
    const bool negative = !value.empty() && value[0] == '-';
    if (std::sscanf(value.c_str() + (negative ? 1 : 0), "%d:%d:%lf%c", &hours, &minutes, &seconds, &tail) != 3) {
        return line;
    }
    double total = hours * 3600.0 + minutes * 60.0 + seconds;
    // A negative time prints as 0.00.
    if (negative) total = 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", total);
    return line.substr(0, start) + buffer + (end == std::string::npos ? "" : line.substr(end));
}

// Empty and absolute paths stay as they are: "-x.mp4" becomes "./-x.mp4".
std::string SafeInputPath(const std::string& path) {
    // "-x.mp4" would read as an option, "concat:x.mp4" as a protocol; "./" makes both a file.
    return path.empty() || path[0] == '/' ? path : "./" + path;
}

// When neither ratio parses, the default-constructed FrameRate is returned.
FrameRate RealFrameRate(const std::string& nominal, const std::string& average) {
    double rNum = 0, rDen = 0, aNum = 0, aDen = 0;
    const bool hasNominal = ParseRatio(nominal, rNum, rDen);
    const bool hasAverage = ParseRatio(average, aNum, aDen);
    if (!hasNominal && !hasAverage) return {};
    const double r = hasNominal ? rNum / rDen : 0, avg = hasAverage ? aNum / aDen : 0;
    // An interlaced stream may give its field rate as the nominal one: the frames are the
    // average. A nominal rate within a tenth of the average is the real one.
    const bool nominalIsReal = hasNominal && (!hasAverage || std::fabs(r - avg) <= 0.1 * avg);
    if (nominalIsReal) return {static_cast<long>(Clamped(rNum, kMaxRatePart)), static_cast<long>(Clamped(rDen, kMaxRatePart))};
    static const FrameRate standard[] = {{24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}, {50, 1}, {60000, 1001}, {60, 1}};
    // The nearest standard rate, when a few dropped or doubled frames explain the difference.
    const FrameRate* nearest = nullptr;
    // Only reached with a parsed average, so avg is above zero and nearest is set after the first
    // rate.
    for (const FrameRate& rate : standard) {
        if (!nearest || std::fabs(avg - rate.Value()) < std::fabs(avg - nearest->Value())) nearest = &rate;
    }
    // An average of 29.7 lies 0.27 from 30000/1001, inside its 1.5 % of 0.45, so it becomes
    // 30000/1001.
    if (std::fabs(avg - nearest->Value()) <= 0.015 * nearest->Value()) return *nearest;
    // Otherwise thousandths, reduced by tens: 12.5 gives 12500/1000, then 1250/100 and 125/10.
    long num = std::lround(Clamped(avg, kMaxRatePart / 1000) * 1000), den = 1000;
    while (num % 10 == 0 && den > 1) {
        num /= 10;
        den /= 10;
    }
    return {num, den};
}

std::vector<std::string> InfoBlock(const std::map<std::string, std::string>& probe, int audioChannels) {
    auto value = [&](const char* key) {
        const auto it = probe.find(key);
        return it == probe.end() ? std::string() : it->second;
    };
    int width = 0, height = 0;
    // Without a digits-only width and height, nothing is reported.
    if (!ParseInt(value("width"), width) || !ParseInt(value("height"), height)) return {};
    // The display ratio wins over the sample ratio: 720x576 with a sample ratio of 16:15 gives
    // 11520/8640, about 1.333.
    double num = 0, den = 0, aspect = height > 0 ? static_cast<double>(width) / height : 1.0;
    if (ParseRatio(value("display_aspect_ratio"), num, den)) {
        aspect = num / den;
    } else if (ParseRatio(value("sample_aspect_ratio"), num, den) && height > 0) {
        aspect = width * num / (height * den);
    }
    // A quarter turn shows the picture the other way up: what the viewer sees is reported.
    const int rotation = std::atoi(value("rotation").c_str());
    // Only 90 and 270 swap: 1920x1080 at 1.778 is reported as 1080x1920 at 0.5625.
    if (rotation == 90 || rotation == 270) {
        std::swap(width, height);
        if (aspect > 0) aspect = 1.0 / aspect;
    }
    aspect = Clamped(aspect, kMaxAspect);
    const FrameRate rate = RealFrameRate(value("r_frame_rate"), value("avg_frame_rate"));
    const double duration = Clamped(std::atof(value("duration").c_str()), kMaxDuration);
    const std::string marker = "[sorvane info]";
    std::vector<std::string> block = {
        marker + "videoWidth=" + std::to_string(width),           marker + "videoHeight=" + std::to_string(height),
        marker + "videoAspectRatio=" + Decimal(aspect),           marker + "videoDuration=" + Decimal(duration),
        marker + "videoFrameRateNum=" + std::to_string(rate.num), marker + "videoFrameRateDen=" + std::to_string(rate.den)};
    // Rotation and scan lines appear only when set, while the six size, aspect, duration and rate
    // lines are always present.
    if (rotation != 0) block.push_back(marker + "videoRotation=" + std::to_string(rotation));
    const std::string fields = value("field_order");
    if (fields == "tt" || fields == "tb") block.push_back(marker + "videoScan=interlaced, top field first");
    if (fields == "bb" || fields == "bt") block.push_back(marker + "videoScan=interlaced, bottom field first");
    const std::string transfer = value("color_transfer");
    if (transfer == "smpte2084") block.push_back(marker + "videoDynamicRange=HDR (PQ)");
    if (transfer == "arib-std-b67") block.push_back(marker + "videoDynamicRange=HDR (HLG)");
    // Channels are reported within 0 to 64.
    block.push_back(marker + "audioChannels=" + std::to_string(std::clamp(audioChannels, 0, 64)));
    return block;
}

// "Input" and "  Duration" lines are kept as they are, "Stream" lines at any indent are indented
// by exactly four spaces, and every other line is dropped.
std::vector<std::string> StandardInfoLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t text = line.find_first_not_of(' ');
        // Blank lines are skipped, which also keeps text a valid index for the compare below.
        if (text == std::string::npos) continue;
        if (line.rfind("Input", 0) == 0 || line.rfind("  Duration", 0) == 0) {
            lines.push_back(line);
        } else if (line.compare(text, 6, "Stream") == 0) {
            lines.push_back("    " + line.substr(text));
        }
    }
    return lines;
}

}  // namespace tools
