/*
 * Adapts burn jobs to the command line. CliBurnHandler turns each BurnJobHandler report into error
 * text, tool lines, log entries and a progress bar on c.out. RunBurnJob drives a BurnJob by
 * waiting on c.events and passing each erase and burn report to it until the job stops running.
 * barShown records whether a "burning" stage was opened on the output, so EndBar closes it at most
 * once. A stop request is only announced, once, while events keep flowing until the job ends on
 * its own.
 */
#include "ui/cli/CliBurn.h"

#include <algorithm>

#include "platform/TextCodec.h"

namespace cli {
namespace {

std::string DiscProblem(MediumVerdict verdict, const SVMedia& media) {
    // The verdict's caption and message are joined by a space and narrowed for output.
    return platform::Narrow(MediumCaption(verdict) + L" " + MediumMessage(verdict, media));
}

// The stop request is noticed between two reports; this says what it still waits for.
const char* StopNotice(BurnStage stage) {
    return stage == BurnStage::erase ? "The disc is being erased and cannot be stopped; waiting for the end."
                                     : "Stopping: the burn ends now if nothing was written yet, else once the disc is finished.";
}

}  // namespace

std::string NoBurnerReason(const Context& c) {
    // An empty burner list and a burnerIndex that matches no burner get different advice.
    if (c.vidorra.Burners().empty())
        return "No burner found. Use --no-burn to make only the DVD-Video folder, or --iso FILE to write a disc image.";
    return "No burner number " + std::to_string(c.vidorra.settings.burnerIndex) + ": `vidorra-cli drives` lists them.";
}

void CliBurnHandler::NoBurner() { c.out.Error(NoBurnerReason(c)); }

void CliBurnHandler::Refuse(MediumVerdict verdict, const SVMedia& media) { c.out.Error(DiscProblem(verdict, media)); }

bool CliBurnHandler::AgreeToErase(const SVMedia& media) {
    if (c.options.erase) return true;
    // Without --erase the askErase verdict is reported and the erase is declined.
    c.out.Error(DiscProblem(MediumVerdict::askErase, media));
    c.out.Error("Pass --erase to agree.");
    return false;
}

bool CliBurnHandler::OtherDiscInserted(const SVMedia& media) {
    // Reports the insert-disc verdict and declines.
    c.out.Error(DiscProblem(MediumVerdict::insertDisc, media));
    return false;
}

void CliBurnHandler::TooBig(uint64_t folderBytes, const SVMedia& media) {
    c.out.Error(platform::Narrow(std::wstring(kTooBigCaption) + L" " + kTooBigText) + " (" + SizeText(folderBytes) + " to write, " +
                SizeText(static_cast<uint64_t>(std::max<int64_t>(0, media.physicalSize))) + " on the disc)");
}

void CliBurnHandler::StageStarted(BurnStage stage) {
    if (stage == BurnStage::write) {
        c.out.StageStart("burning");
        barShown = true;
    } else if (stage == BurnStage::eject) {
        // The eject stage closes the bar that the write stage opened.
        EndBar();
    }
}

void CliBurnHandler::EndBar() {
    if (barShown) c.out.StageEnd();
    barShown = false;
}

void CliBurnHandler::Line(BurnStage, const std::wstring& line) {
    c.vidorra.Log(line);
    c.out.ToolLine(platform::Narrow(line));
}

void CliBurnHandler::Progress(int64_t writtenMegabytes, int64_t totalMegabytes) {
    // Nothing is drawn while the total is 0 or less, which avoids dividing by it; for example, 350
    // of 700 megabytes shows 0.5.
    if (totalMegabytes > 0) c.out.Progress(static_cast<double>(writtenMegabytes) / static_cast<double>(totalMegabytes));
}

void CliBurnHandler::Failed(BurnStage stage, const std::wstring& reason) {
    // The bar is dropped without StageEnd, so a later EndBar does not end it.
    barShown = false;
    const std::wstring what = stage == BurnStage::erase ? L"Erasing the disc failed: " : L"The burn failed: ";
    c.vidorra.Log(what + reason);
    // A stopped burn says why; the command then ends as cancelled.
    c.out.Error(stage == BurnStage::write && c.Stopping() ? platform::Narrow(reason) : platform::Narrow(what + reason));
}

void CliBurnHandler::Finished() { EndBar(); }

int RunBurnJob(Context& c, BurnJob& job, bool write) {
    // A job that cannot start returns kJobFailed before any event is awaited.
    if (!(write ? job.Write() : job.Erase())) return kJobFailed;
    bool noticed = false;
    while (job.Running()) {
        if (c.Stopping() && !noticed) {
            noticed = true;
            c.out.Error(StopNotice(job.Stage()));
        }
        CliEvent event;
        // The 100 ms limit lets the stop request be checked even when no report arrives.
        if (!c.events.Wait(event, std::chrono::milliseconds(100))) continue;
        switch (event.kind) {
            case CliEventKind::blankLine:
                job.BlankLine(event.text);
                break;
            case CliEventKind::blankFinished:
                job.BlankFinished(event.flag != 0, event.text);
                break;
            case CliEventKind::burnLine:
                job.BurnLine(event.text);
                break;
            case CliEventKind::burnFinished:
                job.BurnFinished(event.flag != 0, event.text);
                break;
            // Events other than the erase and burn reports are dropped here.
            default:
                break;
        }
    }
    if (job.GetState() == BurnJob::State::finished) return kOk;
    // Only a stop while writing gives kCancelled; a stop in another stage, or any unfinished end,
    // gives kJobFailed.
    return c.Stopping() && job.Stage() == BurnStage::write ? kCancelled : kJobFailed;
}

}  // namespace cli
