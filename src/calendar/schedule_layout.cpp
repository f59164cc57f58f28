// Design state of the planned-work screen (both faces), the wiring of its events, and the column
// layout of the schedule grid for the stored period.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

#include "calendar/schedule_screen.h"
#include "calendar/schedule_texts.h"
#include "platform/numbers.h"
#include "screen/layout.h"
#include "store/settings_entries.h"

namespace calendar {

namespace sh = store::shared;

namespace {

constexpr int kBarWidth = 18615;
constexpr int kBarHeight = 615;
constexpr int kRowHeight = 350;
// Columns 0 to 11 describe the machine and its calendar row in every layout, and the periods start
// at column 12. The grid's restore step and the five-year listing use 11 and 12 as plain numbers,
// so they must change together with this.
constexpr int kKeyColumns = 12;
// Six months fill columns 12 to 17, so the planned total is 18 and the actual one 19. Twelve
// months fill 12 to 23, with the totals in 24 and 25.
constexpr int kSixMonthLast = 18;     // L: planned total column of the six-month layout
constexpr int kTwelveMonthLast = 24;  // L of the twelve-month layout
// Twelve key columns, five years (12 to 16) and two totals (17 and 18).
constexpr int kFiveYearColumns = 19;
constexpr int kMonthWidth = 1000;
constexpr int kYearWidth = 3650;
constexpr int kTotalWidth = 1100;

using screen::place;

// Takes the caption before the position, unlike screen::placeLabel, so the calls below read as
// text first and numbers after.
void label(screen::Label& l, screen::PictureBox* in, std::string_view caption, int left, int top, int width,
           int height = 375) {
  screen::placeLabel(l, in, left, top, width, height, caption);
}

// Places the button and then sets its caption; the default height of 450 is overridden with 495
// for most buttons in the header bars and the conditions panel.
void button(screen::CommandButton& b, screen::PictureBox* in, std::string_view caption, int left, int top,
            int width, int height = 450) {
  place(b, in, left, top, width, height);
  b.caption = std::string(caption);
}

}  // namespace

// Turns the stored text into a usable width: 2400.5 rounds to the even 2400, 45000 is cut to 30000
// and a negative value becomes 0. The limits are applied before the cast, so a huge number cannot
// overflow the int. A 0 is passed on as 0; the default of 2400 is set elsewhere, in the table
// itself.
int contentColumnWidth(const store::SharedSettings& settings) {
  const long long twips = platform::roundHalfEven(settings.number(sh::scheduleContentColumnWidth));
  return static_cast<int>(std::clamp<long long>(twips, 0, 30000));
}

// The schedule face is laid out first because the daily face puts its date panel into Picture1,
// which the schedule layout places. The settings are not read here; what depends on them waits for
// Form_Load.
PlannedWorkScreen::PlannedWorkScreen(store::AppServices& app) : screen::Form("Form4"), app_(app) {
  width = 18900;
  height = 10700;
  layOutScheduleFace();
  layOutDailyFace();
  wireEvents();
}

// Gives each control its container, place and fixed caption. A null container puts it on the form
// itself. Captions left empty are filled at load or during a run.
void PlannedWorkScreen::layOutScheduleFace() {
  // Header bar.
  place(Picture4, nullptr, 120, 240, kBarWidth, kBarHeight);
  Picture4.backColor = colour::bar;
  label(Label1, &Picture4, text::calendarCheck, 120, 120, 1800);
  label(Label5, &Picture4, "開始年月", 2100, 120, 1100);
  label(Label3, &Picture4, "", 3250, 120, 1200);
  label(Label4, &Picture4, "検索年月", 4600, 120, 1100);
  label(Label2, &Picture4, "", 5750, 120, 1200);
  for (screen::Label* l : {&Label3, &Label2}) l->backColor = colour::white;
  button(Command4, &Picture4, "検索条件設定", 7200, 60, 1800, 495);
  label(Label24, &Picture4, "", 9200, 120, 3000);
  label(Label23, &Picture4, "", 12300, 120, 3000);
  label(Label28, &Picture4, "", 15400, 120, 500);
  label(Label30, &Picture4, "", 16000, 120, 900);
  button(Command6, &Picture4, "説明", 17400, 60, 1000, 495);

  // Grid area and the content-width panel.
  place(Picture1, nullptr, 120, 960, kBarWidth, 8500);
  // Form_Load moves the grid to these same numbers, so a change of size has to be made in both
  // places.
  place(f4Grid1, &Picture1, 20, 20, 18500, 8380);
  f4Grid1.backColorFixed = colour::bar;
  place(Picture25, &Picture1, 6120, 1680, 2895, 1850);
  // Opened by a click on Label1, and only while the screen is in mode 1.
  Picture25.visible = false;
  label(Label43, &Picture25, "点検整備枠幅変更", 120, 120, 2600);
  place(Combo9, &Picture25, 120, 600, 1400, 375);
  button(Command56, &Picture25, "決　定", 1600, 560, 1100);
  button(Command49, &Picture25, text::closeCaption, 1600, 1200, 1100);

  // Conditions panel.
  place(Picture14, nullptr, 13320, 1440, 4005, 8055);
  Picture14.visible = false;
  label(Label11, &Picture14, "年月入力", 120, 120, 1200);
  place(Combo1, &Picture14, 120, 540, 1000, 375);
  label(yearUnit, &Picture14, "年", 1150, 540, 300);
  place(Combo2, &Picture14, 1500, 540, 700, 375);
  label(monthUnit, &Picture14, "月", 2230, 540, 300);
  label(Label20, &Picture14, "", 120, 1020, 3700);
  Label20.backColor = colour::lightPink;
  label(Label21, &Picture14, "", 120, 1500, 3200);
  place(Picture36, &Picture14, 3400, 1500, 480, 375);
  place(MSFlexGrid1, &Picture14, 120, 1920, 3760, 4200);
  MSFlexGrid1.setFixedRows(0);
  MSFlexGrid1.setFixedCols(0);
  MSFlexGrid1.backColor = colour::lightPink;
  // Each small box is followed by the label with its text: Label33 with Label31, Label34 with
  // Label32, Label35 with Label36. The colour of the box alone shows the choice.
  label(Label33, &Picture14, "", 120, 6280, 195, 195);
  label(Label31, &Picture14, "6ケ月", 360, 6220, 800, 300);
  label(Label34, &Picture14, "", 1300, 6280, 195, 195);
  label(Label32, &Picture14, "年間", 1540, 6220, 700, 300);
  label(Label35, &Picture14, "", 2400, 6280, 195, 195);
  label(Label36, &Picture14, "5年間", 2640, 6220, 800, 300);
  for (screen::Label* l : {&Label33, &Label34, &Label35}) l->backColor = colour::white;
  for (screen::Label* l : {&Label33, &Label34, &Label35}) l->choiceByKeys = true;
  button(Command3, &Picture14, "", 120, 6660, 1800);
  button(Command15, &Picture14, "説明", 2100, 6660, 900);
  // Both run buttons share one place. Command16 starts hidden, and the stored period later decides
  // which of them is shown.
  button(Command9, &Picture14, "予定出力開始", 360, 7200, 1800, 495);
  button(Command16, &Picture14, "5年間出力", 360, 7200, 1800, 495);
  Command16.visible = false;
  button(Command8, &Picture14, text::closeCaption, 2300, 7200, 1200, 495);
  Picture14.confirmControls = {&Command9, &Command16};  // by the period chosen

  // Bottom bar.
  place(Picture3, nullptr, 120, 9500, kBarWidth, kBarHeight);
  Picture3.backColor = colour::bar;
  button(Command1, &Picture3, text::endCaption, 120, 80, 1800);
  button(Command5, &Picture3, "Excel予定出力", 2280, 80, 1800);
  Command5.visible = false;
  // Label9 receives the caption of the planned budget at load, and Label10 beside it the planned
  // grand total of a run.
  label(Label9, &Picture3, "", 12000, 120, 2000);
  label(Label10, &Picture3, "", 14100, 120, 2000);
  Label10.backColor = colour::white;
  Label10.alignment = 1;
  // Holding both marks in one picture lets the period code show or hide them with a single flag.
  place(Picture2, &Picture3, 16500, 60, 1200, 495);
  place(Picture15, &Picture2, 60, 40, 500, 400);
  place(Picture16, &Picture2, 620, 40, 500, 400);
}

// Places the daily face over the same areas as the schedule: its header bar has the position of
// Picture4, and its bottom bar lies 50 below that of Picture3. The two faces can therefore not be
// shown together.
void PlannedWorkScreen::layOutDailyFace() {
  place(Picture6, nullptr, 120, 240, kBarWidth, kBarHeight);
  Picture6.backColor = colour::bar;
  label(Label8, &Picture6, text::dailyTitle, 120, 120, 2000);
  button(Command2, &Picture6, "作成年月日", 2300, 60, 1500, 495);
  label(Label13, &Picture6, "", 3900, 120, 2600);
  Label13.backColor = colour::lightPink;
  label(Label37, &Picture6, "", 6700, 120, 2000);
  label(Label19, &Picture6, "", 8800, 120, 2400);
  label(Label29, &Picture6, "", 16000, 120, 900);
  button(Command7, &Picture6, "説明", 17400, 60, 1000, 495);

  // Lies inside Picture1, the grid area both faces use, so its position counts from there.
  place(Picture7, &Picture1, 600, 300, 5600, 3000);
  label(Label12, &Picture7, "年月日入力", 120, 120, 3000);
  place(Combo6, &Picture7, 120, 540, 2400, 375);
  Combo6.backColor = colour::lightPink;
  place(Combo3, &Picture7, 120, 1000, 1000, 375);
  label(dayYearUnit, &Picture7, "年", 1150, 1000, 300);
  place(Combo4, &Picture7, 1500, 1000, 700, 375);
  label(dayMonthUnit, &Picture7, "月", 2230, 1000, 300);
  place(Combo5, &Picture7, 2580, 1000, 700, 375);
  label(dayUnit, &Picture7, "日", 3310, 1000, 300);
  label(Label27, &Picture7, "発生時刻", 120, 1480, 1500);
  place(Combo7, &Picture7, 120, 1900, 700, 375);
  label(hourUnit, &Picture7, "時", 850, 1900, 300);
  place(Combo8, &Picture7, 1200, 1900, 700, 375);
  label(minuteUnit, &Picture7, "分", 1930, 1900, 300);
  button(Command10, &Picture7, "日報表示", 120, 2400, 1600);
  button(Command11, &Picture7, text::closeCaption, 1900, 2400, 1200);
  Picture7.confirmControls = {&Command10};

  place(Picture8, nullptr, 120, 9550, kBarWidth, kBarHeight);
  Picture8.backColor = colour::bar;
  button(Command12, &Picture8, text::closeCaption, 120, 80, 1800);
  button(Command14, &Picture8, "Excel日報出力", 2280, 120, 1800);
  place(Picture12, &Picture8, 16500, 60, 500, 450);
  place(Picture13, &Picture8, 17100, 60, 500, 450);
  place(Picture10, nullptr, 120, 960, 4000, 2000);

  // Hidden from the start because these controls would cover the schedule face. Form_Load hides
  // them again, along with the schedule's own bars, before it picks a face.
  for (screen::Control* c :
       {static_cast<screen::Control*>(&Picture6), static_cast<screen::Control*>(&Picture7),
        static_cast<screen::Control*>(&Picture8), static_cast<screen::Control*>(&Picture10),
        static_cast<screen::Control*>(&Command14)})
    c->visible = false;
}

// Connects the controls of both faces at once, whichever is loaded later. The handlers capture
// this object's address, so the screen must stay where it was constructed.
void PlannedWorkScreen::wireEvents() {
  Label33.onClick = [this] { Label33_Click(); };
  Label34.onClick = [this] { Label34_Click(); };
  Label35.onClick = [this] { Label35_Click(); };
  Command4.onClick = [this] { Command4_Click(); };
  Command8.onClick = [this] { Command8_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
  Command1.onClick = [this] { Command1_Click(); };
  Picture15.onClick = [this] { Picture15_Click(); };
  Picture16.onClick = [this] { Picture16_Click(); };
  // The five picture marks get a sign to show and a spoken name, as a picture has no caption of
  // its own.
  screen::markPictureButton(levelMark, Picture36, "▶", screen::spoken::nextLevel);
  screen::markPictureButton(narrowMark, Picture15, "＜", screen::spoken::narrowColumns);
  screen::markPictureButton(restoreMark, Picture16, "＞", screen::spoken::restoreColumns);
  screen::markPictureButton(compactMark, Picture12, "＜", screen::spoken::compactView);
  screen::markPictureButton(fullMark, Picture13, "＞", screen::spoken::fullView);
  Label1.onClick = [this] { Label1_Click(); };
  Command56.onClick = [this] { Command56_Click(); };
  Command49.onClick = [this] { Command49_Click(); };
  Command6.onClick = [this] { Command6_Click(); };
  Label30.onClick = [this] { Label30_Click(); };
  Command5.onClick = [this] { Command5_Click(); };
  Picture36.onClick = [this] { Picture36_Click(); };
  MSFlexGrid1.onClick = [this] { MSFlexGrid1_Click(); };
  Command15.onClick = [this] { Command15_Click(); };
  Command9.onClick = [this] { Command9_Click(); };
  Command16.onClick = [this] { Command16_Click(); };

  Combo6.onClick = [this] { Combo6_Click(); };
  Combo7.onClick = [this] { Combo7_Click(); };
  Combo8.onClick = [this] { Combo8_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command10.onClick = [this] { Command10_Click(); };
  Command11.onClick = [this] { Command11_Click(); };
  Command12.onClick = [this] { Command12_Click(); };
  Picture12.onClick = [this] { Picture12_Click(); };
  Picture13.onClick = [this] { Picture13_Click(); };
  Command7.onClick = [this] { Command7_Click(); };
  Command14.onClick = [this] { Command14_Click(); };
}

// Shapes the grid for the stored period: column count, widths and total captions here, the twelve
// key columns in setupScheduleColumns. For five years headingYear_ must be set beforehand. It is
// called at load, at the start of a five-year run and on the close button's reset.
void PlannedWorkScreen::setupScheduleHeaders() {
  const store::ProgramState& s = state();
  f4Grid1.redraw = false;
  const double period = s.sharedSettings.number(sh::schedulePeriod);
  if (period != 2) {
    // Only 0 gives the six-month layout; every other value except 2 falls to twelve months.
    const int last = period == 0 ? kSixMonthLast : kTwelveMonthLast;
    // The planned total is column last and the actual one follows it, hence 20 or 26 columns in
    // all.
    f4Grid1.setCols(last + 2);
    // This loop also gives the planned total the month width; the next one corrects it to the
    // total width. The captions of the months are not written here.
    for (int c = kKeyColumns; c <= last; ++c) f4Grid1.setColWidth(c, kMonthWidth);
    for (int c : {last, last + 1}) {
      f4Grid1.setColAlignment(c, screen::flexAlignCenterCenter);
      f4Grid1.setColWidth(c, kTotalWidth);
    }
    f4Grid1.setTextMatrix(0, last, s.sharedSettings[sh::plannedBudgetCaption]);
    f4Grid1.setTextMatrix(0, last + 1, s.sharedSettings[sh::actualBudgetCaption]);
  } else {
    f4Grid1.setRow(0);
    f4Grid1.setCols(kFiveYearColumns);
    f4Grid1.setTextMatrix(0, 17, s.sharedSettings[sh::plannedBudgetCaption]);
    f4Grid1.setTextMatrix(0, 18, s.sharedSettings[sh::actualBudgetCaption]);
    for (int c : {10, 11}) f4Grid1.setColAlignment(c, screen::flexAlignCenterCenter);
    // Year k goes to column 11 + k: with a heading year of 2024, column 12 reads 2024 and column
    // 16 reads 2028. Each column spans twelve months from the chosen month, so its heading names
    // the year in which it begins. The listing later aligns to the left those years that touch the
    // calendar.
    for (int k = 1; k <= 5; ++k) {
      f4Grid1.setColAlignment(11 + k, screen::flexAlignCenterCenter);
      f4Grid1.setTextMatrix(0, 11 + k, platform::numberText(headingYear_ + k - 1) + "年");
      f4Grid1.setColWidth(11 + k, kYearWidth);
    }
    for (int c : {17, 18}) {
      f4Grid1.setColAlignment(c, screen::flexAlignCenterCenter);
      f4Grid1.setColWidth(c, kTotalWidth);
    }
  }
  // Comes after the column count is set, since it writes to columns up to 11. It switches
  // redrawing on when it ends.
  setupScheduleColumns();
  f4Grid1.redraw = true;
}

void PlannedWorkScreen::setupScheduleColumns() {
  const store::ProgramState& s = state();
  f4Grid1.redraw = false;
  // The index is the column number, so the content width stands at 8, the column that the width
  // panel changes.
  const int widths[kKeyColumns] = {
      600, 2200, 1600, 1600, 1600, 1600, 1000, 1400, contentColumnWidth(s.sharedSettings), 1200, 1200, 1200};
  for (int c = 0; c < kKeyColumns; ++c) f4Grid1.setColWidth(c, widths[c]);
  // Ledger titles are taken by the column's own number, calendar headers from entry 1 on: column 8
  // reads entry 1 and column 11 entry 4.
  for (int c = 1; c <= 7; ++c) f4Grid1.setTextMatrix(0, c, s.ledgerColumnTitles[static_cast<std::size_t>(c)]);
  for (int c = 8; c <= 11; ++c)
    f4Grid1.setTextMatrix(0, c, s.calendarHeaders[static_cast<std::size_t>(c - 7)]);
  for (int c : {10, 11}) f4Grid1.setColAlignment(c, screen::flexAlignCenterCenter);
  // Row -1 addresses all rows at once.
  f4Grid1.setRowHeight(-1, kRowHeight);
  f4Grid1.redraw = true;
}

}  // namespace calendar
