#pragma once
#include <chrono>
#include "process/SVDVDProcess.h"

#include "process/SVPipe.h"

// The encoder job of one movie: waits until the consumer has opened the movie's relay
// output, then runs the encoder (`program` holds its whole command line) and turns its
// "time=" lines into progress and every other line into log text. A job whose stream is
// abandoned before the consumer comes (a cancel) ends without starting the encoder and
// reports nothing.
class SVFFMPEGProcess : public SVDVDProcess {
public:
    virtual void Start();
    // True once the consumer opened the movie's stream, so the encoder was (to be) started.
    bool Reached() const { return reached; }

    // No line from the encoder and no byte handed on for this long: the encoder (or the tool
    // reading it) is stuck, and the encoder is stopped. 0: no limit.
    std::chrono::milliseconds stallLimit{0};
    bool Stalled() const { return stalled; }

    SVNode* movie = nullptr;  // the movie being encoded, as the engine knows it
    SVDVDAuthorEvents* author = nullptr;
    SVPipe* relay = nullptr;

private:
    std::atomic<bool> reached{false};
    std::atomic<bool> stalled{false};

    void EncoderThread(SVPipeIn relayInput, SVPipeOut relayOutput, std::shared_ptr<SVPipe::Traffic> traffic);
    void HandleLine(const std::string& line);
};

// Seconds of an encoder progress line ("time=" and a number), or -1.0 for any other line.
double ParseEncodedTime(const std::string& line);
