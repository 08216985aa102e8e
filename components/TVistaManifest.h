#pragma once
#include <QLabel>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <vector>

#include "components/ChromeRules.h"
#include "components/TVistaButton.h"

// The custom window chrome of a form: when enabled the form loses its system frame and gets
// one drawn here (nine pictures, the caption in white bold, five caption buttons, a rounded
// window mask), is moved by its caption bar and resized by a 4-pixel border; its controls
// move into a content panel inset by the frame, so their layout is untouched. Disabled, the
// form gets back its frame, its controls and its own handling of events.
//
// Make it a member of the form (it must outlive nothing of the form's). Moving and resizing
// follow the cursor by arithmetic where the platform lets a window place itself (X11, the
// offscreen platform); on Wayland they are handed to the compositor.
class TVistaManifest : public QObject {
    Q_OBJECT
public:
    enum CaptionButton { icon, close, maximise, restore, minimise };

    explicit TVistaManifest(QWidget* form);
    ~TVistaManifest() override;

    // number 1 to 9.
    void SetPicture(int number, const QPixmap& picture);
    void SetButtonPicture(CaptionButton which, const QPixmap& picture);
    void SetEnabled(bool value);
    bool Enabled() const { return enabled; }
    void SetResizeEnabled(bool value) { resizeEnabled = value; }
    bool ResizeEnabled() const { return resizeEnabled; }

    int GetClientWidth() const;
    int GetClientHeight() const;
    void SetClientWidth(int value);
    void SetClientHeight(int value);

    QWidget* ContentPanel() const { return panel; }
    QLabel* CaptionLabel() const { return label; }
    TVistaButton* Button(CaptionButton which) const { return buttons[which]; }
    // The zone of the last press (GetPicked), 4 (inside) before any.
    int LastZone() const { return grab.zone; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Resize();
    void Paint(QPainter& painter);
    void InitPanelSize();
    void DerouteEvents();
    void RestoreEvents();
    void ShowCaptionButtons();
    bool DoMouseDown(QMouseEvent* event);
    void DoMouseMove(QMouseEvent* event);
    void DoTimer();
    void Maximise();
    void Restore();
    void Minimise();
    bool HasMinimiseIcon() const;
    components::PieceSizes PictureSizes() const;
    components::Size ImageOf(CaptionButton which) const;
    // Where the compositor places windows itself (Wayland), moves and resizes go through it.
    bool SystemMovesWindows() const;

    QPointer<QWidget> form;
    std::array<QPixmap, 10> pictures;
    std::array<TVistaButton*, 5> buttons{};
    QTimer dragTimer;
    QWidget* panel = nullptr;
    QLabel* label = nullptr;
    bool enabled = false;
    bool resizeEnabled = true;
    bool derouted = false;
    bool forwarding = false;
    bool formTracked = false;
    components::Grab grab;
    // The controls moved into the panel, with where and whether they were shown.
    struct Moved {
        QPointer<QWidget> widget;
        QRect geometry;
        bool hidden = false;
    };
    std::vector<Moved> moved;
};
