#pragma once
#include <string>
#include <vector>

#include "tools/EncoderContract.h"
#include "tools/MediaProbe.h"

// What the real ffmpeg is asked to do for one conversion line: the source as the encoder
// found it decides how its picture reaches the disc (turned upright by ffmpeg itself, frames
// picked by their time stamps, fields kept or woven out, HDR brought to the disc's range,
// colours to BT.601) and how its sound is laid out.
namespace tools {

enum class Scan { progressive, topFieldFirst, bottomFieldFirst };
enum class DynamicRange { sdr, pq, hlg };

struct SourceTraits {
    bool hasAudio = true;
    int audioChannels = 2;
    Scan scan = Scan::progressive;
    double frameRate = 0;  // frames a second, as a viewer sees them; 0 when unknown
    DynamicRange range = DynamicRange::sdr;
    std::string matrix = "bt601";  // the colour matrix of the coded picture, as swscale names it
    double peakNits = 0;           // the brightest the picture gets; 0 when the file does not say
};

SourceTraits TraitsOf(const MediaFacts& facts);

// The title's sound layout, from the value the engine gives its encoders in
// kTitleChannelsVariable: 6 (5.1) when it says so, else 2 (stereo).
constexpr const char* kTitleChannelsVariable = "VIDORRA_TITLE_CHANNELS";
int TitleChannels(const char* value);

// The MPEG-2 encoder's settings for the quality level the scaler stands for (bicubic: high,
// bicublin: standard, bilinear: low), chosen by measurement (bench/quality). Every level
// may use the non-linear quantiser up to its coarsest step, so that no content (sensor
// noise) pushes the stream past DVD-Video's peak rates, and the finest step, so that easy
// content uses the bits it is given.
std::vector<std::string> EncoderSettings(const std::string& scaler);
// The picture's filter chain, from the decoded source to the disc's frame.
std::string PictureFilter(const Conversion& conversion, const SourceTraits& source);
// The real ffmpeg's command line; a source without sound gets a silent track.
std::vector<std::string> RealConversionCommand(const Conversion& conversion, const std::string& realFfmpeg, const SourceTraits& source,
                                               int titleChannels);

}  // namespace tools
