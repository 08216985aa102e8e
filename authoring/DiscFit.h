#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "authoring/SVDVDAuthorMovie.h"

// Whether a list of movies can make one disc, decided before anything is encoded: the
// title's structure holds at most 99 movies, and the shared video rate must stay where the
// picture still looks decent. Below the full frame's decent rate the DVD's half-width frame
// (352 wide, 4:3 only) is used; below the half-width frame's, the list is refused. The plan,
// the window's checks and the compilation all ask this one judgement.
namespace encoding {

// One title's program chain holds at most 99 programs; players' libraries refuse more.
constexpr size_t kMostMoviesOnADisc = 99;
// Rates below which a frame of that width turns blocky (bits a second of video).
constexpr int64_t kFullWidthLeastRate = 3500 * 1024;
constexpr int64_t kHalfWidthLeastRate = 1500 * 1024;
constexpr int kFullFrameWidth = 720;
constexpr int kHalfFrameWidth = 352;

enum class FitVerdict { fits, halfWidth, tooManyMovies, tooLong };

struct DiscFit {
    FitVerdict verdict = FitVerdict::fits;
    int64_t videoRate = 0;
    int frameWidth = kFullFrameWidth;
    size_t movieCount = 0;
    float totalSeconds = 0;
    bool Refused() const { return verdict == FitVerdict::tooManyMovies || verdict == FitVerdict::tooLong; }
    // About the most the compilation takes on the disc: the streams, the multiplexing around
    // them and the navigation files.
    uint64_t EstimatedBytes() const;
    // Why it is refused, in words for people; empty when it is not.
    std::wstring Problem() const;
};

DiscFit JudgeDiscFit(const std::vector<SVDVDAuthorMovie>& movies);
// The longest total length whose shared rate is still at least `leastRate`.
float LongestTotalAt(int64_t leastRate);

// The sound layout every movie of the title gets: 5.1 (6) when every movie has at least six
// channels, else stereo (2), mono and 5.1 movies mixed down or up to it.
int TitleChannels(const std::vector<SVDVDAuthorMovie>& movies);

}  // namespace encoding
