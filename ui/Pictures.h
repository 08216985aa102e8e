#pragma once
#include <QPixmap>
#include <QString>
#include <QVector>

// The pictures of the windows, drawn from the SVG sources in ui/art (built into the program
// as resources) at their own pixel size times the screen's device pixel ratio, so they are
// sharp on every screen. A button strip is one picture of three images stacked.
namespace pictures {

// The picture named like its source ("tab_video" for art/tab_video.svg); null when there is
// no such source. devicePixelRatio 0 takes the application's.
QPixmap Picture(const QString& name, qreal devicePixelRatio = 0);

// An image list: the picture cut into images of `width` pixels side by side.
QVector<QPixmap> ImageList(const QString& name, int width, qreal devicePixelRatio = 0);

// The two images the burn tab and its drop button swap in burn-only mode: 0 burn-only, 1 the
// usual look.
QVector<QPixmap> BurnTabImages(qreal devicePixelRatio = 0);
QVector<QPixmap> BurnDropImages(qreal devicePixelRatio = 0);

// Every source there is, for the gallery and the tests.
QStringList Names();

}  // namespace pictures
