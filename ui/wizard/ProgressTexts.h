#pragma once
#include <cstdint>
#include <string>

// The texts and positions the working page shows while a job runs.

// "Remaining time : 1 hours 30 min 0 seconds".
std::wstring RemainingTimeText(double seconds);

// The burn bar's position when the recorder has written that many megabytes of the track:
// maximum × written / total, 0 without a total, never beyond the bar.
int BurnBarPosition(int64_t writtenMegabytes, int64_t totalMegabytes, int maximum);

// The window caption while encoding: "Vidorra Vozeviv 42%".
std::wstring EncodingCaption(double seconds, double totalSeconds);
