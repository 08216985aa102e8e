/*
 * Maps each keypad-numbered piece to its rectangle in a W by H area: corners keep their own size,
 * each edge spans between its two corners, and the centre lies between the four edges. The two
 * public lists hold the same rectangles in different orders.
 */
#include "components/FrameRules.h"

namespace components {
namespace {

Rect RectOf(int number, int W, int H, const PieceSizes& s) {
    auto w = [&](int n) { return s[static_cast<size_t>(n)].width; };
    auto h = [&](int n) { return s[static_cast<size_t>(n)].height; };
    // Example: 100 by 50 with every piece 10 by 10 gives piece 8 {10, 0, 90, 10} and piece 5 {10,
    // 10, 90, 40}; an area smaller than its corners yields empty or inverted rectangles.
    switch (number) {
        case 7:
            return {0, 0, w(7), h(7)};
        case 1:
            return {0, H - h(1), w(1), H};
        case 4:
            return {0, h(7), w(4), H - h(1)};
        case 8:
            return {w(7), 0, W - w(9), h(8)};
        case 5:
            return {w(4), h(8), W - w(6), H - h(2)};
        case 2:
            return {w(1), H - h(2), W - w(3), H};
        case 9:
            return {W - w(9), 0, W, h(9)};
        case 3:
            return {W - w(3), H - h(3), W, H};
        case 6:
            return {W - w(6), h(9), W, H - h(3)};
        default:
            return {};
    }
}

std::vector<Piece> InOrder(std::initializer_list<int> order, int W, int H, const PieceSizes& sizes) {
    std::vector<Piece> pieces;
    for (int number : order) pieces.push_back({number, RectOf(number, W, H, sizes)});
    return pieces;
}

}  // namespace

std::vector<Piece> FramePieces(int width, int height, const PieceSizes& sizes) {
    return InOrder({7, 1, 4, 8, 5, 2, 9, 3, 6}, width, height, sizes);
}

std::vector<Piece> ChromePieces(int width, int height, const PieceSizes& sizes) {
    return InOrder({7, 1, 4, 9, 3, 6, 8, 5, 2}, width, height, sizes);
}

}  // namespace components
