#include "ui/wizard/SpeedList.h"

#include <algorithm>

#include "burning/SpeedChoice.h"

SpeedItems BuildSpeedItems(const std::vector<SVBurnerSpeed>& speeds, int32_t storedSpeed) {
    SpeedItems items;
    const std::vector<int32_t> offers = SpeedsFastestFirst(speeds);
    if (offers.empty()) return items;
    items.texts = {L"Max"};
    items.values = {offers.front()};
    for (int32_t offer : offers) {
        items.texts.push_back(std::to_wstring(offer) + L"x");
        items.values.push_back(offer);
    }
    // "Max" carries the fastest speed and comes first, so a stored speed at or above it shows "Max".
    const int32_t chosen = ChooseSpeed(speeds, storedSpeed);
    items.selected = static_cast<int>(std::find(items.values.begin(), items.values.end(), chosen) - items.values.begin());
    return items;
}
