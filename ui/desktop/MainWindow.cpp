/*
 * Implements MainWindow's MainView side. TfrmMain names a control by its object name, and each
 * override finds that child with findChild and applies the change; a name with no matching widget
 * is ignored. Engine messages come in as PostedMessage events through event() and go to
 * logic.HandleMessage in the order they were posted. The constructor builds the pages, menus and
 * dialogs before the logic's first UpdateControls, and start-up work waits until the first show.
 * Changes to the movie list go through the model, and the tree's expanded states are saved before
 * and restored after each change.
 */
#include "ui/desktop/MainWindow.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "platform/TextCodec.h"
#include "ui/ChromeDress.h"
#include "ui/ChromeSwitch.h"
#include "ui/MakerAddresses.h"
#include "ui/ModalResults.h"
#include "ui/Pictures.h"
#include "ui/WindowFont.h"
#include "ui/desktop/VideoFileFilter.h"

namespace {

// Client-area size, used by resize and by SwitchChrome. It matches kClient in
// MainWindowLayout.cpp.
const QSize kClient(550, 309);

// Wide text to QString by way of UTF-8 bytes.
QString Shown(const std::wstring& text) { return QString::fromUtf8(platform::Narrow(text)); }

// Paths keep their bytes, whatever their encoding.
std::wstring PathOf(const QString& path) { return platform::Widen(QFile::encodeName(path).toStdString()); }
// The reverse of PathOf: wide path, narrowed to bytes, then decoded with the file system's
// encoding.
QString ShownPath(const std::wstring& path) { return QFile::decodeName(QByteArray::fromStdString(platform::Narrow(path))); }

// The dark look of the window: light text on the near-black background, light lists.
QPalette DarkPalette(QPalette palette) {
    palette.setColor(QPalette::Window, QColor(17, 17, 17));
    palette.setColor(QPalette::WindowText, QColor(220, 224, 230));
    palette.setColor(QPalette::Button, QColor(52, 56, 62));
    palette.setColor(QPalette::ButtonText, QColor(230, 233, 238));
    // Lists and edit fields stay light inside the dark window, so their text is set dark.
    palette.setColor(QPalette::Base, QColor(238, 243, 250));
    palette.setColor(QPalette::Text, QColor(20, 22, 26));
    palette.setColor(QPalette::Highlight, QColor(61, 142, 230));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // Disabled controls get dimmed greys, so they read as off on both the dark and the light
    // backgrounds.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(110, 114, 120));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(110, 114, 120));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 124, 130));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(60, 63, 68));
    return palette;
}

// Points the wizard's message queue at the window's sink before TfrmMain is built, so the engines'
// messages come back to this window as posted events.
WizardSetup WithQueue(WizardSetup setup, MessageSink* queue) {
    setup.messages = queue;
    return setup;
}

}  // namespace

// Members are initialised in declaration order. sink comes before logic in the class, so the sink
// already exists when logic receives its address through WithQueue.
MainWindow::MainWindow(Vidorra& vidorra, WizardSetup setup, AddressOpener& browser)
    : VistaTheme(this), anchors(this), sink(this), logic(*this, vidorra, WithQueue(std::move(setup), &sink)), opener(browser) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("vidorra"));
    setWindowIcon(QIcon(pictures::Picture(QStringLiteral("app_icon"))));
    setFont(WindowFont());
    setPalette(DarkPalette(palette()));
    setAutoFillBackground(true);
    resize(kClient);
    // The models must exist before the Build calls, because BuildVideoPage and BuildWorkingPage
    // hand them to their views. As children of the window, Qt deletes them with it.
    movieModel = new MovieListModel(logic, this);
    linesModel = new MessageLinesModel(logic, this);
    BuildTabBar();
    BuildVideoPage();
    BuildOutputPage();
    BuildBurnPage();
    BuildConvertPage();
    BuildWorkingPage();
    BuildEndPage();
    BuildMenus();
    // Runs after every Build call, since it connects to the widget pointers those calls set.
    ConnectControls();
    DressChrome(VistaTheme);
    SwitchChrome(*this, VistaTheme, kClient, false, false);
    // The dialogs are made once, with the window, and live as long as it does.
    properties = std::make_unique<TFrmProperties>(this, vidorra.settings, logic.Setup().systemMajorVersion);
    about = std::make_unique<TFrmAbout>(this, opener, HomePageAddress());
    reminder = std::make_unique<TFrmNewVersionReminder>(this, vidorra.settings, WebSiteAddress());
    info = std::make_unique<TFrmInfo>(this);
    // The video page is the one shown at start, with its tab checked, before the logic first sets
    // the controls.
    p_video->show();
    bt_video->SetChecked(true);
    logic.UpdateControls();
    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow() = default;

