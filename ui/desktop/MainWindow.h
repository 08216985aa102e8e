/*
 * Declares MainWindow, the Qt widget that implements MainView privately. It hands itself to its
 * TfrmMain, which drives it through those private overrides, while other code reaches the logic,
 * the dialogs and the menus through the public accessors. The public widget pointers are filled by
 * the Build methods, and each widget's object name matches the name the by-name setters look up.
 * The dialogs are owned through unique_ptr. The models, the menus and the notifier are Qt children
 * of the window.
 */
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QWidget>
#include <map>
#include <memory>

#include "components/TVistaButton.h"
#include "components/TVistaFrame.h"
#include "components/TVistaManifest.h"
#include "ui/AddressOpener.h"
#include "ui/Anchors.h"
#include "ui/TFrmAbout.h"
#include "ui/TFrmInfo.h"
#include "ui/TFrmNewVersionReminder.h"
#include "ui/TFrmProperties.h"
#include "ui/desktop/ListModels.h"
#include "ui/desktop/MovieListView.h"
#include "ui/desktop/PostedMessage.h"
#include "ui/wizard/TfrmMain.h"

// The main window: the wizard's six pages, tab bar and buttons, drawn with the themed
// components. It only shows what its logic (TfrmMain) sets and forwards what the user does;
// the engines' messages arrive as posted events and go to the logic in order.
class MainWindow : public QWidget, private MainView {
public:
    MainWindow(Vidorra& vidorra, WizardSetup setup, AddressOpener& opener);
    ~MainWindow() override;

    TfrmMain& Logic() { return logic; }
    TFrmProperties& Properties() { return *properties; }
    TFrmAbout& About() { return *about; }
    TFrmNewVersionReminder& Reminder() { return *reminder; }
    TFrmInfo& Info() { return *info; }
    // at() throws std::out_of_range for a name BuildMenus never made.
    QMenu* Menu(const std::string& name) { return menus.at(name); }

    // The tab bar.
    TVistaButton *bt_video, *bt_output, *bt_burn, *btp_file, *btp_video, *btp_burn, *bt_help, *VistaButton3;
    QLabel *lb_file, *lb_video, *lb_burn;
    QPushButton *bt_prev, *bt_next;
    // The pages.
    QWidget *p_video, *p_output, *p_burn, *p_convert, *p_working, *p_end;
    MovieListView* vst_movie;
    TVistaButton *bt_add, *bt_delete, *bt_up, *bt_down;
    QComboBox *cb_videoFormat, *cb_TVScreen, *cb_quality;
    QCheckBox *cb_burnEnabled, *cb_removeAfterBurn, *cb_ejectAfterBurn;
    QLabel *lb_target, *lb_eject, *lb_diskLabel;
    QComboBox *cb_burnerList, *cb_speeds;
    TVistaButton* bt_eject;
    QLineEdit* ed_diskLabel;
    TVistaButton* bt_convert;
    QLabel *lb_action, *lb_time;
    QProgressBar *pb_encode, *pb_burn;
    QListView* st_message;
    QRadioButton *rb_close, *rb_new, *rb_burn;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // MainView.
    void SetWindowCaption(const std::wstring& text) override;
    void SetText(const std::string& control, const std::wstring& text) override;
    void SetEnabled(const std::string& control, bool enabled) override;
    void SetChecked(const std::string& control, bool checked) override;
    void SetVisible(const std::string& control, bool visible) override;
    void SetItems(const std::string& control, const std::vector<std::wstring>& items) override;
    void SetItemIndex(const std::string& control, int index) override;
    void SetRange(const std::string& bar, int minimum, int maximum) override;
    void SetPosition(const std::string& bar, int position) override;
    void SetBurnOnlyPictures(bool burnOnly) override;
    void SetChrome(bool on) override;
    void Repaint() override;
    void MovieRowAdded() override;
    void MovieRowRemoved(int index) override;
    void MovieRowMoved(int from, int to) override;
    void MovieRowsCleared() override;
    std::vector<ListRow> SelectedRows() override;
    void MessageLineAdded() override;
    void MessageLinesCleared() override;
    int MessageBox(const std::wstring& text, const std::wstring& caption, Buttons buttons, Icon icon) override;
    std::vector<std::wstring> ChooseVideoFiles() override;
    std::optional<std::wstring> ChooseFolder(const std::wstring& title, const std::wstring& startIn) override;
    void OpenAddress(const std::string& address) override;
    void OpenFile(const std::wstring& path) override;
    void ShowMenu(const std::string& menu, const std::string& underButton) override;
    int ShowProperties(int page) override;
    int ShowAbout() override;
    int ShowReminder() override;
    void ShowFileInfo(const std::vector<std::wstring>& lines) override;
    void ApplyToDialogs(const VidorraSetting& settings) override;
    void WatchNotifier(int fd) override;
    void CloseWindow() override;

    // Building the window (MainWindowLayout.cpp).
    void BuildTabBar();
    void BuildVideoPage();
    void BuildOutputPage();
    void BuildBurnPage();
    void BuildConvertPage();
    void BuildWorkingPage();
    void BuildEndPage();
    void BuildMenus();
    void ConnectControls();
    // Makes a named themed button with its picture at (left, top) inside parent. A null hint means
    // no tooltip.
    TVistaButton* ThemedButton(QWidget* parent, const char* name, const char* picture, int left, int top, const char* hint);
    // Makes a hidden page at the shared page rectangle, anchored on all sides to the client area.
    QWidget* Page(const char* name);
    // Places bt_convert in the middle of p_convert.
    void CentreConvertButton();
    // The rows' expanded states survive a change of the list.
    std::vector<bool> ExpandedRows() const;
    void RestoreExpanded(const std::vector<bool>& expanded);

    // Passed to DressChrome and SwitchChrome, which apply the themed look to the window.
    TVistaManifest VistaTheme;
    Anchors anchors;
    TVistaFrame* VistaFrame;
    // Must stay declared before logic, which is built with this sink's address.
    WindowSink sink;
    // The wizard logic. It reads and writes the window only through MainView.
    TfrmMain logic;
    // A reference only, so the opener must outlive the window.
    AddressOpener& opener;
    std::unique_ptr<TFrmProperties> properties;
    std::unique_ptr<TFrmAbout> about;
    std::unique_ptr<TFrmNewVersionReminder> reminder;
    std::unique_ptr<TFrmInfo> info;
    MovieListModel* movieModel;
    MessageLinesModel* linesModel;
    std::map<std::string, QMenu*> menus;
    // Null until the logic first asks for a descriptor to be watched.
    QSocketNotifier* notifierWatch = nullptr;
    bool shownOnce = false;
    // Empty until a file is chosen, which lets the dialog pick its own starting folder.
    QString lastVideoFolder;
};
