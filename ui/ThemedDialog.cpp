#include "ui/ThemedDialog.h"

#include <QScreen>

#include "ui/ChromeDress.h"
#include "ui/ModalResults.h"
#include "ui/WindowFont.h"

const QColor ThemedDialog::kPanel(238, 243, 250);

ThemedDialog::ThemedDialog(QWidget* parent, const QString& caption, QSize client)
    : QDialog(parent), VistaTheme(this), anchors(this), client(client) {
    setWindowTitle(caption);
    setFont(WindowFont());
    setModal(true);
    resize(client);
    DressChrome(VistaTheme);
}

void ThemedDialog::Fill(QWidget* widget, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void ThemedDialog::SetChrome(bool enabled) {
    // The client area as the user left it, never smaller than drawn.
    const QSize keep = fixedClient ? client : CurrentClient().expandedTo(client);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (enabled != VistaTheme.Enabled()) VistaTheme.SetEnabled(enabled);
    // The client area keeps the dialog's own colour inside the chrome.
    VistaTheme.ContentPanel()->setAutoFillBackground(autoFillBackground());
    VistaTheme.SetClientWidth(keep.width());
    VistaTheme.SetClientHeight(keep.height());
    // The smallest window that still holds the client area as drawn: anchored controls
    // would overlap below it.
    const QSize frame = size() - keep;
    if (fixedClient) {
        setFixedSize(size());
    } else {
        setMinimumSize(client + frame);
    }
}

QSize ThemedDialog::CurrentClient() const {
    return VistaTheme.Enabled() ? VistaTheme.ContentPanel()->size() : size();
}

int ThemedDialog::RunModal() {
    if (QWidget* owner = parentWidget()) {
        QRect place(QPoint(), size());
        place.moveCenter(owner->window()->geometry().center());
        move(place.topLeft());
    }
    return exec();
}

void ThemedDialog::reject() { done(modal::cancel); }
