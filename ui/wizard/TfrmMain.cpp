/*
 * Drives the six-page wizard by calling MainView with control names and keeps the page, burn-only
 * mode, end choice and job flags itself. FormActivated has to run before anything else: it wires
 * the poster to the drive notifier and to vidorra, scans burners, loads settings and applies them.
 * After that, the click handlers move between pages through GoToPage. GoToPage and most handlers
 * end in UpdateControls, which recomputes every control's state and the Next caption from the
 * settings and this state. BeginCompilation and BeginBurn run their checks in order and start a
 * job only when every check passes.
 */
#include "ui/wizard/TfrmMain.h"

#include <algorithm>

#include "app/SpaceCheck.h"
#include "app/StartupCheck.h"
#include "app/ToolCheck.h"
#include "settings/PathHelpers.h"
#include "ui/LogHeader.h"
#include "ui/ModalResults.h"

namespace {

// The order must match the page numbers: GoToPage shows panel n only when n is the page.
const char* const kPanels[] = {"p_video", "p_output", "p_burn", "p_convert", "p_working", "p_end"};
// Disabled while the working page shows, so no other page can be reached during a job.
const char* const kTabControls[] = {"bt_video",  "lb_file", "btp_file", "bt_output", "lb_video",
                                    "btp_video", "bt_burn", "lb_burn",  "btp_burn"};
// Enabled when burning is on or in burn-only mode.
const char* const kBurnControls[] = {"lb_target",          "cb_burnerList",     "bt_eject",     "lb_eject",
                                     "cb_removeAfterBurn", "cb_ejectAfterBurn", "lb_diskLabel", "ed_diskLabel"};

}  // namespace

TfrmMain::TfrmMain(MainView& window, Vidorra& application, WizardSetup wizardSetup)
    : view(window), vidorra(application), setup(std::move(wizardSetup)), poster(std::make_shared<WindowPoster>(setup.messages)) {}

TfrmMain::~TfrmMain() {
    // The application object outlives the window: it must not call back into it, and what
    // its workers still report goes nowhere.
    vidorra.OnMovieAdded = nullptr;
    poster->Close();
}

void TfrmMain::GoToPage(int page) {
    // The early return skips UpdateControls, so callers that change settings call it themselves.
    // An out-of-range page is clamped, so 7 becomes 5 and -1 becomes 0.
    if (page == currentPage) return;
    page = std::clamp(page, 0, 5);
    currentPage = page;
    // Going back to the videos or output page leaves burn-only mode.
    if (page <= pageOutput) SetBurnOnly(false);
    for (int n = 0; n < 6; ++n) view.SetVisible(kPanels[n], n == page);
    view.SetChecked("bt_video", page == pageVideos);
    view.SetChecked("bt_output", page == pageOutput);
    view.SetChecked("bt_burn", page == pageBurn);
    UpdateControls();
}

void TfrmMain::SetBurnOnly(bool on) {
    // On locks the burn box ticked. Off unlocks it and restores the stored burnEnabled value.
    if (on == burnOnly) return;
    burnOnly = on;
    view.SetBurnOnlyPictures(on);
    if (on) {
        view.SetChecked("cb_burnEnabled", true);
        view.SetEnabled("cb_burnEnabled", false);
    } else {
        view.SetEnabled("cb_burnEnabled", true);
        view.SetChecked("cb_burnEnabled", vidorra.settings.burnEnabled);
    }
    view.Repaint();
}

void TfrmMain::UpdateControls() {
    const VidorraSetting& s = vidorra.settings;
    view.SetItemIndex("cb_videoFormat", s.videoFormat);
    view.SetItemIndex("cb_TVScreen", s.screenFormat);
    view.SetItemIndex("cb_quality", s.quality);
    const bool burnControls = s.burnEnabled || burnOnly;
    for (const char* control : kBurnControls) view.SetEnabled(control, burnControls);
    // A burner that offers no speed keeps its speed list disabled.
    view.SetEnabled("cb_speeds", burnControls && !speedValues.empty());
    view.SetText("ed_diskLabel", vidorra.discLabel);
    for (const char* control : kTabControls) view.SetEnabled(control, currentPage != pageWorking);
    view.SetEnabled("bt_prev", currentPage > 0);
    std::wstring caption = L"Next >";
    if (currentPage == pageConvert) caption = burnOnly ? L"Burn" : L"Convert";
    // The end page's button follows the chosen end action.
    if (currentPage == pageEnd) caption = endChoice == endNew ? L"New" : endChoice == endBurn ? L"Burn" : L"Close";
    // While a job runs the button cancels it.
    if (currentPage == pageWorking && JobRunning()) caption = L"Cancel";
    SetNextCaption(caption);
}

