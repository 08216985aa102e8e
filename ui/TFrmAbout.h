#pragma once
#include <QLabel>
#include <QPushButton>

#include "components/TVistaFrame.h"
#include "ui/AboutDialog.h"
#include "ui/ThemedDialog.h"

// The About dialog: the product's name and logo and the program's version.
class TFrmAbout : public ThemedDialog, private AboutView {
public:
    // `homePage` is what the logo opens; empty, the logo opens nothing.
    TFrmAbout(QWidget* parent, AddressOpener& opener, std::string homePage);

    int Execute() { return RunModal(); }
    void ApplySettings(const VidorraSetting& settings) { logic.ApplySettings(settings); }

    TVistaFrame* VistaFrame1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* lb_version;
    QPushButton* bt_OK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowVersion(const std::wstring& caption) override;
    void SetLogoClickable(bool clickable) override;
    void SetChromeResizable(bool resizable) override;
    void SetChrome(bool on) override;
    void Close(int modalResult) override;

    AboutDialog logic;
};
