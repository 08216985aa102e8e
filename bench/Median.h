#pragma once
#include <algorithm>
#include <vector>

// The middle of the figures (the upper middle of an even count), 0 for none: one slow or one
// lucky run does not move it.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
