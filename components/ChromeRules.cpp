/*
 * Pure chrome geometry: GetPicked turns a window-relative point into a zone, GrabAt records
 * offsets for that zone, and DragStep applies each later cursor position to the window through
 * that Grab. PanelRect and the WindowForClient pair are inverses around the frame pictures'
 * margins.
 */
#include "components/ChromeRules.h"

namespace components {

// Side columns are tested first, so corners beat edges and the side columns beat the caption band,
// which runs from the border down to captionHeight. With W 200, H 100 and caption 30: (2, 10) is
// left, (100, 10) caption, (100, 97) bottom and (100, 50) inside.
int GetPicked(int x, int y, int W, int H, int captionHeight) {
    const bool topRow = y >= 0 && y < kBorderWidth;
    const bool bottomRow = y >= H - kBorderWidth && y <= H - 1;
    if (x >= 0 && x < kBorderWidth) return topRow ? topLeft : bottomRow ? bottomLeft : left;
    if (x >= W - kBorderWidth && x < W) return topRow ? topRight : bottomRow ? bottomRight : right;
    if (topRow) return top;
    if (y >= kBorderWidth && y < captionHeight) return caption;
    if (bottomRow) return bottom;
    return inside;
}

SizeCursor CursorFor(int zone, bool resizeEnabled) {
    if (!resizeEnabled) return SizeCursor::none;
    switch (zone) {
        case bottomLeft:
        case topRight:
            return SizeCursor::northEastSouthWest;
        case bottom:
        case top:
            return SizeCursor::northSouth;
        case bottomRight:
        case topLeft:
            return SizeCursor::northWestSouthEast;
        case left:
        case right:
            return SizeCursor::westEast;
        default:
            return SizeCursor::none;
    }
}

// Offsets hold the cursor's distance from the dragged edge: x or y for a left or top edge, W - x
// or H - y for a right or bottom one. Example: W 300 and a press at x 298 give dx 2. With resizing
// on, even a press inside counts as dragging, and DragStep ignores it.
Grab GrabAt(int x, int y, int W, int H, bool resizeEnabled, int captionHeight, Grab before) {
    Grab grab = before;
    grab.zone = GetPicked(x, y, W, H, captionHeight);
    if (resizeEnabled) {
        switch (grab.zone) {
            case bottomLeft:
                grab.dx = x;
                grab.dy = H - y;
                break;
            case bottom:
                grab.dy = H - y;
                break;
            case bottomRight:
                grab.dx = W - x;
                grab.dy = H - y;
                break;
            case left:
                grab.dx = x;
                break;
            case right:
                grab.dx = W - x;
                break;
            case topLeft:
                grab.dx = x;
                grab.dy = y;
                break;
            case top:
                grab.dy = y;
                break;
            case topRight:
                grab.dx = W - x;
                grab.dy = y;
                break;
            case caption:
                grab.dx = x;
                grab.dy = y;
                break;
            default:
                break;
        }
    } else if (grab.zone == caption) {
        grab.dx = x;
        grab.dy = y;
    }
    grab.dragging = resizeEnabled || grab.zone == caption;
    return grab;
}

// Right and bottom edges take the size straight from the cursor; left and top edges move the
// origin by the cursor's shift and grow the size by as much, so the far edge stays put. Example:
// right with dx 2 and the cursor at 350 gives width 352; left with dx 3 and the cursor at -7 moves
// left by 10 and widens by 10.
Geometry DragStep(const Grab& g, int x, int y, Geometry w) {
    switch (g.zone) {
        case bottomLeft:
            w.left += x - g.dx;
            w.width += g.dx - x;
            w.height = y + g.dy;
            break;
        case bottom:
            w.height = y + g.dy;
            break;
        case bottomRight:
            w.width = x + g.dx;
            w.height = y + g.dy;
            break;
        case left:
            w.left += x - g.dx;
            w.width += g.dx - x;
            break;
        case right:
            w.width = x + g.dx;
            break;
        case topLeft:
            w.left += x - g.dx;
            w.width += g.dx - x;
            w.top += y - g.dy;
            w.height += g.dy - y;
            break;
        case top:
            w.top += y - g.dy;
            w.height += g.dy - y;
            break;
        case topRight:
            w.width = x + g.dx;
            w.top += y - g.dy;
            w.height += g.dy - y;
            break;
        // The screen position of (x, y) less the grab offsets: the window follows the cursor.
        case caption:
            w.left += x - g.dx;
            w.top += y - g.dy;
            break;
        default:
            break;
    }
    return w;
}

// Rect is left, top, right, bottom. Example: client 400 by 300, pieces 4 and 6 5 wide, piece 8 30
// high and piece 2 5 high give {5, 30, 395, 295}.
Rect PanelRect(int clientWidth, int clientHeight, const PieceSizes& p) {
    const int left = p[4].width, top = p[8].height;
    return {left, top, left + clientWidth - p[4].width - p[6].width, top + clientHeight - p[8].height - p[2].height};
}

// Maximise and restore share the slot to the left of close, and minimise goes left of maximise's
// slot whatever restore's width.
CaptionButtons PlaceCaptionButtons(int W, Size icon, Size close, Size maximise, Size restore, Size minimise) {
    CaptionButtons b;
    b.icon = {8, 6, 8 + icon.width, 6 + icon.height};
    const int closeLeft = W - close.width - 8;
    b.close = {closeLeft, 0, closeLeft + close.width, close.height};
    b.maximise = {closeLeft - maximise.width, 0, closeLeft, maximise.height};
    b.restore = {closeLeft - restore.width, 0, closeLeft, restore.height};
    b.minimise = {b.maximise.left - minimise.width, 0, b.maximise.left, minimise.height};
    return b;
}

int WindowWidthForClient(int clientWidth, const PieceSizes& p) { return clientWidth + p[4].width + p[6].width; }

int WindowHeightForClient(int clientHeight, const PieceSizes& p) { return clientHeight + p[8].height + p[2].height; }

}  // namespace components
