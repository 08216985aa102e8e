#pragma once
#include <string>

#include "settings/VidorraSetting.h"
#include "ui/AddressOpener.h"
#include "version/SVVersion.h"

// What the About dialog shows, as its logic sees it.
class AboutView {
public:
    virtual ~AboutView() = default;
    virtual void ShowVersion(const std::wstring& caption) = 0;
    // The logo opens the home page (hand cursor) only when there is one to open.
    virtual void SetLogoClickable(bool clickable) = 0;
    virtual void SetChromeResizable(bool resizable) = 0;
    virtual void SetChrome(bool on) = 0;
    virtual void Close(int modalResult) = 0;
};

class AboutDialog {
public:
    AboutDialog(AboutView& view, AddressOpener& opener, std::string homePage);

    // The version, read once.
    void FormCreate(const SVVersion& version);
    void OkClicked();
    void LogoPressed();
    void ApplySettings(const VidorraSetting& settings);

    // "Version 1.0.2.15".
    static std::wstring VersionCaption(const SVVersion& version);

private:
    AboutView& view;
    AddressOpener& opener;
    std::string homePage;
};
