// How the main window is put together: the frame, the tab bar, the six pages, the menus,
// and which handler of the logic each control calls.
#include <QAction>
#include <QFile>

#include "platform/TextCodec.h"
#include "ui/ChromeSwitch.h"

#include "ui/FormControls.h"
#include "ui/Pictures.h"
#include "ui/desktop/MainWindow.h"

namespace {

// The design size that anchored widgets measure their edges against. It matches kClient in
// MainWindow.cpp.
const QSize kClient(550, 309);
// Every page lies at the same place and is drawn at this size.
const QRect kPageRect(10, 50, 530, 216);
const QColor kLightText(220, 224, 230);

}  // namespace

// The object name is what SetText, SetEnabled and the others look up. The parent widget takes
// ownership of the button.
TVistaButton* MainWindow::ThemedButton(QWidget* parent, const char* name, const char* picture, int left, int top, const char* hint) {
    auto* button = new TVistaButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetPicture(pictures::Picture(QString::fromLatin1(picture)));
    button->move(left, top);
    if (hint) button->setToolTip(QString::fromLatin1(hint));
    return button;
}

QWidget* MainWindow::Page(const char* name) {
    // Each page fills the same rectangle and is anchored on all sides, so it grows with the
    // window. Pages stay hidden until the logic shows one; the constructor shows p_video first.
    auto* page = Placed(new QWidget(this), name, kPageRect.x(), kPageRect.y(), kPageRect.width(), kPageRect.height());
    anchors.Anchor(page, Anchors::all, kClient);
    page->hide();
    return page;
}

void MainWindow::BuildTabBar() {
    // The frame covers the whole client area. Made first, it lies beneath the siblings created
    // after it.
    VistaFrame = Placed(new TVistaFrame(this), "VistaFrame", 0, 0, kClient.width(), kClient.height());
    // The frame takes nine pictures, numbered 1 to 9 ("frame1" to "frame9").
    for (int n = 1; n <= 9; ++n) VistaFrame->SetBitmap(n, pictures::Picture("frame" + QString::number(n)));
    anchors.Anchor(VistaFrame, Anchors::all, kClient);
    struct Tab {
        TVistaButton** button;
        QLabel** label;
        TVistaButton** drop;
        const char *buttonName, *labelName, *dropName, *picture, *caption, *hint, *dropHint;
    } tabs[] = {
        {&bt_video, &lb_file, &btp_file, "bt_video", "lb_file", "btp_file", "tab_video", "File", "Select video files to be converted.",
         "Click here to add or delete video files."},
        {&bt_output, &lb_video, &btp_video, "bt_output", "lb_video", "btp_video", "tab_output", "Video", "Video settings",
         "Click here to adjust the final video settings."},
        {&bt_burn, &lb_burn, &btp_burn, "bt_burn", "lb_burn", "btp_burn", "tab_burn", "Burn", "Burn files on to DVD disc.",
         "Click here to reach the burning options."},
    };
    // Tabs start 104 px apart: at x 10, 114 and 218. Each drop button sits at y 31 under its tab,
    // and each caption sits 28 px right of the tab at y 12.
    int left = 10;
    for (const Tab& tab : tabs) {
        *tab.button = ThemedButton(this, tab.buttonName, tab.picture, left, 8, tab.hint);
        *tab.drop = ThemedButton(this, tab.dropName, "drop", left, 31, tab.dropHint);
        *tab.label = PlacedCaption(this, tab.labelName, QString::fromLatin1(tab.caption), left + 28, 12);
        // A press on the label is a press on its tab.
        (*tab.label)->installEventFilter(this);
        left += 104;
    }
    // The burn tab starts on picture 1, the same one SetBurnOnlyPictures(false) shows.
    bt_burn->SetPicture(pictures::BurnTabImages()[1]);
    btp_burn->SetPicture(pictures::BurnDropImages()[1]);
    // The logo button has no tooltip. It and the help button are anchored top-right, so they
    // follow the right edge.
    VistaButton3 = ThemedButton(this, "VistaButton3", "logo_button", 396, 8, nullptr);
    VistaButton3->setCursor(Qt::PointingHandCursor);
    bt_help = ThemedButton(this, "bt_help", "help", 510, 8, "Help, About...");
    anchors.Anchor(VistaButton3, Anchors::top | Anchors::right, kClient);
    anchors.Anchor(bt_help, Anchors::top | Anchors::right, kClient);
    // Prev ends at x 454 and Next ends at 540, 10 px from the 550-wide edge. Both follow the
    // bottom-right corner.
    bt_prev = Placed(new QPushButton(QStringLiteral("< Prev"), this), "bt_prev", 379, 276, 75, 25);
    bt_next = Placed(new QPushButton(QStringLiteral("Next >"), this), "bt_next", 462, 276, 78, 25);
    anchors.Anchor(bt_prev, Anchors::right | Anchors::bottom, kClient);
    anchors.Anchor(bt_next, Anchors::right | Anchors::bottom, kClient);
}

