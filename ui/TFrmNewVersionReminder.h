#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "ui/ReminderDialog.h"
#include "ui/ThemedDialog.h"

// Tells the user a newer version exists: YES gives 6, NO gives 7, the window's close
// button gives Cancel. The check box stops the reminders.
class TFrmNewVersionReminder : public ThemedDialog, private ReminderView {
public:
    // `webSite` is named in the message; empty, the message names none.
    TFrmNewVersionReminder(QWidget* parent, VidorraSetting& live, std::string webSite);

    int Execute() { return RunModal(); }
    void ApplySettings(const VidorraSetting& settings) { logic.ApplySettings(settings); }

    QLabel* Label1;
    QLabel* lb_version;
    QPushButton* bt_no;
    QPushButton* bt_yes;
    QCheckBox* cb_reminder;

private:
    void ShowMessage(const std::wstring& text) override;
    void ShowDoNotRemind(bool checked) override;
    void SetChrome(bool on) override;
    void Close(int modalResult) override;

    ReminderDialog logic;
};
