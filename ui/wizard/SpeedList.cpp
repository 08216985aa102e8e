#include "ui/wizard/SpeedList.h"

#include <algorithm>

namespace {

std::wstring SpeedText(int32_t factor) { return std::to_wstring(factor) + L"x"; }

}  // namespace

SpeedItems BuildSpeedItems(const std::vector<SVBurnerSpeed>& speeds, int32_t storedSpeed) {
    SpeedItems items;
    if (speeds.empty()) return items;
    const int32_t first = speeds.front().factor;
    items.texts = {L"Max", SpeedText(first)};
    items.values = {first, first};
    int32_t chosen = first <= storedSpeed ? first : -1;
    std::wstring previous = SpeedText(first);
    for (size_t i = 1; i < speeds.size(); ++i) {
        const std::wstring text = SpeedText(speeds[i].factor);
        if (text == previous) continue;
        // Later speeds go first, right after "Max".
        items.texts.insert(items.texts.begin() + 1, text);
        items.values.insert(items.values.begin() + 1, speeds[i].factor);
        previous = text;
        if (speeds[i].factor <= storedSpeed) chosen = speeds[i].factor;
    }
    if (chosen < 0) {
        items.selected = 0;
    } else {
        items.selected = static_cast<int>(std::find(items.values.begin(), items.values.end(), chosen) - items.values.begin());
    }
    return items;
}
