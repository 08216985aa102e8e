#pragma once
#include <string>

#include "process/SVNode.h"

// What the process jobs report to the authoring engine, on the jobs' own threads. A movie is
// an opaque node here: the engine that owns the movies knows what it points at, the jobs
// only hand it back.
class SVDVDAuthorEvents {
public:
    virtual ~SVDVDAuthorEvents() = default;
    virtual void OnAuthoringEnded(int flag, const std::wstring& text) = 0;
    virtual void OnMovieProgress(SVNode* movie, float seconds) = 0;
    virtual void OnEncoderMessage(const std::wstring& text) = 0;
    virtual void OnMovieEncoded(SVNode* movie) = 0;
    // An encoder made no progress for its stall limit and was stopped: consumerStuck says the
    // tool reading its stream took nothing (the encoder was waiting on it).
    virtual void OnEncoderStalled(SVNode* /*movie*/, bool /*consumerStuck*/) {}
};
