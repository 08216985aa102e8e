/*
 * Turns a running job's seconds and megabytes into the working page's texts and burn bar position.
 * These are plain functions with no shared state.
 */
#include "ui/wizard/ProgressTexts.h"

#include <algorithm>

std::wstring RemainingTimeText(double seconds) {
    // Each part truncates. For example, 5400.9 s gives 1 hours, 30 min, 0 seconds.
    const int hours = static_cast<int>(seconds * (1.0 / 3600));
    const int minutes = static_cast<int>((seconds - hours * 3600.0) * (1.0 / 60));
    const int rest = static_cast<int>(seconds - (hours * 3600.0 + minutes * 60.0));
    return L"Remaining time : " + std::to_wstring(hours) + L" hours " + std::to_wstring(minutes) + L" min " + std::to_wstring(rest) +
           L" seconds";
}

int BurnBarPosition(int64_t writtenMegabytes, int64_t totalMegabytes, int maximum) {
    if (totalMegabytes <= 0) return 0;
    // For example, 350 of 700 MB on a bar of 1000 gives 500. A written amount above the total
    // stays at the maximum.
    const double position = static_cast<double>(maximum) * static_cast<double>(writtenMegabytes) / static_cast<double>(totalMegabytes);
    return std::clamp(static_cast<int>(std::clamp(position, 0.0, static_cast<double>(maximum))), 0, maximum);
}

std::wstring EncodingCaption(double seconds, double totalSeconds) {
    // For example, 21 of 50 seconds gives 42. Without a total the caption shows 0%.
    const int percent = totalSeconds > 0 ? static_cast<int>(seconds * 100 / totalSeconds) : 0;
    return L"Vidorra Vozeviv " + std::to_wstring(percent) + L"%";
}
