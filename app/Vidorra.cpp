/*
 * Implements the application object. List edits go to the author, and burner operations look a
 * burner up by its place in the recorder's list and work on a copy carrying the job's hooks.
 * Settings load and save remember the absolute path, so KeptPaths protects the file actually used.
 * One stop flag is shared by the author and the recorder, set in the constructor and again after
 * ResetRecorder.
 */
#include "app/Vidorra.h"

#include "burning/DiscLabel.h"
#include "settings/SettingsReading.h"

// Both engines point at the same flag, so one RequestStop reaches each.
Vidorra::Vidorra() {
    author.stop = &stopFlag;
    recorder.stop = &stopFlag;
}

bool Vidorra::NewCompilation() {
    if (!author.Clear()) return false;
    discLabel.clear();
    return true;
}

bool Vidorra::AddMovie(std::wstring path) {
    if (!author.AddMovie(path)) return false;
    if (OnMovieAdded) OnMovieAdded();
    return true;
}

// A negative index is refused before the cast, where -1 would become a huge size_t.
bool Vidorra::RemoveMovie(int index) { return index >= 0 && author.RemoveMovie(static_cast<size_t>(index)); }

bool Vidorra::MoveMovie(int to, int from) {
    return to >= 0 && from >= 0 && author.MoveMovie(static_cast<size_t>(to), static_cast<size_t>(from));
}

std::vector<std::wstring> Vidorra::LoadSettings(std::wstring path) {
    // The path is remembered before reading, whatever the reading reports.
    settingsPath = AbsolutePathOf(path);
    SettingsReading reading = ReadSettings(path);
    settings = reading.settings;
    return reading.warnings;
}

bool Vidorra::SaveSettings(std::wstring path) {
    settingsPath = AbsolutePathOf(path);
    return settings.Save(path);
}

void Vidorra::ResetRecorder(const std::wstring& toolFolder) {
    // Assigning a new recorder replaces its stop pointer too, so the pointer is set again.
    recorder = SVCDRecord(toolFolder);
    recorder.stop = &stopFlag;
}

std::wstring Vidorra::CompilationFolder() const {
    // An empty working folder setting means the default one. With no movies an empty name is
    // passed, so the name comes from CompilationFolderName's handling of "".
    const std::wstring base = settings.workingFolder.empty() ? VidorraSetting::DefaultWorkingFolder() : settings.workingFolder;
    return AbsolutePathOf(CompilationFolderFor(base, author.movies.empty() ? L"" : author.movies.front().fileName));
}

std::vector<std::wstring> Vidorra::KeptPaths() const {
    std::vector<std::wstring> kept;
    for (const SVDVDAuthorMovie& movie : author.movies) kept.push_back(movie.fileName);
    // The default settings path is kept even when no file was loaded or saved.
    kept.push_back(settingsPath.empty() ? VidorraSetting::DefaultPath() : settingsPath);
    kept.push_back(log.Path());
    return kept;
}

std::wstring Vidorra::MakeDiscLabelValid() {
    const std::wstring given = discLabel;
    discLabel = ValidDiscLabel(given);
    return DiscLabelNote(given, discLabel);
}

// Removes the author's working folder, not CompilationFolder's result.
FolderRemoval Vidorra::RemoveWorkingFolder() const { return RemoveCompilationFolder(GetWorkingFolder(), KeptPaths()); }

bool Vidorra::SelectedBurner(SVBurner& burner) const {
    const SVBurner* selected = recorder.BurnerAt(settings.burnerIndex);
    if (!selected) return false;
    burner = *selected;
    return true;
}

// Inspects a copy, so the stored entry's hooks stay untouched; an index outside the list gives an
// empty medium.
SVMedia Vidorra::InspectBurner(int index) {
    const SVBurner* stored = recorder.BurnerAt(index);
    if (!stored) return {};
    SVBurner burner = *stored;
    return recorder.Inspect(burner);
}

void Vidorra::EjectBurner(int index) {
    if (const SVBurner* burner = recorder.BurnerAt(index)) recorder.Eject(*burner);
}

bool Vidorra::ReadBurnerSpeeds(int index) {
    // Works on the stored burner, not a copy, so the speeds read stay in the list.
    if (index < 0 || static_cast<size_t>(index) >= recorder.burners.size()) return false;
    return recorder.ReadCapabilities(recorder.burners[static_cast<size_t>(index)]);
}

void Vidorra::PrepareMedium() {
    SVBurner burner;
    if (!SelectedBurner(burner)) {
        // Without a burner the end is reported as a failure (0) with kNoBurnerText, so BurnJob
        // fails in its erase stage.
        if (OnBlankFinished) OnBlankFinished(0, kNoBurnerText);
        return;
    }
    burner.finishedHook = OnBlankFinished;
    burner.lineHook = OnBlankLine;
    const SVMedia media = recorder.Inspect(burner);
    // Blanking needs an erasable disc that holds data and is not a DVD+RW; otherwise success (1)
    // is reported at once with empty text.
    if (media.erasable && !media.blank && media.mediaType.find("DVD+RW") == std::string::npos) {
        recorder.Blank(burner);
    } else if (OnBlankFinished) {
        OnBlankFinished(1, L"");
    }
}

void Vidorra::StartCompilation() {
    // The callbacks and format settings are copied onto the author at each start, so later changes
    // count from the next compilation.
    author.onProgress = OnEncodeProgress;
    author.onMessage = OnEncodeLine;
    author.onFinished = OnEncodeFinished;
    author.onCancelled = OnEncodeCancelled;
    author.videoFormat = settings.videoFormat;
    author.screenFormat = settings.screenFormat;
    author.quality = settings.quality;
    author.Compile();
}

void Vidorra::StartBurn() {
    SVBurner burner;
    if (!SelectedBurner(burner)) {
        if (OnBurnFinished) OnBurnFinished(0, kNoBurnerText);
        return;
    }
    // The label goes in as set; MakeDiscLabelValid is the step that corrects it.
    burner.speed = settings.burnerSpeed;
    burner.finishedHook = OnBurnFinished;
    burner.lineHook = OnBurnLine;
    recorder.Burn(burner, GetWorkingFolder(), discLabel);
}

void Vidorra::Cancel() { author.Cancel(); }
