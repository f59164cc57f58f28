// Design state of the list screen: where every control sits, its first caption and colour, and
// which panel holds it. The load step then places and shows what the mode and the settings need.
#include <initializer_list>
#include <string_view>

#include "lists/list_screen.h"
#include "lists/list_texts.h"
#include "screen/layout.h"
#include "store/messages.h"
#include "store/text_routines.h"

namespace lists {

namespace {

// Picture1 is placed at 60, 60 with 17760 by 10380, so it ends at 17820 across and 10440 down,
// inside these limits. Enlarging that frame means checking both figures here too.
constexpr int kFormWidth = 18000;
constexpr int kFormHeight = 10900;
// Default height for the button helper. The strips are sized around it: in a strip 440 high, a
// button at 40 ends at 400.
constexpr int kButtonH = 360;

// A pointer to the function, so default arguments are lost and a call has to pass the parent and
// all four numbers.
constexpr auto put = screen::place;

// Height comes last here so that it can be left out, while placeButton takes it before the
// caption. Keep the two orders apart when editing.
void button(screen::CommandButton& b, screen::PictureBox* panel, int left, int top, int width,
            std::string_view caption, int height = kButtonH) {
  screen::placeButton(b, panel, left, top, width, height, caption);
}

// As with the button helper, height moves behind the caption. Titles pass 400 or 420 in place of
// the default 330.
void label(screen::Label& l, screen::PictureBox* panel, int left, int top, int width,
           std::string_view caption, int height = 330) {
  screen::placeLabel(l, panel, left, top, width, height, caption);
}

// Leaves the panel hidden, so one that must show from the start needs its visible flag set after
// this call, as Picture27 and Picture44 have. Boxes placed with put do not get their flag cleared.
void panel(screen::PictureBox& p, screen::PictureBox* in, int left, int top, int width, int height,
           screen::Color back = colour::panel) {
  put(p, in, left, top, width, height);
  p.backColor = back;
  p.visible = false;
}

// Sets position and colours only and leaves the visible flag alone, so a table inside a hidden
// panel appears when its panel does.
void grid(screen::Grid& g, screen::PictureBox* in, int left, int top, int width, int height,
          screen::Color fixedColour = colour::panel) {
  put(g, in, left, top, width, height);
  g.backColor = colour::white;
  g.backColorFixed = fixedColour;
}

// Buttons side by side on one row of a strip, 1680 twips apart, as the button bars have them.
struct Captioned {
  // A reference, so the temporary list passed to buttonRow names the form's own buttons and copies
  // none of them.
  screen::CommandButton& button;
  std::string_view caption;
};
// Each button is 1600 wide and the step is 1680, which leaves a gap of 80. From 120 the places are
// 120, 1800, 3480, 5160, 6840 and 8520. The strip's width is not checked, so a longer row has to
// be measured by hand: the sixth button ends at 10120.
void buttonRow(screen::PictureBox& strip, int firstLeft, int top, std::initializer_list<Captioned> buttons) {
  int left = firstLeft;
  for (const Captioned& b : buttons) {
    button(b.button, &strip, left, top, 1600, b.caption);
    left += 1680;
  }
}

// A sort and row-delete panel: its table, a title with three labels beside it, a small button,
// and the two strips at the foot that share one place (sort, then delete).
struct SortPanel {
  // The members are filled by position in the calls below, so changing their order here means
  // changing both calls as well.
  screen::PictureBox& panel;
  screen::Grid& table;
  screen::Label& title;
  std::string_view titleText;
  // Pointers, because C++ has no arrays of references. All three are dereferenced without a test,
  // so none may be null.
  screen::Label* labels[3];
  screen::CommandButton& small;
  screen::PictureBox& sortStrip;
  screen::PictureBox& deleteStrip;
};
// Both sort panels share left edge and size, and only top differs. Inside, the table runs from 600
// to 9000 and the strips from 9120 to 9560, which fits the height of 9600; a taller table would
// run into the strips.
void sortPanel(const SortPanel& p, screen::PictureBox* frame, int top) {
  panel(p.panel, frame, 8720, top, 8800, 9600);
  grid(p.table, &p.panel, 120, 600, 8560, 8400);
  label(p.title, &p.panel, 120, 120, 2400, p.titleText, 400);
  label(*p.labels[0], &p.panel, 2600, 160, 1800, "");
  label(*p.labels[1], &p.panel, 4500, 160, 1800, "");
  label(*p.labels[2], &p.panel, 6400, 160, 1400, "");
  button(p.small, &p.panel, 7900, 120, 780, "");
  // Both strips start hidden on the same rectangle. Code that opens the panel has to show the one
  // it needs and keep the other hidden.
  panel(p.sortStrip, &p.panel, 240, 9120, 8300, 440, colour::frame);
  panel(p.deleteStrip, &p.panel, 240, 9120, 8300, 440, colour::frame);
}

// A paging bar: the next button at 120 and the previous one at 2040, as designed.
void pagingBar(screen::PictureBox& bar, screen::PictureBox* frame, screen::CommandButton& next,
               std::string_view nextCaption, screen::CommandButton& previous,
               std::string_view previousCaption) {
  // The bar spans 120 to 4080 and stops short of the button bars, which begin at 4220. All four
  // paging bars use this one place and start hidden, so showing one means hiding the one before
  // it.
  panel(bar, frame, 120, 9680, 3960, 520, colour::frame);
  button(next, &bar, 120, 60, 1800, nextCaption);
  button(previous, &bar, 2040, 60, 1800, previousCaption);
}

}  // namespace

// app_ is set before the body runs. Layout comes first, so the handlers that wireEvents assigns
// are not yet in place while the controls get their starting values.
ListScreen::ListScreen(store::AppServices& app) : Form(std::string(store::window::lists)), app_(app) {
  layOut();
  wireEvents();
}

// Positions count from the holding control. Picture10 at 60, 60 inside Picture27, itself at 14940,
// 300, therefore stands at 15000, 360 in the frame.
void ListScreen::layOut() {
  caption = std::string(text::caption);
  width = kFormWidth;
  height = kFormHeight;
  backColor = colour::frame;

  // The one control placed without a parent. Everything else placed here sits in it, directly or
  // through a panel.
  put(Picture1, nullptr, 60, 60, 17760, 10380);
  Picture1.backColor = colour::frame;
  screen::PictureBox* frame = &Picture1;

  label(Label2, frame, 120, 240, 2400, text::historyTitle, 420);
  Label2.fontSize = 14;
  Label2.fontBold = true;
  Label2.foreColor = colour::white;
  Label2.backColor = colour::frame;
  for (screen::Label* l : {&Label1, &Label3, &Label4}) {
    l->backColor = colour::white;
    l->borderStyle = 1;
  }
  label(Label1, frame, 3300, 300, 1200, text::pagePrefix);
  label(Label3, frame, 4600, 300, 1800, text::countPrefix);
  label(Label4, frame, 6500, 300, 1400, text::lastPagePrefix);
  label(Label15, frame, 8000, 300, 900, "");
  Label15.backColor = colour::frame;
  // Left of the sort panels' edge (8720), which the list under them keeps: a user reading about
  // the sort still reaches the explanation.
  button(Command24, frame, 2580, 240, 660, "説明");
  // Spans 5880 to 8880 and so shares its space with the end of Label3 (4600 to 6400), the whole of
  // Label4 and most of Label15 (8000 to 8900).
  button(Command53, frame, 5880, 240, 3000, text::sameWorkSelecting);
  Command53.backColor = colour::indicator;
  button(Command41, frame, 16080, 60, 1500, text::preparing, 420);
  Command41.backColor = colour::indicator;

  // The search panel Picture18 starts at 8300 and is 6600 wide, so it ends at 14900, 40 short of
  // this box.
  panel(Picture27, frame, 14940, 300, 960, 480, colour::frame);  // clear of the search panel's edge
  // Undoes the hiding done by the panel helper, since the two width buttons belong to the list
  // from the start.
  Picture27.visible = true;
  put(Picture10, &Picture27, 60, 60, 400, 360);
  put(Picture9, &Picture27, 500, 60, 400, 360);
  Picture10.backColor = colour::white;
  Picture9.backColor = colour::white;
  screen::markPictureButton(shrinkMark, Picture10, "＜", screen::spoken::narrowColumns);
  screen::markPictureButton(restoreMark, Picture9, "＞", screen::spoken::restoreColumns);

  // The list ends at 900 + 8680 = 9580, which leaves 100 above the bars at 9680. A taller list
  // would run under them.
  grid(f8Grid1, frame, 120, 900, 17520, 8680, colour::fixedCell);

  pagingBar(Picture4, frame, Command1, "次　項", Command2, "前　項");
  pagingBar(Picture2, frame, Command17, "次　　項", Command42, "前　項");
  // Picture6 turns the pages of the whole ledger list and Picture8 those of its filter hits. The
  // ledger filter swaps the two by their visible flags.
  pagingBar(Picture6, frame, Command9, "次　項", Command10, "前　項");
  pagingBar(Picture8, frame, Command18, "次　項", Command45, "前項");

  // The button bars: one row, the buttons of a running filter on the places they replace.
  panel(Picture3, frame, 4220, 9680, 12000, 520, colour::frame);
  // The row takes 120 to 8440, so Command62 at 8520 and Command6 at 10320 follow it without
  // overlap.
  buttonRow(Picture3, 120, 80,
            {{Command3, "決　定"},
             {Command19, "複  写"},
             {Command5, "絞　込"},
             {Command34, "削　除"},
             {Command8, "Sort"}});
  // Starting at 3480 puts Command4 on the place of Command5, Command46 on that of Command34 and
  // Command43 on that of Command8. The visible flags decide which of each pair the user sees.
  buttonRow(Picture3, 3480, 80, {{Command4, "絞込開始"}, {Command46, "再絞込"}, {Command43, "Excel出力"}});
  button(Command7, &Picture3, 3480, 80, 1600, "絞込解除");
  button(Command62, &Picture3, 8520, 80, 1700, "リスト切り替え");
  button(Command6, &Picture3, 10320, 80, 1600, "閉じる");

  // Same rectangle as Picture3, so only one of the two bars can be in use at a time. This one
  // carries the ledger list's buttons.
  panel(Picture7, frame, 4220, 9680, 12000, 520, colour::frame);
  buttonRow(Picture7, 120, 80,
            {{Command14, "決　定"},
             {Command20, "複  写"},
             {Command13, "絞　込"},
             {Command33, "削　除"},
             {Command12, "Sort"},
             {Command11, "閉じる"}});
  buttonRow(Picture7, 3480, 80, {{Command15, "絞込開始"}, {Command47, "再絞込"}, {Command44, "Excel出力"}});
  // Only a starting place: the ledger filter's handlers move this button along the row as the
  // filter advances.
  button(Command16, &Picture7, 3480, 80, 1600, "絞込解除");

  // Command13_Click moves the panel back to 8300, 0 when it opens, so a new design position has to
  // be changed there too.
  panel(Picture18, frame, 8300, 0, 6600, 1560);
  Picture18.tabWithWindow = true;  // its conditions come from the list's cells, 絞込開始 is on the bar
  grid(MSFlexGrid1, &Picture18, 60, 60, 5200, 1080);
  // Placed with put, which does not hide it, hence the explicit flag below. Its text ends up in
  // column 2 of the current condition row when the box loses the focus.
  put(Text1, &Picture18, 2000, 60, 3200, 330);
  Text1.visible = false;
  button(Command32, &Picture18, 5340, 60, 1140, "未完", 330);
  button(Command48, &Picture18, 5340, 420, 1140, "行消", 330);
  button(Command50, &Picture18, 5340, 780, 1140, "名消", 330);
  button(Command55, &Picture18, 60, 1170, 1200, "設表", 330);
  button(Command51, &Picture18, 5340, 1170, 1140, "閉じる", 330);
  put(Picture19, &Picture18, 1400, 1200, 300, 300);
  put(Picture23, &Picture18, 1760, 1200, 300, 300);
  Picture19.choiceByKeys = Picture23.choiceByKeys = true;  // the panel off the rows a user reads
  Picture19.spokenAs = "条件枠を上へ";
  Picture23.spokenAs = "条件枠を下へ";

  // Covers 1900 to 16300 across and 200 to 9500 down, most of the list, but stops above the bars
  // at 9680.
  panel(Picture41, frame, 1900, 200, 14400, 9300);
  grid(f5Grid9, &Picture41, 120, 600, 14160, 7900);
  f5Grid9.homeEndAlongRow = true;  // its filter takes the cell: the column matters
  label(Label74, &Picture41, 120, 120, 3600, "保全履歴一覧リスト", 400);
  label(Label16, &Picture41, 3900, 160, 2000, "");
  label(Label73, &Picture41, 6000, 160, 2000, "");
  panel(Picture44, &Picture41, 120, 8640, 14160, 520, colour::frame);
  // Shown within its hidden panel, so making Picture41 visible is enough to bring the buttons with
  // it.
  Picture44.visible = true;
  buttonRow(Picture44, 120, 80,
            {{Command72, "決 定"},
             {Command63, "複　写"},
             {Command74, "絞り込み"},
             {Command71, "絞り込解除"},
             {Command73, "閉じる"}});

  // The braces follow the member order of SortPanel. With top 200 the panel ends at 9800 in the
  // frame.
  sortPanel({Picture12,
             f8Grid3,
             Label14,
             "保全履歴Sort",
             {&Label10, &Label11, &Label12},
             Command31,
             Picture15,
             Picture16},
            frame, 200);
  buttonRow(Picture15, 60, 40,
            {{Command29, "Sort開始"}, {Command28, "登　録"}, {Command26, "行削除"}, {Command27, "閉じる"}});
  // Without a start button the others move one place left: Command38, which deletes a row, stands
  // at 1740, where the sort strip has Command28 for registering.
  buttonRow(Picture16, 60, 40, {{Command40, "登　録"}, {Command38, "行削除"}, {Command39, "閉じる"}});
  // Set 160 lower than the history panel and otherwise laid out the same; it ends at 9960, still
  // inside the frame's 10380.
  sortPanel({Picture11,
             f8Grid2,
             Label6,
             "設備台帳Sort",
             {&Label7, &Label8, &Label9},
             Command30,
             Picture13,
             Picture14},
            frame, 360);
  buttonRow(Picture13, 60, 40,
            {{Command21, "Sort開始"}, {Command22, "登　録"}, {Command25, "行削除"}, {Command23, "閉じる"}});
  buttonRow(Picture14, 60, 40, {{Command37, "登　録"}, {Command35, "行削除"}, {Command36, "閉じる"}});

  panel(Picture21, frame, 12600, 5880, 4800, 2400);
  // Fills the outer panel up to a margin of 60 on each side (4800 - 120 = 4680). Only the outer
  // panel is hidden, so its flag alone opens and closes the pair.
  put(Picture22, &Picture21, 60, 60, 4680, 2280);
  Picture22.backColor = colour::panel;
  label(Label5, &Picture22, 120, 120, 2400, "Excel出力形式");
  button(Command57, &Picture22, 120, 600, 1400, "G/標準");
  button(Command58, &Picture22, 1620, 600, 1400, "文字列 ＠");
  button(Command59, &Picture22, 120, 1200, 1400, "開　始");
  button(Command61, &Picture22, 1620, 1200, 1400, "説明");
  button(Command60, &Picture22, 3120, 1200, 1400, "閉じる");

  panel(Picture25, frame, 12120, 1680, 4200, 1500);
  // The same pairing with a margin of 60: Command13_Click and Command16_Click hide Picture25 and
  // leave this inner box alone.
  put(Picture26, &Picture25, 60, 60, 4080, 1380);
  Picture26.backColor = colour::panel;
  label(Label43, &Picture26, 120, 120, 3800, "機器名枠幅変更");
  put(Combo6, &Picture26, 120, 540, 1600, 330);
  button(Command56, &Picture26, 1860, 520, 1000, "決　定");
  button(Command49, &Picture26, 2940, 520, 1000, "閉じる");

  // Spans 8000 to 17600 and so lies across the search panel's place. Command13_Click hides it
  // before opening that panel.
  panel(Picture20, frame, 8000, 0, 9600, 4800);
  grid(MSFlexGrid2, &Picture20, 120, 120, 9360, 4000);
  button(Command54, &Picture20, 120, 4260, 1600, "設定完了");
  button(Command52, &Picture20, 1800, 4260, 1600, "閉じる");
}

// The handlers hold the form's address, so the form has to stay where it is for as long as its
// controls can fire. A new control does nothing until it is connected here.
void ListScreen::wireEvents() {
  // Pages of both lists.
  Command1.onClick = [this] { Command1_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command17.onClick = [this] { Command17_Click(); };
  Command42.onClick = [this] { Command42_Click(); };
  Command9.onClick = [this] { Command9_Click(); };
  Command10.onClick = [this] { Command10_Click(); };
  Command18.onClick = [this] { Command18_Click(); };
  Command45.onClick = [this] { Command45_Click(); };

  // Widths, the width panel and the condition panel's places.
  Picture9.onClick = [this] { Picture9_Click(); };
  Picture10.onClick = [this] { Picture10_Click(); };
  Label2.onClick = [this] { Label2_Click(); };
  Command56.onClick = [this] { Command56_Click(); };
  Command49.onClick = [this] { Command49_Click(); };
  Picture19.onClick = [this] { Picture19_Click(); };
  Picture23.onClick = [this] { Picture23_Click(); };

  // Condition panel, both filters, the cell-format switch and the explanation.
  f8Grid1.onClick = [this] { f8Grid1_Click(); };
  f8Grid1.onEdgePage = [this](bool last) { turnToEdgePage(last); };
  MSFlexGrid1.onClick = [this] { MSFlexGrid1_Click(); };
  // The key is passed on by reference, so a change made in Text1_KeyPress reaches the caller.
  Text1.onKeyPress = [this](int& keyAscii) { Text1_KeyPress(keyAscii); };
  // Leaving the condition box keeps the typed condition in its cell, without moving on.
  Text1.onLeave = [this] {
    // Takes the row that is current at the moment of leaving. Column 0 holds the number of the
    // list column to be tested; if it is empty the typed text is dropped, since a condition
    // without a column could not be applied.
    const int r = MSFlexGrid1.row();
    if (!MSFlexGrid1.textMatrix(r, 0).empty())
      MSFlexGrid1.setTextMatrix(r, 2, store::trimBlanks(Text1.text()));
  };
  Command48.onClick = [this] { Command48_Click(); };
  Command50.onClick = [this] { Command50_Click(); };
  Command55.onClick = [this] { Command55_Click(); };
  Command51.onClick = [this] { Command51_Click(); };
  Picture18.onMouseDown = [this](int b, int sh, int x, int y) { Picture18_MouseDown(b, sh, x, y); };
  Picture18.onMouseUp = [this](int b, int sh, int x, int y) { Picture18_MouseUp(b, sh, x, y); };
  Picture18.onDragDrop = [this](screen::Control& source, int x, int y) { Picture18_DragDrop(source, x, y); };
  Command5.onClick = [this] { Command5_Click(); };
  Command32.onClick = [this] { Command32_Click(); };
  Command4.onClick = [this] { Command4_Click(); };
  Command46.onClick = [this] { Command46_Click(); };
  Command7.onClick = [this] { Command7_Click(); };
  Command13.onClick = [this] { Command13_Click(); };
  Command15.onClick = [this] { Command15_Click(); };
  Command47.onClick = [this] { Command47_Click(); };
  Command16.onClick = [this] { Command16_Click(); };
  Command43.onClick = [this] { Command43_Click(); };
  Command57.onClick = [this] { Command57_Click(); };
  Command58.onClick = [this] { Command58_Click(); };
  Command59.onClick = [this] { Command59_Click(); };
  Command60.onClick = [this] { Command60_Click(); };
  Command61.onClick = [this] { Command61_Click(); };
  Command24.onClick = [this] { Command24_Click(); };
  // Sort and delete panels of both lists, and their register steps.
  Command8.onClick = [this] { Command8_Click(); };
  Command34.onClick = [this] { Command34_Click(); };
  Command29.onClick = [this] { Command29_Click(); };
  Command26.onClick = [this] { Command26_Click(); };
  Command38.onClick = [this] { Command38_Click(); };
  Command28.onClick = [this] { Command28_Click(); };
  Command40.onClick = [this] { Command40_Click(); };
  Command27.onClick = [this] { Command27_Click(); };
  Command39.onClick = [this] { Command39_Click(); };
  f8Grid3.onClick = [this] { f8Grid3_Click(); };
  Command12.onClick = [this] { Command12_Click(); };
  Command21.onClick = [this] { Command21_Click(); };
  Command22.onClick = [this] { Command22_Click(); };
  Command23.onClick = [this] { Command23_Click(); };
  Command33.onClick = [this] { Command33_Click(); };
  Command35.onClick = [this] { Command35_Click(); };
  Command36.onClick = [this] { Command36_Click(); };
  Command37.onClick = [this] { Command37_Click(); };
  Command25.onClick = [this] { Command25_Click(); };
  f8Grid2.onClick = [this] { f8Grid2_Click(); };
  // Hand-over of the chosen record, same-work picking and the history overview.
  Command3.onClick = [this] { Command3_Click(); };
  Command19.onClick = [this] { Command19_Click(); };
  Command6.onClick = [this] { Command6_Click(); };
  Command14.onClick = [this] { Command14_Click(); };
  Command20.onClick = [this] { Command20_Click(); };
  Command11.onClick = [this] { Command11_Click(); };
  Command54.onClick = [this] { Command54_Click(); };
  Command52.onClick = [this] { Command52_Click(); };
  MSFlexGrid2.onClick = [this] { MSFlexGrid2_Click(); };
  Command62.onClick = [this] { Command62_Click(); };
  f5Grid9.onClick = [this] { f5Grid9_Click(); };
  Command74.onClick = [this] { Command74_Click(); };
  Command71.onClick = [this] { Command71_Click(); };
  Command72.onClick = [this] { Command72_Click(); };
  Command63.onClick = [this] { Command63_Click(); };
  Command73.onClick = [this] { Command73_Click(); };
}

}  // namespace lists
