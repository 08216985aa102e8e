/*
 * Measures free space by climbing from path to its nearest existing folder and asking statvfs
 * there.
 */
#include "platform/FreeSpace.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace platform {

std::optional<FreeSpace> FreeSpaceAt(const std::string& path) {
    std::string place = path.empty() ? "." : path;
    struct stat info {};
    while (::stat(place.c_str(), &info) != 0) {
        // The search starts before the last character so a trailing slash is skipped: "/a/b/" and
        // "/a/b" both climb to "/a", and a name without a slash climbs to ".".
        const size_t slash = place.find_last_of('/', place.size() > 1 ? place.size() - 2 : 0);
        if (slash == std::string::npos) {
            place = ".";
        } else {
            place = slash == 0 ? "/" : place.substr(0, slash);
        }
        // When even "." cannot be examined, there is nowhere left to climb.
        if (place == "." && ::stat(place.c_str(), &info) != 0) return std::nullopt;
    }
    struct statvfs space {};
    if (::statvfs(place.c_str(), &space) != 0) return std::nullopt;
    return FreeSpace{static_cast<uint64_t>(space.f_bavail) * space.f_frsize, static_cast<uint64_t>(info.st_dev)};
}

}  // namespace platform
