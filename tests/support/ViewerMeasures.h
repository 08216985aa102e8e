#pragma once
#include <map>
#include <string>
#include <vector>

// What a viewer would see and hear of a disc's VOB, measured from the decoded picture and
// sound with the real ffmpeg, and what the stream's own headers and the IFO declare.

// The instants (seconds on the VOB's clock) at which a white flash starts and a beep starts.
struct FlashesAndBeeps {
    std::vector<double> flashes, beeps;
    // Picture minus sound, in milliseconds, for each flash that has a beep within half a second.
    std::vector<double> OffsetsMs() const;
};
FlashesAndBeeps ReadFlashesAndBeeps(const std::string& vob);

// A bright circle's width against its height as shown (the frame's pixels stretched to the
// display aspect), 1.0 when round; and whether the grey marker drawn above it is at the top.
struct CircleShape {
    double roundness = 0;
    bool markerOnTop = false;
};
CircleShape ReadCircle(const std::string& vob, double displayAspect);

// The luma (0-255) at the centres of 100x100 patches of the picture, scaled to 1280x720,
// whose left edges are at `lefts` (one second into the VOB).
std::vector<int> ReadPatchLevels(const std::string& vob, const std::vector<int>& lefts);

// The MPEG-2 video stream's own flags.
struct StreamFlags {
    int progressiveSequence = -1;
    int pictures = 0, topFieldFirst = 0, progressiveFrames = 0;
};
StreamFlags ReadStreamFlags(const std::string& vob);

// What a player's buffers meet, read from the VOB's packs: the most bits of video, and of
// the whole multiplex, that arrive in any one second of the packs' clock (bits/s); the video
// packs that arrive after their picture's decoding time (a stream too big for the rate
// comes late); the longest GOP in pictures; and how many of the GOPs that begin a movie
// (time code 0) are closed.
struct StreamLimits {
    double peakVideoBits = 0, peakMuxBits = 0;
    int lateVideoPacks = 0, videoPacks = 0;
    int longestGop = 0;
    int movieStarts = 0, closedMovieStarts = 0;
};
StreamLimits ReadStreamLimits(const std::string& vob);

// ffmpeg's comb detector over the decoded pictures: how many look woven top first, bottom
// first, or whole.
struct FieldDetection {
    int topFirst = 0, bottomFirst = 0, progressive = 0;
};
FieldDetection DetectFields(const std::string& vob);

// The channels the title set's IFO declares for its first sound stream (0 when unreadable).
int IfoAudioChannels(const std::string& vtsIfo);
// Seconds of AC-3 sound in the VOB by channel count (5.1 counts 6).
std::map<int, double> SoundSecondsByChannels(const std::string& vob);
