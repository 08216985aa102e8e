#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "platform/StopFlag.h"
#include "process/SVNode.h"

// How the last probe ran: the encoder read the file (whatever it found), could not be
// started (probeStartError says why), or was cut short by the stop request or the time.
enum class ProbeOutcome { notRun, read, notStarted, stopped, timedOut };

// One input video: its path, what the encoder's information mode reported about it, and
// the lines shown to the user. A duration not above 0 marks an invalid video file.
class SVDVDAuthorMovie : public SVNode {
public:
    // The probe reads the encoder's output to its end; this only keeps a hung encoder from
    // freezing the caller (a slow share or a large container may take a while).
    static constexpr int kProbeMilliseconds = 60000;

    SVDVDAuthorMovie();

    virtual void Reset();
    // Runs the encoder tool of the tools folder in information mode on the file.
    virtual void Probe(const std::wstring& path);
    virtual std::wstring GetFileName() const { return fileName; }
    double GetDuration() const { return duration; }

    // Feeds one block of probe output; lines end at LF (a CR before it is dropped).
    void SplitBlock(const char* data, size_t length);
    void ParseLine(const std::string& line);
    // A reported aspect of exactly 0 or 1 means "not known": take width / height.
    void FixAspectRatio();

    std::wstring toolFolder;                   // where the encoder lives; the program's own folder by default
    const platform::StopFlag* stop = nullptr;  // ends a probe early when raised
    ProbeOutcome probeOutcome = ProbeOutcome::notRun;
    std::chrono::milliseconds probeTimeout{kProbeMilliseconds};
    int probeStartError = 0;
    std::wstring fileName;
    double duration = 0;
    int width = 0;
    int height = 0;
    float aspectRatio = 1.0f;
    int frameRateNum = 0;
    int frameRateDen = 0;
    // Beyond the first probe's fields: what the encoder says of the sound and, for a file
    // that is no usable video, why (in words that follow the file's name).
    int audioChannels = 0;
    std::wstring problem;
    bool readingProbe = false;
    std::string pendingLine;
    std::vector<std::wstring> infoLines;
};
