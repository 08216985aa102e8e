#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/BurnJobHandler.h"
#include "app/Vidorra.h"

// One burn of the working folder onto the disc in the chosen burner, as every front end
// runs it: the check of the disc (asking the handler where the user must decide), then a
// run of erase, write and eject over the application object's operations.
//
// The job lives on the front end's thread and starts nothing of its own: the application
// object reports a blank's and a burn's lines and ends through its callbacks, the front end
// carries them to its own thread (the window's messages, the command line's queue) and
// hands them to the job, which moves on from there. Reports that belong to no stage the job
// is in (a late one of an earlier run, say) change nothing.
class BurnJob {
public:
    enum class State { idle, running, finished, failed };

    BurnJob(Vidorra& application, BurnJobHandler& jobHandler) : vidorra(application), handler(jobHandler) {}
    BurnJob(const BurnJob&) = delete;
    BurnJob& operator=(const BurnJob&) = delete;

    // Whether the disc in the chosen burner may be written, asking the handler where the
    // user decides. Inspects the burner unless the medium was inspected already. Nothing on
    // the disc is changed: an agreed erase happens in the run.
    bool Check(const std::optional<SVMedia>& inspected = std::nullopt);
    // Whether a folder of that many bytes fits on the disc (one exactly as large does).
    bool CheckFits(uint64_t folderBytes, const std::optional<SVMedia>& inspected = std::nullopt);

    // Erases the disc when it holds data and can be erased (never a DVD+RW), writes the
    // working folder onto it, then ejects it when the settings say so. False, and nothing
    // started, while a run is going on.
    bool Write();
    // The erase stage alone.
    bool Erase();

    // The application object's reports, in the order it made them.
    void BlankLine(const std::wstring& line);
    void BlankFinished(bool ok, const std::wstring& text);
    void BurnLine(const std::wstring& line);
    void BurnFinished(bool ok, const std::wstring& text);

    State GetState() const { return state; }
    bool Running() const { return state == State::running; }
    BurnStage Stage() const { return stage; }

    static constexpr const wchar_t* kStoppedText = L"The burn was stopped before anything was written.";

private:
    bool Start(bool thenWrite);
    bool In(BurnStage running) const { return Running() && stage == running; }
    void Enter(BurnStage next);
    void Fail(BurnStage where, const std::wstring& reason);
    void Finish();
    SVMedia Inspect() { return vidorra.InspectBurner(vidorra.settings.burnerIndex); }
    bool BurnerChosen();

    Vidorra& vidorra;
    BurnJobHandler& handler;
    State state = State::idle;
    BurnStage stage = BurnStage::check;
    bool writeAfterErase = false;
};
