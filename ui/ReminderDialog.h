#pragma once
#include <string>

#include "settings/VidorraSetting.h"

// What the new-version reminder shows, as its logic sees it.
class ReminderView {
public:
    virtual ~ReminderView() = default;
    virtual void ShowMessage(const std::wstring& text) = 0;
    virtual void ShowDoNotRemind(bool checked) = 0;
    virtual void SetChrome(bool on) = 0;
    virtual void Close(int modalResult) = 0;
};

// The reminder's rules, on the live settings: both answers keep asking the server
// ("checkVersion" true), the check box stops the reminders ("checkVersionRemind" false).
class ReminderDialog {
public:
    ReminderDialog(ReminderView& view, VidorraSetting& live, std::string webSite);

    void FormCreate();
    void YesClicked();
    void NoClicked();
    void DoNotRemindClicked(bool checked);
    void ApplySettings(const VidorraSetting& settings);

    // The question, naming the web site when there is one.
    static std::wstring MessageText(const std::string& webSite);

private:
    ReminderView& view;
    VidorraSetting& live;
    std::string webSite;
};