void TfrmMain::SetNextCaption(const std::wstring& caption) {
    nextCaption = caption;
    view.SetText("bt_next", caption);
}

void TfrmMain::ApplySettings(const VidorraSetting& settings) {
    view.SetChrome(settings.vistaTheme);
    FillBurners();
    // Burn-only mode keeps its box ticked and disabled.
    if (!burnOnly) view.SetChecked("cb_burnEnabled", settings.burnEnabled);
    view.SetChecked("cb_ejectAfterBurn", settings.eject);
    view.SetChecked("cb_removeAfterBurn", settings.removeFiles);
    view.ApplyToDialogs(settings);
    UpdateControls();
}

void TfrmMain::WriteHeader(bool burn) { WriteStartHeader(vidorra, burn); }

void TfrmMain::StartJobControls() {
    SetNextCaption(L"Cancel");
    // The bar counts whole seconds of the total duration, so progress is reported in seconds.
    view.SetRange("pb_encode", 0, static_cast<int>(vidorra.GetTotalDuration()));
    view.SetPosition("pb_encode", 0);
    view.SetEnabled("pb_encode", true);
    view.SetRange("pb_burn", 0, burnBarMaximum);
    view.SetPosition("pb_burn", 0);
    view.SetEnabled("pb_burn", true);
    view.SetText("lb_time", L"");
    // The lines and the view are cleared together, so the view keeps exactly one row per line.
    messageLines.clear();
    view.MessageLinesCleared();
    burnSucceeded = false;
}

bool TfrmMain::BeginCompilation() {
    // The working page shows first so that the header and any refusal are seen there. On false the
    // caller returns to the burn page.
    GoToPage(pageWorking);
    burnOnly = false;
    WriteHeader(false);
    view.SetText("lb_action", L"Encoding...");
    // An empty list is refused here without a message.
    if (vidorra.IsEmpty() || !ListFitsOneDisc()) return false;
    if (!ToolsCanWork(vidorra.settings.burnEnabled ? std::vector<std::string>{"ffmpeg", "dvdauthor", "mkisofs", "cdrecord"}
                                                   : std::vector<std::string>{"ffmpeg", "dvdauthor"})) {
        return false;
    }
    // An existing compilation folder is deleted only with the user's OK. Cancel or a closed box
    // answers 2 and stops the compilation.
    vidorra.SetWorkingFolder(vidorra.CompilationFolder());
    if (PathExists(vidorra.GetWorkingFolder())) {
        const int answer =
            view.MessageBox(L"The working folder seems to already contain a video DVD. If you continue the working folder will be deleted.",
                            L"Delete working folder.", MainView::Buttons::okCancel, MainView::Icon::question);
        if (answer != modal::ok) return false;
        const FolderRemoval removal = vidorra.RemoveWorkingFolder();
        if (!removal.removed) {
            view.MessageBox(removal.reason, L"Delete working folder.", MainView::Buttons::ok, MainView::Icon::warning);
            return false;
        }
    }
    // A full disk is said now, not as a tool's failure after the encode.
    if (const std::wstring why = WhyNoRoom(vidorra.GetWorkingFolder(), vidorra.DiscFitOfList().EstimatedBytes()); !why.empty()) {
        view.MessageBox(why, L"Not enough free space.", MainView::Buttons::ok, MainView::Icon::error);
        return false;
    }
    // A disc too small for the compilation is said before the encoding, not after it.
    if (vidorra.settings.burnEnabled && !(CheckMedia() && burnJob.CheckFits(vidorra.DiscFitOfList().EstimatedBytes()))) return false;
    StartJobControls();
    SayLabelChange();
    // Kept for the encoding caption's percentage while the job runs.
    compilationSeconds = vidorra.GetTotalDuration();
    encoding = true;
    vidorra.StartCompilation();
    return true;
}

bool TfrmMain::ToolsCanWork(const std::vector<std::string>& names) {
    const std::wstring why = WhyToolsCannotWork(setup.toolFolder, names);
    if (why.empty()) return true;
    view.MessageBox(why, L"A tool program cannot work.", MainView::Buttons::ok, MainView::Icon::error);
    return false;
}

void TfrmMain::SayLabelChange() {
    const std::wstring note = vidorra.MakeDiscLabelValid();
    if (note.empty()) return;
    AppendLine(note);
    vidorra.Log(note);
}

bool TfrmMain::BurnFolderHoldsDvdVideo() {
    const std::wstring chosen = vidorra.GetWorkingFolder();
    if (!PathExists(chosen)) return true;  // said by the burn's own check
    const std::wstring dvd = DvdVideoFolderOf(chosen);
    if (!dvd.empty()) {
        // When the DVD-Video folder found differs from the chosen path without its trailing
        // backslash, the working folder moves to the found one.
        if (dvd != WithoutTrailingBackslash(chosen)) vidorra.SetWorkingFolder(dvd);
        return true;
    }
    view.MessageBox(L"The folder " + chosen + L" holds no DVD-Video (no VIDEO_TS/VIDEO_TS.IFO). Choose the folder that holds VIDEO_TS.",
                    L"Invalid compilation.", MainView::Buttons::ok, MainView::Icon::error);
    return false;
}

