/*
 * The properties dialog's logic: Prepare copies the live settings, each change handler writes into
 * that copy and shows every field again from it, and only OK writes the copy back to the live
 * record before closing; Cancel closes and leaves the live record as it was.
 */
#include "ui/PropertiesDialog.h"

#include "ui/ModalResults.h"

PropertiesDialog::PropertiesDialog(PropertiesView& shown, VidorraSetting& record, int majorVersion)
    : view(shown), live(record), settings(record), systemMajorVersion(majorVersion) {}

void PropertiesDialog::FormCreate() {
    // The chrome simulation is not offered on the system that has its own (major version 6).
    view.ShowWindowPage(systemMajorVersion != 6);
}

void PropertiesDialog::Prepare(int page) {
    // Copying again here drops the edits of an earlier showing that ended in Cancel.
    settings = live;
    Refresh();
    view.ShowPage(page);
}

void PropertiesDialog::Refresh() {
    view.ShowWorkingFolder(settings.workingFolder);
    view.ShowVideoFormat(settings.videoFormat);
    view.ShowScreenFormat(settings.screenFormat);
    view.ShowVistaTheme(settings.vistaTheme);
}

void PropertiesDialog::VideoFormatChanged(int index) {
    // The index is stored as it comes, narrowed to 8 bits.
    settings.videoFormat = static_cast<uint8_t>(index);
    Refresh();
}

void PropertiesDialog::ScreenFormatChanged(int index) {
    settings.screenFormat = static_cast<uint8_t>(index);
    Refresh();
}

void PropertiesDialog::VistaThemeClicked(bool checked) {
    settings.vistaTheme = checked;
    Refresh();
}

void PropertiesDialog::FolderButtonClicked() {
    // Refresh runs even after a cancelled chooser, so the view always shows the copy.
    if (const auto folder = view.ChooseFolder(settings.workingFolder)) settings.workingFolder = *folder;
    Refresh();
}

void PropertiesDialog::OkClicked() {
    live = settings;
    view.Close(modal::ok);
}

void PropertiesDialog::CancelClicked() { view.Close(modal::cancel); }
