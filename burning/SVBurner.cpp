/*
 * Copies a burner field by field: the copy constructor leaves both hooks at their defaults, while
 * assignment copies them too.
 */
#include "burning/SVBurner.h"

// The base is built from the tool folder alone; of the base's runner settings only stop and
// timeout follow in the body, so the command line, line prefix and onLine are not taken.
SVBurner::SVBurner(const SVBurner& other)
    : SVCommandLineProcess(other.toolFolder),
      address(other.address),
      displayName(other.displayName),
      driveLetter(other.driveLetter),
      speeds(other.speeds),
      speed(other.speed) {
    stop = other.stop;
    timeout = other.timeout;
    stallLimit = other.stallLimit;
}

SVBurner& SVBurner::operator=(const SVBurner& other) {
    // Assigning a burner to itself returns at once.
    if (this == &other) return *this;
    toolFolder = other.toolFolder;
    stop = other.stop;
    timeout = other.timeout;
    stallLimit = other.stallLimit;
    address = other.address;
    displayName = other.displayName;
    driveLetter = other.driveLetter;
    speeds = other.speeds;
    speed = other.speed;
    finishedHook = other.finishedHook;
    lineHook = other.lineHook;
    return *this;
}
