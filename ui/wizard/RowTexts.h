#pragma once
#include <string>
#include <vector>

#include "authoring/SVDVDAuthorMovie.h"

// What the video list shows for a movie: its row (the file name) and four detail rows, and
// their pictures from the list's image list.
namespace rows {

constexpr int kDetailRows = 4;
constexpr int kValidImage = 0;
constexpr int kInvalidImage = 6;

std::wstring MovieText(const std::wstring& path);
// detail 0 duration, 1 frame size, 2 aspect ratio, 3 frame rate.
std::wstring DetailText(const SVDVDAuthorMovie& movie, int detail);
// detail -1 is the movie's own row.
int Image(const SVDVDAuthorMovie& movie, int detail);

std::wstring DurationText(double seconds);
std::wstring AspectText(float ratio);
std::wstring FrameRateText(int numerator, int denominator);

// The file-information dialog's lines for one movie.
std::vector<std::wstring> InfoLines(const std::wstring& path, const SVDVDAuthorMovie& movie);

}  // namespace rows