void MainWindow::BuildVideoPage() {
    p_video = Page("p_video");
    // The list takes the page's full height at 496 px wide, leaving room for the side buttons at x
    // 506.
    vst_movie = Placed(new MovieListView(p_video), "vst_movie", 0, 0, 496, 216);
    FillWith(vst_movie, ThemedDialog::kPanel);
    QPalette list = vst_movie->palette();
    list.setColor(QPalette::Text, Qt::black);
    // The branch arrows are drawn in the window's text colour: dark on the light list.
    list.setColor(QPalette::WindowText, QColor(60, 64, 70));
    // A pale selection: the rows' blue pictures stay visible on it.
    list.setColor(QPalette::Highlight, QColor(196, 218, 244));
    list.setColor(QPalette::HighlightedText, Qt::black);
    vst_movie->setPalette(list);
    // movieModel already exists, because the constructor makes it before this call.
    vst_movie->setModel(movieModel);
    // Anchored against the page's size, since the page is its parent.
    anchors.Anchor(vst_movie, Anchors::all, kPageRect.size());
    const struct {
        TVistaButton** button;
        const char *name, *picture, *hint;
    } side[] = {{&bt_add, "bt_add", "add", "Add a video file."},
                {&bt_delete, "bt_delete", "delete", "Remove a video file."},
                {&bt_up, "bt_up", "up", "Move current video file up."},
                {&bt_down, "bt_down", "down", "Move current video file down."}};
    int top = 0;
    // Side buttons stack 30 px apart, at y 0, 30, 60 and 90, and follow the page's right edge.
    for (const auto& s : side) {
        *s.button = ThemedButton(p_video, s.name, s.picture, 506, top, s.hint);
        anchors.Anchor(*s.button, Anchors::top | Anchors::right, kPageRect.size());
        top += 30;
    }
    // Called after the model is set, so the cursor matches the list's state.
    vst_movie->UpdateCursor();
}

void MainWindow::BuildOutputPage() {
    p_output = Page("p_output");
    auto* tv = Placed(new QGroupBox(QStringLiteral("TV systems"), p_output), "gb_tvsystems", 0, 0, 530, 76);
    PlacedCaption(tv, "lb_videoStandard", QStringLiteral("Video standard"), 12, 22);
    cb_videoFormat = Placed(new QComboBox(tv), "cb_videoFormat", 12, 40, 220, 22);
    // Item order fixes the index passed to VideoFormatChanged: 0 Automatic, 1 PAL, 2 NTSC.
    cb_videoFormat->addItems({QStringLiteral("Automatic"), QStringLiteral("Pal (Europe)"), QStringLiteral("NTSC (USA-Asia)")});
    PlacedCaption(tv, "lb_TVScreen", QStringLiteral("TV Screen"), 260, 22);
    cb_TVScreen = Placed(new QComboBox(tv), "cb_TVScreen", 260, 40, 220, 22);
    // The index passed to ScreenFormatChanged follows this order: 0 Automatic, 1 4:3, 2 16:9.
    cb_TVScreen->addItems({QStringLiteral("Automatic"), QStringLiteral("4:3 (Fullscreen)"), QStringLiteral("16:9 (widescreen)")});
    auto* quality = Placed(new QGroupBox(QStringLiteral("Output quality"), p_output), "gb_quality", 0, 86, 530, 76);
    PlacedCaption(quality, "lb_quality", QStringLiteral("Quality"), 12, 22);
    cb_quality = Placed(new QComboBox(quality), "cb_quality", 12, 40, 300, 22);
    // 0 is high quality and 2 is low. QualityChanged receives this index.
    cb_quality->addItems({QStringLiteral("High quality (low encoding speed)"), QStringLiteral("Standard quality (medium encoding speed)"),
                          QStringLiteral("Low quality (fastest encoding)")});
    // Both groups stretch sideways with the page and keep their height.
    anchors.Anchor(tv, Anchors::left | Anchors::top | Anchors::right, kPageRect.size());
    anchors.Anchor(quality, Anchors::left | Anchors::top | Anchors::right, kPageRect.size());
}

