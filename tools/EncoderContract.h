#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

// The encoder tool's contract, as pure functions: which command lines it accepts, what it
// asks of the real ffmpeg, and how it rewrites the real tool's lines.
namespace tools {

struct Conversion {
    std::string input;
    bool pal = true;
    long videoKilo = 0;  // video rate in units of 1024 bit/s
    std::string audioRate;
    std::string scaler;
    int width = 0, height = 0;
    int padTop = 0, padBottom = 0, padLeft = 0, padRight = 0;
    std::string aspect;
    std::string output;
    int FrameHeight() const { return pal ? 576 : 480; }
    // The DVD's half-width frame when picture and bands add up to it, else the full one.
    int FrameWidth() const { return width + padLeft + padRight == 352 ? 352 : 720; }
};

// The conversion arguments (after the program name), exactly in their order; an error text
// when they do not match.
std::optional<Conversion> ParseConversion(const std::vector<std::string>& args, std::string& error);

// Rewrites "time=HH:MM:SS.cc" as "time=SECONDS" (negative times as 0).
std::string WithTimeInSeconds(const std::string& line);

struct FrameRate {
    long num = 0, den = 0;
    double Value() const { return den > 0 ? static_cast<double>(num) / den : 0.0; }
};
// The rate a viewer sees: the nominal rate ("r_frame_rate"), unless it is no real frame rate
// (a time base such as 90000 of a phone clip with uneven time stamps, the least common
// multiple of a 30/24 mix), then the average, put on the standard rate it is close to.
FrameRate RealFrameRate(const std::string& nominal, const std::string& average);

// The information block for the values of the first video stream and the container's
// duration, as a player shows the picture (a phone's portrait clip, stored turned, is
// reported upright); empty when there is no video stream. Values from broken metadata are
// kept in range (a duration of at most 1,000,000 s, an aspect of at most 100).
std::vector<std::string> InfoBlock(const std::map<std::string, std::string>& probe, int audioChannels = 0);
// Keeps the "Input", "  Duration" and "Stream" lines of a format's description (as `ffmpeg -i`
// prints it), streams with four blanks.
std::vector<std::string> StandardInfoLines(const std::string& ffmpegOutput);

// The path as the real tools must get it: never readable as an option or a protocol.
std::string SafeInputPath(const std::string& path);

}  // namespace tools
