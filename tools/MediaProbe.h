#pragma once
#include <map>
#include <string>
#include <vector>

// What the encoder tool learns from opening a file once with libavformat: the lines a user
// sees ("Input", "  Duration", the stream lines), and the values of the first video stream
// that is not an attached picture, under the names ffprobe gives them.
namespace tools {

struct MediaFacts {
    bool opened = false;
    std::string error;                         // why the file could not be read, when it could not
    std::string dump;                          // the format's description, as the encoder prints it for "-i"
    std::map<std::string, std::string> video;  // width, height, sample_aspect_ratio, display_aspect_ratio,
                                               // r_frame_rate, avg_frame_rate, duration
    bool hasAudio = false;
};

MediaFacts ReadMediaFacts(const std::string& path);

}  // namespace tools
