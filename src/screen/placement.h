#pragma once
// Where a small window opened for another one goes (the keypad): inside the screen, clear of the
// buttons of the window it serves wherever the screen has room, else over as few of them as it
// can. All in twips, on the screen; a window's place is that of its frame as shown.
#include <vector>

#include "screen/form.h"

namespace screen {

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
  bool empty() const { return width <= 0 || height <= 0; }
  // Whether the two share some area (touching edges do not).
  bool intersects(const Rect& o) const {
    return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
  }
};

// What the window system draws around a window's client area (title bar, borders).
struct FrameMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The shown controls of a window where they lie on the screen, cut to the window and their panels
// (a button a panel lies over still counts: the panel may close while the other window is open).
// Buttons are the command buttons; fields the controls a user types into or picks from (grids,
// boxes, lists, options, clickable labels).
struct ShownControls {
  std::vector<Rect> buttons;
  std::vector<Rect> fields;
};
ShownControls shownControls(const Form& form);

// The place for a window of this size serving `served`: inside `screen`, over as few of the served
// window's shown buttons as can be, then over as little of its fields, then nearest to wanted
// (its left and top).
Rect placeBeside(const Form& served, int width, int height, const Rect& screen, int wantedLeft,
                 int wantedTop);

// The same for a window whose client area has this size and whose frame, drawn around it, these
// margins: the whole frame is what is placed (wanted: the client area's left and top). Returns
// the client area's place.
Rect placeFrameBeside(const Form& served, int width, int height, const FrameMargins& frame,
                      const Rect& screen, int wantedLeft, int wantedTop);

// The client area moved as little as it takes for the frame drawn around it to lie on the screen.
// A frame wider or taller than the screen starts at the screen's left or top edge: the title bar
// and its close stay in reach.
Rect keepFrameOnScreen(const Rect& client, const FrameMargins& frame, const Rect& screen);

}  // namespace screen
