/*
 * Lays out the reminder and leaves every decision to the ReminderDialog member. Button clicks and
 * the check box go to it, and it answers through the private ReminderView methods, which put text
 * in the label, set the check box and close the dialog with the result it picks. The member is
 * built in the initializer list before any widget exists, so its FormCreate is called near the end
 * of the constructor, once the label and check box it writes to are placed.
 */
#include "ui/TFrmNewVersionReminder.h"

#include "ui/FormControls.h"

TFrmNewVersionReminder::TFrmNewVersionReminder(QWidget* parent, VidorraSetting& live, std::string webSite)
    : ThemedDialog(parent, QStringLiteral("New version"), QSize(408, 113)), logic(*this, live, std::move(webSite)) {
    setObjectName(QStringLiteral("FrmNewVersionReminder"));
    // Label1 is created first and covers the whole client area, so the controls placed after it
    // lie above this panel background.
    Label1 = Placed(new QLabel(this), "Label1", 0, 0, 408, 113);
    Fill(Label1, kPanel);
    lb_version = Placed(new QLabel(this), "lb_version", 8, 8, 398, 25);
    lb_version->setWordWrap(true);
    lb_version->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    bt_no = Placed(new QPushButton(QStringLiteral("NO"), this), "bt_no", 229, 57, 75, 25);
    bt_yes = Placed(new QPushButton(QStringLiteral("YES"), this), "bt_yes", 104, 57, 75, 25);
    cb_reminder = Placed(new QCheckBox(QStringLiteral("Do not see this message anymore"), this), "cb_reminder", 8, 88, 392, 17);
    Fill(cb_reminder, kPanel);
    anchors.Anchor(Label1, Anchors::all, ClientSize());
    anchors.Anchor(bt_no, Anchors::right | Anchors::bottom, ClientSize());
    anchors.Anchor(bt_yes, Anchors::left | Anchors::bottom, ClientSize());
    anchors.Anchor(cb_reminder, Anchors::left | Anchors::bottom, ClientSize());
    connect(bt_yes, &QPushButton::clicked, this, [this] { logic.YesClicked(); });
    connect(bt_no, &QPushButton::clicked, this, [this] { logic.NoClicked(); });
    // clicked carries the new state and is emitted only for a user click, so ShowDoNotRemind's
    // setChecked never calls back into the logic.
    connect(cb_reminder, &QCheckBox::clicked, this, [this](bool checked) { logic.DoNotRemindClicked(checked); });
    logic.FormCreate();
    SetChrome(false);
}

void TFrmNewVersionReminder::ShowMessage(const std::wstring& text) { lb_version->setText(QString::fromStdWString(text)); }

void TFrmNewVersionReminder::ShowDoNotRemind(bool checked) { cb_reminder->setChecked(checked); }

void TFrmNewVersionReminder::SetChrome(bool on) { ThemedDialog::SetChrome(on); }

// done ends the exec in RunModal, so Execute returns the result the logic chose.
void TFrmNewVersionReminder::Close(int modalResult) { done(modalResult); }
