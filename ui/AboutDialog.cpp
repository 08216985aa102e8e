/*
 * The About dialog's logic over an AboutView: on creation it shows the version caption, keeps the
 * chrome from resizing and makes the logo clickable only when a home page was given; OK closes the
 * view with the ok result.
 */
#include "ui/AboutDialog.h"

#include "ui/ModalResults.h"

AboutDialog::AboutDialog(AboutView& shown, AddressOpener& browser, std::string address)
    : view(shown), opener(browser), homePage(std::move(address)) {}

std::wstring AboutDialog::VersionCaption(const SVVersion& v) {
    return L"Version " + std::to_wstring(v.major) + L"." + std::to_wstring(v.minor) + L"." + std::to_wstring(v.release) + L"." +
           std::to_wstring(v.build);
}

void AboutDialog::FormCreate(const SVVersion& version) {
    view.ShowVersion(VersionCaption(version));
    view.SetChromeResizable(false);
    view.SetLogoClickable(!homePage.empty());
}

void AboutDialog::OkClicked() { view.Close(modal::ok); }

void AboutDialog::LogoPressed() {
    // Checked here too, so a press on a window with no home page does nothing rather than open an
    // empty address.
    if (!homePage.empty()) opener.Open(homePage);
}

void AboutDialog::ApplySettings(const VidorraSetting& settings) { view.SetChrome(settings.vistaTheme); }
