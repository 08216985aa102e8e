#include "process/SVPipe.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/FileIo.h"
#include "platform/MonotonicClock.h"
#include "platform/OutputPump.h"

namespace {

void AppendDigitsAsLetters(std::string& out, uint32_t value) {
    while (value != 0) {
        out += static_cast<char>('a' + value % 10);
        value /= 10;
    }
}

std::string ErrorText(int error) { return error == 0 ? std::string("unknown error") : std::strerror(error); }

}  // namespace

std::string PipeLettersOf(uint64_t counter) {
    std::string letters;
    AppendDigitsAsLetters(letters, static_cast<uint32_t>(counter & 0xFFFFFFFFu));
    AppendDigitsAsLetters(letters, static_cast<uint32_t>(counter >> 32));
    return letters;
}

std::string MakeUniquePipeName() {
    return platform::PrivatePipeFolder() + "/" + PipeLettersOf(static_cast<uint64_t>(platform::MonotonicTicks()));
}

SVPipeIn::SVPipeIn() { SVPipeIn::Create(); }

bool SVPipeIn::CreateEnd(bool forWriting) {
    created = false;
    createError = 0;
    // Always an end to hold, made or not, so that owners never meet a null one.
    name = MakeUniquePipeName();
    handle = std::make_shared<platform::FifoEnd>(name, forWriting);
    if (platform::PrivatePipeFolder().empty()) {
        createError = ENOENT;
        return false;
    }
    // Two ends made within one tick would share a name: take the next tick's.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (handle->Create()) return created = true;
        createError = errno;
        if (createError != EEXIST) return false;
        name = MakeUniquePipeName();
        handle = std::make_shared<platform::FifoEnd>(name, forWriting);
    }
    return false;
}

std::string SVPipeIn::Problem() const {
    if (created) return {};
    if (platform::PrivatePipeFolder().empty()) return "no private folder for the named pipes could be made";
    return "the named pipe " + name + " could not be made: " + ErrorText(createError);
}

bool SVPipeIn::Create() { return CreateEnd(false); }

bool SVPipeIn::Connect(const std::function<bool()>& stopWhen) { return created && handle->Connect(stopWhen); }

void SVPipeIn::Abandon() { handle->Abandon(); }

bool SVPipeIn::Write(const std::string& text) { return handle->Write(text.data(), text.size()); }

void SVPipeIn::Disconnect() { handle->Close(); }

SVPipeOut::SVPipeOut() : SVPipeIn(NoCreate{}) { SVPipeOut::Create(); }

bool SVPipeOut::Create() { return CreateEnd(true); }

SVPipeInOut::SVPipeInOut() : SVPipeIn(NoCreate{}) { SVPipeInOut::Create(); }

bool SVPipeInOut::Create() { return CreateEnd(true); }

SVPipe::SVPipe() = default;

SVPipe::~SVPipe() {
    // A relay that never ran is deleted by its creator: its FIFO files go with it.
    if (!startedEvent) {
        input.handle->Remove();
        output.handle->Remove();
    }
}

std::string SVPipe::Problem() const {
    const std::string problem = input.Problem();
    return problem.empty() ? output.Problem() : problem;
}

bool SVPipe::Start() {
    if (startedEvent) return true;
    if (!Ready()) return false;
    startedEvent = std::make_shared<platform::Event>();
    auto started = startedEvent;
    // The relay may delete this object as soon as it runs: nothing here touches it after.
    std::thread([this, started] {
        started->Signal();
        Relay();
    }).detach();
    started->Wait(std::chrono::milliseconds(10000));
    return true;
}

void SVPipe::Fail(const std::string& why) {
    {
        std::lock_guard<std::mutex> lock(traffic->mutex);
        traffic->failure = why;
    }
    if (onFailure) onFailure(why);
}

void SVPipe::Copy(int source, int target, const std::function<bool()>& producerGone) {
    Traffic& t = *traffic;
    // An abandoned input has no producer coming (or one that has ended): what it left is
    // read, then the relay ends. After the consumer is gone the producer is still read to
    // its end, so it never stalls.
    platform::PumpOutput(
        source, platform::WaitLimits{},
        [&](const char* data, size_t length) {
            if (!t.consumerGone) {
                t.handingOn = true;
                const bool written = platform::WriteAll(target, data, length);
                t.handingOn = false;
                if (written) {
                    t.delivered += static_cast<int64_t>(length);
                } else {
                    t.consumerGone = true;
                }
            }
            return true;
        },
        producerGone, bufferSize);
}

void SVPipe::Relay() {
    // A consumer that went away must give EPIPE here, not end the program.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

    const std::shared_ptr<platform::FifoEnd> in = input.handle, out = output.handle;
    // The consumer is always attached first, then the producer.
    if (!output.Connect()) {
        if (!out->Abandoned()) Fail("the pipe " + output.name + " could not be opened: " + ErrorText(out->OpenError()));
    } else {
        traffic->consumerAttached = true;
        if (onConsumerAttached) onConsumerAttached();
        // A producer that has already ended (its end abandoned) may have left its whole
        // stream in the pipe: an open end is read whatever became of it.
        if (input.Connect() || in->Fd() >= 0) {
            Copy(in->Fd(), out->Fd(), [in] { return in->Abandoned(); });
        } else if (!in->Abandoned()) {
            Fail("the pipe " + input.name + " could not be opened: " + ErrorText(in->OpenError()));
        }
    }
    out->Close();
    in->Close();
    out->Remove();
    in->Remove();
    traffic->ended = true;
    delete this;
}
