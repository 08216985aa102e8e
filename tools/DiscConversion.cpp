#include "tools/DiscConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tools {
namespace {

std::string Value(const MediaFacts& facts, const char* key) {
    const auto it = facts.video.find(key);
    return it == facts.video.end() ? std::string() : it->second;
}

// What HDR's reference white (BT.2408: 203 nits) becomes is SDR's white; brighter
// highlights are rolled off above 95 % of it, so white stays white and greys keep their level.
constexpr double kReferenceWhiteNits = 203;
constexpr double kRollOffFrom = 0.95;
// A phone's HDR clip rarely says how bright it gets; its screens peak around this.
constexpr double kAssumedPeakNits = 1000;

double DiscFrameRate(const Conversion& c) { return c.pal ? 25.0 : 30000.0 / 1001.0; }

// The source's fields come at the disc's field rate: they can stay fields.
bool KeepsFields(const Conversion& c, const SourceTraits& source) {
    return source.scan != Scan::progressive && std::fabs(source.frameRate - DiscFrameRate(c)) <= 0.01 * DiscFrameRate(c);
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

std::string ToneMapping(const Conversion& c, const SourceTraits& source) {
    const double peak = (source.peakNits > kReferenceWhiteNits ? source.peakNits : kAssumedPeakNits) / kReferenceWhiteNits;
    const std::string transfer = source.range == DynamicRange::pq ? "smpte2084" : "arib-std-b67";
    // HDR is BT.2020 whether the file says so or not; an untagged one would leave zscale no path.
    const std::string untagged = source.matrix == "bt2020" ? "" : ":pin=bt2020:min=bt2020nc";
    return "zscale=tin=" + transfer + untagged + ":t=linear:npl=" + Number(kReferenceWhiteNits) +
           ",format=gbrpf32le,zscale=p=" + (c.pal ? "bt470bg" : "smpte170m") + ",tonemap=mobius:param=" + Number(kRollOffFrom) +
           ":desat=0:peak=" + Number(peak) + ",zscale=t=bt709:m=bt470bg:r=tv,format=yuv420p,";
}

// MPEG-2's default intra matrix, in raster order.
constexpr int kDefaultIntraMatrix[64] = {8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37, 19, 22, 26, 27, 29, 34,
                                         34, 38, 22, 22, 26, 27, 29, 34, 37, 40, 22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32,
                                         35, 40, 48, 58, 26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83};

// The default matrices with steps that grow with the frequency, to 2.5 times at the highest.
// Noise spends its bits there: at the coarsest step even white noise stays inside the peak
// rate, while the low frequencies that smooth pictures live on keep their fine steps.
int Step(int base, int index) {
    const double frequency = (index % 8 + index / 8) / 14.0;
    return std::min(255, static_cast<int>(std::lround(base * (1.0 + 1.5 * frequency))));
}

std::string MatrixText(bool intra) {
    std::string text;
    for (int i = 0; i < 64; ++i) {
        // The intra DC has a precision of its own; its entry is never used.
        const int step = intra ? (i == 0 ? kDefaultIntraMatrix[0] : Step(kDefaultIntraMatrix[i], i)) : Step(16, i);
        text += (i == 0 ? "" : ",") + std::to_string(step);
    }
    return text;
}

}  // namespace

SourceTraits TraitsOf(const MediaFacts& facts) {
    SourceTraits source;
    source.hasAudio = facts.hasAudio;
    source.audioChannels = facts.audioChannels;
    const std::string fields = Value(facts, "field_order");
    if (fields == "tt" || fields == "tb") source.scan = Scan::topFieldFirst;
    if (fields == "bb" || fields == "bt") source.scan = Scan::bottomFieldFirst;
    source.frameRate = RealFrameRate(Value(facts, "r_frame_rate"), Value(facts, "avg_frame_rate")).Value();
    const std::string transfer = Value(facts, "color_transfer");
    if (transfer == "smpte2084") source.range = DynamicRange::pq;
    if (transfer == "arib-std-b67") source.range = DynamicRange::hlg;
    const std::string space = Value(facts, "color_space");
    const int height = std::atoi(Value(facts, "height").c_str()), width = std::atoi(Value(facts, "width").c_str());
    if (space == "bt709") {
        source.matrix = "bt709";
    } else if (space == "bt2020nc" || space == "bt2020c") {
        source.matrix = "bt2020";
    } else if (space.empty() || space == "unknown") {
        // Untagged HD is BT.709, as players take it.
        if (std::min(width, height) >= 720 || std::max(width, height) >= 1280) source.matrix = "bt709";
    }
    source.peakNits = std::atof(Value(facts, "max_luminance").c_str());
    return source;
}

int TitleChannels(const char* value) { return value && std::string(value) == "6" ? 6 : 2; }

std::string PictureFilter(const Conversion& c, const SourceTraits& source) {
    std::string chain;
    const bool keepFields = KeepsFields(c, source);
    // Fields of another rate cannot be kept: each becomes a frame, motion-adaptively.
    if (source.scan != Scan::progressive && !keepFields) chain += "bwdif=mode=send_field:parity=auto:deint=all,";
    const bool hdr = source.range != DynamicRange::sdr;
    if (hdr) chain += ToneMapping(c, source);
    // Frames are picked by their time stamps before anything else, so sound and picture keep
    // their instants whatever the source's rate (and a phone's uneven one).
    chain += std::string("fps=") + (c.pal ? "25" : "30000/1001") + ",";
    chain += "scale=" + std::to_string(c.width) + ":" + std::to_string(c.height) + ":flags=" + c.scaler;
    if (keepFields) chain += ":interl=1";
    chain += ":in_color_matrix=" + (hdr ? std::string("bt601") : source.matrix) + ":out_color_matrix=bt601";
    chain += ",pad=" + std::to_string(c.FrameWidth()) + ":" + std::to_string(c.FrameHeight()) + ":" + std::to_string(c.padLeft) + ":" +
             std::to_string(c.padTop) + ":black";
    if (keepFields) chain += std::string(",setfield=") + (source.scan == Scan::topFieldFirst ? "tff" : "bff");
    return chain;
}

std::vector<std::string> EncoderSettings(const std::string& scaler) {
    std::vector<std::string> settings = {
        "-non_linear_quant", "1", "-qmin", "1", "-qmax", "28", "-intra_matrix", MatrixText(true), "-inter_matrix", MatrixText(false)};
    // B-frames: the largest gain for the least time. Rate-distortion decisions and finer
    // motion comparisons cost more time and give less.
    if (scaler == "bicublin" || scaler == "bicubic") settings.insert(settings.end(), {"-bf", "2", "-intra_vlc", "1", "-mpv_flags", "+mv0"});
    if (scaler == "bicubic") settings.insert(settings.end(), {"-mbd", "2", "-cmp", "2", "-subcmp", "2"});
    return settings;
}

std::vector<std::string> RealConversionCommand(const Conversion& c, const std::string& realFfmpeg, const SourceTraits& source,
                                               int titleChannels) {
    const std::string layout = titleChannels == 6 ? "5.1" : "stereo";
    std::vector<std::string> command = {realFfmpeg, "-hide_banner", "-nostdin", "-y", "-i", SafeInputPath(c.input)};
    if (!source.hasAudio) {
        // Every chapter of the title carries the sound the title declares: silence as long as
        // the picture, in the disc's own sound format.
        command.insert(command.end(), {"-f", "lavfi", "-i", "anullsrc=channel_layout=" + layout + ":sample_rate=48000", "-map", "0:V:0",
                                       "-map", "1:a:0", "-shortest"});
    }
    const std::string size = std::to_string(c.FrameWidth()) + "x" + std::to_string(c.FrameHeight());
    command.insert(command.end(), {"-target", c.pal ? "pal-dvd" : "ntsc-dvd", "-vf", PictureFilter(c, source), "-s", size, "-aspect",
                                   c.aspect, "-b:v", std::to_string(c.videoKilo * 1024)});
    const std::vector<std::string> settings = EncoderSettings(c.scaler);
    command.insert(command.end(), settings.begin(), settings.end());
    if (KeepsFields(c, source)) command.insert(command.end(), {"-flags", "+ildct+ilme"});
    // Players decode a DVD's colours as BT.601: the stream says so too.
    const std::string primaries = c.pal ? "bt470bg" : "smpte170m";
    command.insert(command.end(), {"-color_primaries", primaries, "-colorspace", primaries, "-color_trc", c.pal ? "gamma28" : "smpte170m"});
    // One layout for every movie of the title, so a player never meets a change of it.
    command.insert(command.end(), {"-ac", std::to_string(titleChannels), "-b:a", c.audioRate, c.output});
    return command;
}

}  // namespace tools
