#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "burning/SVBurnerSpeed.h"

// The burn page's speed list for a burner: "Max" (the fastest speed) then the speeds, fastest
// first, each once; and the item of the speed the stored one comes to (see ChooseSpeed).
struct SpeedItems {
    std::vector<std::wstring> texts;
    std::vector<int32_t> values;
    int selected = -1;  // -1 when the burner offers no speed
};

SpeedItems BuildSpeedItems(const std::vector<SVBurnerSpeed>& speeds, int32_t storedSpeed);
