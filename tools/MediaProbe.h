#pragma once
#include <map>
#include <string>
#include <vector>

// What the encoder tool learns from opening a file once with libavformat: the lines a user
// sees ("Input", "  Duration", the stream lines), the values of the first video stream that
// is not an attached picture, under the names ffprobe gives them, and the sound's channels.
namespace tools {

struct MediaFacts {
    bool opened = false;
    std::string error;                         // the library's word, when the file could not be opened
    std::string problem;                       // why this is no video to put on a disc, in words for people; empty when it is one
    std::string dump;                          // the format's description, as the encoder prints it for "-i"
    std::map<std::string, std::string> video;  // width, height, sample_aspect_ratio, display_aspect_ratio,
                                               // r_frame_rate, avg_frame_rate, duration, rotation, field_order,
                                               // color_transfer, color_space, color_primaries, max_luminance
    bool hasAudio = false;
    int audioChannels = 0;  // of the sound a player would choose
};

MediaFacts ReadMediaFacts(const std::string& path);

// What a file that cannot be used holds, judged from what the library found: `openError` is
// its error code (0: opened), `log` what it said while opening, `head` the file's first bytes.
struct OpenFindings {
    long long size = -1;  // bytes; -1 when unknown
    int openError = 0;
    std::string log;
    std::string head;
    bool hasVideo = false;
    bool hasAudio = false;
    bool hasStillPicture = false;
};
std::string ProblemOf(const OpenFindings& findings);

}  // namespace tools
