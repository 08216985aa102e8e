#include "components/ButtonRules.h"

namespace components {

namespace {

bool Inside(int x, int y, Size control) { return x >= 0 && x < control.width && y >= 0 && y < control.height; }

}  // namespace

Size ButtonSizeFor(Size picture) { return {picture.width, picture.height / 3}; }

int StripOffset(int state, bool checked, int pictureHeight) {
    if (state == 2) return -2 * pictureHeight / 3;
    if (state == 1 || checked) return -pictureHeight / 3;
    return 0;
}

bool BasicPick(int left, int top, Size picture, int x, int y) {
    return x >= left && x <= left + picture.width && y >= top && y <= top + picture.height / 3;
}

void ButtonStates::MouseDown() {
    pressed = true;
    state = 2;
}

bool ButtonStates::MouseMove(int x, int y, Size control) {
    // The bottom row counts here (0 <= y <= height), as the poll's rule does not.
    if (polling || x < 0 || x >= control.width || y < 0 || y > control.height) return false;
    polling = true;
    return true;
}

bool ButtonStates::Tick(int x, int y, Size control, bool leftDown) {
    const bool inside = Inside(x, y, control);
    if (!leftDown) {
        pressed = false;
        state = inside ? 1 : 0;
        if (!inside) polling = false;
    } else if (pressed) {
        state = inside ? 2 : 0;
    }
    // A press that began elsewhere leaves the state as it is.
    if (state == paintedState) return false;
    paintedState = state;
    return true;
}

}  // namespace components
