#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct FreeSpace {
    uint64_t bytes = 0;   // what an ordinary user may still write there
    uint64_t device = 0;  // the file system's device, to tell two places on one disk
};

// The free space where path is, or would be made: asked of its nearest existing folder.
std::optional<FreeSpace> FreeSpaceAt(const std::string& path);

}  // namespace platform
