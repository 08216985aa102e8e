/*
 * Puts a custom chrome on a form: when enabled, the form's child widgets move into a panel inset
 * by the frame pictures, and the form turns frameless with rounded corners. An event filter then
 * paints the pictures and title, keeps five caption buttons placed, and handles presses and moves
 * on the frame. A press records a Grab, and a 10 ms timer polls the cursor to apply DragStep while
 * the left button is held; on Wayland the move or resize is handed to the system instead. Presses
 * inside the frame go back to the form, shifted into panel coordinates.
 */
#include "components/TVistaManifest.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include "components/TVistaFrame.h"

namespace {

constexpr int kCaptionLeft = 36;
constexpr int kCaptionTop = 7;

Qt::CursorShape ShapeOf(components::SizeCursor cursor) {
    switch (cursor) {
        case components::SizeCursor::northEastSouthWest:
            return Qt::SizeBDiagCursor;
        case components::SizeCursor::northSouth:
            return Qt::SizeVerCursor;
        case components::SizeCursor::northWestSouthEast:
            return Qt::SizeFDiagCursor;
        case components::SizeCursor::westEast:
            return Qt::SizeHorCursor;
        case components::SizeCursor::none:
            break;
    }
    return Qt::ArrowCursor;
}

// Caption and inside give no edges, so DoMouseDown starts no system resize there.
Qt::Edges EdgesOf(int zone) {
    switch (zone) {
        case components::bottomLeft:
            return Qt::BottomEdge | Qt::LeftEdge;
        case components::bottom:
            return Qt::BottomEdge;
        case components::bottomRight:
            return Qt::BottomEdge | Qt::RightEdge;
        case components::left:
            return Qt::LeftEdge;
        case components::right:
            return Qt::RightEdge;
        case components::topLeft:
            return Qt::TopEdge | Qt::LeftEdge;
        case components::top:
            return Qt::TopEdge;
        case components::topRight:
            return Qt::TopEdge | Qt::RightEdge;
        default:
            return {};
    }
}

QRect ToQRect(const components::Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

// Without an owner only the timer is wired, and the panel, label and buttons are not created. The
// buttons are children of the form rather than of the panel, so DerouteEvents leaves them above
// the content; the icon button closes the form just as close does.
TVistaManifest::TVistaManifest(QWidget* owner) : form(owner) {
    dragTimer.setInterval(10);
    connect(&dragTimer, &QTimer::timeout, this, &TVistaManifest::DoTimer);
    if (!form) return;
    panel = new QWidget(form);
    panel->hide();
    label = new QLabel(panel);
    label->move(32, 4);
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = new TVistaButton(form);
        buttons[i]->hide();
    }
    connect(buttons[icon], &TVistaButton::clicked, form, &QWidget::close);
    connect(buttons[close], &TVistaButton::clicked, form, &QWidget::close);
    connect(buttons[maximise], &TVistaButton::clicked, this, &TVistaManifest::Maximise);
    connect(buttons[restore], &TVistaButton::clicked, this, &TVistaManifest::Restore);
    connect(buttons[minimise], &TVistaButton::clicked, this, &TVistaManifest::Minimise);
    // Activation of the form: the buttons follow its state (maximised or not).
    form->installEventFilter(this);
}

// RestoreEvents runs first so the moved widgets return to the form before the panel, their parent
// while derouted, is deleted along with its children.
TVistaManifest::~TVistaManifest() {
    RestoreEvents();
    if (!form) return;
    form->removeEventFilter(this);
    for (TVistaButton* button : buttons) delete button;
    delete panel;
}

// Numbers outside 1 to 9 are ignored; the panel is re-inset because pictures 4, 8, 6 and 2 set its
// margins.
void TVistaManifest::SetPicture(int number, const QPixmap& picture) {
    if (number < 1 || number > 9) return;
    pictures[static_cast<size_t>(number)] = picture;
    InitPanelSize();
}

void TVistaManifest::SetButtonPicture(CaptionButton which, const QPixmap& picture) {
    if (buttons[which]) buttons[which]->SetPicture(picture);
}

components::PieceSizes TVistaManifest::PictureSizes() const {
    components::PieceSizes sizes;
    for (size_t n = 1; n < pictures.size(); ++n) {
        const QSizeF logical = pictures[n].deviceIndependentSize();
        sizes[n] = {qRound(logical.width()), qRound(logical.height())};
    }
    return sizes;
}

components::Size TVistaManifest::ImageOf(CaptionButton which) const {
    const QSizeF logical = buttons[which]->GetPicture().deviceIndependentSize();
    return components::ButtonSizeFor({qRound(logical.width()), qRound(logical.height())});
}

// Maximise and restore share one slot, so only the one that fits the maximised state shows;
// raising keeps all five above the panel.
void TVistaManifest::ShowCaptionButtons() {
    const bool maximised = form->isMaximized();
    buttons[icon]->setVisible(enabled);
    buttons[close]->setVisible(enabled);
    buttons[minimise]->setVisible(enabled);
    buttons[maximise]->setVisible(enabled && !maximised);
    buttons[restore]->setVisible(enabled && maximised);
    for (TVistaButton* button : buttons) button->raise();
}

// Enabling spreads the panel over the whole form before DerouteEvents, so each child keeps its
// place, and only then insets it, which shifts the content inside the frame. Disabling spreads the
// panel again first, so the places RestoreEvents reads off the panel are the same places on the
// form.
void TVistaManifest::SetEnabled(bool value) {
    enabled = value;
    if (!form) return;
    ShowCaptionButtons();
    label->setVisible(enabled);
    label->setText(form->windowTitle());
    label->adjustSize();
    const bool shown = form->isVisible();
    const QRect geometry = form->geometry();
    if (enabled) {
        panel->setGeometry(0, 0, form->width(), form->height());
        panel->show();
        DerouteEvents();
        InitPanelSize();
        form->setWindowFlag(Qt::FramelessWindowHint, true);
    } else {
        form->setWindowFlag(Qt::FramelessWindowHint, false);
        panel->setGeometry(0, 0, form->width(), form->height());
        RestoreEvents();
        panel->hide();
        form->clearMask();
    }
    // A window whose frame changes is hidden by the toolkit: show it again where it was.
    if (form->isWindow() && shown && !form->isVisible()) {
        form->setGeometry(geometry);
        form->show();
    }
    Resize();
    form->update();
}

// Children are gathered first and moved afterwards, because each setParent changes the form's
// children list. Reparenting hides a widget, so its hidden state is recorded and then restored.
// Windows owned by the form, the panel and the caption buttons are left in place.
void TVistaManifest::DerouteEvents() {
    if (derouted) return;
    // Moved as they stand, so their places relative to the panel are their places on the form.
    for (QObject* child : form->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget == panel || widget->isWindow()) continue;
        if (std::find(buttons.begin(), buttons.end(), widget) != buttons.end()) continue;
        moved.push_back({widget, widget->geometry(), widget->isHidden()});
    }
    for (const Moved& m : moved) {
        m.widget->setParent(panel);
        m.widget->setGeometry(m.geometry);
        m.widget->setVisible(!m.hidden);
    }
    // Moves over the frame without a button held set the sizing cursors.
    formTracked = form->hasMouseTracking();
    form->setMouseTracking(true);
    derouted = true;
}

