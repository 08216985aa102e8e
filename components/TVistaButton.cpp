#include "components/TVistaButton.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TVistaButton::TVistaButton(QWidget* parent) : QWidget(parent) {
    // Moves without a button held are wanted: the first one starts the poll.
    setMouseTracking(true);
    // Reachable with Tab and pressed with Space or Enter, like any button.
    setFocusPolicy(Qt::TabFocus);
    hoverTimer.setInterval(10);
    connect(&hoverTimer, &QTimer::timeout, this, &TVistaButton::DoTimer);
}

components::Size TVistaButton::PictureSize() const {
    const QSizeF logical = picture.deviceIndependentSize();
    return {qRound(logical.width()), qRound(logical.height())};
}

void TVistaButton::SetPicture(const QPixmap& value) {
    picture = value;
    const components::Size size = components::ButtonSizeFor(PictureSize());
    resize(size.width, size.height);
    update();
}

void TVistaButton::SetChecked(bool value) {
    checked = value;
    update();
}

bool TVistaButton::BasicPick(int x, int y) const { return components::BasicPick(this->x(), this->y(), PictureSize(), x, y); }

void TVistaButton::paintEvent(QPaintEvent*) {
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, components::StripOffset(states.State(), checked, PictureSize().height), picture);
    // The focus is shown once the keyboard has moved it in this window, as buttons do.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void TVistaButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The same signals as a press and release of the left button over the button.
    emit mouseDown(Qt::LeftButton);
    emit mouseUp(Qt::LeftButton);
    emit clicked();
}

void TVistaButton::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button());
    states.MouseDown();
    update();
}

void TVistaButton::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseUp(event->button());
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void TVistaButton::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (states.MouseMove(at.x(), at.y(), ControlSize())) hoverTimer.start();
}

void TVistaButton::DoTimer() {
    if (!parentWidget()) return;
    const QPoint at = mapFromGlobal(QCursor::pos());
    const bool leftDown = QGuiApplication::mouseButtons() & Qt::LeftButton;
    if (states.Tick(at.x(), at.y(), ControlSize(), leftDown)) update();
    if (!states.Polling()) hoverTimer.stop();
}
