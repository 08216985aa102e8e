/*
 * Drives the real widgets on an offscreen window system. A button is moved through its states with
 * the real cursor, a frame is rendered to see which pieces paint, and a form is dressed in chrome
 * that is switched on and off. Strips of three solid bands make the shown image readable from one
 * pixel's colour. The button and chrome follow the cursor through a 10 ms poll, so the tests set
 * the global cursor position and then wait with Polled instead of checking at once. The Form
 * subclass counts the mouse events that still reach the form, so the tests can see which events
 * the chrome takes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "components/TVistaButton.h"
#include "components/TVistaFrame.h"
#include "components/TVistaManifest.h"

namespace {

// A picture of three bands, one colour each: which band shows tells the state.
QPixmap Strip(int width, int imageHeight, const std::vector<QColor>& colours) {
    // Bands stack top to bottom: red is normal, green is highlighted and blue is pressed, matching
    // strip offsets of 0, -h and -2h.
    QPixmap strip(width, imageHeight * 3);
    QPainter painter(&strip);
    for (int i = 0; i < 3; ++i) painter.fillRect(0, i * imageHeight, width, imageHeight, colours[static_cast<size_t>(i)]);
    return strip;
}

QPixmap Plain(int width, int height, QColor colour) {
    QPixmap picture(width, height);
    picture.fill(colour);
    return picture;
}

// Renders the widget to an image and reads one pixel, in the widget's own coordinates.
QColor Shown(QWidget& widget, QPoint at) { return widget.grab().toImage().pixelColor(at); }

// Lets the 10 ms poll see what the cursor and the buttons now are, until `seen` holds (a
// loaded machine may be slow to tick).
bool Polled(const std::function<bool()>& seen) { return QTest::qWaitFor(seen, 2000); }
// Four periods of the 10 ms poll.
void Ticks() { QTest::qWait(40); }

const std::vector<QColor> kBands = {Qt::red, Qt::green, Qt::blue};

// A real button on a real (offscreen) window, driven as a user would: the cursor placed,
// presses and releases through the window system.
TEST(TVistaButton, FollowsTheMouseThroughItsPoll) {
    QWidget window;
    window.resize(300, 200);
    TVistaButton button(&window);
    button.move(50, 40);
    // A 100x69 strip sizes the button to 100x23.
    button.SetPicture(Strip(100, 23, kBands));
    EXPECT_EQ(button.size(), QSize(100, 23));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int clicks = 0;
    QObject::connect(&button, &TVistaButton::clicked, [&] { ++clicks; });
    QWindow* handle = window.windowHandle();
    const QPoint onButton(100, 50), offButton(250, 150);

    EXPECT_EQ(Shown(button, {50, 10}), QColor(Qt::red)) << "normal";
    // The poll reads the global cursor, so the cursor is placed as well as the move event being
    // sent.
    QCursor::setPos(window.mapToGlobal(onButton));
    QTest::mouseMove(handle, onButton);
    EXPECT_TRUE(Polled([&] { return button.State() == 1; }));
    EXPECT_EQ(Shown(button, {50, 10}), QColor(Qt::green)) << "highlighted";

    // Press, drag off and back, release: pressed, normal, pressed, highlighted.
    std::vector<int> seen;
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, onButton);
    seen.push_back(button.State());
    EXPECT_EQ(Shown(button, {50, 10}), QColor(Qt::blue)) << "pressed";
    QCursor::setPos(window.mapToGlobal(offButton));
    // The waits' results are not checked here; the whole sequence is compared at once below.
    Polled([&] { return button.State() != 2; });
    seen.push_back(button.State());
    QCursor::setPos(window.mapToGlobal(onButton));
    Polled([&] { return button.State() != 0; });
    seen.push_back(button.State());
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, onButton);
    Polled([&] { return button.State() != 2; });
    seen.push_back(button.State());
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 2, 1}));
    // A press and release over the button gives exactly one click, even after dragging off and
    // back.
    EXPECT_EQ(clicks, 1);

    // Checked: highlighted while idle.
    QCursor::setPos(window.mapToGlobal(offButton));
    EXPECT_TRUE(Polled([&] { return button.State() == 0; }));
    button.SetChecked(true);
    EXPECT_EQ(Shown(button, {50, 10}), QColor(Qt::green));
    // BasicPick takes the parent's coordinates: the button at (50, 40) and 100 wide covers x
    // 50..150 inclusive.
    EXPECT_TRUE(button.BasicPick(150, 63));
    EXPECT_FALSE(button.BasicPick(151, 63));
}

// A frame with only the top and bottom rows leaves its sides and centre transparent, and
// keeps its corners at their size.
TEST(TVistaFrame, EmptyPiecesShowWhatIsBehind) {
    TVistaFrame frame;
    frame.resize(200, 100);
    // Corners are 10x12 on top and 10x9 below, and the edge pieces are 1 pixel wide. Pieces 4, 5
    // and 6 are never set.
    for (int n : {7, 9}) frame.SetBitmap(n, Plain(10, 12, Qt::red));
    for (int n : {1, 3}) frame.SetBitmap(n, Plain(10, 9, Qt::blue));
    frame.SetBitmap(8, Plain(1, 12, Qt::green));
    frame.SetBitmap(2, Plain(1, 9, Qt::yellow));
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    // Starting transparent means any pixel no piece paints keeps an alpha of 0.
    image.fill(Qt::transparent);
    frame.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(9, 11), QColor(Qt::red)) << "the corner at its own size";
    EXPECT_EQ(image.pixelColor(10, 0), QColor(Qt::green)) << "the top edge beyond it";
    EXPECT_EQ(image.pixelColor(199, 99), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(100, 95), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(100, 50).alpha(), 0) << "the centre";
    EXPECT_EQ(image.pixelColor(2, 50).alpha(), 0) << "the left edge";
    EXPECT_EQ(image.pixelColor(197, 50).alpha(), 0) << "the right edge";
}

// A form with handlers of its own, to see which events reach it.
class Form : public QWidget {
public:
    int moves = 0;
    std::vector<QPoint> presses;

protected:
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    // Stores the press position in the form's own coordinates, so the tests can check how events
    // are remapped.
    void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->position().toPoint()); }
};

// The top row is 29 high, each side is 4 wide and the bottom is 4 high, so the panel sits 4 in
// from the left and right, 29 down and 4 up from the bottom.
void Dress(TVistaManifest& chrome) {
    chrome.SetPicture(7, Plain(6, 29, Qt::darkGray));
    chrome.SetPicture(8, Plain(1, 29, Qt::darkGray));
    chrome.SetPicture(9, Plain(6, 29, Qt::darkGray));
    chrome.SetPicture(4, Plain(4, 1, Qt::gray));
    chrome.SetPicture(6, Plain(4, 1, Qt::gray));
    chrome.SetPicture(5, Plain(1, 1, Qt::lightGray));
    chrome.SetPicture(1, Plain(6, 4, Qt::gray));
    chrome.SetPicture(2, Plain(1, 4, Qt::gray));
    chrome.SetPicture(3, Plain(6, 4, Qt::gray));
    chrome.SetButtonPicture(TVistaManifest::icon, Strip(16, 16, kBands));
    chrome.SetButtonPicture(TVistaManifest::close, Strip(40, 20, kBands));
    chrome.SetButtonPicture(TVistaManifest::maximise, Strip(28, 20, kBands));
    chrome.SetButtonPicture(TVistaManifest::restore, Strip(28, 20, kBands));
    chrome.SetButtonPicture(TVistaManifest::minimise, Strip(28, 20, kBands));
}

TEST(TVistaManifest, OnAndOffAgainGivesBackTheFormAsItWas) {
    Form form;
    form.setWindowTitle("Sample");
    form.setMouseTracking(true);  // the form follows moves of its own
    form.resize(300, 200);
    QPushButton ok("OK", &form);
    ok.setGeometry(210, 160, 75, 25);
    QPushButton hidden("Hidden", &form);
    hidden.setGeometry(10, 10, 60, 20);
    hidden.hide();
    TVistaManifest chrome(&form);
    Dress(chrome);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    chrome.SetEnabled(true);
    EXPECT_EQ(ok.parentWidget(), chrome.ContentPanel());
    EXPECT_EQ(ok.geometry(), QRect(210, 160, 75, 25)) << "the same place inside the panel";
    // For a 300x200 form: 300-4-4 = 292 wide, and 200-29-4 = 167 high.
    EXPECT_EQ(chrome.ContentPanel()->geometry(), QRect(4, 29, 292, 167));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(form.mask().isEmpty()) << "rounded";
    EXPECT_TRUE(chrome.Button(TVistaManifest::close)->isVisible());
    // Close is 40 wide and ends 8 pixels from the right edge, so it starts at 252.
    EXPECT_EQ(chrome.Button(TVistaManifest::close)->geometry(), QRect(300 - 40 - 8, 0, 40, 20));
    EXPECT_EQ(chrome.GetClientWidth(), 292);
    QTest::mouseMove(form.windowHandle(), QPoint(100, 15));
    // While the chrome is on, moves over the caption do not reach the form's handler.
    EXPECT_EQ(form.moves, 0) << "the chrome has the form's moves";
    // A press inside the frame (where the panel leaves room) reaches the form, placed as in
    // the panel.
    QMouseEvent inside(QEvent::MouseButtonPress, QPointF(150, 100), QPointF(150, 100), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &inside);
    ASSERT_EQ(form.presses.size(), 1u);
    // (150, 100) minus the panel's offset (4, 29) gives (146, 71).
    EXPECT_EQ(form.presses[0], QPoint(146, 71));

    // Turning the chrome off puts children back under the form at their old geometry, keeps each
    // one's visibility, and clears the frameless flag and the mask.
    chrome.SetEnabled(false);
    EXPECT_EQ(ok.parentWidget(), &form);
    EXPECT_EQ(ok.geometry(), QRect(210, 160, 75, 25));
    EXPECT_TRUE(ok.isVisible());
    EXPECT_EQ(hidden.parentWidget(), &form);
    EXPECT_TRUE(hidden.isHidden()) << "hidden before, hidden after";
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.mask().isEmpty());
    EXPECT_FALSE(chrome.Button(TVistaManifest::close)->isVisible());
    QTest::mouseMove(form.windowHandle(), QPoint(120, 60));
    EXPECT_GT(form.moves, 0) << "the form's own handling is back";
}

// Dragging by arithmetic (here, as on X11): the caption bar moves the window, the bottom edge
// makes it taller, and without resizing the border does nothing.
TEST(TVistaManifest, CaptionMovesBorderResizes) {
    Form form;
    form.resize(300, 200);
    form.move(100, 100);
    TVistaManifest chrome(&form);
    Dress(chrome);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    chrome.SetEnabled(true);
    QWindow* handle = form.windowHandle();
    // Press, move the cursor, wait for the window to follow (or the time to pass), release.
    auto drag = [&](QPoint from, QPoint by, QRect expected) {
        QCursor::setPos(form.mapToGlobal(from));
        QTest::mouseMove(handle, from);
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
        QCursor::setPos(form.mapToGlobal(from + by));
        Polled([&] { return form.geometry() == expected; });
        Ticks();
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, from + by);
        Ticks();
    };
    const QRect before = form.geometry();
    // y 10 is inside the 29-pixel caption, so the grab moves the form.
    drag({100, 10}, {30, 20}, before.translated(30, 20));
    EXPECT_EQ(chrome.LastZone(), components::caption);
    EXPECT_EQ(form.geometry(), before.translated(30, 20));

    const QRect moved = form.geometry();
    // In a 200-high form, y 198 falls in the bottom band (196..199), so dragging 40 down gives a
    // height of 240.
    drag({150, 198}, {0, 40}, QRect(moved.topLeft(), QSize(300, 240)));
    EXPECT_EQ(chrome.LastZone(), components::bottom);
    EXPECT_EQ(form.geometry(), QRect(moved.topLeft(), QSize(300, 240))) << "width, left and top kept";

    chrome.SetResizeEnabled(false);
    const QRect resized = form.geometry();
    // x 298 is in the right band. With resizing off the expected size never arrives, so Polled
    // runs out its 2 s before the release.
    drag({298, 120}, {50, 0}, resized.adjusted(0, 0, 50, 0));
    EXPECT_EQ(form.geometry(), resized) << "no border resize";
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor) << "and no sizing cursor";
    drag({100, 10}, {-10, 0}, resized.translated(-10, 0));
    EXPECT_EQ(form.geometry(), resized.translated(-10, 0)) << "the caption bar still moves";
}

// A form without the minimise icon ignores minimise and maximise.
TEST(TVistaManifest, NoMinimiseIconNoMinimiseNoMaximise) {
    // The min/max hint is set only when withIcon is true.
    for (const bool withIcon : {false, true}) {
        QWidget form;
        form.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                            (withIcon ? Qt::WindowMinMaxButtonsHint : Qt::WindowFlags()));
        form.resize(300, 200);
        TVistaManifest chrome(&form);
        Dress(chrome);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        chrome.SetEnabled(true);
        // Emits clicked directly instead of clicking, then waits 20 ms for the window state to
        // change.
        emit chrome.Button(TVistaManifest::maximise)->clicked();
        QTest::qWait(20);
        EXPECT_EQ(form.isMaximized(), withIcon);
        // Restore shows only after the form has maximised.
        EXPECT_EQ(chrome.Button(TVistaManifest::restore)->isVisible(), withIcon);
    }
}

}  // namespace
