#include "authoring/SVDVDAuthorMovie.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>

#include "platform/ChildProcess.h"
#include "platform/CommandLine.h"
#include "platform/ExecutablePath.h"
#include "platform/NumberText.h"
#include "platform/TextCodec.h"
#include "process/ChildOutput.h"
#include "process/MemoryShortage.h"
#include "settings/PathHelpers.h"

namespace {

const std::string kInfoMarker = "[sorvane info]";
const std::string kEndMarker = "[sorvane end info]";

// An integer field of the probe, as a stream extraction of an int reads it.
int ToInteger(const std::string& text) {
    return static_cast<int>(platform::ClampInteger(platform::ExtractInteger(text), INT32_MIN, INT32_MAX));
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

SVDVDAuthorMovie::SVDVDAuthorMovie() : toolFolder(platform::ExecutableFolder()) { Reset(); }

void SVDVDAuthorMovie::Reset() {
    duration = 0;
    width = 0;
    height = 0;
    aspectRatio = 1.0f;
}

void SVDVDAuthorMovie::ParseLine(const std::string& line) {
    if (StartsWith(line, kEndMarker)) {
        readingProbe = false;
        return;
    }
    const size_t equals = line.find('=');
    if (StartsWith(line, kInfoMarker) && equals != std::string::npos && equals >= kInfoMarker.size()) {
        const std::string key = line.substr(kInfoMarker.size(), equals - kInfoMarker.size());
        const std::string value = line.substr(equals + 1);
        if (key == "videoWidth") width = ToInteger(value);
        else if (key == "videoHeight") height = ToInteger(value);
        else if (key == "videoAspectRatio") aspectRatio = platform::ReadDecimalFloat(value);
        else if (key == "videoDuration") duration = platform::ReadDecimalFloat(value);
        else if (key == "videoFrameRateNum") frameRateNum = ToInteger(value);
        else if (key == "videoFrameRateDen") frameRateDen = ToInteger(value);
        else if (key == "audioChannels") audioChannels = ToInteger(value);
        else if (key == "problem") {
            // Said by the front ends with the file's name, not listed among the facts.
            problem = platform::Widen(value);
            return;
        }
        // Shown, not used: the encoder acts on them itself.
        else if (key != "videoRotation" && key != "videoScan" && key != "videoDynamicRange")
            return;
        infoLines.push_back(platform::Widen(key + " " + value));
        return;
    }
    // An encoder that could not even load says nothing of the file.
    if (LineSaysOutOfMemory(line)) {
        problem = std::wstring(L"could not be probed: ") + kOutOfMemoryText;
        return;
    }
    if (StartsWith(line, "Input") || StartsWith(line, "  Duration") || StartsWith(line, "    Stream")) {
        infoLines.push_back(platform::Widen(line));
    }
}

void SVDVDAuthorMovie::SplitBlock(const char* data, size_t length) {
    size_t lineStart = 0;
    size_t i = 0;
    for (; i < length && readingProbe; ++i) {
        if (data[i] != '\n') continue;
        std::string line = pendingLine + std::string(data + lineStart, i - lineStart);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pendingLine.clear();
        lineStart = i + 1;
        ParseLine(line);
    }
    pendingLine.append(data + lineStart, (readingProbe ? length : i) - lineStart);
}

void SVDVDAuthorMovie::FixAspectRatio() {
    if (height != 0 && (aspectRatio == 0.0f || aspectRatio == 1.0f)) {
        aspectRatio = static_cast<float>(width) / static_cast<float>(height);
    }
}

void SVDVDAuthorMovie::Probe(const std::wstring& path) {
    fileName = path;
    audioChannels = 0;
    problem.clear();
    probeOutcome = ProbeOutcome::notRun;
    probeStartError = 0;
    const std::wstring commandLine =
        platform::QuoteArgumentIfNeeded(WithTrailingBackslash(toolFolder) + L"ffmpeg") + L" -i " + platform::QuoteArgument(path);
    // A pipe would be read (and eaten) by the probe, or waited on for ever: only files are.
    struct stat info {};
    if (::stat(platform::Narrow(path).c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return;
    platform::ChildProcess child;
    if (!child.Start(commandLine, toolFolder)) {
        probeOutcome = ProbeOutcome::notStarted;
        probeStartError = child.Exit().startError;
        return;
    }

    // Output is read while the encoder runs (so a chatty one cannot fill the pipe and
    // stall), until the end marker or the end of the output, within the probe's time.
    readingProbe = true;
    pendingLine.clear();
    const platform::PumpEnd end = PumpChild(child, platform::WaitLimits::Of(stop, probeTimeout), [this](const char* data, size_t length) {
        SplitBlock(data, length);
        return readingProbe;
    });
    readingProbe = false;
    probeOutcome = end == platform::PumpEnd::stopped    ? ProbeOutcome::stopped
                   : end == platform::PumpEnd::timedOut ? ProbeOutcome::timedOut
                                                        : ProbeOutcome::read;
    // A probe stopped half-way proves nothing about the file.
    if (probeOutcome == ProbeOutcome::stopped) Reset();
    FixAspectRatio();
    // The destructor ends an encoder that is still running and reaps it.
}
