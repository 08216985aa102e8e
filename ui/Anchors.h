#pragma once
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// Controls that keep their distance to chosen edges of their parent when it is resized, the
// way the forms were drawn. Each control is placed from where it was drawn and the size its
// parent had then, so the result does not depend on the path of sizes the parent went
// through; a control the window chrome moves into its content panel follows there.
class Anchors : public QObject {
public:
    enum Edge { left = 1, top = 2, right = 4, bottom = 8, all = 15 };

    explicit Anchors(QObject* owner = nullptr) : QObject(owner) {}

    // `drawnIn` is the size of the parent the control was drawn in (its client area).
    void Anchor(QWidget* control, int edges, QSize drawnIn);

    // Where a control drawn at `drawn` in a parent of `drawnIn` goes in a parent of `now`.
    static QRect Place(QRect drawn, int edges, QSize drawnIn, QSize now);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect drawn;
        int edges;
        QSize drawnIn;
        QPointer<QWidget> watchedParent;
    };
    void Follow(Entry& entry);
    void Apply(Entry& entry);

    std::vector<Entry> entries;
};
