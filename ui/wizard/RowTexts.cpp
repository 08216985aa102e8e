/*
 * Builds the texts and image numbers the video list shows for a movie and its four detail rows,
 * and the file-information lines. Everything is computed from the movie's probed fields and its
 * path, with no shared state.
 */
#include "ui/wizard/RowTexts.h"

#include <sstream>

#include "authoring/ProbeProblem.h"
#include "settings/PathHelpers.h"

namespace rows {

namespace {

// How many whole units fit, counted the way the list always has: by subtracting while the
// rest is at least one unit.
int WholeUnits(double& rest, double unit) {
    // rest is consumed. For example, 3725.5 s gives 1 hour, then 2 minutes from the 125.5 left,
    // then 5 seconds from the 5.5 left.
    int count = 0;
    while (rest >= unit) {
        rest -= unit;
        ++count;
    }
    return count;
}

// Counts 0 and 1 take the singular form, as in "0 hour ".
std::wstring Unit(int count, const wchar_t* one, const wchar_t* many) { return std::to_wstring(count) + (count < 2 ? one : many); }

}  // namespace

std::wstring MovieText(const std::wstring& path) { return FileNameOf(path); }

std::wstring DurationText(double seconds) {
    double rest = seconds;
    const int hours = WholeUnits(rest, 3600);
    const int minutes = WholeUnits(rest, 60);
    const int whole = WholeUnits(rest, 1);
    return L"Duration : " + Unit(hours, L" hour ", L" hours ") + Unit(minutes, L" minute ", L" minutes ") +
           Unit(whole, L" second ", L" seconds ");
}

std::wstring AspectText(float ratio) {
    std::wostringstream number;
    number << ratio;
    // Only ratios from 1.33 up to, but not including, 1.34 are labelled 4:3.
    if (ratio >= 1.33f && ratio < 1.34f) return L"Input aspect ratio : " + std::wstring(L" 4:3 (") + number.str() + L")";
    return L"Input aspect ratio : " + number.str();
}

std::wstring FrameRateText(int numerator, int denominator) {
    // Integer division: 30000/1001 shows 29. A zero denominator shows the numerator alone.
    return L"Frame per second : " + std::to_wstring(denominator != 0 ? numerator / denominator : numerator);
}

std::wstring DetailText(const SVDVDAuthorMovie& movie, int detail) {
    switch (detail) {
        case 0:
            return DurationText(movie.duration);
        case 1:
            return L"Input video format : " + std::to_wstring(movie.width) + L"x" + std::to_wstring(movie.height);
        case 2:
            return AspectText(movie.aspectRatio);
        case 3:
            return FrameRateText(movie.frameRateNum, movie.frameRateDen);
        default:
            return L"";
    }
}

int Image(const SVDVDAuthorMovie& movie, int detail) {
    // Detail rows 0 to 3 take images 1 to 4. The movie's row is valid only when its duration is
    // above zero.
    if (detail >= 0) return detail + 1;
    return movie.duration > 0 ? kValidImage : kInvalidImage;
}

std::vector<std::wstring> InfoLines(const std::wstring& path, const SVDVDAuthorMovie& movie) {
    // A line of 51 dashes comes before each movie's block.
    std::vector<std::wstring> lines{std::wstring(51, L'-'), L"filename : " + path};
    lines.insert(lines.end(), movie.infoLines.begin(), movie.infoLines.end());
    // The same reason vidorra-cli gives, so that an invalid row can be understood.
    if (ProbeProblemOf(movie) != ProbeProblem::none) lines.push_back(L"This file " + ProbeProblemText(movie) + L".");
    return lines;
}

}  // namespace rows
