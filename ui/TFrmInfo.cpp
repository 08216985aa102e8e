/*
 * Builds a read-only, unwrapped text panel over the frame with an OK button below it. SetLines
 * refills the panel one line per string, and clicking OK ends the dialog with modal::ok.
 */
#include "ui/TFrmInfo.h"

#include "platform/TextCodec.h"
#include "ui/FormControls.h"
#include "ui/ModalResults.h"
#include "ui/Pictures.h"

TFrmInfo::TFrmInfo(QWidget* parent) : ThemedDialog(parent, QStringLiteral("Files infos"), QSize(400, 200)) {
    setObjectName(QStringLiteral("FrmInfo"));
    VistaFrame = Placed(new TVistaFrame(this), "VistaFrame", 0, 0, 400, 200);
    // The frame takes nine pictures, indexed 1 to 9 and named frame1 to frame9.
    for (int n = 1; n <= 9; ++n) VistaFrame->SetBitmap(n, pictures::Picture("frame" + QString::number(n)));
    m_fileinfo = Placed(new QPlainTextEdit(this), "m_fileinfo", 8, 8, 384, 152);
    m_fileinfo->setReadOnly(true);
    m_fileinfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_fileinfo->setFrameShape(QFrame::NoFrame);
    Fill(m_fileinfo, kPanel);
    bt_OK = Placed(new QPushButton(QStringLiteral("OK"), this), "bt_OK", 317, 168, 75, 25);
    // The frame and the text panel stretch with the dialog on every side, while OK keeps its
    // distance from the bottom-right corner.
    anchors.Anchor(VistaFrame, Anchors::all, ClientSize());
    anchors.Anchor(m_fileinfo, Anchors::all, ClientSize());
    anchors.Anchor(bt_OK, Anchors::right | Anchors::bottom, ClientSize());
    connect(bt_OK, &QPushButton::clicked, this, [this] { done(modal::ok); });
    SetChrome(false);
}

void TFrmInfo::SetLines(const std::vector<std::wstring>& lines) {
    m_fileinfo->clear();
    // Each wide string is narrowed with platform::Narrow and read back as UTF-8, so each vector
    // entry becomes one line; an empty vector leaves the panel empty.
    for (const std::wstring& line : lines) m_fileinfo->appendPlainText(QString::fromUtf8(platform::Narrow(line)));
}

void TFrmInfo::FirstActivation() {
    // Resizing is switched on, and the client area is set back to the 400 by 200 it was drawn at.
    Chrome().SetResizeEnabled(true);
    Chrome().SetClientWidth(400);
    Chrome().SetClientHeight(200);
}
