#pragma once
#include <cstdint>
#include <string>

// Whether a compilation's folder, and the image made from it, fit where they go: asked before
// any encode, so that a full disk is said at once and not as a tool's failure hours later.
// "" when they fit or the free space cannot be known; else why not, for the user.
std::wstring WhyNoRoom(const std::wstring& folder, uint64_t folderBytes, const std::wstring& image = L"");
