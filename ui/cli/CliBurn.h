#pragma once
#include <string>

#include "app/BurnJob.h"
#include "ui/cli/CliCommands.h"

namespace cli {

// vidorra-cli's answers to a burn job. Nobody can swap a disc or answer a question in the
// middle of a command, so an erase needs --erase, and a disc that cannot be used ends the
// check with the reason said.
class CliBurnHandler : public BurnJobHandler {
public:
    explicit CliBurnHandler(Context& context) : c(context) {}

    void NoBurner() override;
    void Refuse(MediumVerdict verdict, const SVMedia& media) override;
    bool AgreeToErase(const SVMedia& media) override;
    bool OtherDiscInserted(const SVMedia& media) override;
    void TooBig(uint64_t folderBytes, const SVMedia& media) override;
    void StageStarted(BurnStage stage) override;
    void Line(BurnStage stage, const std::wstring& line) override;
    void Progress(int64_t writtenMegabytes, int64_t totalMegabytes) override;
    void Failed(BurnStage stage, const std::wstring& reason) override;
    void Finished() override;

private:
    void EndBar();

    Context& c;
    bool barShown = false;
};

// Why the settings name no burner, and what to do about it.
std::string NoBurnerReason(const Context& c);

// Runs the job's erase alone, or its erase, write and eject, handing it the application
// object's reports from the queue until it ends. kOk, kJobFailed, or kCancelled when the
// program was asked to stop (a disc being written is finished first).
int RunBurnJob(Context& c, BurnJob& job, bool write);

}  // namespace cli
