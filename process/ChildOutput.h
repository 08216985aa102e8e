#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "platform/ChildProcess.h"
#include "platform/OutputPump.h"

// The one way the program reads what a child prints: within limits (a stop request and a
// deadline), and never waiting for ever on a child that has ended while something else
// still holds its output.

// Reads the child's output until it ends, or with untilExit until the child has exited
// (what it printed just before is still read). onData returns false for no more. When a
// limit is reached the child's whole group is killed and what it still printed is read,
// for two seconds at most, and the child is reaped. Without untilExit a child that merely
// closed its output is not waited for: the caller decides whether it needs its exit.
platform::PumpEnd PumpChild(platform::ChildProcess& child, const platform::WaitLimits& limits,
                            const std::function<bool(const char*, size_t)>& onData, bool untilExit = false);

// The same, cut into lines (any run of CR and LF ends one; none is empty; a line is cut at
// maxLine bytes).
platform::PumpEnd PumpChildLines(platform::ChildProcess& child, const platform::WaitLimits& limits, size_t maxLine,
                                 const std::function<void(const std::string&)>& onLine, bool untilExit = false);
