#pragma once

// The rules of the themed button, without a toolkit: a picture of three equally tall
// images stacked (normal, highlighted, pressed), one shown at a time, and the state that
// follows the mouse through a 10 ms poll.
namespace components {

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// The control shows one image: the picture's width and a third of its height.
Size ButtonSizeFor(Size picture);

// Where the picture is drawn (its top, 0 or negative) so that the image for the state shows:
// normal (state 0, not checked) the first, highlighted (state 1, or 0 when checked) the
// second, pressed (state 2) the third.
int StripOffset(int state, bool checked, int pictureHeight);

// Whether (x, y), in the parent's coordinates, lies on a control at (left, top) showing
// that picture; every bound is inclusive.
bool BasicPick(int left, int top, Size picture, int x, int y);

// The state of one button: 0 normal, 1 highlighted (mouse over), 2 pressed.
class ButtonStates {
public:
    // A press on the button: pressed, shown pressed.
    void MouseDown();
    // A move over the button; true when the poll must start.
    bool MouseMove(int x, int y, Size control);
    // One tick of the poll, with the cursor in the control's coordinates and the left
    // button's state; true when the control must be repainted. Stops the poll once the
    // cursor is outside with the button up.
    bool Tick(int x, int y, Size control, bool leftDown);

    int State() const { return state; }
    bool Pressed() const { return pressed; }
    bool Polling() const { return polling; }

private:
    int state = 0;
    int paintedState = 0;
    bool pressed = false;
    bool polling = false;
};

}  // namespace components
