#pragma once
#include "components/ButtonRules.h"
#include "components/FrameRules.h"

// The rules of the custom window chrome, without a toolkit: where a press lands (the zones
// of GetPicked), what the cursor shows there, what a drag from it does to the window, where
// the content panel and the caption buttons go.
namespace components {

// Zones, numbered like the Part's hit zones.
enum Zone { bottomLeft = 0, bottom = 1, bottomRight = 2, left = 3, inside = 4, right = 5, topLeft = 6, top = 7, topRight = 8, caption = 9 };

constexpr int kBorderWidth = 4;

// The zone of (x, y) in a window W by H whose caption bar is captionHeight (h8) high.
int GetPicked(int x, int y, int width, int height, int captionHeight);

enum class SizeCursor { none, northEastSouthWest, northSouth, northWestSouthEast, westEast };
SizeCursor CursorFor(int zone, bool resizeEnabled);

// What a press in a zone records: the grab offsets and whether a drag has begun.
struct Grab {
    int zone = inside;
    int dx = 0, dy = 0;
    bool dragging = false;
};
// Offsets a zone does not use keep the values of `before`.
Grab GrabAt(int x, int y, int width, int height, bool resizeEnabled, int captionHeight, Grab before = {});

// The window's place and size on the screen.
struct Geometry {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Geometry&) const = default;
};
// One step of a drag: the cursor at (x, y) in the window's coordinates. The zone decides:
// resizing by a corner or an edge, moving by the caption bar, nothing inside.
Geometry DragStep(const Grab& grab, int x, int y, Geometry window);

// The content panel inside a window client area (InitPanelSize).
Rect PanelRect(int clientWidth, int clientHeight, const PieceSizes& pictures);

// The five caption buttons (Resize): icon, close, maximise, restore and minimise.
struct CaptionButtons {
    Rect icon, close, maximise, restore, minimise;
};
// Each button's size is one image of its strip.
CaptionButtons PlaceCaptionButtons(int windowWidth, Size icon, Size close, Size maximise, Size restore, Size minimise);

// The window size that gives the content panel that client size (SetClientWidth and
// SetClientHeight while the chrome is on).
int WindowWidthForClient(int clientWidth, const PieceSizes& pictures);
int WindowHeightForClient(int clientHeight, const PieceSizes& pictures);

}  // namespace components