void TVistaManifest::RestoreEvents() {
    if (!derouted) return;
    for (const Moved& m : moved) {
        if (!m.widget) continue;
        // As they stand now: the form may have shown, hidden or moved them meanwhile.
        const QRect geometry = m.widget->geometry();
        const bool hidden = m.widget->isHidden();
        m.widget->setParent(form);
        m.widget->setGeometry(geometry);
        m.widget->setVisible(!hidden);
    }
    moved.clear();
    form->setMouseTracking(formTracked);
    // Drops any sizing cursor that DoMouseMove has set.
    form->unsetCursor();
    derouted = false;
}

void TVistaManifest::InitPanelSize() {
    if (!panel || !form) return;
    panel->setGeometry(ToQRect(components::PanelRect(form->width(), form->height(), PictureSizes())));
}

// The buttons are re-placed from the form's width on every call; the mask is set only while the
// panel shows, that is while the chrome is on, and SetEnabled clears it when the chrome is turned
// off.
void TVistaManifest::Resize() {
    if (!form) return;
    const components::CaptionButtons places = components::PlaceCaptionButtons(form->width(), ImageOf(icon), ImageOf(close),
                                                                              ImageOf(maximise), ImageOf(restore), ImageOf(minimise));
    buttons[icon]->setGeometry(ToQRect(places.icon));
    buttons[close]->setGeometry(ToQRect(places.close));
    buttons[maximise]->setGeometry(ToQRect(places.maximise));
    buttons[restore]->setGeometry(ToQRect(places.restore));
    buttons[minimise]->setGeometry(ToQRect(places.minimise));
    if (panel->isVisible()) {
        // The rounded window: a 9 by 9 ellipse at each corner.
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(0, 0, form->width() + 1, form->height() + 1), 4.5, 4.5);
        form->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    }
}

