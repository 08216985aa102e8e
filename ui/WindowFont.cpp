#include "ui/WindowFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

QString RegisteredFamily() {
    QString family;
    for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (family.isEmpty() && !families.isEmpty()) family = families.front();
    }
    return family;
}

}  // namespace

QFont WindowFont() {
    // Registered once, on the first call.
    static const QString family = RegisteredFamily();
    QFont font(family.isEmpty() ? QStringLiteral("DejaVu Sans") : family);
    // Tahoma 8 point on the 96-dpi screens the windows were drawn for: 11 pixels.
    font.setPixelSize(11);
    return font;
}
