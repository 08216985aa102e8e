#include "ui/desktop/VideoFileFilter.h"

const VideoFilter kVideoFilters[17] = {
    {"All supported files",
     "*.avi;*.avs;*.divx;*.flv;*.mpg;*.mpeg;*.m2v;*.mpv;*.mjpg;*.vob;*.ts;*.mp4;*.m4v;*.mkv;*.nut;*.nsv;*.mov;*.hdmov;*.qt;*.rm;*.rmvb;*."
     "ogm;*.wmv;"
     "*.asf;*.3gp;*.2gp"},
    {"AVI files (*.avi)", "*.avi"},
    {"Avisynth files", "*.avs"},
    {"Divx files (*.divx, *.avi)", "*.divx;*.avi"},
    {"Flash video files (*.flv)", "*.flv"},
    {"MPEG files (*.mpg, *.mpeg, *.m2v, *.mpv, *.mjpg)", "*.mpg;*.mpeg;*.m2v;*.mpv;*.mjpg"},
    {"MPEG-2 files (*.vob, *.ts)", "*.vob; *.ts"},
    {"MPEG-4 files (*.mp4, *.m4v)", "*.mp4; *.m4v"},
    {"Matroska files (*.mkv)", "*.mkv"},
    {"NUT files (*.nut)", "*.nut"},
    {"Nullsoft files (*.nsv)", "*.nsv"},
    {"Quicktime files (*.mov, *.hdmov, *.qt)", "*.mov;*.hdmov;*.qt"},
    {"Real media files (*.rm, *.rmvb)", "*.rm;*.rmvb"},
    {"Vorbis files (*.ogm)", "*.ogm"},
    {"Window media video files (*.wmv, *.asf)", "*.wmv;*.asf"},
    {"3GPP files (*.3gp, *.2gp)", "*.3gp;*.2gp"},
    {"All files (*.*)", "*.*"},
};

namespace {

// File names on Linux are case-sensitive, the patterns are not meant to be: "*.avi" must
// find "HOLIDAY.AVI" too, so each letter becomes a set of both cases.
QString AnyCase(const QString& pattern) {
    QString result;
    for (const QChar c : pattern) {
        if (c.isLetter()) {
            result += u'[' + QString(c.toLower()) + QString(c.toUpper()) + u']';
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace

QStringList QtNameFilters() {
    QStringList filters;
    for (const VideoFilter& filter : kVideoFilters) {
        QStringList patterns;
        for (const QString& pattern : QString::fromLatin1(filter.patterns).split(u';', Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            // "*.*" means every file here too, also one without a point in its name.
            patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : AnyCase(trimmed));
        }
        filters << QString::fromLatin1(filter.description) + QStringLiteral(" (") + patterns.join(u' ') + QStringLiteral(")");
    }
    return filters;
}
