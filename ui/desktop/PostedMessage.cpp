/*
 * Queues the message as a PostedMessage event, which Qt then owns.
 */
#include "ui/desktop/PostedMessage.h"

#include <QCoreApplication>

void WindowSink::Post(WindowMessage message) { QCoreApplication::postEvent(window, new PostedMessage(std::move(message))); }
