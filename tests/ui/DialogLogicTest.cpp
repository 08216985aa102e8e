/*
 * Tests the dialog logic classes apart from any widgets, through recording fakes of their view
 * interfaces and of the address opener. Each fake keeps the last value shown, with an empty
 * optional or -1 meaning never shown, and appends each close result and chooser start, so a test
 * can check both what was shown and how often. PropertiesDialog is expected to edit a private copy
 * of the settings and give it to the live record only on OK, while ReminderDialog writes the check
 * box at once. AboutDialog is checked for its version caption and for a logo link that exists only
 * with a home page.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/AboutDialog.h"
#include "ui/ModalResults.h"
#include "ui/PropertiesDialog.h"
#include "ui/ReminderDialog.h"

namespace {

// Every field, so a test sees any one the dialogs change or lose.
void ExpectSameSettings(const VidorraSetting& a, const VidorraSetting& b) {
    // Compares field by field, so a failure names the exact setting that changed.
    EXPECT_EQ(a.vistaTheme, b.vistaTheme);
    EXPECT_EQ(a.checkVersionRemind, b.checkVersionRemind);
    EXPECT_EQ(a.checkVersion, b.checkVersion);
    EXPECT_EQ(a.workingFolder, b.workingFolder);
    EXPECT_EQ(a.videoFormat, b.videoFormat);
    EXPECT_EQ(a.screenFormat, b.screenFormat);
    EXPECT_EQ(a.quality, b.quality);
    EXPECT_EQ(a.burnerIndex, b.burnerIndex);
    EXPECT_EQ(a.burnerSpeed, b.burnerSpeed);
    EXPECT_EQ(a.burnEnabled, b.burnEnabled);
    EXPECT_EQ(a.removeFiles, b.removeFiles);
    EXPECT_EQ(a.eject, b.eject);
}

// Settings unlike the defaults in every field.
VidorraSetting Unusual() {
    // Every field differs from VidorraSetting's defaults, so a dialog that resets a field to its
    // default shows up in the comparison.
    VidorraSetting s;
    s.vistaTheme = false;
    s.checkVersionRemind = false;
    s.checkVersion = false;
    s.workingFolder = L"/srv/dvd/work";
    s.videoFormat = 2;
    s.screenFormat = 1;
    s.quality = 2;
    s.burnerIndex = 3;
    s.burnerSpeed = 1385;
    s.burnEnabled = false;
    s.removeFiles = false;
    s.eject = false;
    return s;
}

// ChooseFolder records where the chooser opened and returns folderAnswer; leaving that empty
// stands for a cancelled chooser.
class RecordingPropertiesView : public PropertiesView {
public:
    void ShowVideoFormat(int index) override { videoFormat = index; }
    void ShowScreenFormat(int index) override { screenFormat = index; }
    void ShowWorkingFolder(const std::wstring& folder) override { workingFolder = folder; }
    void ShowVistaTheme(bool on) override { vistaTheme = on; }
    void ShowPage(int p) override { page = p; }
    void ShowWindowPage(bool shown) override { windowPage = shown; }
    std::optional<std::wstring> ChooseFolder(const std::wstring& startIn) override {
        chooserStartedIn.push_back(startIn);
        return folderAnswer;
    }
    void Close(int modalResult) override { closedWith.push_back(modalResult); }

    int videoFormat = -1, screenFormat = -1, page = -1;
    std::wstring workingFolder;
    std::optional<bool> vistaTheme, windowPage;
    std::optional<std::wstring> folderAnswer;
    std::vector<std::wstring> chooserStartedIn;
    std::vector<int> closedWith;
};

TEST(PropertiesDialog, ShowsTheLiveSettingsOnThePageAsked) {
    VidorraSetting live = Unusual();
    RecordingPropertiesView view;
    PropertiesDialog dialog(view, live, 0);
    // The encoding page is shown as page index 1.
    dialog.Prepare(PropertiesDialog::encoding);
    EXPECT_EQ(view.videoFormat, 2);
    EXPECT_EQ(view.screenFormat, 1);
    EXPECT_EQ(view.workingFolder, L"/srv/dvd/work");
    EXPECT_EQ(view.vistaTheme, false);
    EXPECT_EQ(view.page, 1);
}

// The "Window" page is left out only where the system draws its own chrome (major version 6).
TEST(PropertiesDialog, WindowPageByTheSystemVersion) {
    // Versions below, at and above 6 show that only 6 hides the page.
    const struct {
        int major;
        bool shown;
    } cases[] = {{0, true}, {5, true}, {6, false}, {10, true}};
    for (const auto& c : cases) {
        VidorraSetting live;
        RecordingPropertiesView view;
        PropertiesDialog dialog(view, live, c.major);
        dialog.FormCreate();
        EXPECT_EQ(view.windowPage, c.shown) << c.major;
    }
}

TEST(PropertiesDialog, CancelAfterChangingEverythingLeavesTheLiveSettings) {
    VidorraSetting live = Unusual();
    const VidorraSetting before = live;
    RecordingPropertiesView view;
    view.folderAnswer = L"/elsewhere";
    PropertiesDialog dialog(view, live, 0);
    dialog.Prepare(PropertiesDialog::tvSystem);
    dialog.VideoFormatChanged(1);
    dialog.ScreenFormatChanged(2);
    dialog.VistaThemeClicked(true);
    // Takes the folder answer set earlier, as a confirmed choice.
    dialog.FolderButtonClicked();
    // Each change is shown again from the private copy...
    EXPECT_EQ(view.videoFormat, 1);
    EXPECT_EQ(view.screenFormat, 2);
    EXPECT_EQ(view.vistaTheme, true);
    EXPECT_EQ(view.workingFolder, L"/elsewhere");
    dialog.CancelClicked();
    // ...and none of them reaches the live record.
    EXPECT_EQ(view.closedWith, std::vector<int>{modal::cancel});
    // Every field, including those the view never shows, equals the record taken before the dialog
    // opened.
    ExpectSameSettings(live, before);
    // The next showing starts again from the live record.
    dialog.Prepare(PropertiesDialog::tvSystem);
    EXPECT_EQ(view.videoFormat, 2);
    EXPECT_EQ(view.workingFolder, L"/srv/dvd/work");
}

TEST(PropertiesDialog, OkWithoutChangesKeepsEverythingItDoesNotShow) {
    VidorraSetting live = Unusual();
    const VidorraSetting before = live;
    RecordingPropertiesView view;
    PropertiesDialog dialog(view, live, 0);
    dialog.Prepare(PropertiesDialog::tvSystem);
    // OK with an untouched copy must not disturb fields the dialog never shows, such as quality or
    // burner settings.
    dialog.OkClicked();
    EXPECT_EQ(view.closedWith, std::vector<int>{modal::ok});
    ExpectSameSettings(live, before);
}

TEST(PropertiesDialog, OkGivesTheChangesToTheLiveSettings) {
    VidorraSetting live = Unusual();
    RecordingPropertiesView view;
    view.folderAnswer = L"/home/ana/Vidéos";
    PropertiesDialog dialog(view, live, 0);
    dialog.Prepare(PropertiesDialog::tvSystem);
    dialog.VideoFormatChanged(0);
    dialog.ScreenFormatChanged(2);
    dialog.VistaThemeClicked(true);
    dialog.FolderButtonClicked();
    dialog.OkClicked();
    EXPECT_EQ(live.videoFormat, 0);
    EXPECT_EQ(live.screenFormat, 2);
    EXPECT_TRUE(live.vistaTheme);
    EXPECT_EQ(live.workingFolder, L"/home/ana/Vidéos");
    // The fields shown are taken from the copy, and the others keep their Unusual values.
    EXPECT_EQ(live.quality, 2);
    EXPECT_EQ(live.burnerSpeed, 1385);
}

TEST(PropertiesDialog, CancelledFolderChoiceChangesNothing) {
    VidorraSetting live = Unusual();
    RecordingPropertiesView view;
    PropertiesDialog dialog(view, live, 0);
    dialog.Prepare(PropertiesDialog::encoding);
    // Text written into the view alone is not a choice and must not reach the copy.
    view.workingFolder = L"typed into the edit";
    // folderAnswer was never set, so the chooser returns nothing, as a cancel would.
    dialog.FolderButtonClicked();
    // The chooser opens on the current folder, and the stored folder is shown again.
    EXPECT_EQ(view.chooserStartedIn, std::vector<std::wstring>{L"/srv/dvd/work"});
    EXPECT_EQ(view.workingFolder, L"/srv/dvd/work");
    EXPECT_EQ(dialog.Copy().workingFolder, L"/srv/dvd/work");
    dialog.OkClicked();
    EXPECT_EQ(live.workingFolder, L"/srv/dvd/work");
}

class RecordingReminderView : public ReminderView {
public:
    void ShowMessage(const std::wstring& text) override { message = text; }
    void ShowDoNotRemind(bool checked) override { doNotRemind = checked; }
    void SetChrome(bool on) override { chrome = on; }
    void Close(int modalResult) override { closedWith.push_back(modalResult); }

    std::wstring message;
    std::optional<bool> doNotRemind, chrome;
    std::vector<int> closedWith;
};

// Yes and No each close with their own result, and both are expected to turn checking on.
TEST(ReminderDialog, BothAnswersKeepCheckingTheServer) {
    const struct {
        bool yes;
        int result;
    } cases[] = {{true, modal::yes}, {false, modal::no}};
    for (const auto& c : cases) {
        VidorraSetting live = Unusual();
        RecordingReminderView view;
        ReminderDialog dialog(view, live, "");
        if (c.yes) {
            dialog.YesClicked();
        } else {
            dialog.NoClicked();
        }
        EXPECT_EQ(view.closedWith, std::vector<int>{c.result});
        EXPECT_TRUE(live.checkVersion);
        // Unusual starts checkVersionRemind false, and neither answer changes it.
        EXPECT_FALSE(live.checkVersionRemind) << "the answer leaves the reminder setting";
    }
}

TEST(ReminderDialog, CheckBoxBothWays) {
    VidorraSetting live;
    RecordingReminderView view;
    ReminderDialog dialog(view, live, "");
    // The box is inverted: a tick writes false to checkVersionRemind, and clearing it writes true.
    dialog.DoNotRemindClicked(true);
    EXPECT_FALSE(live.checkVersionRemind);
    dialog.DoNotRemindClicked(false);
    EXPECT_TRUE(live.checkVersionRemind);
    // Clicking the box never closes the dialog.
    EXPECT_TRUE(view.closedWith.empty());
}

TEST(ReminderDialog, ApplySettingsShowsTheChromeAndTheCheckBox) {
    VidorraSetting live, applied;
    RecordingReminderView view;
    ReminderDialog dialog(view, live, "");
    // The cases set the chrome both on and off, and the box both ways, on one dialog.
    const struct { bool vistaTheme, remind; } cases[] = {{true, true}, {false, false}, {false, true}};
    for (const auto& c : cases) {
        applied.vistaTheme = c.vistaTheme;
        applied.checkVersionRemind = c.remind;
        dialog.ApplySettings(applied);
        EXPECT_EQ(view.chrome, c.vistaTheme);
        // The box shows the inverse of checkVersionRemind.
        EXPECT_EQ(view.doNotRemind, !c.remind);
    }
}

TEST(ReminderDialog, TheMessageNamesTheWebSiteOnlyWhenThereIsOne) {
    VidorraSetting live;
    RecordingReminderView view;
    ReminderDialog named(view, live, "www.example.com");
    named.FormCreate();
    EXPECT_EQ(view.message, L"A new version of Vidorra express is available on www.example.com. Do you want to update your software now?");
    // Shares the view, so the second FormCreate overwrites the message the first one left.
    ReminderDialog unnamed(view, live, "");
    unnamed.FormCreate();
    EXPECT_EQ(view.message, L"A new version of Vidorra express is available. Do you want to update your software now?");
}

class RecordingAboutView : public AboutView {
public:
    void ShowVersion(const std::wstring& caption) override { version = caption; }
    void SetLogoClickable(bool clickable) override { logoClickable = clickable; }
    void SetChromeResizable(bool resizable) override { chromeResizable = resizable; }
    void SetChrome(bool on) override { chrome = on; }
    void Close(int modalResult) override { closedWith.push_back(modalResult); }

    std::wstring version;
    std::optional<bool> logoClickable, chromeResizable, chrome;
    std::vector<int> closedWith;
};

class RecordingOpener : public AddressOpener {
public:
    void Open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

// All four parts are printed in decimal with dots, and a large first part appears in full.
TEST(AboutDialog, VersionCaptionOfFourParts) {
    EXPECT_EQ(AboutDialog::VersionCaption(SVVersion(1, 0, 2, 15)), L"Version 1.0.2.15");
    EXPECT_EQ(AboutDialog::VersionCaption(SVVersion(65535, 0, 0, 0)), L"Version 65535.0.0.0");
}

TEST(AboutDialog, CreatedWithTheVersionAndAFixedChrome) {
    RecordingAboutView view;
    RecordingOpener opener;
    AboutDialog dialog(view, opener, "https://example.com/");
    dialog.FormCreate(SVVersion(2, 1, 0, 7));
    EXPECT_EQ(view.version, L"Version 2.1.0.7");
    // The About chrome is always made fixed in size when the form is created.
    EXPECT_EQ(view.chromeResizable, false);
    dialog.OkClicked();
    EXPECT_EQ(view.closedWith, std::vector<int>{modal::ok});
    VidorraSetting settings;
    settings.vistaTheme = false;
    dialog.ApplySettings(settings);
    EXPECT_EQ(view.chrome, false);
}

// The logo opens the home page, and only a build that names one has a logo to click.
TEST(AboutDialog, LogoOpensTheHomePageWhenThereIsOne) {
    // The press is made even where the logo is not clickable, to show that nothing is opened then.
    const struct {
        const char* homePage;
        bool clickable;
        std::vector<std::string> opened;
    } cases[] = {{"https://example.com/", true, {"https://example.com/"}}, {"", false, {}}};
    for (const auto& c : cases) {
        RecordingAboutView view;
        RecordingOpener opener;
        AboutDialog dialog(view, opener, c.homePage);
        dialog.FormCreate(SVVersion(1, 0, 0, 0));
        dialog.LogoPressed();
        EXPECT_EQ(view.logoClickable, c.clickable) << c.homePage;
        EXPECT_EQ(opener.opened, c.opened) << c.homePage;
    }
}

}  // namespace
