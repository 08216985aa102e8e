#include "authoring/DiscFit.h"

#include "authoring/EncodingParameters.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"

namespace encoding {

float LongestTotalAt(int64_t leastRate) {
    // The rate falls as the total grows (the fill share falls too): halve the interval.
    float low = 0, high = 1e6f;
    for (int i = 0; i < 60; ++i) {
        const float middle = (low + high) / 2;
        (VideoRate(middle) >= leastRate ? low : high) = middle;
    }
    return low;
}

DiscFit JudgeDiscFit(const std::vector<SVDVDAuthorMovie>& movies) {
    DiscFit fit;
    fit.movieCount = movies.size();
    fit.totalSeconds = TotalDuration(movies);
    fit.videoRate = VideoRate(fit.totalSeconds);
    if (movies.size() > kMostMoviesOnADisc) {
        fit.verdict = FitVerdict::tooManyMovies;
    } else if (fit.videoRate < kHalfWidthLeastRate) {
        fit.verdict = FitVerdict::tooLong;
    } else if (fit.videoRate < kFullWidthLeastRate) {
        fit.verdict = FitVerdict::halfWidth;
        fit.frameWidth = kHalfFrameWidth;
    }
    return fit;
}

uint64_t DiscFit::EstimatedBytes() const {
    if (!(totalSeconds > 0)) return 0;
    // About 4 % of the streams' bytes go to the MPEG-2 program stream around them; the menus
    // and navigation files of a small disc take a few hundred kilobytes.
    const double streams = totalSeconds * static_cast<double>(videoRate + kAudioRate) / 8.0;
    return static_cast<uint64_t>(streams * 1.04) + 300 * 1024;
}

std::wstring DiscFit::Problem() const {
    if (verdict == FitVerdict::tooManyMovies) {
        return L"There are " + std::to_wstring(movieCount) + L" videos, and a DVD's title holds at most " +
               std::to_wstring(kMostMoviesOnADisc) + L": put the others on another disc.";
    }
    if (verdict == FitVerdict::tooLong) {
        return L"The videos are too long for one DVD (" + platform::Widen(platform::ClockText(totalSeconds)) + L" in all): at most " +
               platform::Widen(platform::ClockText(LongestTotalAt(kHalfWidthLeastRate))) + L" fit at a decent quality.";
    }
    return L"";
}

int TitleChannels(const std::vector<SVDVDAuthorMovie>& movies) {
    if (movies.empty()) return 2;
    for (const SVDVDAuthorMovie& movie : movies) {
        if (movie.audioChannels < 6) return 2;
    }
    return 6;
}

}  // namespace encoding
