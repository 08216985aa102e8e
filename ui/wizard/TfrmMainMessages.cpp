// What the main window does with the engines' messages: the working page's lines, bars,
// remaining time and status, the chain from encoding to the burn job, and what the window
// shows of the job's stages.
#include "app/Vidorra.h"
#include "process/Callbacks.h"
#include "ui/wizard/ProgressTexts.h"
#include "ui/wizard/TfrmMain.h"

namespace {

// True when any of the words occurs anywhere in the line; used to keep tool banners and noise out
// of the view and the log.
bool ContainsAny(const std::wstring& line, std::initializer_list<const wchar_t*> words) {
    for (const wchar_t* word : words)
        if (line.find(word) != std::wstring::npos) return true;
    return false;
}

// rfind starting at 0 can only match at the start, so this is a prefix test.
bool StartsWith(const std::wstring& line, const wchar_t* prefix) { return line.rfind(prefix, 0) == 0; }

const wchar_t* const kCaption = L"Vidorra Vozeviv";

}  // namespace

// Runs on the window's thread, one message at a time. Each line kind first tells the poster one
// line is handled. Encoding messages go to the window's own handlers. Blank and burn messages go
// to the burn job, which reports back through StageStarted, Line, Progress, Failed and Finished.
void TfrmMain::HandleMessage(const WindowMessage& message) {
    if (poster->IsLine(message.kind)) {
        // The note on dropped lines is shown once the last waiting line is handled, before that
        // line itself.
        if (const size_t leftOut = poster->LineHandled()) {
            AppendLine(L"[" + std::to_wstring(leftOut) +
                       L" lines of tool output were left out: they came faster than they could be shown.]");
        }
    }
    switch (message.kind) {
        case wm::encodeProgress:
            // The value carries the float's bits; FloatFromBits gives the seconds back.
            OnEncodeProgress(FloatFromBits(message.value));
            break;
        case wm::encodeLine:
            OnEncodeLine(message.text);
            break;
        case wm::encodeFinished:
            OnEncodeFinished(message.value != 0, message.text);
            break;
        case wm::encodeCancelled:
            OnEncodeCancelled();
            break;
        case wm::blankLine:
            burnJob.BlankLine(message.text);
            break;
        case wm::blankFinished:
            burnJob.BlankFinished(message.value != 0, message.text);
            break;
        case wm::burnLine:
            burnJob.BurnLine(message.text);
            break;
        case wm::burnFinished:
            // With no burn running it is the window's own, ending a compilation without one.
            if (burnJob.Running()) {
                burnJob.BurnFinished(message.value != 0, message.text);
            } else {
                JobSucceeded();
            }
            break;
        case wm::driveArrived:
        case wm::driveRemoved:
            // The value holds the letter, widened from unsigned char; casting back gives the same
            // char.
            OnDriveChanged(static_cast<char>(message.value));
            break;
        default:
            break;
    }
}

// With the limit of 20000, entries 0 to 19999 are tool lines, entry 20000 is the note with the log
// path, and every later line is only logged.
void TfrmMain::AppendLine(const std::wstring& line) {
    // A tool that floods its output must not fill the memory: beyond the limit the lines
    // are only in the log, and the view says so once.
    if (messageLines.size() > kMostMessageLines) return;
    messageLines.push_back(messageLines.size() == kMostMessageLines
                               ? L"[Further lines are not shown here; the log keeps them: " + vidorra.LogPath() + L"]"
                               : line);
    view.MessageLineAdded();
}

// The first progress report only starts the estimator and clears the time label. Later reports
// feed it the fraction done: 30 s encoded of 120 s gives a sample of 0.25. A remaining time is
// shown only when the estimate is above zero.
void TfrmMain::OnEncodeProgress(float seconds) {
    std::wstring timeText;
    if (estimatorRunning) {
        estimator.AddSample(seconds / compilationSeconds);
        const double remaining = estimator.EstimateRemaining();
        if (remaining > 0) timeText = RemainingTimeText(remaining);
    } else {
        estimator.Start();
        estimatorRunning = true;
    }
    view.SetPosition("pb_encode", static_cast<int>(seconds));
    view.SetText("lb_time", timeText);
    view.SetWindowCaption(EncodingCaption(seconds, compilationSeconds));
    view.Repaint();
}

void TfrmMain::OnEncodeLine(const std::wstring& line) {
    // A line mentioning "Output" is replaced by a fixed line in both the log and the view; banner
    // lines go to neither.
    if (line.find(L"Output") != std::wstring::npos) {
        vidorra.Log(L"Output, dvd");
        AppendLine(L"[Enc] Output, dvd");
    } else if (!ContainsAny(line, {L"Copyright", L"mingw32", L"Press [q]", L"configuration: --cc="})) {
        vidorra.Log(line);
        AppendLine(line);
    }
}