bool TfrmMain::ListFitsOneDisc() {
    const encoding::DiscFit fit = vidorra.DiscFitOfList();
    if (!fit.Refused()) return true;
    view.MessageBox(fit.Problem(), L"The videos do not fit one DVD.", MainView::Buttons::ok, MainView::Icon::error);
    return false;
}

bool TfrmMain::BeginBurn() {
    GoToPage(pageWorking);
    // Set directly rather than through SetBurnOnly, so the burn box and pictures stay as they are.
    burnOnly = true;
    WriteHeader(true);
    view.SetText("lb_action", L"Burning...");
    if (!PathExists(vidorra.GetWorkingFolder())) {
        view.MessageBox(L"The folder does not exist. Burn is not possible.", L"Invalid compilation.", MainView::Buttons::okCancel,
                        MainView::Icon::question);
        return false;
    }
    // Known before the disc is looked at (or erased).
    if (!BurnFolderHoldsDvdVideo() || !ToolsCanWork({"mkisofs", "cdrecord"}) || !CheckMedia()) return false;
    if (!CheckFits()) return false;
    StartJobControls();
    SayLabelChange();
    // Erases the disc first when the user agreed to it in the check.
    burnJob.Write();
    return true;
}

void TfrmMain::NextClicked() {
    switch (currentPage) {
        case pageVideos:
            if (vidorra.IsEmpty()) {
                AddFilesChosen();
            } else {
                GoToPage(pageOutput);
            }
            break;
        case pageOutput:
        case pageBurn:
            if (burnOnly) {
                // In burn-only mode a missing folder keeps the wizard on the same page.
                if (PathExists(vidorra.GetWorkingFolder())) GoToPage(currentPage + 1);
            } else if (vidorra.IsEmpty()) {
                GoToPage(pageVideos);
                AddFilesChosen();
            } else {
                GoToPage(currentPage + 1);
            }
            break;
        case pageConvert: {
            // Whether the videos make a disc at all is known before the disc is looked at.
            const bool listOk = burnOnly ? BurnFolderHoldsDvdVideo() : vidorra.IsEmpty() || ListFitsOneDisc();
            const bool mediumOk = listOk && (!vidorra.settings.burnEnabled || CheckMedia());
            const bool started = mediumOk && (burnOnly ? BeginBurn() : BeginCompilation());
            // Any refusal lands on the burn page.
            if (!started) GoToPage(pageBurn);
            break;
        }
        case pageWorking:
            if (JobRunning()) {
                vidorra.Cancel();
            } else {
                GoToPage(pageEnd);
            }
            break;
        default:
            EndPageNext();
            break;
    }
}

void TfrmMain::EndPageNext() {
    const VidorraSetting& s = vidorra.settings;
    // Removes files only for New or Close, only when the job burned, and only with removeFiles
    // set.
    if ((endChoice == endNew || endChoice == endClose) && (s.burnEnabled || burnOnly) && s.removeFiles) RemoveAfterJob();
    if (endChoice == endNew) {
        EmptyVideoList();
        GoToPage(pageVideos);
    } else if (endChoice == endBurn) {
        SetBurnOnly(true);
        GoToPage(pageBurn);
    } else {
        view.CloseWindow();
    }
}

void TfrmMain::RemoveAfterJob() {
    // A folder whose burn failed is all the user has of a long encode: it stays. A folder
    // the user picked to burn is theirs: only what this window compiled is removed.
    if (!burnSucceeded || !PathExists(vidorra.GetWorkingFolder()) || vidorra.GetWorkingFolder() != madeFolder) return;
    const FolderRemoval removal = vidorra.RemoveWorkingFolder();
    if (!removal.removed) view.MessageBox(removal.reason, L"Working folder kept.", MainView::Buttons::ok, MainView::Icon::warning);
}

void TfrmMain::PrevClicked() {
    if (JobRunning()) {
        vidorra.Cancel();
    } else {
        // GoToPage clamps the page, so Prev on page 0 does nothing.
        GoToPage(currentPage - 1);
    }
}

void TfrmMain::ConvertClicked() {
    const bool started = burnOnly ? BeginBurn() : BeginCompilation();
    GoToPage(started ? pageWorking : pageBurn);
}

void TfrmMain::TabPressed(int page) {
    if (currentPage != pageWorking) GoToPage(page);
}

