#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

// What the engines report through, on their own threads: a front end fills them with its
// own posting (the window's queue, the command line's), a context of its own included. An
// empty callback is skipped.
using ValueCallback = std::function<void(int32_t value)>;
using TextCallback = std::function<void(std::wstring text)>;
using FinishedCallback = std::function<void(int32_t flag, std::wstring text)>;
using DriveCallback = std::function<void(char letter)>;

// Progress in seconds travels through a ValueCallback as the bits of a 32-bit float.
inline int32_t FloatBits(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline float FloatFromBits(int32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
