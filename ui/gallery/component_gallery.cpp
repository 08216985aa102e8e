// Pictures of the themed components, for the docs and for a look before a commit:
//   component_gallery OUT_DIR
// writes (offscreen, with QWidget::grab) a sample form with the chrome on and off, every
// button strip in its three states (at scale 1 and 2), the list icons and pictures, and the
// frames at two sizes.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

#include "components/TVistaButton.h"
#include "components/TVistaFrame.h"
#include "components/TVistaManifest.h"
#include "ui/ChromeDress.h"
#include "ui/Pictures.h"
#include "ui/WindowFont.h"

namespace {

// Dark background of the sample form and the strip sheet.
const QColor kWindow(17, 17, 17);
// Light background behind the list prompt and the loose pictures.
const QColor kList(238, 243, 250);

// Prints one line per file, wrote or FAILED, and returns the result so main can fold it into its
// exit code.
bool Save(const QPixmap& picture, const QString& folder, const QString& name) {
    const QString path = folder + "/" + name + ".png";
    const bool saved = picture.save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

// Loads the picture named prefix plus number into slot n of the frame, so frame1 goes to slot 1;
// the about frame passes no 4, 5 or 6.
void Dress(TVistaFrame& frame, const QString& prefix, std::initializer_list<int> numbers) {
    for (int n : numbers) frame.SetBitmap(n, pictures::Picture(prefix + QString::number(n)));
}

// A small form dressed like the program's windows: a frame, tab buttons, a list, buttons.
class SampleForm : public QWidget {
public:
    SampleForm() : chrome(this) {
        setWindowTitle("Vidorra");
        setFont(WindowFont());
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, kWindow);
        setPalette(palette);
        resize(420, 240);
        // The frame covers the whole 420 by 240 form and gets its parent before the other
        // children, so they are stacked above it.
        frame.setParent(this);
        frame.setGeometry(0, 0, 420, 240);
        Dress(frame, "frame", {1, 2, 3, 4, 5, 6, 7, 8, 9});
        int left = 10;
        // Tabs sit 102 pixels apart, at 10, 112 and 214; only the first is checked, and the label
        // text is chosen from the same left value.
        for (const char* name : {"tab_video", "tab_output", "tab_burn"}) {
            auto* tab = new TVistaButton(this);
            tab->SetPicture(pictures::Picture(name));
            tab->move(left, 10);
            tab->SetChecked(left == 10);
            auto* drop = new TVistaButton(this);
            drop->SetPicture(pictures::Picture("drop"));
            drop->move(left, 34);
            auto* label = new QLabel(QString::fromLatin1(left == 10 ? "File" : left == 112 ? "Video" : "Burn"), this);
            QPalette white = label->palette();
            white.setColor(QPalette::WindowText, Qt::white);
            label->setPalette(white);
            label->move(left + 28, 14);
            left += 102;
        }
        auto* help = new TVistaButton(this);
        help->SetPicture(pictures::Picture("help"));
        help->move(380, 10);
        // The list is a plain label showing a painted copy of the empty list's prompt, with the
        // picture placed at x 120, y 20 and the text from y 124.
        auto* list = new QLabel(this);
        list->setGeometry(10, 56, 340, 170);
        QPixmap empty(340, 170);
        empty.fill(kList);
        QPainter painter(&empty);
        const QPixmap drop = pictures::Picture("drop_here", devicePixelRatioF());
        painter.drawPixmap((340 - 100) / 2, 20, drop);
        QFont bold = WindowFont();
        bold.setBold(true);
        bold.setPointSize(10);
        painter.setFont(bold);
        painter.setPen(QColor(83, 85, 87));
        painter.drawText(QRect(0, 124, 340, 20), Qt::AlignHCenter, "Drag&Drop your video here!");
        painter.end();
        list->setPixmap(empty);
        // Side buttons go down from 56 in steps of 30: 56, 86, 116 and 146.
        int top = 56;
        for (const char* name : {"add", "delete", "up", "down"}) {
            auto* side = new TVistaButton(this);
            side->SetPicture(pictures::Picture(name));
            side->move(360, top);
            top += 30;
        }
        auto* ok = new QPushButton("Next >", this);
        ok->setGeometry(345, 205, 65, 25);
        // Dressed last, once every child exists; main turns the chrome on only after the first
        // grab.
        DressChrome(chrome);
    }
    TVistaManifest chrome;
    TVistaFrame frame;
};

// Every strip in its three states, side by side, with its name.
QPixmap StripSheet(qreal ratio) {
    const QStringList strips = {"tab_video",
                                "tab_output",
                                "tab_burn",
                                "tab_burn_only",
                                "drop",
                                "drop_burn_only",
                                "help",
                                "logo_button",
                                "add",
                                "delete",
                                "up",
                                "down",
                                "eject",
                                "convert",
                                "caption_icon",
                                "caption_close",
                                "caption_maximise",
                                "caption_restore",
                                "caption_minimise"};
    const int rowGap = 10, nameWidth = 120, columnGap = 14;
    int width = 0, height = rowGap;
    for (const QString& name : strips) {
        // Measured at ratio 1 so both sheets share one logical size. A strip holds its three
        // states stacked, so a 24 by 72 strip gives a 24-pixel row and a width of 120 + 3 × (24 +
        // 14) = 234.
        const QSizeF size = pictures::Picture(name, 1).deviceIndependentSize();
        width = std::max(width, nameWidth + 3 * (qRound(size.width()) + columnGap));
        height += std::max(qRound(size.height()) / 3, 16) + rowGap;
    }
    // Physical size is the logical size times the ratio; setting the ratio then lets all painting
    // below use logical units.
    QPixmap sheet(QSize(width, height) * ratio);
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(kWindow);
    QPainter painter(&sheet);
    painter.setFont(WindowFont());
    int top = rowGap;
    for (const QString& name : strips) {
        const QPixmap strip = pictures::Picture(name, ratio);
        const QSize size = strip.deviceIndependentSize().toSize();
        const int image = size.height() / 3;
        painter.setPen(QColor(200, 205, 212));
        // At least a line high, centred on the image: a thin strip does not clip its name.
        const int line = std::max(image, 16);
        painter.drawText(QRect(10, top, nameWidth - 10, line), Qt::AlignVCenter | Qt::AlignLeft, name);
        for (int state = 0; state < 3; ++state) {
            // A state lower than 16 pixels is centred in its row: an image of 10 is moved down 3.
            const QRectF target(nameWidth + state * (size.width() + columnGap), top + (std::max(image, 16) - image) / 2, size.width(),
                                image);
            // The source rectangle is in the strip's device pixels, so it is scaled by the ratio:
            // state 1 of a 24-pixel image at ratio 2 starts at y 48.
            painter.drawPixmap(target, strip, QRectF(0, state * image * ratio, size.width() * ratio, image * ratio));
        }
        top += std::max(image, 16) + rowGap;
    }
    return sheet;
}

QPixmap OnBackground(const QPixmap& picture, QColor background, int margin) {
    // The margin is added on every side in logical units, and the canvas keeps the picture's ratio
    // so a 4x picture keeps its detail.
    const QSize size = picture.deviceIndependentSize().toSize() + QSize(2 * margin, 2 * margin);
    QPixmap canvas(size * picture.devicePixelRatio());
    canvas.setDevicePixelRatio(picture.devicePixelRatio());
    canvas.fill(background);
    QPainter painter(&canvas);
    painter.drawPixmap(margin, margin, picture);
    return canvas;
}

// Puts the frame 10 pixels inside a grey widget 20 pixels larger, so the frame's edges show
// against a contrasting border in the grab.
QPixmap Frame(const QString& prefix, std::initializer_list<int> numbers, QSize size) {
    QWidget back;
    back.setAutoFillBackground(true);
    QPalette palette = back.palette();
    palette.setColor(QPalette::Window, QColor(70, 74, 80));
    back.setPalette(palette);
    back.resize(size + QSize(20, 20));
    TVistaFrame frame(&back);
    frame.setGeometry(10, 10, size.width(), size.height());
    Dress(frame, prefix, numbers);
    return back.grab();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: component_gallery OUT_DIR\n");
        return 2;
    }
    // Set before the application is built, since the platform plugin is chosen then; the pictures
    // need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // Any failed save makes the exit code 1; a wrong argument count gives 2.
    bool ok = true;