void MainWindow::BuildBurnPage() {
    p_burn = Page("p_burn");
    // No burn-page control is anchored, so each keeps its place when the page grows.
    cb_burnEnabled = Placed(new QCheckBox(QStringLiteral("Burn"), p_burn), "cb_burnEnabled", 0, 0, 300, 20);
    cb_burnEnabled->setToolTip(QStringLiteral("Click here for burning after conversion done."));
    lb_target = PlacedCaption(p_burn, "lb_target", QStringLiteral("DVD burner"), 0, 30);
    cb_burnerList = Placed(new QComboBox(p_burn), "cb_burnerList", 0, 48, 320, 22);
    cb_speeds = Placed(new QComboBox(p_burn), "cb_speeds", 328, 48, 80, 22);
    // The eject button sits right of the speeds combo, with its caption at x 448.
    bt_eject = ThemedButton(p_burn, "bt_eject", "eject", 418, 47, "Click here to open and close DVD burner");
    lb_eject = PlacedCaption(p_burn, "lb_eject", QStringLiteral("Eject"), 448, 52);
    cb_removeAfterBurn = Placed(new QCheckBox(QStringLiteral("Remove data after burn"), p_burn), "cb_removeAfterBurn", 0, 84, 300, 20);
    cb_ejectAfterBurn =
        Placed(new QCheckBox(QStringLiteral("Eject media once burn completed"), p_burn), "cb_ejectAfterBurn", 0, 106, 300, 20);
    lb_diskLabel = PlacedCaption(p_burn, "lb_diskLabel", QStringLiteral("Disk label"), 0, 136);
    ed_diskLabel = Placed(new QLineEdit(p_burn), "ed_diskLabel", 0, 154, 320, 22);
    // A disc label holds at most 32 characters.
    ed_diskLabel->setMaxLength(32);
}

void MainWindow::BuildConvertPage() {
    p_convert = Page("p_convert");
    bt_convert = ThemedButton(p_convert, "bt_convert", "convert", 0, 0, "Convert now!!!");
    bt_convert->setCursor(Qt::PointingHandCursor);
    // The filter calls CentreConvertButton on each resize of the page. The direct call places the
    // button at build time.
    p_convert->installEventFilter(this);
    CentreConvertButton();
}

void MainWindow::CentreConvertButton() {
    // Halves truncated toward zero, as the page has always done it.
    bt_convert->move((p_convert->width() - bt_convert->width()) / 2, (p_convert->height() - bt_convert->height()) / 2);
}

void MainWindow::BuildWorkingPage() {
    p_working = Page("p_working");
    lb_action = Placed(new QLabel(QStringLiteral("Encoding"), p_working), "lb_action", 0, 0, 530, 30);
    // The action line uses a bold copy of the window's font.
    QFont bold = font();
    bold.setBold(true);
    lb_action->setFont(bold);
    lb_action->setWordWrap(true);
    lb_action->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lb_time = Placed(new QLabel(p_working), "lb_time", 0, 32, 530, 14);
    pb_encode = Placed(new QProgressBar(p_working), "pb_encode", 0, 50, 530, 14);
    pb_burn = Placed(new QProgressBar(p_working), "pb_burn", 0, 68, 530, 14);
    // The bars show no percentage text.
    for (QProgressBar* bar : {pb_encode, pb_burn}) bar->setTextVisible(false);
    st_message = Placed(new QListView(p_working), "st_message", 0, 88, 530, 128);
    // The view is read-only over linesModel. With uniform item sizes, the view measures one row
    // instead of every row.
    st_message->setModel(linesModel);
    st_message->setEditTriggers(QAbstractItemView::NoEditTriggers);
    st_message->setFrameShape(QFrame::NoFrame);
    st_message->setUniformItemSizes(true);
    FillWith(st_message, ThemedDialog::kPanel);
    QPalette lines = st_message->palette();
    lines.setColor(QPalette::Text, Qt::black);
    st_message->setPalette(lines);
    // The explicit QWidget* list lets labels and bars share one loop, since a braced list of
    // different pointer types cannot deduce a single type.
    for (QWidget* w : std::initializer_list<QWidget*>{lb_action, lb_time, pb_encode, pb_burn})
        anchors.Anchor(w, Anchors::left | Anchors::top | Anchors::right, kPageRect.size());
    // The message list grows in both directions with the page.
    anchors.Anchor(st_message, Anchors::all, kPageRect.size());
}

