/*
 * Checks the pure layout and state rules behind the button, frame and window chrome, with no
 * widgets involved. Button rules cut a three-image strip into one visible image, pick the strip
 * offset from state and checked flag, hit-test with inclusive bounds, and run a small state
 * machine driven by mouse moves and 10 ms ticks. Frame rules lay out nine numbered pieces in
 * keypad positions (7, 8, 9 on top, 1, 2, 3 at the bottom), keeping corners fixed and stretching
 * edges. Chrome rules map a press to a zone, pick a sizing cursor, turn drags into new window
 * geometry, and size the panel and caption buttons from the frame pieces.
 */
#include <gtest/gtest.h>

#include "components/ButtonRules.h"
#include "components/ChromeRules.h"
#include "components/FrameRules.h"

namespace {

using namespace components;

TEST(ButtonRules, AStripOfThreeImagesShowsOneAtATime) {
    // The button's size is the strip's width and a third of its height: 69/3 = 23, 342/3 = 114,
    // and 8/3 truncates to 2.
    EXPECT_EQ(ButtonSizeFor({100, 69}), (Size{100, 23}));
    EXPECT_EQ(ButtonSizeFor({114, 342}), (Size{114, 114}));
    EXPECT_EQ(ButtonSizeFor({10, 8}), (Size{10, 2})) << "a third, truncated";
    // Normal shows rows 0-22, highlighted 23-45, pressed 46-68.
    const struct {
        int state;
        bool checked;
        int offset;
    } cases[] = {{0, false, 0}, {1, false, -23}, {2, false, -46}, {0, true, -23}, {1, true, -23}, {2, true, -46}};
    for (const auto& c : cases) EXPECT_EQ(StripOffset(c.state, c.checked, 69), c.offset) << c.state << c.checked;

    // BasicPick: the control's rectangle in the parent's coordinates, every bound inclusive.
    const struct {
        int x, y;
        bool on;
    } picks[] = {{10, 20, true}, {110, 43, true}, {9, 20, false}, {111, 20, false}, {50, 19, false}, {50, 44, false}};
    for (const auto& p : picks) EXPECT_EQ(BasicPick(10, 20, {100, 69}, p.x, p.y), p.on) << p.x << "," << p.y;
}

// The states a user sees, tick by tick of the 10 ms poll.
TEST(ButtonRules, StatesFollowTheMouse) {
    const Size control{100, 23};
    ButtonStates button;
    // A first move over the control starts polling. Later moves return false while the poll runs.
    EXPECT_TRUE(button.MouseMove(5, 5, control)) << "the first move starts the poll";
    EXPECT_FALSE(button.MouseMove(6, 5, control)) << "already polling";
    // Each tick here that returns true also changes the shown state: 0 to 1 here, and 1 to 0 when
    // the cursor leaves below.
    EXPECT_TRUE(button.Tick(5, 5, control, false));
    EXPECT_EQ(button.State(), 1);

    // Press, drag off and back, release: 2, 0, 2, then 1.
    std::vector<int> seen;
    button.MouseDown();
    seen.push_back(button.State());
    // x 150 is past the 100-pixel width, so while the button is held the state drops to 0. Coming
    // back at x 50 restores 2.
    button.Tick(150, 5, control, true);
    seen.push_back(button.State());
    button.Tick(50, 10, control, true);
    seen.push_back(button.State());
    // Releasing over the control highlights it (1) and clears Pressed.
    button.Tick(50, 10, control, false);
    seen.push_back(button.State());
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 2, 1}));
    EXPECT_FALSE(button.Pressed());

    // Leaving with the button up ends the poll.
    EXPECT_TRUE(button.Tick(-1, 5, control, false));
    EXPECT_EQ(button.State(), 0);
    EXPECT_FALSE(button.Polling());
    // For a height of 23, the move rule takes y 0..23, so 24 misses and 23 hits.
    EXPECT_FALSE(button.MouseMove(5, 24, control)) << "below the control";
    EXPECT_TRUE(button.MouseMove(5, 23, control)) << "the move rule takes the bottom row";
}

// The left button is already down on the first tick and no MouseDown was called, so the press
// never counts as this button's.
TEST(ButtonRules, APressThatBeganElsewhereNeverShowsPressed) {
    const Size control{100, 23};
    ButtonStates button;
    button.MouseMove(1, 1, control);
    for (const auto& [x, leftDown] : std::vector<std::pair<int, bool>>{{150, true}, {50, true}, {60, true}, {60, false}}) {
        button.Tick(x, 5, control, leftDown);
        EXPECT_NE(button.State(), 2) << x;
    }
    EXPECT_EQ(button.State(), 1) << "released over it: highlighted";
}

