#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BurnJob.h"
#include "app/SVTimeEstimer.h"
#include "app/Vidorra.h"
#include "process/SVNotifier.h"
#include "ui/wizard/MainView.h"
#include "ui/wizard/WindowMessages.h"

// What the wizard needs from the program around it.
struct WizardSetup {
    std::wstring toolFolder;    // where the tools are: the program's own folder
    std::wstring settingsPath;  // the settings file
    int systemMajorVersion = 0;
    std::string homePage;     // the logo and a "yes" to the reminder open it; empty: nothing
    std::string helpAddress;  // the help page on the web; empty: the help file beside the program
    // The newest version the maker announces (0.0.0.0 when unknown).
    std::function<SVVersion()> publishedVersion;
    // The window's queue of the engines' messages.
    MessageSink* messages = nullptr;
    // Videos given on the command line, put in the list once the window has started.
    std::vector<std::wstring> initialFiles;
};

// The main window's logic: the six-page wizard, its video list, burn page and working page,
// the engines' messages, start-up and shut-down. It works on the application object it is
// given and drives its window only through MainView, so tests can run it with a fake. It
// runs its burns as a BurnJob, answering the job's questions with its message boxes.
class TfrmMain : private BurnJobHandler {
public:
    enum Page { pageVideos = 0, pageOutput = 1, pageBurn = 2, pageConvert = 3, pageWorking = 4, pageEnd = 5 };
    enum EndChoice { endClose, endNew, endBurn };
    // Where a job is; a blank or a burn must not be broken off by closing the window.
    enum class Stage { idle, encoding, blanking, burning };

    TfrmMain(MainView& view, Vidorra& vidorra, WizardSetup setup);
    ~TfrmMain() override;

    // Page flow.
    void GoToPage(int page);
    void SetBurnOnly(bool on);
    void UpdateControls();
    void ApplySettings(const VidorraSetting& settings);
    bool BeginCompilation();
    bool BeginBurn();
    void NextClicked();
    void PrevClicked();
    void ConvertClicked();
    // A mouse press on a tab button, its label or its drop button.
    void TabPressed(int page);
    // A click on a drop button (page 0, 1 or 2) or on the help button: its menu.
    void DropButtonClicked(int page);
    void HelpButtonClicked();
    void LogoClicked();
    void EndChoiceClicked(EndChoice choice);

    // Menus.
    void TvFormatChosen();
    void EncodingChosen();
    void BurnExistingChosen();
    void HelpChosen();
    void AboutChosen();
    void ShowLogChosen();

    // Output page.
    void VideoFormatChanged(int index);
    void ScreenFormatChanged(int index);
    void QualityChanged(int index);

    // The video list.
    void AddFilesChosen();
    void DeleteChosen();
    void UpChosen();
    void DownChosen();
    void FilesDropped(const std::vector<std::wstring>& paths);
    void FileInfoChosen();
    bool FileInfoEnabled();
    // A click on the list: with no row it opens the add-files dialog.
    void ListClicked();
    // The application object added a movie.
    void MovieAdded();
    int RowCount() const;
    std::wstring RowText(const ListRow& row);
    int RowImage(const ListRow& row);

    // Burn page.
    void FillBurners();
    void FillSpeeds();
    bool CheckMedia();
    bool CheckFits();
    // False, after saying why, when the videos cannot make one disc at all.
    bool ListFitsOneDisc();
    // False, after saying why, when the folder to burn holds no DVD-Video; the folder
    // becomes the one that holds VIDEO_TS when VIDEO_TS itself was chosen.
    bool BurnFolderHoldsDvdVideo();
    // The disc label made one the image maker takes, said in the message view when it changed.
    void SayLabelChange();
    // False, after saying why, when a tool program the job needs cannot work.
    bool ToolsCanWork(const std::vector<std::string>& names);
    void BurnEnabledClicked(bool checked);
    void BurnerChanged(int index);
    void SpeedChanged(int index);
    void RemoveAfterBurnClicked(bool checked);
    void EjectAfterBurnClicked(bool checked);
    void DiscLabelChanged(const std::wstring& text);
    void EjectClicked();

