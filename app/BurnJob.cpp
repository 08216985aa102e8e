/*
 * Runs one burn for a front end. Check and CheckFits decide, before any run, whether the chosen
 * burner's disc can take the folder, asking the handler where the user must choose. Write or Erase
 * starts a run that moves from erase to write to eject as the application object's reports are
 * handed back. The stage field gates those reports: BlankLine and BlankFinished act only during
 * erase, and BurnLine and BurnFinished only during write. Fail and Finish end the run by setting
 * the state and telling the handler.
 */
#include "app/BurnJob.h"

#include "burning/TrackProgress.h"
#include "platform/TextCodec.h"

// Shared by Check and CheckFits; the handler hears NoBurner when the settings' index lies outside
// the recorder's list.
bool BurnJob::BurnerChosen() {
    if (vidorra.BurnerAt(vidorra.settings.burnerIndex)) return true;
    handler.NoBurner();
    return false;
}

// Only the stage changes here, never the state, so a refused check leaves the job as idle,
// finished or failed as before.
bool BurnJob::Check(const std::optional<SVMedia>& inspected) {
    if (Running()) return false;
    stage = BurnStage::check;
    if (!BurnerChosen()) return false;
    SVMedia media = inspected ? *inspected : Inspect();
    // An empty drive is refused at first; once the user is swapping discs it is asked about again.
    bool swapping = false;
    for (;;) {
        const MediumVerdict verdict = JudgeMedium(media);
        switch (verdict) {
            case MediumVerdict::ready:
                return true;
            case MediumVerdict::askErase:
                return handler.AgreeToErase(media);
            case MediumVerdict::wrongType:
            case MediumVerdict::noAnswer:
                handler.Refuse(verdict, media);
                return false;
            case MediumVerdict::insertDisc:
                break;
        }
        // On the first pass an empty drive is refused outright. Any other insertDisc verdict, or
        // an empty drive after a swap began, leads to asking for another disc.
        if (!swapping && media.discPresent == 0) {
            handler.Refuse(verdict, media);
            return false;
        }
        swapping = true;
        // A stop request ends the loop, so the check cannot keep asking while the program closes.
        if (vidorra.StopRequested() || !handler.OtherDiscInserted(media)) return false;
        media = Inspect();
    }
}

bool BurnJob::CheckFits(uint64_t folderBytes, const std::optional<SVMedia>& inspected) {
    if (!BurnerChosen()) return false;
    const SVMedia media = inspected ? *inspected : Inspect();
    if (FolderFits(folderBytes, media)) return true;
    handler.TooBig(folderBytes, media);
    return false;
}

bool BurnJob::Write() { return Start(true); }

bool BurnJob::Erase() { return Start(false); }

// The state is set to running and the stage to erase before PrepareMedium, so In(erase) already
// holds when its end is reported.
bool BurnJob::Start(bool thenWrite) {
    if (Running()) return false;
    writeAfterErase = thenWrite;
    state = State::running;
    Enter(BurnStage::erase);
    // Inspects the disc again (it may have been swapped since the check) and erases it only
    // when it must; the end comes back through BlankFinished.
    vidorra.PrepareMedium();
    return true;
}

void BurnJob::Enter(BurnStage next) {
    stage = next;
    handler.StageStarted(next);
}

void BurnJob::BlankLine(const std::wstring& line) {
    if (In(BurnStage::erase)) handler.Line(BurnStage::erase, line);
}

// Erase alone (writeAfterErase false) finishes right after a good blank.
void BurnJob::BlankFinished(bool ok, const std::wstring& text) {
    if (!In(BurnStage::erase)) return;
    if (!ok) return Fail(BurnStage::erase, text);
    if (!writeAfterErase) return Finish();
    // The program is ending: a disc not yet written stays untouched.
    if (vidorra.StopRequested()) return Fail(BurnStage::write, kStoppedText);
    Enter(BurnStage::write);
    vidorra.StartBurn();
}

void BurnJob::BurnLine(const std::wstring& line) {
    if (!In(BurnStage::write)) return;
    // Lines starting with "[cdr] Track" are progress; every other line is passed on as text.
    if (line.rfind(L"[cdr] Track", 0) != 0) return handler.Line(BurnStage::write, line);
    int64_t written = 0, total = 0;
    // A track line that cannot be parsed is reported as 0 of 0, not dropped.
    if (!ParseTrackProgress(platform::Narrow(line), written, total)) written = total = 0;
    handler.Progress(written, total);
}

void BurnJob::BurnFinished(bool ok, const std::wstring& text) {
    if (!In(BurnStage::write)) return;
    if (!ok) return Fail(BurnStage::write, text);
    // The eject is only requested; Finish follows at once without waiting for its result.
    if (vidorra.settings.eject) {
        Enter(BurnStage::eject);
        vidorra.EjectBurner(vidorra.settings.burnerIndex);
    }
    Finish();
}

// The stage is overwritten with where. A stop after the erase therefore reports the write stage,
// though the write never started.
void BurnJob::Fail(BurnStage where, const std::wstring& reason) {
    state = State::failed;
    stage = where;
    handler.Failed(where, reason);
}

void BurnJob::Finish() {
    state = State::finished;
    handler.Finished();
}
