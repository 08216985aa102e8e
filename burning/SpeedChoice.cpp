/*
 * Speeds are reduced to their factors, sorted fastest first and made unique; ChooseSpeed takes the
 * first factor not above the wish.
 */
#include "burning/SpeedChoice.h"

#include <algorithm>
#include <functional>

std::vector<int32_t> SpeedsFastestFirst(const std::vector<SVBurnerSpeed>& speeds) {
    std::vector<int32_t> factors;
    for (const SVBurnerSpeed& speed : speeds) factors.push_back(speed.factor);
    std::sort(factors.begin(), factors.end(), std::greater<int32_t>());
    factors.erase(std::unique(factors.begin(), factors.end()), factors.end());
    return factors;
}

int32_t ChooseSpeed(const std::vector<SVBurnerSpeed>& speeds, int32_t wish) {
    const std::vector<int32_t> offers = SpeedsFastestFirst(speeds);
    if (offers.empty()) return wish;
    if (wish <= 0) return offers.front();
    // Example: offers 16, 8 and 4: wish 10 gives 8, and wish 2 finds none not above it and falls
    // through to 4.
    for (int32_t offer : offers) {
        if (offer <= wish) return offer;
    }
    return offers.back();
}
