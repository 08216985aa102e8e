#include <gtest/gtest.h>

#include <thread>

#include "platform/StallWatch.h"

namespace {

// A worker is stuck only when its progress has not moved for the whole limit.
TEST(StallWatch, OnlyAFigureThatStandsStillStalls) {
    using namespace std::chrono_literals;
    platform::StallWatch watch(100ms);
    EXPECT_FALSE(watch.Stalled(0));
    std::this_thread::sleep_for(60ms);
    EXPECT_FALSE(watch.Stalled(5)) << "moved";
    std::this_thread::sleep_for(60ms);
    EXPECT_FALSE(watch.Stalled(5)) << "still within the limit since it moved";
    std::this_thread::sleep_for(60ms);
    EXPECT_TRUE(watch.Stalled(5));
    watch.Restart();
    EXPECT_FALSE(watch.Stalled(5)) << "a pause that is not the worker's fault";
    platform::StallWatch never(0ms);
    never.Stalled(1);
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(never.Stalled(1));
}

}  // namespace
