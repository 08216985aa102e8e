#include "ui/WindowFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

QString RegisteredFamily() {
    // Only the regular face: Wine's bold Tahoma has outlines as thin as the regular ones, so
    // bold text is emboldened from the regular face instead, which reads as bold.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.front();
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
