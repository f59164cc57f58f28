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

// What a screen reader says for the marks on buttons and a group of marks, the same wherever they do
// the same.
namespace spoken {
inline constexpr std::string_view narrowColumns = "列幅縮小";     // "＜"
inline constexpr std::string_view restoreColumns = "列幅戻し";    // "＞"
inline constexpr std::string_view compactView = "簡易表示";       // "＜" beside the narrowing
inline constexpr std::string_view fullView = "全表示";            // "＞" beside the restoring
inline constexpr std::string_view nextLevel = "次の階層";         // "▶"
inline constexpr std::string_view previousColumn = "前の列";      // "＜"
inline constexpr std::string_view nextColumn = "次の列";          // "＞"
inline constexpr std::string_view nextPage = "次頁";              // "▼"
inline constexpr std::string_view firstPage = "先頭頁";           // "▲"
inline constexpr std::string_view insertHyphens = "ハイフン挿入";  // "-" between the codes
inline constexpr std::string_view calendarMarks = "カレンダー記号"; // the group of "○ 計画" ... "⇒ 延期"
// Explanation buttons in a strip of buttons, which say what they explain: the button beside one
// serves something else.
inline constexpr std::string_view investigationHelp = "説明（保全履歴調査）";
inline constexpr std::string_view calendarHelp = "説明（カレンダー管理）";
}  // namespace spoken

// A mark drawn on a picture button, so that a user sees what it does; a click on the mark is a
// click on the button, and keys reach it as a button (no key reached the list's "＜" "＞"). A screen
// reader says what it does, spoken, not the mark.
inline void markPictureButton(Label& mark, PictureBox& button, std::string_view text, std::string_view spoken) {
  place(mark, &button, 0, 0, button.width, button.height);
  mark.caption = std::string(text);
  mark.spokenAs = std::string(spoken);
  mark.alignment = 2;
  mark.backColor = palette::white;
  mark.choiceByKeys = true;
  mark.onClick = [&button] { button.click(); };
}

}  // namespace screen
