/*
 * Turns a movie list and the user's disc choices into encoder command lines. An automatic TV
 * standard or screen format is settled from the first movie. The total duration gives the one
 * video rate every movie shares: a fill share of the disc, minus the audio rate. FrameFor fixes
 * the output frame, BandsFor and SizeText fit each movie into it with padding, and
 * EncoderArguments joins these with the movie's path and its pipe.
 */
#include "authoring/EncodingParameters.h"
#include "settings/DiscChoices.h"

#include <bit>
#include <cmath>

#include "platform/CommandLine.h"
#include "platform/TextCodec.h"
#include "settings/PathHelpers.h"

namespace encoding {
namespace {

constexpr double kDiscMegabytes = 4474.88;  // 4.37 x 1024 MiB
constexpr float kBaseFill = 92.0f;
constexpr float kLongCompilation = 7200.0f;
const float kFillSlope = std::bit_cast<float>(0xBA01A559u);  // about -0.00049456 points per second

}  // namespace

uint8_t ResolveVideoFormat(uint8_t videoFormat, const std::vector<SVDVDAuthorMovie>& movies) {
    // Only an automatic choice is settled, and only from the first movie; an explicit standard, or
    // an empty list, comes back unchanged.
    if (TvStandardOf(videoFormat) != TvStandard::automatic || movies.empty()) return videoFormat;
    // 25 frames a second, or 50 (a European camcorder's progressive mode), is a PAL source;
    // an uneven phone clip is reported at its average rate, close to one of them.
    const SVDVDAuthorMovie& first = movies.front();
    // A denominator of zero or below takes the numerator as the rate itself. For example,
    // 30000/1001 (about 29.97) is near neither 25 nor 50, so it gives NTSC, while 25/1 or 50/1
    // gives PAL.
    const double rate = first.frameRateDen > 0 ? static_cast<double>(first.frameRateNum) / first.frameRateDen : first.frameRateNum;
    return Field(std::fabs(rate - 25.0) <= 0.5 || std::fabs(rate - 50.0) <= 1.0 ? TvStandard::pal : TvStandard::ntsc);
}

uint8_t ResolveScreenFormat(uint8_t screenFormat, const std::vector<SVDVDAuthorMovie>& movies) {
    if (ScreenFormatOf(screenFormat) != ScreenFormat::automatic || movies.empty()) return screenFormat;
    const SVDVDAuthorMovie& first = movies.front();
    float aspect = first.aspectRatio;
    // An aspect not above 1, or NaN, falls back to the pixel ratio. The two distances meet near
    // 1.556, so 1.5 counts as 4:3 and 1.78 as 16:9.
    if (!(aspect > 1.0f)) aspect = static_cast<float>(first.width) / static_cast<float>(first.height);
    const float toWide = std::fabs(aspect - 16.0f / 9.0f);
    const float toNarrow = std::fabs(aspect - 4.0f / 3.0f);
    return Field(toWide < toNarrow ? ScreenFormat::wide16x9 : ScreenFormat::narrow4x3);
}

float TotalDuration(const std::vector<SVDVDAuthorMovie>& movies) {
    float total = 0;
    for (const SVDVDAuthorMovie& movie : movies) total = static_cast<float>(total + movie.duration);
    return total;
}

float FillPercentage(float totalSeconds) {
    // The not-greater test sends NaN, zero and negative totals to the base fill as well. Past the
    // long mark, the offset makes the line equal kBaseFill exactly at kLongCompilation, so the
    // fill does not jump there.
    if (!(totalSeconds > kLongCompilation)) return kBaseFill;
    const float offset = static_cast<float>(kBaseFill - kLongCompilation * kFillSlope);
    return static_cast<float>(totalSeconds * kFillSlope + offset);
}

int64_t VideoRate(float totalSeconds) {
    // An empty compilation budgets nothing; any later movie uses the best rate.
    if (!(totalSeconds > 0)) return kVideoRateCeiling;
    // The budget is truncated to whole mebibits before scaling. For one hour at 92 %, 4474.88 ×
    // 0.92 × 8 gives 32935, times 1048576, over 3600 s, which is 9593014 bit/s. Minus the audio
    // rate that is 9265334, so the ceiling applies. Two hours give 4796507 − 327680 = 4468827.
    const auto budget = static_cast<int64_t>(kDiscMegabytes * FillPercentage(totalSeconds) * 0.01 * 8);
    const int64_t bits = budget * 1024 * 1024;
    const auto rate = static_cast<int64_t>(static_cast<double>(bits) / totalSeconds);
    const int64_t video = rate - kAudioRate;
    return video >= kVideoRateCeiling ? kVideoRateCeiling : video;
}

std::string RateText(int64_t videoRate) { return std::to_string(videoRate / 1024) + "k"; }

Bands BandsFor(const SVDVDAuthorMovie& movie, int frameHeight, float outputAspect, int frameWidth) {
    Bands bands;
    // Bands go top and bottom when the reported aspect is at least the frame's, and at the sides
    // otherwise. An unreported aspect of 0 therefore always takes side bands.
    bands.topAndBottom = movie.aspectRatio >= outputAspect;
    if (movie.width == 0 || movie.height == 0) return bands;
    // The picture keeps the aspect it is shown at, so a source with non-square pixels (a
    // camcorder, a DVD, an anamorphic film) is not distorted; without a reported aspect its
    // pixels count as square.
    const float shown = movie.aspectRatio > 0 && std::isfinite(movie.aspectRatio)
                            ? movie.aspectRatio
                            : static_cast<float>(movie.width) / static_cast<float>(movie.height);
    float span, picture;
    if (bands.topAndBottom) {
        span = static_cast<float>(frameHeight);
        picture = span * outputAspect / shown;
    } else {
        span = static_cast<float>(frameWidth);
        picture = span * shown / outputAspect;
    }
    int band = static_cast<int>((span - picture) * 0.5f);
    band -= band % 2;
    bands.band = band > 0 ? band : 0;
    return bands;
}

std::string SizeText(const Bands& bands, int frameHeight, const std::string& aspectText, int frameWidth) {
    const std::string b = std::to_string(bands.band);
    const std::string width = std::to_string(frameWidth);
    // The scaled picture plus its two bands fills the frame exactly; a band of 70 on 576 lines
    // gives " -s 720x436 -padtop 70 -padbottom 70".
    std::string text = bands.topAndBottom
                           ? " -s " + width + "x" + std::to_string(frameHeight - 2 * bands.band) + " -padtop " + b + " -padbottom " + b
                           : " -s " + std::to_string(frameWidth - 2 * bands.band) + "x" + std::to_string(frameHeight) + " -padleft " + b +
                                 " -padright " + b;
    return text + " -aspect " + aspectText + " ";
}

std::string ScalerText(uint8_t quality) {
    if (QualityOf(quality) == Quality::standard) return " -sws_flags bicublin";
    if (QualityOf(quality) == Quality::low) return " -sws_flags bilinear";
    return " -sws_flags bicubic";
}

Frame FrameFor(uint8_t videoFormat, uint8_t screenFormat, int frameWidth) {
    Frame frame;
    frame.width = frameWidth;
    const bool pal = TvStandardOf(videoFormat) == TvStandard::pal;
    const bool narrow = ScreenFormatOf(screenFormat) == ScreenFormat::narrow4x3;
    // Anything not PAL is NTSC and anything not 4:3 is 16:9, so a choice still automatic lands on
    // NTSC at 16:9.
    frame.target = pal ? "-target pal-dvd" : "-target ntsc-dvd";
    frame.height = pal ? 576 : 480;
    frame.aspectText = narrow ? "4:3" : "16:9";
    frame.aspect = narrow ? 4.0f / 3.0f : 16.0f / 9.0f;
    return frame;
}

std::wstring EncoderArguments(const SVDVDAuthorMovie& movie, const Frame& frame, const std::string& rateText, uint8_t quality,
                              const std::string& pipeName) {
    // The fixed "-ab 320k" matches kAudioRate, which VideoRate took out of the budget.
    const Bands bands = BandsFor(movie, frame.height, frame.aspect, frame.width);
    // The path is quoted so that a '"' in a file name cannot end it early; the pipe is
    // quoted when its folder holds a blank.
    return L"-i " + platform::QuoteArgument(movie.fileName) + L" " +
           platform::Widen(frame.target + " " + " -b " + rateText + " -ab 320k" + ScalerText(quality) +
                           SizeText(bands, frame.height, frame.aspectText, frame.width) + " ") +
           platform::QuoteArgumentIfNeeded(platform::Widen(pipeName));
}

std::wstring EncoderCommandLine(const std::wstring& toolFolder, const std::wstring& arguments) {
    return platform::QuoteArgumentIfNeeded(WithTrailingBackslash(toolFolder) + L"ffmpeg.exe") + L" " + arguments;
}

}  // namespace encoding
