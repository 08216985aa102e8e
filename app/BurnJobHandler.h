#pragma once
#include <cstdint>
#include <string>

#include "burning/MediumChecks.h"
#include "burning/SVMedia.h"

// The stages of a burn job, in the order they come.
enum class BurnStage { check, erase, write, eject };

// What a burn job asks of the front end that runs it, and what it tells it. The window
// answers with its message boxes, the command line from its options, a test from its
// script. Every call comes on the thread that drives the job.
class BurnJobHandler {
public:
    virtual ~BurnJobHandler() = default;

    // The check: the settings name no burner in the list.
    virtual void NoBurner() = 0;
    // The check: the disc cannot be used (wrongType, or insertDisc for an empty drive).
    virtual void Refuse(MediumVerdict verdict, const SVMedia& media) = 0;
    // The check: an erasable DVD holds data; true lets the job erase it before writing.
    virtual bool AgreeToErase(const SVMedia& media) = 0;
    // The check: a DVD with data that cannot be erased; true once another disc is in.
    virtual bool OtherDiscInserted(const SVMedia& media) = 0;
    // The folder is larger than the disc.
    virtual void TooBig(uint64_t folderBytes, const SVMedia& media) = 0;

    virtual void StageStarted(BurnStage stage) = 0;
    // A line of the stage's tools; the recorder's track lines come as Progress instead.
    virtual void Line(BurnStage stage, const std::wstring& line) = 0;
    // What a track line says the recorder has written; 0 of 0 when it says nothing usable.
    virtual void Progress(int64_t writtenMegabytes, int64_t totalMegabytes) = 0;
    // The run ended in this stage: nothing after it was started.
    virtual void Failed(BurnStage stage, const std::wstring& reason) = 0;
    // The run ended well: erased when needed, written, ejected when the settings say so.
    virtual void Finished() = 0;
};
