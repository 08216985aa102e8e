#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "authoring/CompilationFolder.h"
#include "authoring/SVDVDAuthor.h"
#include "burning/SVCDRecord.h"
#include "platform/StopFlag.h"
#include "process/Callbacks.h"
#include "process/SVLog.h"
#include "settings/PathHelpers.h"
#include "settings/VidorraSetting.h"
#include "version/SVVersion.h"

// The one point through which a front end (the window, the command line) reaches the
// engines: settings, the movie list and its compilation, the log, the version, the disc
// label and the burners. The engines report through the callbacks below, on their own
// threads; a null callback is skipped.
class Vidorra {
public:
    Vidorra();
    virtual ~Vidorra() = default;
    Vidorra(const Vidorra&) = delete;
    Vidorra& operator=(const Vidorra&) = delete;

    // The list edits change nothing and return false while a compilation runs.
    virtual bool NewCompilation();
    virtual bool AddMovie(std::wstring path);
    virtual bool RemoveMovie(int index);
    // Inspects the medium in the selected burner and fast-blanks an erasable one that holds
    // data (never a DVD+RW); OnBlankFinished reports the end, at once when nothing is blanked.
    virtual void PrepareMedium();
    virtual void StartCompilation();
    virtual void StartBurn();
    // Stops a compilation; a blank or burn runs to its end.
    virtual void Cancel();
    virtual bool MoveMovie(int to, int from);

    std::wstring GetMovieFileName(int index) const { return author.GetMovieFileName(static_cast<size_t>(index)); }
    SVDVDAuthorMovie& GetMovie(int index) { return author.GetMovie(static_cast<size_t>(index)); }
    int MovieCount() const { return static_cast<int>(author.movies.size()); }
    float GetTotalDuration() const { return author.GetTotalDuration(); }
    bool IsEmpty() const { return GetTotalDuration() == 0.0f; }
    // Whether the list makes one disc, and at which frame: what the compilation will do.
    encoding::DiscFit DiscFitOfList() const { return encoding::JudgeDiscFit(author.movies); }
    bool CompilationMadeItsFolder() const { return author.FolderWasMade(); }
    // Reads the settings as every front end does; gives what was wrong in the file and what is
    // used instead, each once.
    std::vector<std::wstring> LoadSettings(std::wstring path);
    bool SaveSettings(std::wstring path);
    void ResetRecorder(const std::wstring& toolFolder);
    std::wstring GetWorkingFolder() const { return author.dvdFolder; }
    // A relative path is taken against the current folder now.
    void SetWorkingFolder(const std::wstring& path) { author.dvdFolder = AbsolutePathOf(path); }
    void SetDiscLabel(const std::wstring& text) { discLabel = text; }
    // Makes the label one the image maker takes, before any work; the note says what changed
    // ("" when nothing did).
    std::wstring MakeDiscLabelValid();

    // The folder a compilation of the list goes into: the settings' working folder (its
    // default when empty) and a name made from the first video.
    std::wstring CompilationFolder() const;
    // Deletes the working folder on the user's behalf, only when it holds nothing but what a
    // compilation makes and nothing the program must keep (the videos, the settings, the log).
    FolderRemoval RemoveWorkingFolder() const;
    std::vector<std::wstring> KeptPaths() const;

    // The burners, as the front ends reach them: found by the recorder's scan, addressed by
    // their place in the list. A place outside the list is no burner.
    void ScanBurners() { recorder.Scan(); }
    const std::vector<SVBurner>& Burners() const { return recorder.burners; }
    const SVBurner* BurnerAt(int index) const { return recorder.BurnerAt(index); }
    // The drive files the last scan could not use, and why.
    const std::vector<std::string>& SkippedDrives() const { return recorder.scanProblems; }
    // The medium in a burner (inspected through a copy: no lines are reported).
    SVMedia InspectBurner(int index);
    void EjectBurner(int index);
    // Reads a burner's speeds again, as a medium came or went.
    bool ReadBurnerSpeeds(int index);
    // How far each movie's encoder got in the last compilation.
    std::vector<float> EncodedSeconds() { return author.EncodedSeconds(); }
    void Log(const std::wstring& text) { log.Write(text); }
    const std::wstring& LogPath() const { return log.Path(); }

    // The program is ending (Ctrl-C, the window closing): every query, probe and wait for a
    // tool ends soon; a compilation is still stopped with Cancel, and a write runs on. Safe to
    // call from a signal handler.
    void RequestStop() noexcept { stopFlag.Request(); }
    bool StopRequested() const noexcept { return stopFlag.Requested(); }

    VidorraSetting settings;
    SVDVDAuthor author;
    SVLog log;
    SVVersion version;
    std::wstring discLabel;
    std::function<void()> OnMovieAdded;
    FinishedCallback OnEncodeFinished = nullptr;
    TextCallback OnEncodeCancelled = nullptr;
    TextCallback OnEncodeLine = nullptr;
    ValueCallback OnEncodeProgress = nullptr;
    FinishedCallback OnBlankFinished = nullptr;
    TextCallback OnBlankLine = nullptr;
    FinishedCallback OnBurnFinished = nullptr;
    TextCallback OnBurnLine = nullptr;
    SVCDRecord recorder;

    static constexpr const wchar_t* kNoBurnerText = L"No burner was found at the chosen position.";

private:
    // A copy of the selected burner, or false when the setting points outside the list.
    bool SelectedBurner(SVBurner& burner) const;

    platform::StopFlag stopFlag;
    std::wstring settingsPath;
};

// The program's one application object (defined by the front ends that use it).
extern Vidorra theVidorra;
