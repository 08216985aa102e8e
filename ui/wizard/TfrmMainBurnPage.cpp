// The burn page of the main window: burners, speeds, the eject button, and its answers to
// the burn job's checks of the medium.
#include <algorithm>

#include "burning/MediumChecks.h"
#include "platform/TextCodec.h"
#include "settings/PathHelpers.h"
#include "ui/ModalResults.h"
#include "ui/wizard/SpeedList.h"
#include "ui/wizard/TfrmMain.h"

// Fills the burner list from the application object's burners and picks the saved burner, then the
// speeds for it; with no burner at all, burnerItem stays -1 and the speed list is emptied.
void TfrmMain::FillBurners() {
    const std::vector<SVBurner>& burners = vidorra.Burners();
    std::vector<std::wstring> names;
    for (const SVBurner& burner : burners) names.push_back(platform::Widen(burner.displayName));
    view.SetItems("cb_burnerList", names);
    const int count = static_cast<int>(burners.size());
    // The saved index is clamped to the last burner: a saved 3 with two burners gives 1, and with
    // no burners the result is -1 whatever was saved.
    int index = std::min(vidorra.settings.burnerIndex, count - 1);
    // A setting left at "none" by a run without a burner takes the burner there is now.
    if (count > 0 && index < 0) index = 0;
    burnerItem = index;
    if (index < 0) {
        speedValues.clear();
        view.SetItems("cb_speeds", {});
        return;
    }
    view.SetItemIndex("cb_burnerList", index);
    FillSpeeds();
}

// Rebuilds the speed list for burnerItem and writes burnerItem back into the settings, so the
// burner choice is kept. speedValues stays parallel to the list's items, which is how SpeedChanged
// maps an item index to a speed.
void TfrmMain::FillSpeeds() {
    const int count = static_cast<int>(vidorra.Burners().size());
    // An index of -1 while burners exist (a list that was just cleared, say) falls back to the
    // first burner.
    if (burnerItem < 0 && count > 0) {
        burnerItem = 0;
        view.SetItemIndex("cb_burnerList", 0);
    }
    vidorra.settings.burnerIndex = burnerItem;
    speedValues.clear();
    view.SetItems("cb_speeds", {});
    const SVBurner* burner = vidorra.BurnerAt(burnerItem);
    // With no burner, or a burner with no speeds read, the list stays empty and disabled.
    if (!burner || burner->speeds.empty()) {
        view.SetEnabled("cb_speeds", false);
        return;
    }
    view.SetEnabled("cb_speeds", true);
    // The item texts, their speed values and the item to select are all built from the burner's
    // speeds and the saved speed.
    const SpeedItems items = BuildSpeedItems(burner->speeds, vidorra.settings.burnerSpeed);
    view.SetItems("cb_speeds", items.texts);
    speedValues = items.values;
    view.SetItemIndex("cb_speeds", items.selected);
}

void TfrmMain::ShowError(const std::wstring& text, const std::wstring& caption) {
    view.MessageBox(text, caption, MainView::Buttons::ok, MainView::Icon::error);
}

// With burning switched off and not in burn-only mode there is nothing to check, so this returns
// false. Otherwise the burn job checks, asking through the handler answers below.
bool TfrmMain::CheckMedia() {
    if (!vidorra.settings.burnEnabled && !burnOnly) return false;
    return burnJob.Check();
}

// The job gets the working folder's size as measured on disk.
bool TfrmMain::CheckFits() { return burnJob.CheckFits(FolderSize(vidorra.GetWorkingFolder())); }

void TfrmMain::NoBurner() { ShowError(Vidorra::kNoBurnerText, kNoBurnerCaption); }

void TfrmMain::Refuse(MediumVerdict verdict, const SVMedia& media) { ShowError(MediumMessage(verdict, media), MediumCaption(verdict)); }

// Erasing goes ahead only on OK; any other answer counts as a no.
bool TfrmMain::AgreeToErase(const SVMedia& media) {
    return view.MessageBox(MediumMessage(MediumVerdict::askErase, media), MediumCaption(MediumVerdict::askErase),
                           MainView::Buttons::okCancelSafe, MainView::Icon::question) == modal::ok;
}

// OK means another disc was put in and the job may look again; any other answer refuses.
bool TfrmMain::OtherDiscInserted(const SVMedia&) {
    return view.MessageBox(L"Please insert a DVD disk.", L"Insert DVD disk.", MainView::Buttons::okCancel, MainView::Icon::question) ==
           modal::ok;
}

void TfrmMain::TooBig(uint64_t, const SVMedia&) {
    view.MessageBox(kTooBigText, kTooBigCaption, MainView::Buttons::ok, MainView::Icon::warning);
}

void TfrmMain::BurnEnabledClicked(bool checked) {
    // In burn-only mode burning is the whole job, so the box leaves the setting as it is.
    if (!burnOnly) vidorra.settings.burnEnabled = checked;
    UpdateControls();
}

void TfrmMain::BurnerChanged(int index) {
    burnerItem = index;
    FillSpeeds();
}

void TfrmMain::SpeedChanged(int index) {
    // Guards against -1 from a cleared list and against an index past the speeds built in
    // FillSpeeds.
    if (index < 0 || index >= static_cast<int>(speedValues.size())) return;
    vidorra.settings.burnerSpeed = speedValues[static_cast<size_t>(index)];
    UpdateControls();
}

void TfrmMain::RemoveAfterBurnClicked(bool checked) {
    vidorra.settings.removeFiles = checked;
    UpdateControls();
}

void TfrmMain::EjectAfterBurnClicked(bool checked) {
    vidorra.settings.eject = checked;
    UpdateControls();
}

void TfrmMain::DiscLabelChanged(const std::wstring& text) { vidorra.SetDiscLabel(text); }

void TfrmMain::EjectClicked() {
    // Both -1 and an index with no burner behind it give no burner here, and so the no-burner
    // message.
    if (!vidorra.BurnerAt(burnerItem)) {
        ShowError(Vidorra::kNoBurnerText, kNoBurnerCaption);
        return;
    }
    vidorra.EjectBurner(burnerItem);
}
