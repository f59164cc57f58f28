// Design state of the calendar results window: where every control sits, its caption and colour,
// which panel holds it, and the wiring of its events. The load step applies the settings and the
// grid's layout over this.
#include <string_view>

#include "calendar/calendar_results_screen.h"
#include "calendar/calendar_results_texts.h"
#include "screen/layout.h"
#include "store/messages.h"

namespace calendar {

namespace {

// Builds the calendar results window in its constructor: the controls are placed and coloured
// first, then their click and key events are tied to the window's handlers. Small helpers take one
// rectangle together with its holding panel, so position, caption and colour are set in a single
// call. Panels that open on demand start hidden. The load step later adjusts the grid's left edge
// and width and fills several captions left empty here.
constexpr screen::Color kWindow = 0xFAF0E6;
constexpr screen::Color kTitle = 0xE6D8AD;
constexpr screen::Color kWhite = 0xFFFFFF;
constexpr screen::Color kSheetLabel = 0xF5F0FF;
constexpr screen::Color kEditor = 0xF5F0FF;
constexpr int kButtonHeight = 420;

// Coordinates count from the holding panel's corner; a null panel puts the control on the window
// itself.
struct Place {
  screen::PictureBox* panel;
  int left, top, width, height;
};

void button(screen::CommandButton& b, Place at, std::string_view caption) {
  screen::placeButton(b, at.panel, at.left, at.top, at.width, at.height, caption);
}

// The default colour suits labels lying directly on the window; a label on a panel of another
// colour must pass that colour, or it shows as a patch.
void label(screen::Label& l, Place at, std::string_view caption, screen::Color back = kWindow) {
  screen::placeLabel(l, at.panel, at.left, at.top, at.width, at.height, caption);
  l.backColor = back;
}

void panel(screen::PictureBox& p, Place at, screen::Color back, bool shown) {
  screen::place(p, at.panel, at.left, at.top, at.width, at.height);
  p.backColor = back;
  p.visible = shown;
}

// The background is fixed to the title colour because the mark options all lie on Picture9, which
// has that colour.
void option(screen::OptionButton& o, Place at, std::string_view caption) {
  screen::place(o, at.panel, at.left, at.top, at.width, at.height);
  o.caption = std::string(caption);
  o.backColor = kTitle;
}

}  // namespace

CalendarResultsScreen::CalendarResultsScreen(store::AppServices& app)
    : Form(std::string(store::window::calendarResults)), app_(app) {
  // Both steps touch only controls and members, not the record; the ledger is read later, in
  // Form_Load.
  layOutControls();
  wireEvents();
}

void CalendarResultsScreen::layOutControls() {
  caption = text::windowCaption;
  width = 18450;
  height = 4800;
  backColor = kWindow;

  label(Label10, {nullptr, 120, 150, 2200, 300}, "点検･整備カレンダー");
  Label10.fontBold = true;
  label(Label12, {nullptr, 2440, 150, 900, 300}, "開始年月", kTitle);
  label(Label11, {nullptr, 3380, 150, 1000, 300}, "", kWhite);
  label(Label3, {nullptr, 4600, 150, 1000, 300}, "★ 故障");
  label(Label7, {nullptr, 5640, 150, 1100, 300}, "◆ 他作業");
  panel(Picture10, {nullptr, 7000, 100, 420, 380}, kWhite, true);
  label(narrowArrow, {&Picture10, 20, 20, 360, 320}, "＜", kWhite);
  panel(Picture3, {nullptr, 7480, 100, 420, 380}, kWhite, true);
  label(restoreArrow, {&Picture3, 20, 20, 360, 320}, "＞", kWhite);
  // Picture7 gets its own place two lines further down; only its address is needed here.
  label(closeMark, {&Picture7, 20, 20, 360, 320}, "×", kTitle);
  narrowArrow.alignment = restoreArrow.alignment = closeMark.alignment = 2;  // in the middle of the button
  panel(Picture7, {nullptr, 7960, 100, 420, 380}, kTitle, true);

  // Spans 120 to 18120 of the 18450 wide window. Form_Load sets left and width again, depending on
  // whether the sheet labels are shown.
  screen::place(f3Grid1, nullptr, 120, 600, 18000, 2820);

  // Inspection-sheet labels beside the planned rows.
  panel(Picture2, {nullptr, 60, 600, 360, 2820}, kWindow, false);
  // Stands beside the grid's heading row: the panel has the grid's top (600) and height (2820).
  label(Label35, {&Picture2, 20, 20, 320, 330}, "点", kTitle);
  screen::Label* sheets[] = {&Label30, &Label31, &Label32, &Label33, &Label34};
  for (int r = 1; r <= 5; ++r) {
    // The step of 350 equals the grid's row height set in layOutGrid, so label r stays beside row
    // r: label 1 at 370, label 5 at 1770. Change both together.
    label(*sheets[r - 1], {&Picture2, 20, 20 + 350 * r, 320, 330}, "", kSheetLabel);
    sheets[r - 1]->borderStyle = 1;
  }

  panel(Picture9, {nullptr, 120, 3560, 8600, 480}, kTitle, true);
  Picture9.spokenAs = std::string(screen::spoken::calendarMarks);
  option(Option1, {&Picture9, 60, 60, 1200, 360}, "○ 計画　");
  option(Option2, {&Picture9, 1300, 60, 1200, 360}, "● 実施");
  option(Option3, {&Picture9, 2540, 60, 1500, 360}, "△ 非計画　　");
  option(Option4, {&Picture9, 4080, 60, 1200, 360}, "取り消し");
  option(Option5, {&Picture9, 5320, 60, 1700, 360}, "▲ 非計画実施");
  option(Option6, {&Picture9, 7060, 60, 1400, 360}, "⇒ 延期　");

  button(Command16, {nullptr, 9000, 3590, 1300, kButtonHeight}, "行削除");
  button(Command1, {nullptr, 10500, 3590, 1300, kButtonHeight}, "説　明");
  button(Command10, {nullptr, 14700, 3590, 1500, kButtonHeight}, "登　録");
  button(Command11, {nullptr, 16400, 3590, 1500, kButtonHeight}, "閉じる");

  // Work-item pick panel.
  panel(Picture1, {nullptr, 10320, 20, 4600, 3200}, kTitle, false);
  // The caption is empty here; Form_Load gives it the heading of the work-item column.
  label(Label1, {&Picture1, 120, 80, 4300, 300}, "", kTitle);
  screen::place(List1, &Picture1, 120, 420, 4300, 2260);
  List1.backColor = kWhite;
  // Leaving the list without a pick, as on the other screens' lists (and by Escape).
  button(pickListClose, {&Picture1, 120, 2740, 1200, 360}, "閉じる");

  // Cycle panel.
  panel(Picture8, {nullptr, 10680, 240, 3400, 1000}, kTitle, false);
  label(Label21, {&Picture8, 100, 100, 1000, 330}, "周期入力", kTitle);
  screen::place(Combo3, &Picture8, 1120, 100, 900, 330);
  Combo3.backColor = kWhite;
  label(Label24, {&Picture8, 2060, 100, 500, 330}, "ヶ月", kTitle);
  button(Command14, {&Picture8, 100, 500, 1300, 380}, "決　定");
  button(Command15, {&Picture8, 1500, 500, 1300, 380}, "閉じる");

  screen::place(Text1, nullptr, 460, 960, 3480, 340);
  Text1.backColor = kEditor;
  Text1.imeMode = 4;
  // The editor stays hidden until a grid step needs it, and Form_Load hides it again.
  Text1.visible = false;

  // Form_Load writes the ledger and history numbers into Label4 and Label5, then hides them along
  // with Label2 and Label6.
  label(Label4, {nullptr, 12000, 150, 800, 300}, "");
  label(Label5, {nullptr, 12900, 150, 800, 300}, "");
  label(Label2, {nullptr, 13800, 150, 900, 300}, "保全履歴");
  label(Label6, {nullptr, 14800, 150, 900, 300}, "機器台帳");
}

// The handlers capture this, so they are valid only as long as the window object stays where it
// was built.
void CalendarResultsScreen::wireEvents() {
  closeControl = &Command11;  // the title bar's close goes back as "閉じる" does
  f3Grid1.onClick = [this] { f3Grid1_Click(); };
  Option1.onClick = [this] { selectPlanOption(); };
  Option2.onClick = [this] { selectDoneOption(); };
  Text1.onKeyPress = [this](int& keyAscii) { Text1_KeyPress(keyAscii); };
  List1.onClick = [this] { List1_Click(); };
  pickListClose.onClick = [this] { Picture1.visible = false; };
  Command14.onClick = [this] { Command14_Click(); };
  Command15.onClick = [this] { Command15_Click(); };
  Command16.onClick = [this] { Command16_Click(); };
  Command1.onClick = [this] { Command1_Click(); };
  Command10.onClick = [this] { Command10_Click(); };
  Command11.onClick = [this] { Command11_Click(); };
  // The arrow label covers nearly the whole panel (360 by 320 inside 420 by 380), so label and
  // panel need the same handler; with only one wired, part of the button would not react. The
  // other two small buttons are wired the same way.
  Picture10.onClick = [this] { Picture10_Click(); };
  narrowArrow.onClick = [this] { Picture10_Click(); };
  Picture3.onClick = [this] { Picture3_Click(); };
  restoreArrow.onClick = [this] { Picture3_Click(); };
  Picture7.onClick = [this] { Picture7_Click(); };
  closeMark.onClick = [this] { Picture7_Click(); };
  screen::Label* sheets[] = {&Label30, &Label31, &Label32, &Label33, &Label34};
  // The row is captured by value, so each label keeps its own number after the loop ends.
  for (int r = 1; r <= 5; ++r) sheets[r - 1]->onClick = [this, r] { sheetLabelClick(r); };
}

}  // namespace calendar
