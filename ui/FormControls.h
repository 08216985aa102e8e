#pragma once
#include <QLabel>
#include <QString>

// Controls placed the way the forms were drawn: named, at a left, top, width and height.
template <typename Control>
Control* Placed(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// A label as wide and high as its text, at a left and top.
inline QLabel* PlacedCaption(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = Placed(new QLabel(text, parent), name, left, top, 0, 0);
    label->adjustSize();
    return label;
}
