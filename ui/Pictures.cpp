/*
 * Renders named SVG resources from ":/art/" into pixmaps at the device pixel ratio and cuts or
 * pairs them into image lists; Picture is the one renderer the other functions go through, and
 * Names lists the same resource folder.
 */
#include "ui/Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace pictures {
namespace {

QString SourceOf(const QString& name) { return QStringLiteral(":/art/") + name + QStringLiteral(".svg"); }

// A ratio of zero or less asks for the application's ratio, or 1.0 when no application exists yet.
qreal RatioOr(qreal devicePixelRatio) {
    if (devicePixelRatio > 0) return devicePixelRatio;
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

}  // namespace

QPixmap Picture(const QString& name, qreal devicePixelRatio) {
    QSvgRenderer source(SourceOf(name));
    if (!source.isValid()) return {};
    const qreal ratio = RatioOr(devicePixelRatio);
    const QSize logical = source.defaultSize();
    // The image is the logical size times the ratio in real pixels, starts transparent so
    // uncovered areas stay clear, and is then tagged with the ratio so Qt draws it at its logical
    // size.
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    source.render(&painter);
    painter.end();
    image.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(image);
}

QVector<QPixmap> ImageList(const QString& name, int width, qreal devicePixelRatio) {
    const QPixmap all = Picture(name, devicePixelRatio);
    QVector<QPixmap> images;
    if (all.isNull() || width <= 0) return images;
    const qreal ratio = all.devicePixelRatio();
    // The count comes from the logical width, so it is the same on every screen, and a leftover
    // narrower than width is dropped: a source 100 wide cut at 32 gives 3 images. Each cut is
    // scaled by the ratio into real pixels, e.g. at ratio 2 image 1 starts at pixel 64 and is 64
    // wide.
    const int count = qRound(all.deviceIndependentSize().width()) / width;
    for (int i = 0; i < count; ++i) {
        QPixmap image = all.copy(QRect(qRound(i * width * ratio), 0, qRound(width * ratio), all.height()));
        image.setDevicePixelRatio(ratio);
        images.push_back(image);
    }
    return images;
}

QVector<QPixmap> BurnTabImages(qreal devicePixelRatio) {
    return {Picture(QStringLiteral("tab_burn_only"), devicePixelRatio), Picture(QStringLiteral("tab_burn"), devicePixelRatio)};
}

QVector<QPixmap> BurnDropImages(qreal devicePixelRatio) {
    return {Picture(QStringLiteral("drop_burn_only"), devicePixelRatio), Picture(QStringLiteral("drop"), devicePixelRatio)};
}

QStringList Names() {
    QStringList names;
    for (const QString& file : QDir(QStringLiteral(":/art")).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name)) {
        // chopped(4) drops the ".svg" suffix, leaving the name Picture takes.
        names.push_back(file.chopped(4));
    }
    return names;
}

}  // namespace pictures
