#include "process/SVFFMPEGProcess.h"

#include "platform/NumberText.h"
#include "platform/StallWatch.h"
#include "platform/TextCodec.h"

double ParseEncodedTime(const std::string& line) {
    const size_t at = line.find("time=");
    if (at == std::string::npos) return -1.0;
    const size_t start = at + 5;
    const size_t blank = line.find(' ', start);
    // Text that does not begin with a number (or is empty) reads as 0: progress, not a message.
    return platform::ReadDecimal(line.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
}

void SVFFMPEGProcess::Start() {
    if (!relay || !PrepareRun()) return;
    started = false;
    // The relay deletes itself when it ends, so the job keeps its own handles to the ends.
    stalled = false;
    thread = std::thread(
        [this, input = relay->input, output = relay->output, traffic = relay->traffic] { EncoderThread(input, output, traffic); });
}

void SVFFMPEGProcess::HandleLine(const std::string& line) {
    const double seconds = ParseEncodedTime(line);
    if (seconds < 0) KeepTail(line);
    if (!author) return;
    if (seconds >= 0) {
        author->OnMovieProgress(movie, static_cast<float>(seconds));
    } else {
        author->OnEncoderMessage(L"[Enc] " + platform::Widen(line));
    }
}

bool SVFFMPEGProcess::WaitTurn(SVPipeIn& relayInput, SVPipeOut& relayOutput) {
    // Shares the relay's descriptors: waiting here adds no reader or writer of its own.
    if (!turns) return relayOutput.Connect();
    return turns->WaitTurn(turn) && relayInput.Connect();
}

void SVFFMPEGProcess::EncoderThread(SVPipeIn relayInput, SVPipeOut relayOutput, std::shared_ptr<SVPipe::Traffic> traffic) {
    started = WaitTurn(relayInput, relayOutput);
    if (started && StartChild(program)) {
        // Alive but silent, and nothing handed on: stuck. The pump then ends the encoder's group.
        // Waiting for the consumer to come is not the encoder's fault.
        platform::StallWatch watch(stallLimit);
        int64_t lines = 0;
        const platform::PumpEnd end = PumpOutput(
            [&](const std::string& line) {
                ++lines;
                HandleLine(line);
            },
            [&] {
                if (!traffic->consumerAttached) watch.Restart();
                return watch.Stalled(lines + traffic->delivered);
            });
        if (end == platform::PumpEnd::stopped) {
            stalled = true;
            if (author) author->OnEncoderStalled(movie, traffic->handingOn);
        }
    }
    ReleaseChild();
    // An encoder that never opened its output must not leave the relay (and the tool
    // reading from it) waiting for ever; what an ended one left in the pipe is still passed on.
    relayInput.Abandon();
    finished = true;
    if (started && author) author->OnMovieEncoded(movie);
}
