/*
 * Builds the three-page properties dialog and sends every user action to the PropertiesDialog
 * member, which answers through the private PropertiesView methods. Those methods show values in
 * the controls, pick or hide a page, run the folder chooser and close the dialog with a modal
 * result. Execute calls logic.Prepare with the page before running the dialog modally, so the
 * logic sets the controls and page before each showing. Folder paths cross between wide strings
 * and Qt through ShownPath and StoredPath. The chooser is held as a std::function, so
 * SetFolderChooser can replace the platform's folder dialog.
 */
#include "ui/TFrmProperties.h"

#include <QFile>
#include <QFileDialog>

#include "platform/TextCodec.h"
#include "ui/FormControls.h"

namespace {

// The client area of a page of the page control as it was drawn.
const QSize kPageDrawn(338, 191);

// The wide path becomes the bytes platform::Narrow gives, then a QString through Qt's file-name
// decoding; StoredPath runs the same two steps in reverse.
QString ShownPath(const std::wstring& path) { return QFile::decodeName(QByteArray::fromStdString(platform::Narrow(path))); }

std::wstring StoredPath(const QString& path) { return platform::Widen(QFile::encodeName(path).toStdString()); }

}  // namespace

std::optional<std::wstring> ChooseFolderWithDialog(QWidget* parent, const std::wstring& startIn) {
    const QString folder = QFileDialog::getExistingDirectory(parent, QStringLiteral("Select folder"), ShownPath(startIn));
    // An empty result from getExistingDirectory means the dialog was cancelled, so no folder is
    // returned.
    if (folder.isEmpty()) return std::nullopt;
    return StoredPath(folder);
}

TFrmProperties::TFrmProperties(QWidget* parent, VidorraSetting& live, int systemMajorVersion)
    : ThemedDialog(parent, QStringLiteral("Properties"), QSize(346, 263)),
      logic(*this, live, systemMajorVersion),
      chooseFolder(ChooseFolderWithDialog) {
    setObjectName(QStringLiteral("FrmProperties"));
    Fill(this, kPanel);
    // BuildPages must run before the anchors below, because it creates pc_properties.
    BuildPages();
    bt_ok = Placed(new QPushButton(QStringLiteral("OK"), this), "bt_ok", 183, 230, 75, 25);
    bt_cancel = Placed(new QPushButton(QStringLiteral("Cancel"), this), "bt_cancel", 264, 230, 74, 25);
    anchors.Anchor(pc_properties, Anchors::all, ClientSize());
    anchors.Anchor(bt_ok, Anchors::right | Anchors::bottom, ClientSize());
    anchors.Anchor(bt_cancel, Anchors::right | Anchors::bottom, ClientSize());
    // Connect needs every widget built, and logic.FormCreate then runs with the controls it may
    // fill already in place.
    Connect();
    logic.FormCreate();
    SetChrome(false);
}

void TFrmProperties::BuildPages() {
    pc_properties = Placed(new QTabWidget(this), "pc_properties", 0, 0, 346, 219);
    ts_tvformat = new QWidget;
    ts_tvformat->setObjectName(QStringLiteral("ts_tvformat"));
    ts_encoding = new QWidget;
    ts_encoding->setObjectName(QStringLiteral("ts_encoding"));
    ts_window = new QWidget;
    ts_window->setObjectName(QStringLiteral("ts_window"));
    pc_properties->addTab(ts_tvformat, QStringLiteral("TV System"));
    pc_properties->addTab(ts_encoding, QStringLiteral("Encoding"));
    pc_properties->addTab(ts_window, QStringLiteral("Window"));

    lb_videoformat = PlacedCaption(ts_tvformat, "lb_videoformat", QStringLiteral("Video standard"), 3, 3);
    cb_videoformat = Placed(new QComboBox(ts_tvformat), "cb_videoformat", 3, 22, 145, 21);
    // The item order fixes the indexes ShowVideoFormat takes and VideoFormatChanged receives: 0
    // Automatic, 1 Pal, 2 NTSC; the screen list below works the same way.
    cb_videoformat->addItems({QStringLiteral("Automatic"), QStringLiteral("Pal (Europe)"), QStringLiteral("NTSC (USA-Asia)")});
    lb_tvscreen = PlacedCaption(ts_tvformat, "lb_tvscreen", QStringLiteral("TV screen"), 3, 49);
    cb_screenformat = Placed(new QComboBox(ts_tvformat), "cb_screenformat", 3, 68, 145, 21);
    cb_screenformat->addItems({QStringLiteral("Automatic"), QStringLiteral("4:3 (Fullscreen)"), QStringLiteral("16:9 (widescreen)")});

    lb_workingfolder = PlacedCaption(ts_encoding, "lb_workingfolder", QStringLiteral("Working folder"), 3, 3);
    ed_workingfolder = Placed(new QLineEdit(ts_encoding), "ed_workingfolder", 3, 22, 301, 21);
    Button3 = Placed(new QPushButton(QStringLiteral("..."), ts_encoding), "Button3", 310, 20, 25, 25);
    // A page has no drawn client size of its own here, so its anchors use kPageDrawn: the edit
    // widens with the page and the "..." button keeps to the right edge.
    anchors.Anchor(ed_workingfolder, Anchors::left | Anchors::top | Anchors::right, kPageDrawn);
    anchors.Anchor(Button3, Anchors::top | Anchors::right, kPageDrawn);

    cb_vistatheme = Placed(new QCheckBox(QStringLiteral("Vista theme simulation"), ts_window), "cb_vistatheme", 3, 3, 332, 17);
}

void TFrmProperties::Connect() {
    // activated and clicked come from the user only, never from showing a value.
    connect(cb_videoformat, &QComboBox::activated, this, [this](int index) { logic.VideoFormatChanged(index); });
    connect(cb_screenformat, &QComboBox::activated, this, [this](int index) { logic.ScreenFormatChanged(index); });
    connect(cb_vistatheme, &QCheckBox::clicked, this, [this](bool checked) { logic.VistaThemeClicked(checked); });
    connect(Button3, &QPushButton::clicked, this, [this] { logic.FolderButtonClicked(); });
    connect(bt_ok, &QPushButton::clicked, this, [this] { logic.OkClicked(); });
    connect(bt_cancel, &QPushButton::clicked, this, [this] { logic.CancelClicked(); });
}

int TFrmProperties::Execute(int page) {
    // Prepare runs before RunModal, so the page and values it sets are in place when exec shows
    // the dialog.
    logic.Prepare(page);
    return RunModal();
}

void TFrmProperties::ShowVideoFormat(int index) { cb_videoformat->setCurrentIndex(index); }

void TFrmProperties::ShowScreenFormat(int index) { cb_screenformat->setCurrentIndex(index); }

void TFrmProperties::ShowWorkingFolder(const std::wstring& folder) { ed_workingfolder->setText(ShownPath(folder)); }

void TFrmProperties::ShowVistaTheme(bool on) { cb_vistatheme->setChecked(on); }

void TFrmProperties::ShowPage(int page) { pc_properties->setCurrentIndex(page); }

// Index 2 is the Window tab, the third one added; a hidden tab keeps its index, so page numbers
// stay 0, 1 and 2.
void TFrmProperties::ShowWindowPage(bool shown) { pc_properties->setTabVisible(2, shown); }

// Runs whichever chooser is stored, with this dialog as its parent.
std::optional<std::wstring> TFrmProperties::ChooseFolder(const std::wstring& startIn) { return chooseFolder(this, startIn); }

void TFrmProperties::Close(int modalResult) { done(modalResult); }
