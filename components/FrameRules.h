#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "components/ButtonRules.h"

// The nine-piece geometry of the themed frame and of the window chrome: pieces numbered like
// a numeric keypad (7 8 9 along the top, 4 5 6 through the middle, 1 2 3 along the bottom),
// corners drawn at their own size, edges stretched along their side, the centre both ways.
namespace components {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The sizes of pieces 1 to 9 (index 0 unused); a piece that is missing is 0 by 0.
using PieceSizes = std::array<Size, 10>;

struct Piece {
    int number = 0;
    Rect rect;
    bool operator==(const Piece&) const = default;
};

// The frame's pieces for a control W by H, in the order they are painted: 7, 1, 4, 8, 5,
// 2, 9, 3, 6.
std::vector<Piece> FramePieces(int width, int height, const PieceSizes& sizes);
// The chrome's pieces for a window W by H, in the order it paints them: 7, 1, 4, 9, 3, 6,
// 8, 5, 2 (the same rectangles).
std::vector<Piece> ChromePieces(int width, int height, const PieceSizes& sizes);

}  // namespace components
