#pragma once

// The results a modal window ends with, as the windows' callers read them.
namespace modal {
constexpr int none = 0;
constexpr int ok = 1;
constexpr int cancel = 2;  // Cancel, or the window's close button
constexpr int yes = 6;
constexpr int no = 7;
}  // namespace modal
