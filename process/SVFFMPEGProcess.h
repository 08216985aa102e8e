#pragma once
#include <chrono>
#include "process/EncoderTurns.h"
#include "process/SVDVDProcess.h"

#include "process/SVPipe.h"

// The encoder job of one movie: waits for its turn, then runs the encoder (`program` holds
// its whole command line) and turns its "time=" lines into progress and every other line
// into log text. With `turns` the turn comes from them and the job opens the stream's pipe
// itself, so what the encoder makes before the consumer comes waits there; without, the
// turn comes when the consumer opens the movie's relay output. A job whose turn never comes
// (a cancel) ends without starting the encoder and reports nothing.
class SVFFMPEGProcess : public SVDVDProcess {
public:
    virtual void Start();
    // True once the movie's turn came, so the encoder was (to be) started.
    bool Started() const { return started; }

    // No line from the encoder and no byte handed on for this long: the encoder (or the tool
    // reading it) is stuck, and the encoder is stopped. 0: no limit.
    std::chrono::milliseconds stallLimit{0};
    bool Stalled() const { return stalled; }

    SVNode* movie = nullptr;  // the movie being encoded, as the engine knows it
    SVDVDAuthorEvents* author = nullptr;
    SVPipe* relay = nullptr;
    // The engine's turns, and this movie's place in them; none: the consumer gives the turn.
    std::shared_ptr<EncoderTurns> turns;
    size_t turn = 0;

private:
    bool WaitTurn(SVPipeIn& relayInput, SVPipeOut& relayOutput);

    std::atomic<bool> started{false};
    std::atomic<bool> stalled{false};

    void EncoderThread(SVPipeIn relayInput, SVPipeOut relayOutput, std::shared_ptr<SVPipe::Traffic> traffic);
    void HandleLine(const std::string& line);
};

// Seconds of an encoder progress line ("time=" and a number), or -1.0 for any other line.
double ParseEncodedTime(const std::string& line);
