/*
 * Helpers for a form whose chrome can be switched: the current client area, the switch itself and
 * an opaque background fill.
 */
#include "ui/ChromeSwitch.h"

#include <QWidget>

#include "components/TVistaManifest.h"

QSize ClientAreaOf(const QWidget& form, const TVistaManifest& chrome) {
    return chrome.Enabled() ? chrome.ContentPanel()->size() : form.size();
}

void SwitchChrome(QWidget& form, TVistaManifest& chrome, QSize drawn, bool fixedSize, bool enabled) {
    // A fixed-size form keeps exactly its drawn size; a sizable one keeps its present client area,
    // grown to at least the drawn size in each direction.
    const QSize keep = fixedSize ? drawn : ClientAreaOf(form, chrome).expandedTo(drawn);
    // The limits are lifted first so the form can take the new chrome and client size in either
    // direction.
    form.setMinimumSize(0, 0);
    form.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (enabled != chrome.Enabled()) chrome.SetEnabled(enabled);
    chrome.ContentPanel()->setAutoFillBackground(form.autoFillBackground());
    chrome.SetClientWidth(keep.width());
    chrome.SetClientHeight(keep.height());
    // Below the drawn size anchored controls would overlap.
    const QSize frame = form.size() - keep;
    // The frame is what the form adds round the client area after the switch, so the minimum is
    // the drawn client plus that chrome.
    if (fixedSize) {
        form.setFixedSize(form.size());
    } else {
        form.setMinimumSize(drawn + frame);
    }
}

void FillWith(QWidget* widget, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
