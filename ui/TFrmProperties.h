#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "ui/PropertiesDialog.h"
#include "ui/ThemedDialog.h"

// The properties dialog: TV standard, screen format, working folder and the chrome, edited
// on a private copy that OK gives to the live settings.
class TFrmProperties : public ThemedDialog, private PropertiesView {
public:
    // The folder chooser the "..." button runs; the platform's folder dialog unless replaced.
    using FolderChooser = std::function<std::optional<std::wstring>(QWidget* parent, const std::wstring& startIn)>;

    TFrmProperties(QWidget* parent, VidorraSetting& live, int systemMajorVersion);

    // Shows the dialog on `page` (0 TV System, 1 Encoding, 2 Window); the modal result.
    int Execute(int page);
    void SetFolderChooser(FolderChooser chooser) { chooseFolder = std::move(chooser); }

    QTabWidget* pc_properties;
    QWidget* ts_tvformat;
    QWidget* ts_encoding;
    QWidget* ts_window;
    QLabel* lb_videoformat;
    QComboBox* cb_videoformat;
    QLabel* lb_tvscreen;
    QComboBox* cb_screenformat;
    QLabel* lb_workingfolder;
    QLineEdit* ed_workingfolder;
    QPushButton* Button3;
    QCheckBox* cb_vistatheme;
    QPushButton* bt_ok;
    QPushButton* bt_cancel;

private:
    void ShowVideoFormat(int index) override;
    void ShowScreenFormat(int index) override;
    void ShowWorkingFolder(const std::wstring& folder) override;
    void ShowVistaTheme(bool on) override;
    void ShowPage(int page) override;
    void ShowWindowPage(bool shown) override;
    std::optional<std::wstring> ChooseFolder(const std::wstring& startIn) override;
    void Close(int modalResult) override;

    void BuildPages();
    void Connect();

    PropertiesDialog logic;
    FolderChooser chooseFolder;
};

// The platform's own folder dialog; nothing when the user cancels.
std::optional<std::wstring> ChooseFolderWithDialog(QWidget* parent, const std::wstring& startIn);
