#pragma once
#include <optional>
#include <string>

#include "settings/VidorraSetting.h"

// What the properties dialog shows and asks, as its logic sees it.
class PropertiesView {
public:
    virtual ~PropertiesView() = default;
    virtual void ShowVideoFormat(int index) = 0;
    virtual void ShowScreenFormat(int index) = 0;
    virtual void ShowWorkingFolder(const std::wstring& folder) = 0;
    virtual void ShowVistaTheme(bool on) = 0;
    virtual void ShowPage(int page) = 0;
    virtual void ShowWindowPage(bool shown) = 0;
    // The platform's folder chooser; nothing when the user cancels.
    virtual std::optional<std::wstring> ChooseFolder(const std::wstring& startIn) = 0;
    virtual void Close(int modalResult) = 0;
};

// The properties dialog's rules: it edits a private copy of the settings and gives it to the
// live record only on OK. Every change is stored in the copy and then shown again from it.
class PropertiesDialog {
public:
    enum Page { tvSystem = 0, encoding = 1, window = 2 };

    // The private copy starts as the live record is now.
    PropertiesDialog(PropertiesView& view, VidorraSetting& live, int systemMajorVersion);

    void FormCreate();
    // Everything Execute(page) does before the modal loop: a fresh copy, shown, on the page.
    void Prepare(int page);

    void VideoFormatChanged(int index);
    void ScreenFormatChanged(int index);
    void VistaThemeClicked(bool checked);
    // The "..." button: a folder chosen replaces the working folder, a cancel changes nothing.
    void FolderButtonClicked();
    void OkClicked();
    void CancelClicked();

    const VidorraSetting& Copy() const { return settings; }

private:
    void Refresh();

    PropertiesView& view;
    VidorraSetting& live;
    VidorraSetting settings;
    int systemMajorVersion;
};
