/*
 * Base of the program's dialogs. The constructor sets the caption, window font, modality and drawn
 * client size, then dresses the chrome. SetChrome and CurrentClient hand the stored size and the
 * chrome to helper functions, and RunModal centres the dialog before exec.
 */
#include "ui/ThemedDialog.h"

#include "ui/ChromeDress.h"
#include "ui/ChromeSwitch.h"
#include "ui/ModalResults.h"
#include "ui/WindowFont.h"

const QColor ThemedDialog::kPanel(238, 243, 250);

ThemedDialog::ThemedDialog(QWidget* parent, const QString& caption, QSize drawn)
    : QDialog(parent), VistaTheme(this), anchors(this), client(drawn) {
    setWindowTitle(caption);
    setFont(WindowFont());
    setModal(true);
    resize(client);
    DressChrome(VistaTheme);
}

void ThemedDialog::Fill(QWidget* widget, QColor colour) { FillWith(widget, colour); }

void ThemedDialog::SetChrome(bool enabled) { SwitchChrome(*this, VistaTheme, client, fixedClient, enabled); }

QSize ThemedDialog::CurrentClient() const { return ClientAreaOf(*this, VistaTheme); }

int ThemedDialog::RunModal() {
    if (QWidget* owner = parentWidget()) {
        QRect place(QPoint(), size());
        // The dialog centres on the parent's top-level window, even when the parent is a child
        // widget.
        place.moveCenter(owner->window()->geometry().center());
        move(place.topLeft());
    }
    return exec();
}

// done makes exec, and so RunModal, return modal::cancel.
void ThemedDialog::reject() { done(modal::cancel); }