void MainWindow::BuildEndPage() {
    p_end = Page("p_end");
    QLabel* question = PlacedCaption(p_end, "lb_question", QStringLiteral("What do you want to do ?"), 0, 0);
    QFont bold = font();
    bold.setBold(true);
    question->setFont(bold);
    // Resized to fit the bold text.
    question->adjustSize();
    rb_close = Placed(new QRadioButton(QStringLiteral("Close the application"), p_end), "rb_close", 0, 28, 300, 20);
    rb_new = Placed(new QRadioButton(QStringLiteral("Convert a new video"), p_end), "rb_new", 0, 50, 300, 20);
    rb_burn = Placed(new QRadioButton(QStringLiteral("Burn another copy"), p_end), "rb_burn", 0, 72, 300, 20);
    // setChecked does not emit clicked, so this default choice does not reach the logic.
    rb_close->setChecked(true);
}

void MainWindow::BuildMenus() {
    const struct {
        const char* menu;
        std::vector<std::pair<const char*, const char*>> items;  // a null caption is a separator
    } table[] = {
        {"pm_videolist",
         {{"it_addvideo2", "Add video file"},
          {"it_deletevideo2", "Delete video file"},
          {"it_up", "Move video file up"},
          {"it_down", "Move video file down"},
          {"N3", nullptr},
          {"it_fileinfo", "File informations"}}},
        {"pm_video", {{"mi_TVFormat", "TV Format"}, {"mi_Encoding", "Encoding"}}},
        {"pm_burn", {{"mi_burnExisting", "Burn an existing compilation"}}},
        {"pm_help", {{"mi_help", "Help"}, {"mi_About", "About vidorra"}, {"Showlog1", "Show log"}}},
    };
    for (const auto& entry : table) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(entry.menu));
        for (const auto& [name, caption] : entry.items) {
            // Separators also get a name ("N3"), so every entry can be found by name.
            QAction* action = caption ? menu->addAction(QString::fromLatin1(caption)) : menu->addSeparator();
            action->setObjectName(QString::fromLatin1(name));
        }
        // Menus are keyed by name. ShowMenu, Menu and ConnectControls find them here.
        menus[entry.menu] = menu;
    }
}

