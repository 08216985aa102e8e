#pragma once
#include <QColor>
#include <QSize>

class QWidget;
class TVistaManifest;

// Switching a form's chrome on or off without changing its client area: the area as the
// user left it (never smaller than drawn, exactly as drawn for a fixed-size form), the
// form never made smaller than that, and the content panel in the form's own colour.
void SwitchChrome(QWidget& form, TVistaManifest& chrome, QSize drawn, bool fixedSize, bool enabled);
// The client area now: inside the chrome when it is on.
QSize ClientAreaOf(const QWidget& form, const TVistaManifest& chrome);
// Paints a widget's background (opaque) in a colour.
void FillWith(QWidget* widget, QColor colour);