    SampleForm form;
    form.show();
    ok &= Save(form.grab(), folder, "form_chrome_off");
    // The chrome is switched on and told the client size after the first grab; processEvents lets
    // any events this posts run before the second grab.
    form.chrome.SetEnabled(true);
    form.chrome.SetClientWidth(420);
    form.chrome.SetClientHeight(240);
    QApplication::processEvents();
    ok &= Save(form.grab(), folder, "form_chrome_on");

    ok &= Save(StripSheet(1), folder, "button_strips");
    ok &= Save(StripSheet(2), folder, "button_strips@2x");
    // The list icons are loaded at ratio 4 and set on a 6-pixel margin.
    ok &= Save(OnBackground(pictures::Picture("list_icons", 4), kList, 6), folder, "list_icons@4x");
    ok &= Save(OnBackground(pictures::Picture("drop_here"), kList, 10), folder, "drop_here");
    ok &= Save(OnBackground(pictures::Picture("product_logo"), kList, 10), folder, "product_logo");
    ok &= Save(Frame("frame", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {160, 90}), folder, "frame_small");
    ok &= Save(Frame("frame", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {480, 260}), folder, "frame_large");
    // The about frame is dressed with only pieces 1 to 3 and 7 to 9.
    ok &= Save(Frame("about", {1, 2, 3, 7, 8, 9}, {320, 200}), folder, "frame_about");
    return ok ? 0 : 1;
}