void TfrmMain::OnEncodeFinished(bool ok, const std::wstring& text) {
    estimator.Stop();
    estimatorRunning = false;
    view.SetWindowCaption(kCaption);
    if (!ok) {
        JobFailed(L"The compilation failed", text);
        return;
    }
    // The only folder the remove-after-burn step may delete is this one, made by the compilation
    // just finished.
    madeFolder = vidorra.GetWorkingFolder();
    AppendLine(L"Convertion terminated");
    view.Repaint();
    if (vidorra.settings.burnEnabled) {
        burnJob.Write();
    } else {
        // Without burning, the success travels the same way as a tool's report: HandleMessage's
        // burnFinished branch sees no burn running and calls JobSucceeded.
        poster->BurnFinished(1, L"Operation successfull!");
    }
}

// Unlike a failure, a cancel leaves burnSucceeded alone, writes nothing to the log and does not go
// through JobOver.
void TfrmMain::OnEncodeCancelled() {
    estimator.Stop();
    estimatorRunning = false;
    encoding = false;
    view.SetWindowCaption(kCaption);
    view.SetText("lb_action", L"Operations cancelled. Click Next to continue.");
    SetNextCaption(L"Next >");
    view.Repaint();
}

void TfrmMain::OnBlankLine(const std::wstring& line) {
    if (line.find(L"Copyright") != std::wstring::npos) return;
    AppendLine(line);
    vidorra.Log(line);
}

void TfrmMain::OnBurnLine(const std::wstring& line) {
    // The fixating line moves the bar to its maximum and changes the status; the line itself is
    // neither logged nor shown.
    if (StartsWith(line, L"[cdr] Fixating...")) {
        view.SetPosition("pb_burn", burnBarMaximum);
        view.SetText("lb_action", L"Fixating...");
    } else if (!ContainsAny(line, {L"Copyright", L"% done, estimate finish", L"Last chance to quit", L"Warning: Directory loop"})) {
        vidorra.Log(line);
        AppendLine(line);
    }
}

TfrmMain::Stage TfrmMain::JobStage() const {
    // The burn job's stage takes precedence over encoding: erase maps to blanking, and any other
    // burn stage maps to burning.
    if (burnJob.Running()) return burnJob.Stage() == BurnStage::erase ? Stage::blanking : Stage::burning;
    return encoding ? Stage::encoding : Stage::idle;
}

void TfrmMain::StageStarted(BurnStage burnStage) {
    if (burnStage == BurnStage::erase) view.SetText("lb_action", L"Formating...");
    if (burnStage == BurnStage::write) view.SetText("lb_action", L"Burning...");
}

void TfrmMain::Line(BurnStage burnStage, const std::wstring& line) {
    if (burnStage == BurnStage::erase) {
        OnBlankLine(line);
    } else {
        OnBurnLine(line);
    }
}

void TfrmMain::Progress(int64_t writtenMegabytes, int64_t totalMegabytes) {
    // The bar's position comes from the megabytes written out of the total, scaled against
    // burnBarMaximum.
    view.SetPosition("pb_burn", BurnBarPosition(writtenMegabytes, totalMegabytes, burnBarMaximum));
}

void TfrmMain::Failed(BurnStage burnStage, const std::wstring& reason) {
    JobFailed(burnStage == BurnStage::erase ? L"The disc could not be prepared" : L"The burn failed", reason);
}

void TfrmMain::Finished() {
    AppendLine(L"Birn finished");
    JobSucceeded();
}

void TfrmMain::JobSucceeded() {
    burnSucceeded = true;
    view.SetText("lb_action", L"Operations terminated. Click Next to continue.");
    JobOver();
}

void TfrmMain::JobFailed(const std::wstring& what, const std::wstring& reason) {
    // An empty reason gets a fixed text, so the status never ends at the colon: "The burn failed:
    // the tool gave no reason."
    const std::wstring line = what + L": " + (reason.empty() ? L"the tool gave no reason." : reason);
    vidorra.Log(line);
    AppendLine(line);
    view.SetText("lb_action", line + L" Click Next to continue.");
    burnSucceeded = false;
    JobOver();
}

// The common end of success and failure. Restoring "Next >" ends JobRunning. A drive change that
// came during the burn is replayed for the selected burner's letter now that the drive is free. A
// close asked for during the burn happens last.
void TfrmMain::JobOver() {
    encoding = false;
    SetNextCaption(L"Next >");
    view.Repaint();
    if (driveChangedDuringJob) {
        driveChangedDuringJob = false;
        const SVBurner* burner = vidorra.BurnerAt(burnerItem);
        if (burner && !burner->driveLetter.empty()) OnDriveChanged(burner->driveLetter.front());
    }
    if (closeWhenDone) view.CloseWindow();
}

void TfrmMain::OnDriveChanged(char letter) {
    // Only the selected burner's drive matters; a change on any other letter, or with no burner
    // selected, is ignored.
    if (burnerItem < 0) return;
    // The drive is busy while a disc is written; its speeds are read again afterwards.
    if (burnJob.Running()) {
        driveChangedDuringJob = true;
        return;
    }
    const SVBurner* burner = vidorra.BurnerAt(burnerItem);
    if (!burner || burner->driveLetter.empty() || burner->driveLetter.front() != letter) return;
    vidorra.ReadBurnerSpeeds(burnerItem);
    FillSpeeds();
}
