#pragma once
#include <string>

#include "authoring/SVDVDAuthorMovie.h"

// Why a probed movie has no duration, so that a front end can say more than "not a video":
// the file is missing, a folder, unreadable, or its path too long; the encoder tool is
// missing or could not be started; the probe was stopped or ran out of time; or the file
// simply holds no video.
enum class ProbeProblem {
    none,
    missing,
    folder,
    notRegularFile,
    unreadable,
    pathTooLong,
    encoderMissing,
    encoderNotStarted,
    stopped,
    timedOut,
    notVideo
};

ProbeProblem ProbeProblemOf(const SVDVDAuthorMovie& movie);
// The problem of the movie in words, to follow the file's name ("does not exist").
std::wstring ProbeProblemText(const SVDVDAuthorMovie& movie);
