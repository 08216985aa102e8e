#pragma once
#include <QColor>
#include <QDialog>
#include <QSize>

#include "components/TVistaManifest.h"
#include "ui/Anchors.h"

// What the program's dialogs share: the window font, the chrome (`VistaTheme`) that can be
// switched on and off without changing the client area, anchored controls, and the modal
// results the callers read (the window's close button and Escape give Cancel).
class ThemedDialog : public QDialog {
public:
    // The light blue of the dialogs' panels.
    static const QColor kPanel;

    ThemedDialog(QWidget* parent, const QString& caption, QSize client);

    // Switches the custom chrome on or off; the client area keeps its size.
    void SetChrome(bool enabled);
    // Shows the dialog modally, centred on its parent, and gives its modal result.
    int RunModal();

    TVistaManifest& Chrome() { return VistaTheme; }
    // The client area as drawn, and as it is now (inside the chrome when that is on).
    QSize ClientSize() const { return client; }
    QSize CurrentClient() const;

    void reject() override;

protected:
    // Paints `widget`'s background (opaque) in `colour`.
    static void Fill(QWidget* widget, QColor colour);
    // Fixes the window's size to its client area (plus the chrome when it is on).
    void SetFixedClient(bool fixed) { fixedClient = fixed; }

    TVistaManifest VistaTheme;
    Anchors anchors;

private:
    QSize client;
    bool fixedClient = false;
};
