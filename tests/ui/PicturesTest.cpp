#include <gtest/gtest.h>

#include <QImage>

#include "ui/Pictures.h"
#include "ui/WindowFont.h"

namespace {

QSize Logical(const QPixmap& picture) { return picture.deviceIndependentSize().toSize(); }

// Every picture the windows need, at the size the windows are laid out for.
TEST(Pictures, EverySourceAtItsSize) {
    const struct {
        const char* name;
        QSize size;
    } expected[] = {
        {"tab_video", {100, 69}},  {"tab_output", {100, 69}},     {"tab_burn", {100, 69}}, {"tab_burn_only", {100, 69}},
        {"drop", {100, 30}},       {"drop_burn_only", {100, 30}}, {"convert", {114, 342}}, {"list_icons", {126, 18}},
        {"drop_here", {100, 100}}, {"product_logo", {326, 42}},   {"chrome8", {1, 29}},    {"caption_close", {40, 60}},
    };
    for (const auto& e : expected) EXPECT_EQ(Logical(pictures::Picture(e.name, 1)), e.size) << e.name;
    // Button strips hold three images of equal height.
    for (const char* strip : {"help", "logo_button", "add", "delete", "up", "down", "eject", "caption_icon", "caption_maximise",
                              "caption_restore", "caption_minimise"}) {
        const QSize size = Logical(pictures::Picture(strip, 1));
        EXPECT_GT(size.height(), 0) << strip;
        EXPECT_EQ(size.height() % 3, 0) << strip;
    }
    for (int n = 1; n <= 9; ++n) {
        EXPECT_FALSE(pictures::Picture("frame" + QString::number(n)).isNull()) << n;
        EXPECT_FALSE(pictures::Picture("chrome" + QString::number(n)).isNull()) << n;
    }
    for (int n : {1, 2, 3, 7, 8, 9}) EXPECT_FALSE(pictures::Picture("about" + QString::number(n)).isNull()) << n;
    EXPECT_TRUE(pictures::Picture("no such picture").isNull());
    EXPECT_GE(pictures::Names().size(), 46);
}

// On a 2x screen a picture has twice the pixels, drawn from its source, not blown up.
TEST(Pictures, DrawnAtTheDevicePixelRatio) {
    const QPixmap one = pictures::Picture("add", 1), two = pictures::Picture("add", 2);
    EXPECT_EQ(Logical(two), Logical(one));
    EXPECT_EQ(two.size(), one.size() * 2);
    EXPECT_EQ(two.devicePixelRatio(), 2.0);
    // A sharp edge stays one device pixel wide: the 2x outline is not a blur of the 1x one.
    const QImage image = two.toImage();
    int partial = 0;
    for (int x = 0; x < image.width(); ++x) {
        const int alpha = image.pixelColor(x, image.height() / 6).alpha();
        if (alpha > 0 && alpha < 255) ++partial;
    }
    EXPECT_LE(partial, 4);
}

TEST(Pictures, ImageListsAndTheBurnOnlyPairs) {
    const QVector<QPixmap> icons = pictures::ImageList("list_icons", 18);
    ASSERT_EQ(icons.size(), 7);
    for (const QPixmap& icon : icons) EXPECT_EQ(Logical(icon), QSize(18, 18));
    EXPECT_EQ(icons[5].toImage().pixelColor(9, 9).alpha(), 0) << "index 5 is unused";
    EXPECT_EQ(Logical(pictures::BurnTabImages()[0]), QSize(100, 69));
    EXPECT_EQ(Logical(pictures::BurnDropImages()[1]), QSize(100, 30));
}

TEST(WindowFont, ElevenPixelsOfTahomaOrItsStandIn) {
    const QFont font = WindowFont();
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_FALSE(font.family().isEmpty());
}

}  // namespace
