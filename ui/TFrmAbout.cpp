/*
 * The About window in Qt, built over ThemedDialog and serving as the AboutView for its AboutDialog
 * logic. The constructor places each control at its drawn position, anchors the frame, the panels
 * and the OK button to the client area, then hands the loaded version to the logic, which calls
 * back into ShowVersion, SetLogoClickable and SetChromeResizable. Presses on the logo reach the
 * logic through the event filter, and Close ends the modal loop with the result the logic chose.
 */
#include "ui/TFrmAbout.h"

#include <QEvent>

#include "ui/FormControls.h"
#include "ui/Pictures.h"

TFrmAbout::TFrmAbout(QWidget* parent, AddressOpener& opener, std::string homePage)
    : ThemedDialog(parent, QStringLiteral("About"), QSize(358, 186)), logic(*this, opener, std::move(homePage)) {
    setObjectName(QStringLiteral("FrmAbout"));
    // A single fixed border: the window keeps its size.
    SetFixedClient(true);
    VistaFrame1 = Placed(new TVistaFrame(this), "VistaFrame1", 0, 0, 358, 186);
    for (int n : {1, 2, 3, 7, 8, 9}) VistaFrame1->SetBitmap(n, pictures::Picture("about" + QString::number(n)));
    // A black label under a light one one pixel smaller: a thin black border round the panel.
    Label2 = Placed(new QLabel(this), "Label2", 0, 8, 358, 130);
    Fill(Label2, Qt::black);
    Label3 = Placed(new QLabel(this), "Label3", 1, 9, 356, 128);
    Fill(Label3, kPanel);
    Image1 = Placed(new QLabel(this), "Image1", 16, 16, 326, 42);
    Image1->setPixmap(pictures::Picture(QStringLiteral("product_logo")));
    Image1->installEventFilter(this);
    // Placed with no size; adjustSize after the bold font is set makes the label as large as its
    // text.
    Label1 = Placed(new QLabel(QStringLiteral("vidorra express"), this), "Label1", 16, 64, 0, 0);
    QFont title = font();
    title.setPixelSize(13);  // 10 point on the screens the window was drawn for
    title.setBold(true);
    Label1->setFont(title);
    Label1->adjustSize();
    lb_version = Placed(new QLabel(QStringLiteral("Version"), this), "lb_version", 16, 86, 0, 0);
    lb_version->adjustSize();
    bt_OK = Placed(new QPushButton(QStringLiteral("OK"), this), "bt_OK", 275, 144, 75, 25);
    // Anchoring comes after placing, so each control records its drawn geometry: the frame and
    // both panels stretch with the client area, and the OK button keeps its distance to the bottom
    // right corner.
    anchors.Anchor(VistaFrame1, Anchors::all, ClientSize());
    anchors.Anchor(Label2, Anchors::all, ClientSize());
    anchors.Anchor(Label3, Anchors::all, ClientSize());
    anchors.Anchor(bt_OK, Anchors::right | Anchors::bottom, ClientSize());
    connect(bt_OK, &QPushButton::clicked, this, [this] { logic.OkClicked(); });
    SVVersion version;
    version.Load();
    logic.FormCreate(version);
    SetChrome(false);
}

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event) {
    // Any mouse button opens the home page.
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) logic.LogoPressed();
    // The press is passed on to ThemedDialog's filter rather than consumed here.
    return ThemedDialog::eventFilter(watched, event);
}

void TFrmAbout::ShowVersion(const std::wstring& caption) {
    lb_version->setText(QString::fromStdWString(caption));
    lb_version->adjustSize();
}

void TFrmAbout::SetLogoClickable(bool clickable) {
    if (clickable) {
        Image1->setCursor(Qt::PointingHandCursor);
    } else {
        Image1->unsetCursor();
    }
}

void TFrmAbout::SetChromeResizable(bool resizable) { VistaTheme.SetResizeEnabled(resizable); }

void TFrmAbout::SetChrome(bool on) { ThemedDialog::SetChrome(on); }

// done ends the modal loop, and exec returns modalResult to the caller.
void TFrmAbout::Close(int modalResult) { done(modalResult); }