// Pieces that are not listed keep a value-initialised, zero size.
PieceSizes Sizes(std::initializer_list<std::pair<int, Size>> given) {
    PieceSizes sizes{};
    for (const auto& [number, size] : given) sizes[static_cast<size_t>(number)] = size;
    return sizes;
}

TEST(FrameRules, CornersKeepTheirSizeEdgesStretchOneWay) {
    // The left pieces are 10 wide, the right ones 11, the top row 12 high and the bottom row 9
    // high.
    const PieceSizes all = Sizes(
        {{7, {10, 12}}, {8, {1, 12}}, {9, {11, 12}}, {4, {10, 1}}, {5, {1, 1}}, {6, {11, 1}}, {1, {10, 9}}, {2, {1, 9}}, {3, {11, 9}}});
    for (const Size area : {Size{100, 60}, Size{550, 309}}) {
        const int W = area.width, H = area.height;
        // Rects are {left, top, right, bottom}. For 100x60 the right column starts at 100-11 = 89
        // and the bottom row at 60-9 = 51, so the centre is {10, 12, 89, 51}.
        const std::vector<Piece> expected = {
            {7, {0, 0, 10, 12}},      {1, {0, H - 9, 10, H}},       {4, {0, 12, 10, H - 9}},
            {8, {10, 0, W - 11, 12}}, {5, {10, 12, W - 11, H - 9}}, {2, {10, H - 9, W - 11, H}},
            {9, {W - 11, 0, W, 12}},  {3, {W - 11, H - 9, W, H}},   {6, {W - 11, 12, W, H - 9}},
        };
        EXPECT_EQ(FramePieces(W, H, all), expected) << W << "x" << H;
        // The chrome paints the same rectangles in its own order.
        const std::vector<Piece> chrome = ChromePieces(W, H, all);
        std::vector<int> order;
        for (const Piece& piece : chrome) {
            order.push_back(piece.number);
            for (const Piece& same : expected) {
                if (same.number == piece.number) {
                    EXPECT_EQ(piece.rect, same.rect) << piece.number;
                }
            }
        }
        // The chrome paints the left column (7, 1, 4), then the right column (9, 3, 6), then the
        // middle column (8, 5, 2).
        EXPECT_EQ(order, (std::vector<int>{7, 1, 4, 9, 3, 6, 8, 5, 2}));
    }
    // Only the top and bottom rows (as the About dialog has): the sides and the centre get
    // nothing of their own to draw.
    const PieceSizes rows = Sizes({{7, {10, 12}}, {8, {1, 12}}, {9, {11, 12}}, {1, {10, 9}}, {2, {1, 9}}, {3, {11, 9}}});
    for (const Piece& piece : FramePieces(200, 100, rows)) {
        // Pieces 4 and 6 have zero size, so their rects are zero wide, while the corners keep 10
        // and 11.
        if (piece.number == 4 || piece.number == 6) {
            EXPECT_EQ(piece.rect.Width(), 0) << piece.number;
        }
    }
}

TEST(ChromeRules, ZonesOfAPress) {
    // h8 is the caption height. The border band is 4 pixels on each side: x 0..3 is left and x 4
    // is inside, W-4 is right and W-5 is inside, y 0..3 is top, y 4..28 is caption and y 29 is
    // inside.
    const int W = 550, H = 309, h8 = 29;
    const struct {
        int x, y, zone;
    } cases[] = {
        {2, 2, topLeft},     {W - 2, H - 2, bottomRight}, {100, 10, caption},     {0, 150, left},       {3, 150, left}, {4, 150, inside},
        {W - 4, 150, right}, {W - 5, 150, inside},        {2, H - 1, bottomLeft}, {W - 1, 0, topRight}, {100, 3, top},  {100, 4, caption},
        {100, 28, caption},  {100, 29, inside},           {100, H - 4, bottom},   {100, H - 5, inside},
    };
    for (const auto& c : cases) EXPECT_EQ(GetPicked(c.x, c.y, W, H, h8), c.zone) << c.x << "," << c.y;
}