void MainWindow::ConnectControls() {
    const struct {
        TVistaButton* button;
        int page;
    } tabs[] = {{bt_video, 0}, {btp_file, 0}, {bt_output, 1}, {btp_video, 1}, {bt_burn, 2}, {btp_burn, 2}};
    // Tabs react on mouseDown, so the page changes on press. A tab button and its drop button pass
    // the same page number.
    for (const auto& tab : tabs) connect(tab.button, &TVistaButton::mouseDown, this, [this, page = tab.page] { logic.TabPressed(page); });
    // Drop buttons also get a clicked handler, so one press-and-release on a drop calls both
    // TabPressed and DropButtonClicked.
    connect(btp_file, &TVistaButton::clicked, this, [this] { logic.DropButtonClicked(0); });
    connect(btp_video, &TVistaButton::clicked, this, [this] { logic.DropButtonClicked(1); });
    connect(btp_burn, &TVistaButton::clicked, this, [this] { logic.DropButtonClicked(2); });
    connect(bt_help, &TVistaButton::clicked, this, [this] { logic.HelpButtonClicked(); });
    connect(VistaButton3, &TVistaButton::clicked, this, [this] { logic.LogoClicked(); });
    connect(bt_next, &QPushButton::clicked, this, [this] { logic.NextClicked(); });
    connect(bt_prev, &QPushButton::clicked, this, [this] { logic.PrevClicked(); });
    connect(bt_convert, &TVistaButton::clicked, this, [this] { logic.ConvertClicked(); });

    connect(bt_add, &TVistaButton::clicked, this, [this] { logic.AddFilesChosen(); });
    connect(bt_delete, &TVistaButton::clicked, this, [this] { logic.DeleteChosen(); });
    connect(bt_up, &TVistaButton::clicked, this, [this] { logic.UpChosen(); });
    connect(bt_down, &TVistaButton::clicked, this, [this] { logic.DownChosen(); });
    // The list view reports these through callbacks, not signals.
    vst_movie->onEmptyClicked = [this] { logic.ListClicked(); };
    vst_movie->onDeletePressed = [this] { logic.DeleteChosen(); };
    vst_movie->onFilesDropped = [this](const QStringList& paths) {
        std::vector<std::wstring> files;
        // Dropped paths keep their bytes, with the same conversion PathOf uses in MainWindow.cpp.
        for (const QString& path : paths) files.push_back(platform::Widen(QFile::encodeName(path).toStdString()));
        logic.FilesDropped(files);
    };
    connect(vst_movie, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menus["pm_videolist"]->popup(vst_movie->viewport()->mapToGlobal(at)); });

    // Finds an entry by object name under its menu, so BuildMenus must have run first.
    const auto action = [this](const char* menu, const char* name) { return menus[menu]->findChild<QAction*>(QString::fromLatin1(name)); };
    connect(action("pm_videolist", "it_addvideo2"), &QAction::triggered, this, [this] { logic.AddFilesChosen(); });
    connect(action("pm_videolist", "it_deletevideo2"), &QAction::triggered, this, [this] { logic.DeleteChosen(); });
    connect(action("pm_videolist", "it_up"), &QAction::triggered, this, [this] { logic.UpChosen(); });
    connect(action("pm_videolist", "it_down"), &QAction::triggered, this, [this] { logic.DownChosen(); });
    connect(action("pm_videolist", "it_fileinfo"), &QAction::triggered, this, [this] { logic.FileInfoChosen(); });
    connect(menus["pm_videolist"], &QMenu::aboutToShow, this,
            [this, action] { action("pm_videolist", "it_fileinfo")->setEnabled(logic.FileInfoEnabled()); });
    connect(action("pm_video", "mi_TVFormat"), &QAction::triggered, this, [this] { logic.TvFormatChosen(); });
    connect(action("pm_video", "mi_Encoding"), &QAction::triggered, this, [this] { logic.EncodingChosen(); });
    connect(action("pm_burn", "mi_burnExisting"), &QAction::triggered, this, [this] { logic.BurnExistingChosen(); });
    connect(action("pm_help", "mi_help"), &QAction::triggered, this, [this] { logic.HelpChosen(); });
    connect(action("pm_help", "mi_About"), &QAction::triggered, this, [this] { logic.AboutChosen(); });
    connect(action("pm_help", "Showlog1"), &QAction::triggered, this, [this] { logic.ShowLogChosen(); });

    // activated fires only on the user's choice, not on SetItemIndex, so the logic's own updates
    // do not loop back.
    connect(cb_videoFormat, &QComboBox::activated, this, [this](int i) { logic.VideoFormatChanged(i); });
    connect(cb_TVScreen, &QComboBox::activated, this, [this](int i) { logic.ScreenFormatChanged(i); });
    connect(cb_quality, &QComboBox::activated, this, [this](int i) { logic.QualityChanged(i); });
    // clicked does not fire for SetChecked, so only the user's clicks reach these handlers.
    connect(cb_burnEnabled, &QCheckBox::clicked, this, [this](bool on) { logic.BurnEnabledClicked(on); });
    connect(cb_removeAfterBurn, &QCheckBox::clicked, this, [this](bool on) { logic.RemoveAfterBurnClicked(on); });
    connect(cb_ejectAfterBurn, &QCheckBox::clicked, this, [this](bool on) { logic.EjectAfterBurnClicked(on); });
    connect(cb_burnerList, &QComboBox::activated, this, [this](int i) { logic.BurnerChanged(i); });
    connect(cb_speeds, &QComboBox::activated, this, [this](int i) { logic.SpeedChanged(i); });
    connect(ed_diskLabel, &QLineEdit::textEdited, this,
            [this](const QString& text) { logic.DiscLabelChanged(platform::Widen(text.toStdString())); });
    connect(bt_eject, &TVistaButton::clicked, this, [this] { logic.EjectClicked(); });
    // Each radio button passes its own end choice to the logic.
    connect(rb_close, &QRadioButton::clicked, this, [this] { logic.EndChoiceClicked(TfrmMain::endClose); });
    connect(rb_new, &QRadioButton::clicked, this, [this] { logic.EndChoiceClicked(TfrmMain::endNew); });
    connect(rb_burn, &QRadioButton::clicked, this, [this] { logic.EndChoiceClicked(TfrmMain::endBurn); });
}
