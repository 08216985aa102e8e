#pragma once
#include <optional>
#include <string>
#include <vector>

#include "settings/VidorraSetting.h"

// A row of the video list: a movie's own row (detail -1) or one of its detail rows.
struct ListRow {
    int movie = -1;
    int detail = -1;
    bool IsMovie() const { return detail < 0; }
};

// What the wizard's logic asks of its window. Controls are named as the window names them
// (its objectName), so the logic and the window agree on one list of names.
class MainView {
public:
    // okCancelSafe: OK and Cancel with Cancel the default, for a question whose OK destroys
    // something (Enter must never erase a disc).
    enum class Buttons { ok, okCancel, okCancelSafe };
    enum class Icon { error, question, warning };

    virtual ~MainView() = default;

    virtual void SetWindowCaption(const std::wstring& text) = 0;
    virtual void SetText(const std::string& control, const std::wstring& text) = 0;
    virtual void SetEnabled(const std::string& control, bool enabled) = 0;
    virtual void SetChecked(const std::string& control, bool checked) = 0;
    virtual void SetVisible(const std::string& control, bool visible) = 0;
    // Drop-down lists.
    virtual void SetItems(const std::string& control, const std::vector<std::wstring>& items) = 0;
    virtual void SetItemIndex(const std::string& control, int index) = 0;
    // Progress bars.
    virtual void SetRange(const std::string& bar, int minimum, int maximum) = 0;
    virtual void SetPosition(const std::string& bar, int position) = 0;
    // The burn tab and its drop button in burn-only mode (image 0) or not (image 1).
    virtual void SetBurnOnlyPictures(bool burnOnly) = 0;
    virtual void SetChrome(bool on) = 0;
    virtual void Repaint() = 0;

    // The video list draws its rows from the logic; these say what changed.
    virtual void MovieRowAdded() = 0;
    virtual void MovieRowRemoved(int index) = 0;
    virtual void MovieRowMoved(int from, int to) = 0;
    virtual void MovieRowsCleared() = 0;
    virtual std::vector<ListRow> SelectedRows() = 0;
    // The message view: one row per line of the logic's lines.
    virtual void MessageLineAdded() = 0;
    virtual void MessageLinesCleared() = 0;

    // A message box; gives 1 (OK) or 2 (Cancel, or the box closed).
    virtual int MessageBox(const std::wstring& text, const std::wstring& caption, Buttons buttons, Icon icon) = 0;
    // The open-file dialog: the files chosen in the dialog's order, none when cancelled.
    virtual std::vector<std::wstring> ChooseVideoFiles() = 0;
    virtual std::optional<std::wstring> ChooseFolder(const std::wstring& title, const std::wstring& startIn) = 0;
    virtual void OpenAddress(const std::string& address) = 0;
    virtual void OpenFile(const std::wstring& path) = 0;
    // Opens a popup menu under a button.
    virtual void ShowMenu(const std::string& menu, const std::string& underButton) = 0;

    // The dialogs, shown modally; each gives its modal result.
    virtual int ShowProperties(int page) = 0;
    virtual int ShowAbout() = 0;
    virtual int ShowReminder() = 0;
    virtual void ShowFileInfo(const std::vector<std::wstring>& lines) = 0;
    virtual void ApplyToDialogs(const VidorraSetting& settings) = 0;

    // Starts watching the drive notifier's descriptor on the window's thread.
    virtual void WatchNotifier(int fd) = 0;
    virtual void CloseWindow() = 0;
};