void TfrmMain::DropButtonClicked(int page) {
    static const char* const menus[] = {"pm_videolist", "pm_video", "pm_burn"};
    static const char* const buttons[] = {"btp_file", "btp_video", "btp_burn"};
    // Only pages 0 to 2 have drop buttons, and the menus are locked during a job.
    if (page < 0 || page > 2 || currentPage == pageWorking) return;
    view.ShowMenu(menus[page], buttons[page]);
}

void TfrmMain::HelpButtonClicked() { view.ShowMenu("pm_help", "bt_help"); }

void TfrmMain::LogoClicked() {
    if (!setup.homePage.empty()) view.OpenAddress(setup.homePage);
}

void TfrmMain::EndChoiceClicked(EndChoice choice) {
    endChoice = choice;
    UpdateControls();
}

void TfrmMain::TvFormatChosen() {
    // The settings are re-applied whatever the dialog returns.
    view.ShowProperties(0);
    ApplySettings(vidorra.settings);
}

void TfrmMain::EncodingChosen() {
    view.ShowProperties(1);
    ApplySettings(vidorra.settings);
}

void TfrmMain::BurnExistingChosen() {
    const auto folder = view.ChooseFolder(L"Select the DVD folder to burn", vidorra.settings.workingFolder);
    if (folder) {
        EmptyVideoList();
        vidorra.SetWorkingFolder(*folder);
        // Whatever is in it, the user chose it: it is burned and kept.
        madeFolder.clear();
        SetBurnOnly(true);
        UpdateControls();
    }
    view.Repaint();
}

void TfrmMain::HelpChosen() {
    if (setup.helpAddress.empty()) {
        view.OpenFile(setup.toolFolder + L"/help.html");
    } else {
        view.OpenAddress(setup.helpAddress);
    }
}

void TfrmMain::AboutChosen() { view.ShowAbout(); }

void TfrmMain::ShowLogChosen() { view.OpenFile(vidorra.LogPath()); }

// The index is stored narrowed to uint8_t.
void TfrmMain::VideoFormatChanged(int index) { vidorra.settings.videoFormat = static_cast<uint8_t>(index); }

void TfrmMain::ScreenFormatChanged(int index) { vidorra.settings.screenFormat = static_cast<uint8_t>(index); }

void TfrmMain::QualityChanged(int index) { vidorra.settings.quality = static_cast<uint8_t>(index); }

void TfrmMain::FormActivated() {
    // Runs only once, since each later activation returns here.
    if (startedUp) return;
    startedUp = true;
    // The poster is wired before the notifier starts. The descriptor is watched only when it is
    // valid (0 or above).
    WindowPoster::Wire(poster, notifier);
    notifier.Start();
    if (notifier.Fd() >= 0) view.WatchNotifier(notifier.Fd());
    vidorra.ResetRecorder(setup.toolFolder);
    vidorra.ScanBurners();
    const std::vector<std::wstring> settingsWarnings = vidorra.LoadSettings(setup.settingsPath);
    // System major version 6 forces the theme off, overriding what the settings loaded.
    if (setup.systemMajorVersion == 6) vidorra.settings.vistaTheme = false;
    ApplySettings(vidorra.settings);
    // Said once, where the user reads the program's messages (and in the log).
    for (const std::wstring& warning : settingsWarnings) {
        AppendLine(warning);
        vidorra.Log(warning);
    }
    // Cleared again in the destructor, so vidorra never calls a destroyed window.
    vidorra.OnMovieAdded = [this] { MovieAdded(); };
    WindowPoster::Wire(poster, vidorra);
    VersionCheck();
    // Files given at start-up are added last, after everything above is wired.
    FilesDropped(setup.initialFiles);
    view.Repaint();
}

void TfrmMain::VersionCheck() {
    if (!ShouldCheckVersion(vidorra.settings) || !setup.publishedVersion) return;
    SVVersion own;
    own.Load();
    const SVVersion published = setup.publishedVersion();
    if (!ShouldRemind(own, published)) return;
    // The home page opens only on a yes answer and when an address is set.
    if (view.ShowReminder() == modal::yes && !setup.homePage.empty()) view.OpenAddress(setup.homePage);
}

bool TfrmMain::CloseRequested() {
    if (burnJob.Running()) {
        // Killing the recorder now would spoil the disc.
        closeWhenDone = true;
        view.MessageBox(L"The disc is being written. Vidorra closes by itself as soon as the burn has ended.", L"Burning in progress.",
                        MainView::Buttons::ok, MainView::Icon::warning);
        return false;
    }
    // Any other job is cancelled, and the settings are saved before the window may close.
    if (JobRunning()) vidorra.Cancel();
    vidorra.SaveSettings(setup.settingsPath);
    return true;
}
