#pragma once
#include <QPixmap>
#include <QWidget>
#include <array>

class QPainter;

// A resizable rounded-box background painted from nine pictures numbered like a keypad:
// corners at their own size, edges stretched along their side, the centre both ways. A
// picture left empty draws nothing, so what is behind shows through.
class TVistaFrame : public QWidget {
    Q_OBJECT
public:
    explicit TVistaFrame(QWidget* parent = nullptr);

    // number 1 to 9.
    void SetBitmap(int number, const QPixmap& picture);
    const QPixmap& GetBitmap(int number) const { return bitmaps.at(static_cast<size_t>(number)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QPixmap, 10> bitmaps;
};

// Draws the pieces (frame or chrome order) of pictures 1 to 9 over a width by height area.
void PaintPieces(QPainter& painter, const std::array<QPixmap, 10>& pictures, bool chromeOrder, int width, int height);
