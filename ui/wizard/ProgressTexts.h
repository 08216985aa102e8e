#pragma once
#include <string>

// The texts and positions the working page shows while a job runs.

// "Remaining time : 1 hours 30 min 0 seconds".
std::wstring RemainingTimeText(double seconds);

// The burn bar's position for a recorder line "[cdr] Track 01: 1200 of 4000 MB written":
// maximum × written / total, 0 when the line says nothing usable, never beyond the bar.
int BurnBarPosition(const std::wstring& line, int maximum);

// The window caption while encoding: "Vidorra Vozeviv 42%".
std::wstring EncodingCaption(double seconds, double totalSeconds);
