#pragma once
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "components/ButtonRules.h"

// A windowless-looking image button: its picture holds three equally tall images stacked
// (normal, highlighted, pressed) and the button shows one, following the mouse with a 10 ms
// poll of the cursor and the left button rather than enter and leave events.
class TVistaButton : public QWidget {
    Q_OBJECT
public:
    explicit TVistaButton(QWidget* parent = nullptr);

    // Takes the picture and sizes the button to one of its images.
    void SetPicture(const QPixmap& picture);
    const QPixmap& GetPicture() const { return picture; }
    void SetChecked(bool value);
    bool Checked() const { return checked; }
    int State() const { return states.State(); }
    // Whether (x, y), in the parent's coordinates, lies on the button (bounds inclusive).
    bool BasicPick(int x, int y) const;

signals:
    void mouseDown(Qt::MouseButton button);
    void mouseUp(Qt::MouseButton button);
    // A release of the left button over the button.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DoTimer();
    components::Size PictureSize() const;
    components::Size ControlSize() const { return {width(), height()}; }

    QPixmap picture;
    QTimer hoverTimer;
    components::ButtonStates states;
    bool checked = false;
};
