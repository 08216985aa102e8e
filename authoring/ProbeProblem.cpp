/*
 * Classifies why a probed movie has no duration and puts it in words. ProbeProblemOf checks the
 * file itself first, so a missing, non-regular or unreadable file is reported before anything
 * about the encoder. Only a readable regular file is blamed on the probe's outcome. One whose
 * probe ran, or never ran, counts as holding no video.
 */
#include "authoring/ProbeProblem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/TextCodec.h"

ProbeProblem ProbeProblemOf(const SVDVDAuthorMovie& movie) {
    if (movie.duration > 0) return ProbeProblem::none;
    const std::string path = platform::Narrow(movie.fileName);
    struct stat info {};
    // stat follows links, so a link to a readable file passes; any error but a too-long name or
    // denied access counts as missing.
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENAMETOOLONG) return ProbeProblem::pathTooLong;
        if (errno == EACCES) return ProbeProblem::unreadable;
        return ProbeProblem::missing;
    }
    if (S_ISDIR(info.st_mode)) return ProbeProblem::folder;
    if (!S_ISREG(info.st_mode)) return ProbeProblem::notRegularFile;
    if (::access(path.c_str(), R_OK) != 0) return ProbeProblem::unreadable;
    switch (movie.probeOutcome) {
        case ProbeOutcome::notStarted:
            // ENOENT on start means the encoder program was not found, so the text names the tool
            // folder.
            return movie.probeStartError == ENOENT ? ProbeProblem::encoderMissing : ProbeProblem::encoderNotStarted;
        case ProbeOutcome::stopped:
            return ProbeProblem::stopped;
        case ProbeOutcome::timedOut:
            return ProbeProblem::timedOut;
        case ProbeOutcome::notRun:
        case ProbeOutcome::read:
            break;
    }
    return ProbeProblem::notVideo;
}

std::wstring ProbeProblemText(const SVDVDAuthorMovie& movie) {
    switch (ProbeProblemOf(movie)) {
        case ProbeProblem::none:
            return L"";
        case ProbeProblem::missing:
            return L"does not exist";
        case ProbeProblem::folder:
            return L"is a folder, not a video file";
        case ProbeProblem::notRegularFile:
            return L"is not a file but a pipe or a device: save the video as a file first";
        case ProbeProblem::unreadable:
            return L"cannot be read (no permission)";
        case ProbeProblem::pathTooLong:
            return L"has a path too long for this system";
        case ProbeProblem::encoderMissing:
            return L"could not be probed: the encoder tool is missing from " + movie.toolFolder;
        case ProbeProblem::encoderNotStarted:
            return L"could not be probed: the encoder could not be started (" + platform::Widen(std::strerror(movie.probeStartError)) +
                   L")";
        case ProbeProblem::stopped:
            return L"was not probed: the program is stopping";
        case ProbeProblem::timedOut:
            return L"could not be probed: the encoder did not answer within " + std::to_wstring(movie.probeTimeout.count() / 1000) +
                   L" seconds";
        case ProbeProblem::notVideo:
            // The movie's own problem text wins; without it, the sentence after the switch is
            // used.
            if (!movie.problem.empty()) return movie.problem;
            break;
    }
    return L"is not a video file Vidorra can read";
}