// The pieces go down in chrome order over the whole form, then the title in bold white from the
// caption's corner.
void TVistaManifest::Paint(QPainter& painter) {
    PaintPieces(painter, pictures, true, form->width(), form->height());
    QFont font = form->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(kCaptionLeft, kCaptionTop, form->width(), form->height()), Qt::AlignLeft | Qt::AlignTop, form->windowTitle());
}

// Under Wayland a window cannot place itself, so moves and resizes are handed to the compositor.
bool TVistaManifest::SystemMovesWindows() const { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The caption height for the zones is piece 8's height. On Wayland the Grab's dragging is cleared
// so the timer never steps the window. Every press is consumed; one inside the frame is resent
// with its position less pieces 4 and 8, so (25, 50) with 5 and 30 becomes (20, 20), and the
// forwarding flag lets that copy through to the form.
bool TVistaManifest::DoMouseDown(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    grab = components::GrabAt(at.x(), at.y(), form->width(), form->height(), resizeEnabled, PictureSizes()[8].height, grab);
    if (SystemMovesWindows() && form->windowHandle() && event->button() == Qt::LeftButton) {
        grab.dragging = false;
        if (grab.zone == components::caption) form->windowHandle()->startSystemMove();
        const Qt::Edges edges = EdgesOf(grab.zone);
        if (resizeEnabled && edges) form->windowHandle()->startSystemResize(edges);
    }
    if (grab.zone != components::inside) return true;
    // Inside the frame: the form's own press, where its content now lies.
    const components::PieceSizes sizes = PictureSizes();
    const QPointF inPanel(at.x() - sizes[4].width, at.y() - sizes[8].height);
    QMouseEvent forwarded(event->type(), inPanel, event->globalPosition(), event->button(), event->buttons(), event->modifiers());
    forwarding = true;
    QCoreApplication::sendEvent(form, &forwarded);
    forwarding = false;
    return true;
}

// The first move starts the poll; the cursor then follows the zone under it, showing the arrow
// inside, on the caption, or whenever resizing is off.
void TVistaManifest::DoMouseMove(QMouseEvent* event) {
    if (!dragTimer.isActive()) dragTimer.start();
    const QPoint at = event->position().toPoint();
    const int zone = components::GetPicked(at.x(), at.y(), form->width(), form->height(), PictureSizes()[8].height);
    form->setCursor(ShapeOf(components::CursorFor(zone, resizeEnabled)));
}

// Button up ends any drag, but the timer stops only on a tick that finds no drag and the cursor
// off the form, so a release after a drag outside stops it one tick later. While the button is
// held, DragStep works from the current geometry, and move or resize is called only for what
// changed.
void TVistaManifest::DoTimer() {
    if (!form) return;
    const QPoint at = form->mapFromGlobal(QCursor::pos());
    const bool leftDown = QGuiApplication::mouseButtons() & Qt::LeftButton;
    if (!leftDown) {
        if (!grab.dragging && !form->rect().contains(at)) dragTimer.stop();
        grab.dragging = false;
        return;
    }
    if (!grab.dragging) return;
    const QRect now = form->geometry();
    const components::Geometry next = components::DragStep(grab, at.x(), at.y(), {now.x(), now.y(), now.width(), now.height()});
    if (next.left != now.x() || next.top != now.y()) form->move(next.left, next.top);
    if (next.width != now.width() || next.height != now.height()) form->resize(next.width, next.height);
}

// Maximise and Minimise do nothing when this is false.
bool TVistaManifest::HasMinimiseIcon() const {
    const Qt::WindowFlags flags = form->windowFlags();
    if (flags.testFlag(Qt::CustomizeWindowHint)) return flags.testFlag(Qt::WindowMinimizeButtonHint);
    // Without a choice of its own, a plain window has one, a dialog not.
    return form->windowType() == Qt::Window;
}

void TVistaManifest::Maximise() {
    if (!HasMinimiseIcon()) return;
    form->showMaximized();
    buttons[maximise]->hide();
    buttons[restore]->show();
}

void TVistaManifest::Restore() {
    form->showNormal();
    buttons[maximise]->show();
    buttons[restore]->hide();
}

void TVistaManifest::Minimise() {
    if (HasMinimiseIcon()) form->window()->showMinimized();
}

// Without a panel this is the form's size; without a form it is 0.
int TVistaManifest::GetClientWidth() const { return panel ? panel->width() : form ? form->width() : 0; }

int TVistaManifest::GetClientHeight() const { return panel ? panel->height() : form ? form->height() : 0; }

// The frame's widths are added only while the chrome is on and pictures 8 and 2 are both set: 390
// with pieces 4 and 6 5 wide gives a 400-wide form. Otherwise the value goes to the form as it is.
void TVistaManifest::SetClientWidth(int value) {
    if (!form) return;
    const components::PieceSizes sizes = PictureSizes();
    if (enabled && !pictures[8].isNull() && !pictures[2].isNull()) {
        form->resize(components::WindowWidthForClient(value, sizes), form->height());
        InitPanelSize();
    } else {
        form->resize(value, form->height());
    }
}

// The same rule as SetClientWidth, adding the heights of pieces 8 and 2.
void TVistaManifest::SetClientHeight(int value) {
    if (!form) return;
    const components::PieceSizes sizes = PictureSizes();
    if (enabled && !pictures[8].isNull() && !pictures[2].isNull()) {
        form->resize(form->width(), components::WindowHeightForClient(value, sizes));
        InitPanelSize();
    } else {
        form->resize(form->width(), value);
    }
}

// Events resent by DoMouseDown pass straight through. Activation re-places and re-shows the
// buttons, since the maximised state may have changed, and title changes reach the label even
// while the chrome is off. Painting, resizing and mouse handling apply only while derouted: false
// lets the form go on, true swallows the event.
bool TVistaManifest::eventFilter(QObject* watched, QEvent* event) {
    if (watched != form || forwarding) return false;
    if (event->type() == QEvent::WindowActivate && enabled) {
        Resize();
        ShowCaptionButtons();
        form->update();
        return false;
    }
    if (event->type() == QEvent::WindowTitleChange && label) {
        label->setText(form->windowTitle());
        label->adjustSize();
    }
    if (!derouted) return false;
    switch (event->type()) {
        case QEvent::Paint: {
            // The chrome first; the form's own painting (if any) follows.
            QPainter painter(form);
            Paint(painter);
            return false;
        }
        case QEvent::Resize:
            Resize();
            InitPanelSize();
            form->update();
            return false;
        // DoMouseDown always returns true, so the original press never reaches the form; only its
        // shifted copy does.
        case QEvent::MouseButtonPress:
            return DoMouseDown(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            // The form's own handling of moves waits until the chrome is off again.
            DoMouseMove(static_cast<QMouseEvent*>(event));
            return true;
        default:
            return false;
    }
}