TEST(ChromeRules, CursorsAndDrags) {
    const int W = 550, H = 309, h8 = 29;
    const struct {
        int zone;
        SizeCursor cursor;
    } cursors[] = {{bottomLeft, SizeCursor::northEastSouthWest},
                   {topRight, SizeCursor::northEastSouthWest},
                   {bottom, SizeCursor::northSouth},
                   {top, SizeCursor::northSouth},
                   {bottomRight, SizeCursor::northWestSouthEast},
                   {topLeft, SizeCursor::northWestSouthEast},
                   {left, SizeCursor::westEast},
                   {right, SizeCursor::westEast},
                   {inside, SizeCursor::none},
                   {caption, SizeCursor::none}};
    for (const auto& c : cursors) {
        EXPECT_EQ(CursorFor(c.zone, true), c.cursor) << c.zone;
        // With resizing off, every zone gets no sizing cursor.
        EXPECT_EQ(CursorFor(c.zone, false), SizeCursor::none) << c.zone;
    }

    const Geometry window{200, 100, W, H};
    // The bottom edge, grabbed 2 pixels above the border's end and dragged 40 down: only
    // the height changes.
    Grab grab = GrabAt(300, H - 2, W, H, true, h8);
    EXPECT_EQ(grab.zone, bottom);
    EXPECT_TRUE(grab.dragging);
    EXPECT_EQ(DragStep(grab, 310, H - 2 + 40, window), (Geometry{200, 100, W, H + 40}));
    // The top-left corner: the far corner stays where it is.
    grab = GrabAt(2, 2, W, H, true, h8);
    // The cursor moves (-10, -20) from (2, 2), so x and y shift by that and width and height grow
    // by 10 and 20.
    EXPECT_EQ(DragStep(grab, -8, -18, window), (Geometry{190, 80, W + 10, H + 20}));
    // The bottom-right corner and the right edge follow the cursor.
    grab = GrabAt(W - 2, H - 2, W, H, true, h8);
    EXPECT_EQ(DragStep(grab, W + 8, H + 8, window), (Geometry{200, 100, W + 10, H + 10}));
    // The caption bar moves without resizing.
    grab = GrabAt(100, 10, W, H, true, h8);
    // The caption moves by (+30, -5), so only x and y change.
    EXPECT_EQ(DragStep(grab, 130, 5, window), (Geometry{230, 95, W, H}));
    grab = GrabAt(100, 100, W, H, true, h8);
    EXPECT_EQ(DragStep(grab, 130, 5, window), window) << "inside: nothing";

    // Without resizing, a border press starts no drag, but the caption bar still moves.
    grab = GrabAt(W - 2, H - 2, W, H, false, h8);
    EXPECT_FALSE(grab.dragging);
    grab = GrabAt(100, 10, W, H, false, h8);
    EXPECT_TRUE(grab.dragging);
    EXPECT_EQ(DragStep(grab, 90, 20, window), (Geometry{190, 110, W, H}));
}

TEST(ChromeRules, PanelAndCaptionButtons) {
    const PieceSizes frame =
        Sizes({{7, {6, 29}}, {8, {1, 29}}, {9, {6, 29}}, {4, {4, 1}}, {6, {5, 1}}, {1, {6, 6}}, {2, {1, 6}}, {3, {6, 6}}});
    // Left comes from piece 4's width (4), top from piece 7's height (29), right is 560-5 (piece
    // 6's width) and bottom is 344-6 (piece 1's height).
    EXPECT_EQ(PanelRect(560, 344, frame), (Rect{4, 29, 555, 338}));
    // 550 + 4 + 5 = 559, and 309 + 29 + 6 = 344.
    EXPECT_EQ(WindowWidthForClient(550, frame), 559);
    EXPECT_EQ(WindowHeightForClient(309, frame), 344);

    // For a 560-wide window, close (40 wide) ends at 560-8 = 552. Maximise and restore share the
    // 28 pixels to its left, and minimise takes the next 28.
    const CaptionButtons b = PlaceCaptionButtons(560, {16, 16}, {40, 20}, {28, 20}, {28, 20}, {28, 20});
    EXPECT_EQ(b.icon, (Rect{8, 6, 24, 22}));
    EXPECT_EQ(b.close, (Rect{512, 0, 552, 20}));
    EXPECT_EQ(b.maximise, (Rect{484, 0, 512, 20}));
    EXPECT_EQ(b.restore, (Rect{484, 0, 512, 20}));
    EXPECT_EQ(b.minimise, (Rect{456, 0, 484, 20}));
}

}  // namespace
