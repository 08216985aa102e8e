/*
 * Matches fixed substrings case-sensitively, so both capitalisations are listed; any one match
 * answers true.
 */
#include "process/MemoryShortage.h"

bool LineSaysOutOfMemory(const std::string& line) {
    for (const char* sign : {"failed to map segment", "Cannot allocate memory", "cannot allocate memory", "std::bad_alloc", "out of memory",
                             "Out of memory"}) {
        if (line.find(sign) != std::string::npos) return true;
    }
    return false;
}
