/*
 * Paints the nine-piece background from each picture's device-independent size, rounded, so the
 * rectangles are in logical pixels at any screen scale, and stretches each picture into its
 * rectangle with smooth scaling. TVistaFrame keeps the pictures and paints through the same
 * PaintPieces the chrome uses.
 */
#include "components/TVistaFrame.h"

#include <QPainter>

#include "components/FrameRules.h"

namespace {

components::PieceSizes SizesOf(const std::array<QPixmap, 10>& pictures) {
    components::PieceSizes sizes;
    for (size_t n = 1; n < pictures.size(); ++n) {
        const QSizeF logical = pictures[n].deviceIndependentSize();
        sizes[n] = {qRound(logical.width()), qRound(logical.height())};
    }
    return sizes;
}

}  // namespace

void PaintPieces(QPainter& painter, const std::array<QPixmap, 10>& pictures, bool chromeOrder, int width, int height) {
    const components::PieceSizes sizes = SizesOf(pictures);
    const auto pieces = chromeOrder ? components::ChromePieces(width, height, sizes) : components::FramePieces(width, height, sizes);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const components::Piece& piece : pieces) {
        const QPixmap& picture = pictures[static_cast<size_t>(piece.number)];
        // Skipped here: missing pictures, so what is behind shows through, and the empty or
        // inverted rectangles of an area smaller than its corners.
        if (picture.isNull() || piece.rect.Width() <= 0 || piece.rect.Height() <= 0) continue;
        painter.drawPixmap(QRect(piece.rect.left, piece.rect.top, piece.rect.Width(), piece.rect.Height()), picture);
    }
}

TVistaFrame::TVistaFrame(QWidget* parent) : QWidget(parent) {}

void TVistaFrame::SetBitmap(int number, const QPixmap& picture) {
    // Index 0 stays unused, as in PieceSizes.
    if (number < 1 || number > 9) return;
    bitmaps[static_cast<size_t>(number)] = picture;
    update();
}

void TVistaFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintPieces(painter, bitmaps, false, width(), height());
}
