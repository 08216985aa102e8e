/*
 * Keeps anchored controls placed against their parent's size: Anchor records each control's drawn
 * rectangle and its parent's drawn size and watches the control. Follow starts watching whichever
 * parent the control has now, and the event filter places the control again on its parent change
 * or its parent's resize, always afresh from the drawn geometry through Place.
 */
#include "ui/Anchors.h"

#include <QEvent>
#include <QWidget>

QRect Anchors::Place(QRect drawn, int edges, QSize drawnIn, QSize now) {
    const int dx = now.width() - drawnIn.width();
    const int dy = now.height() - drawnIn.height();
    QRect placed = drawn;
    // Both edges held: the control stretches by the change, never below zero; one edge: it moves
    // with that edge; neither: it moves by half the change. E.g. drawn at left 10, width 80 in a
    // parent 100 wide, now 140, so dx is 40: right only gives left 50, left and right give width
    // 120, neither gives left 30.
    if ((edges & left) && (edges & right)) {
        placed.setWidth(std::max(0, drawn.width() + dx));
    } else if (edges & right) {
        placed.moveLeft(drawn.left() + dx);
    } else if (!(edges & left)) {
        placed.moveLeft(drawn.left() + dx / 2);
    }
    if ((edges & top) && (edges & bottom)) {
        placed.setHeight(std::max(0, drawn.height() + dy));
    } else if (edges & bottom) {
        placed.moveTop(drawn.top() + dy);
    } else if (!(edges & top)) {
        placed.moveTop(drawn.top() + dy / 2);
    }
    return placed;
}

void Anchors::Anchor(QWidget* control, int edges, QSize drawnIn) {
    entries.push_back({control, control->geometry(), edges, drawnIn, nullptr});
    control->installEventFilter(this);
    Follow(entries.back());
}

void Anchors::Follow(Entry& entry) {
    // A control destroyed since then leaves a null QPointer and so no parent to follow.
    QWidget* parent = entry.control ? entry.control->parentWidget() : nullptr;
    if (parent != entry.watchedParent) {
        // The parent may watch several anchored controls: it stays watched, which is harmless.
        if (parent) parent->installEventFilter(this);
        entry.watchedParent = parent;
    }
    Apply(entry);
}

void Anchors::Apply(Entry& entry) {
    if (!entry.control || !entry.watchedParent) return;
    // A parent not laid out yet has no size worth following.
    if (entry.watchedParent->size().isEmpty()) return;
    entry.control->setGeometry(Place(entry.drawn, entry.edges, entry.drawnIn, entry.watchedParent->size()));
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        for (Entry& entry : entries)
            if (entry.control == watched) Follow(entry);
    } else if (event->type() == QEvent::Resize) {
        for (Entry& entry : entries)
            if (entry.watchedParent == watched) Apply(entry);
    }
    // Returning false lets the control and the parent still handle every event themselves.
    return false;
}