    // The engines' messages and the drive notifier.
    void HandleMessage(const WindowMessage& message);
    void NotifierReadable() { notifier.Dispatch(); }

    // Start-up, the first time the window is activated; later calls do nothing.
    void FormActivated();
    // The user asks to close the window: false keeps it open (a disc is being written).
    bool CloseRequested();

    int currentPage = pageVideos;
    bool burnOnly = false;
    SVNotifier notifier;
    SVTimeEstimer estimator;
    float compilationSeconds = 0;
    std::vector<std::wstring> messageLines;

    // What the controls show, as the logic set them.
    std::wstring NextCaption() const { return nextCaption; }
    EndChoice EndChoiceChecked() const { return endChoice; }
    // A blank or burn is the burn job's stage.
    Stage JobStage() const;
    int BurnerItem() const { return burnerItem; }
    const std::vector<int32_t>& SpeedValues() const { return speedValues; }
    bool StartedUp() const { return startedUp; }
    const WizardSetup& Setup() const { return setup; }
    // Where the engines' reports go: what the application object's callbacks post to.
    WindowPoster& Poster() { return *poster; }

    static constexpr const wchar_t* kNoBurnerCaption = L"No DVD burner.";

private:
    bool JobRunning() const { return nextCaption == L"Cancel"; }
    void SetNextCaption(const std::wstring& caption);
    void AppendLine(const std::wstring& line);
    void StartJobControls();
    void WriteHeader(bool burn);
    void ShowError(const std::wstring& text, const std::wstring& caption);
    void EndPageNext();
    void RemoveAfterJob();
    void EmptyVideoList();
    void JobFailed(const std::wstring& what, const std::wstring& reason);
    void JobSucceeded();
    void JobOver();
    void VersionCheck();

    void OnEncodeProgress(float seconds);
    void OnEncodeLine(const std::wstring& line);
    void OnEncodeFinished(bool ok, const std::wstring& text);
    void OnEncodeCancelled();
    void OnBlankLine(const std::wstring& line);
    void OnBurnLine(const std::wstring& line);
    void OnDriveChanged(char letter);

    // The burn job's questions and reports.
    void NoBurner() override;
    void Refuse(MediumVerdict verdict, const SVMedia& media) override;
    bool AgreeToErase(const SVMedia& media) override;
    bool OtherDiscInserted(const SVMedia& media) override;
    void TooBig(uint64_t folderBytes, const SVMedia& media) override;
    void StageStarted(BurnStage burnStage) override;
    void Line(BurnStage burnStage, const std::wstring& line) override;
    void Progress(int64_t writtenMegabytes, int64_t totalMegabytes) override;
    void Failed(BurnStage burnStage, const std::wstring& reason) override;
    void Finished() override;

    MainView& view;
    Vidorra& vidorra;
    WizardSetup setup;
    std::shared_ptr<WindowPoster> poster;
    BurnJob burnJob{vidorra, *this};
    std::wstring nextCaption = L"Next >";
    EndChoice endChoice = endClose;
    bool encoding = false;
    int burnerItem = -1;
    std::vector<int32_t> speedValues;
    int burnBarMaximum = 100;
    bool estimatorRunning = false;
    bool startedUp = false;
    // A burn ended well: only then does "Remove data after burn" remove the folder.
    bool burnSucceeded = false;
    // The folder the last successful compilation of this window made: the only one removed
    // after a burn (a folder the user picked to burn is theirs).
    std::wstring madeFolder;
    static constexpr size_t kMostMessageLines = 20000;
    // The user asked to close while a disc was being written.
    bool closeWhenDone = false;
    // A medium came or went in the burner while it was writing.
    bool driveChangedDuringJob = false;
};
