#include "ui/cli/CliCommands.h"

#include <cstdio>

#include "authoring/ProbeProblem.h"
#include "platform/ExecutablePath.h"
#include "platform/TextCodec.h"
#include "settings/PathHelpers.h"
#include "ui/LogHeader.h"
#include "ui/MediumChecks.h"
#include "ui/TrackProgress.h"
#include "ui/cli/CliEvents.h"
#include "ui/cli/CliProgress.h"

namespace cli {
namespace {

using std::chrono::milliseconds;

void Say(const std::wstring& text) { std::fprintf(stderr, "%s\n", platform::Narrow(text).c_str()); }
void Say(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

bool Stopping(const Context& c) { return c.vidorra.StopRequested(); }

void LoadSettings(Context& c) {
    const std::wstring path = c.options.settingsFile ? *c.options.settingsFile : VidorraSetting::DefaultPath();
    const platform::FileReadResult read = c.vidorra.LoadSettings(path);
    // Only a regular file is read: a FIFO or a device would block or never end.
    if (read == platform::FileReadResult::notRegular) Say(path + L" is not a regular file; the default settings are used.");
    if (read == platform::FileReadResult::tooLarge) Say(path + L" is too large for a settings file; the default settings are used.");
    ApplyOptions(c.options, c.vidorra.settings);
    c.vidorra.ResetRecorder(platform::ExecutableFolder());
    CliEvents::Wire(c.vidorra);
}

// Waits for the end event of a job, drawing progress and logging lines on the way.
CliEvent AwaitEnd(Context& c, CliEventKind end, CliProgress* progress, double total) {
    bool cancelSent = false;
    for (;;) {
        if (Stopping(c) && !cancelSent) {
            c.vidorra.Cancel();
            cancelSent = true;
            // Stopping a write half-way would spoil the disc.
            if (end == CliEventKind::blankFinished) Say("The disc is being erased and cannot be stopped; waiting for the end.");
            if (end == CliEventKind::burnFinished) {
                Say("Stopping: the burn ends now if nothing was written yet, else once the disc is finished.");
            }
        }
        CliEvent event;
        if (!CliEvents::Queue().Wait(event, milliseconds(100))) continue;
        switch (event.kind) {
            case CliEventKind::encodeProgress:
                if (progress && total > 0) progress->Update(event.seconds / total);
                break;
            case CliEventKind::encodeLine:
            case CliEventKind::blankLine:
                c.vidorra.log.Write(event.text);
                break;
            case CliEventKind::burnLine: {
                c.vidorra.log.Write(event.text);
                int64_t written = 0, all = 0;
                if (progress && event.text.rfind(L"[cdr] Track", 0) == 0 &&
                    ParseTrackProgress(platform::Narrow(event.text), written, all) && all > 0) {
                    progress->Update(static_cast<double>(written) / static_cast<double>(all));
                }
                break;
            }
            default:
                break;
        }
        if (event.kind == end || (end == CliEventKind::encodeFinished && event.kind == CliEventKind::encodeCancelled)) {
            return event;
        }
    }
}

bool SelectBurner(Context& c, SVBurner& burner) {
    const SVBurner* selected = c.vidorra.recorder.BurnerAt(c.vidorra.settings.burnerIndex);
    if (!selected) {
        Say("No burner number " + std::to_string(c.vidorra.settings.burnerIndex) + ": `vidorra-cli drives` lists them.");
        return false;
    }
    burner = *selected;
    return true;
}

// The checks the wizard makes, without questions: an erase needs --erase. Gives the
// selected burner and what is in it.
int CheckDisc(Context& c, SVBurner& burner, SVMedia& media) {
    if (!SelectBurner(c, burner)) return Stopping(c) ? kCancelled : kDiscProblem;
    media = c.vidorra.recorder.Inspect(burner);
    if (Stopping(c)) return kCancelled;
    const MediumVerdict verdict = JudgeMedium(media);
    if (verdict == MediumVerdict::ready) return kOk;
    if (verdict == MediumVerdict::askErase && c.options.erase) return kOk;
    Say(MediumCaption(verdict) + L" " + MediumMessage(verdict, media));
    if (verdict == MediumVerdict::askErase) Say("Pass --erase to agree.");
    return kDiscProblem;
}

int Cancelled() {
    std::printf("\n");
    Say("Cancelled.");
    return kCancelled;
}

// Deletes the working folder through the program's one guard; says why when it is kept.
bool RemoveFolder(Context& c, const std::wstring& folder) {
    c.vidorra.SetWorkingFolder(folder);
    const FolderRemoval removal = c.vidorra.RemoveWorkingFolder();
    if (!removal.removed) {
        Say(removal.reason);
        c.vidorra.log.Write(removal.reason);
    }
    return removal.removed;
}

int BurnFolder(Context& c, const std::wstring& folder, bool removeAfter) {
    SVBurner burner;
    SVMedia media;
    if (const int status = CheckDisc(c, burner, media); status != kOk) return status == kCancelled ? Cancelled() : status;
    if (!FolderFits(FolderSize(folder), media)) {
        Say(std::wstring(kTooBigCaption) + L" " + kTooBigText);
        return kDiscProblem;
    }
    if (!c.options.speed || *c.options.speed == 0) {
        c.vidorra.settings.burnerSpeed = ChooseSpeed(burner.speeds, c.options.speed ? 0 : c.vidorra.settings.burnerSpeed);
    }
    c.vidorra.SetWorkingFolder(folder);
    WriteStartHeader(c.vidorra.log, true);
    c.vidorra.log.Write(L"Burning " + folder + L" on " + platform::Widen(burner.displayName));

    c.vidorra.PrepareMedium();
    const CliEvent blank = AwaitEnd(c, CliEventKind::blankFinished, nullptr, 0);
    if (blank.flag == 0) {
        Say(L"Erasing the disc failed: " + blank.text);
        c.vidorra.log.Write(L"Erasing the disc failed: " + blank.text);
        return kJobFailed;
    }
    if (Stopping(c)) return Cancelled();
    CliProgress progress(stdout, c.terminal);
    progress.Start("Burning ");
    c.vidorra.StartBurn();
    const CliEvent burned = AwaitEnd(c, CliEventKind::burnFinished, &progress, 0);
    if (burned.flag == 0) {
        std::printf("\n");
        c.vidorra.log.Write(L"The burn failed: " + burned.text);
        if (Stopping(c)) {
            Say(burned.text);
            return Cancelled();
        }
        Say(L"The burn failed: " + burned.text);
        return kJobFailed;
    }
    progress.Finish();
    if (c.vidorra.settings.eject) c.vidorra.recorder.Eject(burner);
    if (removeAfter) RemoveFolder(c, folder);
    std::printf("Burned %s\n", platform::Narrow(folder).c_str());
    return kOk;
}

// Adds every file; a file that is no video stops everything with the reason.
int AddFiles(Context& c) {
    Vidorra& v = c.vidorra;
    for (const std::wstring& file : c.options.files) {
        v.AddMovie(file);
        if (Stopping(c)) return Cancelled();
        const SVDVDAuthorMovie& movie = v.GetMovie(v.MovieCount() - 1);
        if (ProbeProblemOf(movie) != ProbeProblem::none) {
            Say(file + L": " + ProbeProblemText(movie) + L".");
            return kBadFile;
        }
    }
    return kOk;
}

}  // namespace

int32_t ChooseSpeed(const std::vector<SVBurnerSpeed>& speeds, int32_t setting) {
    if (speeds.empty()) return setting;
    int32_t chosen = -1;
    for (size_t i = 0; i < speeds.size(); ++i) {
        if (i > 0 && speeds[i].factor == speeds[i - 1].factor) continue;
        if (speeds[i].factor <= setting) chosen = speeds[i].factor;
    }
    return chosen < 0 ? speeds.front().factor : chosen;
}

int Compile(Context& c) {
    LoadSettings(c);
    Vidorra& v = c.vidorra;
    WriteStartHeader(v.log, false);
    const bool burn = v.settings.burnEnabled;
    if (burn) {
        v.recorder.Scan();
        if (Stopping(c)) return Cancelled();
        SVBurner burner;
        SVMedia media;
        if (const int status = CheckDisc(c, burner, media); status != kOk) return status == kCancelled ? Cancelled() : status;
    }
    v.NewCompilation();
    if (c.options.label) v.SetDiscLabel(*c.options.label);
    if (const int status = AddFiles(c); status != kOk) return status;
    // As the wizard does: a folder named after the first video inside the settings' working
    // folder, unless --folder names the folder itself.
    const std::wstring folder = AbsolutePathOf(c.options.workingFolder ? *c.options.workingFolder : v.CompilationFolder());
    if (PathExists(folder)) {
        if (!c.options.replace) {
            Say(L"The working folder " + folder + L" exists; pass --replace to delete it first.");
            return kFolderExists;
        }
        if (!RemoveFolder(c, folder)) return kFolderExists;
    }
    v.SetWorkingFolder(folder);
    v.log.Write(L"Compiling " + std::to_wstring(v.MovieCount()) + L" videos into " + folder);

    CliProgress progress(stdout, c.terminal);
    progress.Start("Encoding");
    v.StartCompilation();
    const CliEvent end = AwaitEnd(c, CliEventKind::encodeFinished, &progress, v.GetTotalDuration());
    const bool removed = !PathExists(folder);
    if (end.kind == CliEventKind::encodeCancelled) {
        Cancelled();
        if (removed) Say(L"The unfinished folder " + folder + L" was removed.");
        return kCancelled;
    }
    if (end.flag == 0) {
        std::printf("\n");
        Say(L"The compilation failed: " + end.text);
        if (removed) Say(L"The unfinished folder " + folder + L" was removed.");
        return kJobFailed;
    }
    progress.Finish();
    std::printf("DVD-Video folder ready: %s\n", platform::Narrow(folder).c_str());
    if (!burn) return kOk;
    return BurnFolder(c, folder, v.settings.removeFiles);
}

int Burn(Context& c) {
    LoadSettings(c);
    const std::wstring folder = WithoutTrailingBackslash(c.options.files.front());
    if (!PathExists(WithTrailingBackslash(folder) + L"VIDEO_TS/VIDEO_TS.IFO")) {
        Say(folder + L" is not a DVD-Video folder (no VIDEO_TS/VIDEO_TS.IFO).");
        return kBadFile;
    }
    if (c.options.label) c.vidorra.SetDiscLabel(*c.options.label);
    c.vidorra.recorder.Scan();
    if (Stopping(c)) return Cancelled();
    // A folder named by the user is only removed when asked for here.
    return BurnFolder(c, folder, c.options.removeFiles.value_or(false));
}

int Info(Context& c) {
    LoadSettings(c);
    int status = kOk;
    for (const std::wstring& file : c.options.files) {
        c.vidorra.AddMovie(file);
        if (Stopping(c)) return Cancelled();
        const SVDVDAuthorMovie& movie = c.vidorra.GetMovie(c.vidorra.MovieCount() - 1);
        std::printf("%s\n", platform::Narrow(file).c_str());
        for (const std::wstring& line : movie.infoLines) std::printf("  %s\n", platform::Narrow(line).c_str());
        if (ProbeProblemOf(movie) != ProbeProblem::none) {
            std::printf("  %s\n", platform::Narrow(ProbeProblemText(movie)).c_str());
            status = kBadFile;
        }
    }
    return status;
}

int Drives(Context& c) {
    LoadSettings(c);
    c.vidorra.recorder.Scan();
    if (Stopping(c)) return Cancelled();
    const auto& burners = c.vidorra.recorder.burners;
    if (burners.empty()) std::printf("No burner found.\n");
    for (size_t i = 0; i < burners.size(); ++i) {
        SVBurner burner = burners[i];
        std::string speeds;
        for (const SVBurnerSpeed& speed : burner.speeds) speeds += " " + std::to_string(speed.factor) + "x";
        const SVMedia media = c.vidorra.recorder.Inspect(burner);
        if (Stopping(c)) return Cancelled();
        std::string disc = "no disc";
        if (media.discPresent) {
            char size[32];
            std::snprintf(size, sizeof size, "%.2f GB", static_cast<double>(media.physicalSize) / 1e9);
            disc = media.mediaType + ", " + (media.blank ? "blank" : "holds data") + (media.erasable ? ", erasable" : "") + ", " + size;
        }
        std::printf("%zu: %s (dev=%s)\n   speeds:%s\n   disc: %s\n", i, burner.displayName.c_str(), burner.address.c_str(),
                    speeds.empty() ? " none" : speeds.c_str(), disc.c_str());
    }
    return kOk;
}

}  // namespace cli
