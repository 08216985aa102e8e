/*
 * Estimates remaining time by extrapolation. A sample at fraction f after t seconds predicts
 * (1−f)·t/f: 25% done after 60 s predicts 180 s. Only the newest WindowSize(f) samples are kept,
 * and the largest is reported. Stop clears them, and the estimate is 0 until the next Start.
 */
#include "app/SVTimeEstimer.h"

#include "platform/MonotonicClock.h"

SVTimeEstimer::SVTimeEstimer() : SVTimeEstimer(platform::MonotonicTicks, platform::MonotonicFrequency()) {}

SVTimeEstimer::SVTimeEstimer(Counter clock, int64_t rate) : counter(std::move(clock)), ticksPerSecond(rate) {}

void SVTimeEstimer::Start() {
    samples.clear();
    running = true;
    frequency = ticksPerSecond;
    start = counter();
}

void SVTimeEstimer::Stop() {
    samples.clear();
    running = false;
}

// The window halves from 16 while 1/size is below the fraction. At 0.05 it stays 16, at 0.1 it is
// 8, at 0.3 it is 2 and at 0.6 it is 1.
int SVTimeEstimer::WindowSize(double fraction) {
    int size = 16;
    while (size > 0 && 1.0 / size < fraction) size /= 2;
    return size;
}

void SVTimeEstimer::AddSample(double fraction) {
    // The negated test also rejects NaN, which fails every comparison.
    if (!(fraction > 0.0)) return;
    const int64_t now = counter();
    const int size = WindowSize(fraction);
    const double elapsed = frequency > 0 ? static_cast<double>(now - start) / static_cast<double>(frequency) : 0.0;
    samples.push_back((1.0 - fraction) * elapsed / fraction);
    while (samples.size() > static_cast<size_t>(size)) samples.erase(samples.begin());
}

double SVTimeEstimer::EstimateRemaining() const {
    if (!running || samples.empty()) return 0.0;
    double largest = samples.front();
    for (double sample : samples) {
        if (sample > largest) largest = sample;
    }
    return largest;
}
