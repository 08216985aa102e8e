#include "version/SVVersion.h"

#include <tuple>

SVVersion::SVVersion() {
    // Deliberately the base Load, also while a derived version object is being built.
    SVVersion::Load();
}

SVVersion::SVVersion(uint16_t majorPart, uint16_t minorPart, uint16_t releasePart, uint16_t buildPart)
    : major(majorPart), minor(minorPart), release(releasePart), build(buildPart) {}

void SVVersion::Load() {
    major = VIDORRA_VERSION_MAJOR;
    minor = VIDORRA_VERSION_MINOR;
    release = VIDORRA_VERSION_RELEASE;
    build = VIDORRA_VERSION_BUILD;
}

bool SVVersion::IsOlderThan(const SVVersion& other) const {
    return std::tie(major, minor, release, build) < std::tie(other.major, other.minor, other.release, other.build);
}
