#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "burning/SVBurnerSpeed.h"

// The burn page's speed list for a burner: "Max" (the first speed) then the speeds, the
// later ones first, consecutive equal ones once; and the item that matches the stored speed
// (the last offer not above it, else "Max").
struct SpeedItems {
    std::vector<std::wstring> texts;
    std::vector<int32_t> values;
    int selected = -1;  // -1 when the burner offers no speed
};

SpeedItems BuildSpeedItems(const std::vector<SVBurnerSpeed>& speeds, int32_t storedSpeed);