bool MainWindow::event(QEvent* event) {
    // A posted message is consumed here and never reaches QWidget's own handling.
    if (PostedMessage::IsPostedMessage(event)) {
        logic.HandleMessage(static_cast<PostedMessage*>(event)->message);
        return true;
    }
    return QWidget::event(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent comes again whenever the window is shown again, so the start-up step runs only
    // once.
    if (shownOnce) return;
    shownOnce = true;
    // Start-up runs once the window is on the screen and painted.
    QTimer::singleShot(0, this, [this] {
        info->FirstActivation();
        logic.FormActivated();
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The logic decides. An ignored close event leaves the window open.
    if (logic.CloseRequested()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // These labels get this filter in BuildTabBar. Their indices 0 to 2 match the tab
        // buttons'. The event still goes on to the base class.
        if (watched == lb_file) logic.TabPressed(0);
        if (watched == lb_video) logic.TabPressed(1);
        if (watched == lb_burn) logic.TabPressed(2);
    }
    // p_convert gets this filter in BuildConvertPage, so the convert button is re-centred on every
    // resize of the page.
    if (watched == p_convert && event->type() == QEvent::Resize) CentreConvertButton();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::SetWindowCaption(const std::wstring& text) { setWindowTitle(Shown(text)); }

void MainWindow::SetText(const std::string& control, const std::wstring& text) {
    // findChild searches all descendants by object name. An unknown name gives null, every cast
    // fails and nothing changes.
    QWidget* widget = findChild<QWidget*>(QString::fromStdString(control));
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(Shown(text));
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(Shown(text));
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Unchanged text keeps the cursor where the user left it.
        if (edit->text() != Shown(text)) edit->setText(Shown(text));
    }
}

void MainWindow::SetEnabled(const std::string& control, bool enabled) {
    if (QWidget* widget = findChild<QWidget*>(QString::fromStdString(control))) widget->setEnabled(enabled);
}

void MainWindow::SetChecked(const std::string& control, bool checked) {
    QWidget* widget = findChild<QWidget*>(QString::fromStdString(control));
    // Both checks run, so a themed button and a standard button each get the state in their own
    // way.
    if (auto* themed = qobject_cast<TVistaButton*>(widget)) themed->SetChecked(checked);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setChecked(checked);
}

void MainWindow::SetVisible(const std::string& control, bool visible) {
    if (QWidget* widget = findChild<QWidget*>(QString::fromStdString(control))) widget->setVisible(visible);
}

void MainWindow::SetItems(const std::string& control, const std::vector<std::wstring>& items) {
    auto* combo = findChild<QComboBox*>(QString::fromStdString(control));
    if (!combo) return;
    // The list is refilled from scratch. An index of -1 leaves no item chosen until the logic
    // calls SetItemIndex.
    combo->clear();
    for (const std::wstring& item : items) combo->addItem(Shown(item));
    combo->setCurrentIndex(-1);
}

void MainWindow::SetItemIndex(const std::string& control, int index) {
    if (auto* combo = findChild<QComboBox*>(QString::fromStdString(control))) combo->setCurrentIndex(index);
}

void MainWindow::SetRange(const std::string& bar, int minimum, int maximum) {
    // An inverted range collapses to its minimum: (10, 5) becomes 10..10.
    if (auto* progress = findChild<QProgressBar*>(QString::fromStdString(bar))) progress->setRange(minimum, std::max(minimum, maximum));
}

void MainWindow::SetPosition(const std::string& bar, int position) {
    if (auto* progress = findChild<QProgressBar*>(QString::fromStdString(bar)))
        progress->setValue(std::clamp(position, progress->minimum(), progress->maximum()));
}

void MainWindow::SetBurnOnlyPictures(bool burnOnly) {
    // Picture 0 is for burn-only mode and picture 1 for normal mode; BuildTabBar starts with 1.
    bt_burn->SetPicture(pictures::BurnTabImages()[burnOnly ? 0 : 1]);
    btp_burn->SetPicture(pictures::BurnDropImages()[burnOnly ? 0 : 1]);
}

void MainWindow::SetChrome(bool on) { SwitchChrome(*this, VistaTheme, kClient, false, on); }

void MainWindow::Repaint() { update(); }

std::vector<bool> MainWindow::ExpandedRows() const {
    std::vector<bool> expanded;
    // One entry per top-level row, in row order.
    for (int row = 0; row < movieModel->rowCount(); ++row) expanded.push_back(vst_movie->isExpanded(movieModel->index(row, 0)));
    return expanded;
}

void MainWindow::RestoreExpanded(const std::vector<bool>& expanded) {
    // Stops at the shorter of the list and the saved states.
    for (int row = 0; row < movieModel->rowCount() && row < static_cast<int>(expanded.size()); ++row)
        vst_movie->setExpanded(movieModel->index(row, 0), expanded[static_cast<size_t>(row)]);
}

void MainWindow::MovieRowAdded() {
    movieModel->RowAdded();
    vst_movie->UpdateCursor();
    vst_movie->viewport()->update();
}

void MainWindow::MovieRowRemoved(int index) {
    // States are taken before the model resets, since a reset loses them. The removed row's entry
    // is dropped so the rest line up with their new rows.
    std::vector<bool> expanded = ExpandedRows();
    if (index >= 0 && index < static_cast<int>(expanded.size())) expanded.erase(expanded.begin() + index);
    movieModel->RowRemoved(index);
    RestoreExpanded(expanded);
    vst_movie->UpdateCursor();
}

void MainWindow::MovieRowMoved(int from, int to) {
    std::vector<bool> expanded = ExpandedRows();
    // A move is an erase and an insert: moving 0 to 2 over [a, b, c] gives [b, c, a]. Invalid
    // positions leave the states as they were.
    if (from >= 0 && to >= 0 && from < static_cast<int>(expanded.size()) && to < static_cast<int>(expanded.size())) {
        const bool moved = expanded[static_cast<size_t>(from)];
        expanded.erase(expanded.begin() + from);
        expanded.insert(expanded.begin() + to, moved);
    }
    movieModel->RowMoved(from, to);
    RestoreExpanded(expanded);
    // The moved row stays the selected one.
    vst_movie->setCurrentIndex(movieModel->index(to, 0));
}

void MainWindow::MovieRowsCleared() {
    movieModel->Cleared();
    vst_movie->UpdateCursor();
}

std::vector<ListRow> MainWindow::SelectedRows() {
    std::vector<ListRow> rows;
    // Detail rows come back as children of their movie and map to {movie, detail}. Top-level rows
    // map to {movie, -1}.
    for (const QModelIndex& index : vst_movie->selectionModel()->selectedIndexes()) {
        if (index.parent().isValid()) {
            rows.push_back({index.parent().row(), index.row()});
        } else {
            rows.push_back({index.row(), -1});
        }
    }
    return rows;
}

void MainWindow::MessageLineAdded() {
    linesModel->LineAdded();
    // Keeps the newest line in view.
    st_message->scrollToBottom();
}

void MainWindow::MessageLinesCleared() { linesModel->Cleared(); }

int MainWindow::MessageBox(const std::wstring& text, const std::wstring& caption, Buttons buttons, Icon icon) {
    // Any icon other than error or question is shown as a warning.
    const QMessageBox::Icon shown = icon == Icon::error      ? QMessageBox::Critical
                                    : icon == Icon::question ? QMessageBox::Question
                                                             : QMessageBox::Warning;
    // Buttons::ok gives an Ok button only; every other choice gives Ok and Cancel.
    QMessageBox box(shown, Shown(caption), Shown(text), buttons == Buttons::ok ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel,
                    this);
    box.setObjectName(QStringLiteral("MessageBox"));
    // With the safe choice, Enter cancels instead of confirming.
    if (buttons == Buttons::okCancelSafe) box.setDefaultButton(QMessageBox::Cancel);
    // A window of its own does not take the main window's font.
    box.setFont(font());
    // Only Ok counts as ok. Escape or closing the box gives modal::cancel.
    return box.exec() == QMessageBox::Ok ? modal::ok : modal::cancel;
}

std::vector<std::wstring> MainWindow::ChooseVideoFiles() {
    QString selected;
    const QStringList files =
        QFileDialog::getOpenFileNames(this, QStringLiteral("Open"), lastVideoFolder, QtNameFilters().join(QStringLiteral(";;")), &selected,
                                      QFileDialog::HideNameFilterDetails);
    std::vector<std::wstring> paths;
    for (const QString& file : files) paths.push_back(PathOf(file));
    // The first chosen file's folder is remembered. A cancelled dialog returns no paths and keeps
    // the old folder.
    if (!files.isEmpty()) lastVideoFolder = QFileInfo(files.front()).absolutePath();
    return paths;
}

std::optional<std::wstring> MainWindow::ChooseFolder(const std::wstring& title, const std::wstring& startIn) {
    const QString folder = QFileDialog::getExistingDirectory(this, Shown(title), ShownPath(startIn));
    // A cancelled dialog returns an empty string, which becomes nullopt.
    if (folder.isEmpty()) return std::nullopt;
    return PathOf(folder);
}

void MainWindow::OpenAddress(const std::string& address) { opener.Open(address); }

void MainWindow::OpenFile(const std::wstring& path) { opener.Open(QUrl::fromLocalFile(ShownPath(path)).toString().toStdString()); }

void MainWindow::ShowMenu(const std::string& menu, const std::string& underButton) {
    auto found = menus.find(menu);
    QWidget* button = findChild<QWidget*>(QString::fromStdString(underButton));
    if (found == menus.end() || !button) return;
    // The menu drops just below the button, 2 px in from its left edge. An unknown menu or button
    // shows nothing.
    found->second->popup(button->mapToGlobal(QPoint(2, button->height())));
}

int MainWindow::ShowProperties(int page) { return properties->Execute(page); }

int MainWindow::ShowAbout() { return about->Execute(); }

int MainWindow::ShowReminder() { return reminder->Execute(); }

void MainWindow::ShowFileInfo(const std::vector<std::wstring>& lines) {
    info->SetLines(lines);
    info->Execute();
}

void MainWindow::ApplyToDialogs(const VidorraSetting& settings) {
    properties->SetChrome(settings.vistaTheme);
    about->ApplySettings(settings);
    reminder->ApplySettings(settings);
    info->SetChrome(settings.vistaTheme);
}

void MainWindow::WatchNotifier(int fd) {
    // The old notifier goes before a new one is made, so at most one descriptor is watched.
    // Deleting the initial null does nothing.
    delete notifierWatch;
    notifierWatch = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifierWatch, &QSocketNotifier::activated, this, [this] { logic.NotifierReadable(); });
}

// close() still passes through closeEvent, so CloseRequested can refuse it.
void MainWindow::CloseWindow() { close(); }
