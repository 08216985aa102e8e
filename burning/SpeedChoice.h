#pragma once
#include <cstdint>
#include <vector>

#include "burning/SVBurnerSpeed.h"

// The one rule both front ends follow for write speeds. Drives report their speeds in any
// order (the recorder tool lists libburn's, slowest first): "Max" is always the fastest.

// The speeds offered, fastest first, each once.
std::vector<int32_t> SpeedsFastestFirst(const std::vector<SVBurnerSpeed>& speeds);
// The speed to write at for a wish (a factor; 0: the fastest): the fastest offer not above
// the wish, else the slowest offer (the nearest to a wish below them all). Without offers the
// wish stands.
int32_t ChooseSpeed(const std::vector<SVBurnerSpeed>& speeds, int32_t wish);
