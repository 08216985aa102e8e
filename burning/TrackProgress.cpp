/*
 * Finds "Track", then the first ":" after it, "of" after that and "MB" after that, and hands the
 * text between these markers to ExtractInteger. Any missing marker returns false and leaves both
 * outputs untouched.
 */
#include "burning/TrackProgress.h"

#include "platform/NumberText.h"

bool ParseTrackProgress(const std::string& line, int64_t& writtenMegabytes, int64_t& totalMegabytes) {
    const size_t track = line.find("Track");
    if (track == std::string::npos) return false;
    const size_t colon = line.find(':', track);
    const size_t of = colon == std::string::npos ? colon : line.find("of", colon);
    const size_t mb = of == std::string::npos ? of : line.find("MB", of);
    if (mb == std::string::npos) return false;
    writtenMegabytes = platform::ExtractInteger(line.substr(colon + 1, of - colon - 1));
    totalMegabytes = platform::ExtractInteger(line.substr(of + 2, mb - of - 2));
    return true;
}
