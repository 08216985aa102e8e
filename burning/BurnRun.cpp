#include "burning/BurnRun.h"

#include <chrono>
#include <memory>
#include <thread>

#include "platform/Event.h"
#include "platform/StallWatch.h"
#include "platform/TextCodec.h"

namespace {

constexpr auto kStartWait = std::chrono::seconds(100);
constexpr auto kRelayEndWait = std::chrono::seconds(5);

SVCommandLineProcess Runner(const SVBurner& burner, const std::wstring& command, const std::wstring& prefix,
                            const std::shared_ptr<platform::Event>& started) {
    SVCommandLineProcess runner(burner.toolFolder);
    runner.commandLine = command;
    runner.linePrefix = prefix;
    runner.onLine = burner.lineHook;
    runner.startedEvent = started;
    return runner;
}

std::wstring LastLine(const std::vector<std::string>& lines) { return lines.empty() ? L"" : platform::Widen(lines.back()); }

std::wstring RecorderFailure(const SVCommandLineProcess& runner, const std::vector<std::string>& lines) {
    if (!runner.lastExit.started) return L"The disc recorder could not be started: " + runner.commandLine;
    if (lines.empty()) return L"The disc recorder failed.";
    return LastLine(lines);
}

// What the two runs of one burn share.
struct Burn {
    const platform::StopFlag* stop = nullptr;
    int64_t trackBytes = 0;
    std::shared_ptr<SVPipe::Traffic> traffic;
    std::shared_ptr<platform::FifoEnd> input, output;
    std::atomic<bool> recorderEnded{false};
    platform::Event imageEnded;
    platform::ChildExit imageExit;
    bool imageStopped = false;
    std::vector<std::string> imageLines;
    // The flow's watch, and who was found stuck.
    platform::StallWatch watch{std::chrono::milliseconds(0)};
    std::wstring stuckTool;

    // True once the image, flowing, has not moved for the stall limit; names the tool at fault.
    bool Stalled() {
        // Before the recorder takes the track, and after the last byte, the drive works alone.
        if (!traffic->consumerAttached || traffic->ended) {
            watch.Restart();
            return false;
        }
        if (!watch.Stalled(traffic->delivered)) return false;
        // The relay waiting on the recorder: the recorder takes nothing; else the image maker gives nothing.
        stuckTool = traffic->handingOn ? L"The disc recorder" : L"The image maker";
        return true;
    }

    bool StopRequested() const { return stop && stop->Requested(); }
    bool NothingDelivered() const { return traffic->delivered == 0; }

    std::wstring Judge(const SVCommandLineProcess& recorder, const std::vector<std::string>& recorderLines) {
        if (imageStopped && NothingDelivered() && StopRequested()) return L"The burn was stopped before anything was written.";
        if (!stuckTool.empty()) {
            return stuckTool + L" made no progress for " + std::to_wstring(watch.LimitSeconds()) +
                   L" s and the burn was stopped; the disc may not be usable.";
        }
        if (!recorder.lastExit.Succeeded()) return RecorderFailure(recorder, recorderLines);
        {
            std::lock_guard<std::mutex> lock(traffic->mutex);
            if (!traffic->failure.empty()) return L"The image could not be passed on: " + platform::Widen(traffic->failure) + L".";
        }
        // A recorder that ended "well" without taking the whole image wrote no whole disc.
        const int64_t delivered = traffic->delivered;
        if (traffic->consumerGone || delivered != trackBytes) {
            return L"The disc recorder took " + std::to_wstring(delivered) + L" of the " + std::to_wstring(trackBytes) +
                   L" bytes of the image.";
        }
        if (!imageExit.started) return L"The image maker could not be started.";
        if (!imageExit.Succeeded()) {
            const std::wstring last = LastLine(imageLines);
            return L"The image maker failed" + (last.empty() ? std::wstring() : L": " + last);
        }
        return L"";
    }
};

void WaitForRelay(const SVPipe::Traffic& traffic) {
    const auto deadline = std::chrono::steady_clock::now() + kRelayEndWait;
    while (!traffic.ended && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

void StartRecorderRun(const SVBurner& burner, const std::wstring& command, const std::wstring& prefix) {
    auto started = std::make_shared<platform::Event>();
    const FinishedCallback hook = burner.finishedHook;
    std::thread([runner = Runner(burner, command, prefix, started), hook]() mutable {
        const std::vector<std::string> lines = runner.Run();
        const bool ok = runner.lastExit.Succeeded();
        if (hook) hook(ok ? 1 : 0, ok ? std::wstring() : RecorderFailure(runner, lines));
    }).detach();
    started->Wait(kStartWait);
}

void StartBurnRuns(const SVBurner& burner, SVPipe* relay, int64_t trackBytes, const std::wstring& imageCommand,
                   const std::wstring& writeCommand) {
    auto burn = std::make_shared<Burn>();
    burn->stop = burner.stop;
    burn->trackBytes = trackBytes;
    burn->watch = platform::StallWatch(burner.stallLimit);
    // Taken before the relay starts: from then on it may be gone at any time.
    burn->traffic = relay->traffic;
    burn->input = relay->input.handle;
    burn->output = relay->output.handle;
    relay->Start();

    auto started = std::make_shared<platform::Event>();
    SVCommandLineProcess image = Runner(burner, imageCommand, L"[mkfs] ", started);
    // Nowhere to go once the recorder has ended; nothing lost while nothing has gone yet.
    image.stopWhen = [burn] { return burn->recorderEnded || (burn->StopRequested() && burn->NothingDelivered()); };
    std::thread([image, burn]() mutable {
        burn->imageLines = image.Run();
        burn->imageExit = image.lastExit;
        burn->imageStopped = image.LastRunStopped();
        // An image maker that never opened its output must not leave the recorder waiting.
        burn->input->Abandon();
        burn->imageEnded.Signal();
    }).detach();
    started->Wait(kStartWait);

    SVCommandLineProcess recorder = Runner(burner, writeCommand, L"[cdr] ", started);
    // Before it has opened the track the recorder has not touched the disc.
    recorder.stopWhen = [burn] { return (burn->StopRequested() && !burn->traffic->consumerAttached) || burn->Stalled(); };
    const FinishedCallback hook = burner.finishedHook;
    std::thread([recorder, burn, hook]() mutable {
        const std::vector<std::string> lines = recorder.Run();
        burn->recorderEnded = true;
        burn->input->Abandon();
        burn->output->Abandon();
        // The image maker is stopped once the recorder has ended, so this ends soon.
        while (!burn->imageEnded.Wait(std::chrono::seconds(1))) {}
        WaitForRelay(*burn->traffic);
        const std::wstring failure = burn->Judge(recorder, lines);
        if (hook) hook(failure.empty() ? 1 : 0, failure);
    }).detach();
    started->Wait(kStartWait);
}
