#pragma once
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "ui/wizard/WindowMessages.h"

// An engine's message on its way to the main window: a Qt event whose type is the kind's
// number, owning its text. Qt's posted events keep each thread's order.
class PostedMessage : public QEvent {
public:
    explicit PostedMessage(WindowMessage posted) : QEvent(static_cast<QEvent::Type>(posted.kind)), message(std::move(posted)) {}

    static bool IsPostedMessage(const QEvent* event) {
        return event->type() >= static_cast<QEvent::Type>(wm::encodeProgress) &&
               event->type() <= static_cast<QEvent::Type>(wm::driveRemoved);
    }

    WindowMessage message;
};

// Posts to a window from any thread.
class WindowSink : public MessageSink {
public:
    explicit WindowSink(QWidget* target) : window(target) {}
    void Post(WindowMessage message) override;

private:
    QWidget* window;
};
