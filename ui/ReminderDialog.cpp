/*
 * The new-version reminder's logic acts on the live settings directly, with no copy: either answer
 * sets checkVersion and closes with yes or no, and the check box writes its inverse into
 * checkVersionRemind at once, so it holds whichever answer follows.
 */
#include "ui/ReminderDialog.h"

#include "platform/TextCodec.h"
#include "ui/ModalResults.h"

ReminderDialog::ReminderDialog(ReminderView& shown, VidorraSetting& record, std::string site)
    : view(shown), live(record), webSite(std::move(site)) {}

std::wstring ReminderDialog::MessageText(const std::string& webSite) {
    // A build without a web site names none rather than an empty one.
    const std::wstring where = webSite.empty() ? L"" : L" on " + platform::Widen(webSite);
    return L"A new version of Vidorra express is available" + where + L". Do you want to update your software now?";
}

void ReminderDialog::FormCreate() { view.ShowMessage(MessageText(webSite)); }

void ReminderDialog::YesClicked() {
    live.checkVersion = true;
    view.Close(modal::yes);
}

void ReminderDialog::NoClicked() {
    live.checkVersion = true;
    view.Close(modal::no);
}

void ReminderDialog::DoNotRemindClicked(bool checked) { live.checkVersionRemind = !checked; }

void ReminderDialog::ApplySettings(const VidorraSetting& settings) {
    view.SetChrome(settings.vistaTheme);
    // The box shows checked when reminders are off, the inverse of what DoNotRemindClicked writes.
    view.ShowDoNotRemind(!settings.checkVersionRemind);
}
