#pragma once
// Design-time placing of controls, as the screens' constructors lay them out: a control into its
// container (nullptr: the form) at a place in twips from the container's origin.
#include <string>
#include <string_view>

#include "screen/control.h"
#include "screen/palette.h"

namespace screen {

inline void place(Control& c, PictureBox* in, int left, int top, int width, int height) {
  c.container = in;
  c.move(left, top, width, height);
}

// A button in the graphical style, in the colour of buttons at rest.
inline void placeButton(CommandButton& b, PictureBox* in, int left, int top, int width, int height,
                        std::string_view caption) {
  place(b, in, left, top, width, height);
  b.caption = std::string(caption);
  b.style = 1;
  b.backColor = palette::button;
}

inline void placeLabel(Label& l, PictureBox* in, int left, int top, int width, int height,
                       std::string_view caption) {
  place(l, in, left, top, width, height);
  l.caption = std::string(caption);
}

// A mark drawn on a picture button, so that a user sees what it does; a click on the mark is a
// click on the button, and keys reach it as a button (no key reached the list's "＜" "＞").
inline void markPictureButton(Label& mark, PictureBox& button, std::string_view text) {
  place(mark, &button, 0, 0, button.width, button.height);
  mark.caption = std::string(text);
  mark.alignment = 2;
  mark.backColor = palette::white;
  mark.choiceByKeys = true;
  mark.onClick = [&button] { button.click(); };
}

}  // namespace screen
