// The load step both faces share and the frame of the schedule face: the daily upkeep of the
// ledger index, the period boxes, the conditions panel, the close button's reset and exit, the
// column narrowing and restore, the content-width panel, help and the output button.
#include <algorithm>
#include <string>

#include "calendar/schedule_screen.h"
#include "calendar/schedule_texts.h"
#include "platform/numbers.h"
#include "store/heading_tables.h"
#include "store/ledger_calendar.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace calendar {

namespace sh = store::shared;
namespace cl = store::client;

namespace {

// The grid holds 50 rows only until a run; the five-year listing sets the count anew as its items
// plus three, for the heading row and the two total rows.
constexpr int kGridRowsAtLoad = 50;
constexpr int kYearsOffered = 20;  // calendarMonths / 12: the first year and the 20 after it
// The box of widths runs from 1000 to 3800 in steps of 10, both ends included, which makes 281
// entries.
constexpr int kMinContentWidth = 1000, kMaxContentWidth = 3800, kContentWidthStep = 10;

// Gives "05" for 5 and "12" for 12, the form in which Form_Load's face step later puts the month
// into Combo2. It expects 1 to 12; a negative number would get its zero before the minus sign.
std::string twoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// The content width counts 2400 whenever the stored one reads 0: the load step's default, kept
// also after a reload of the table brought back an empty entry.
void defaultContentWidth(store::SharedSettings& t) {
  // Only the table passed in is changed. Saving is up to the caller, as in choosePeriod, which
  // applies this inside its update.
  if (t.number(sh::scheduleContentColumnWidth) == 0) t[sh::scheduleContentColumnWidth] = "2400";
}

}  // namespace

// Brings the screen to a common state first, with the panels and bars of both faces hidden, and
// then lets one face show what it needs. The order matters: a face that ran before the hiding
// would lose its own bars again.
void PlannedWorkScreen::Form_Load() {
  store::ProgramState& s = state();
  store::centerForm(*this, 200);
  f4Grid1.move(20, 20, 18500, 8380);
  // Taken before any other work, so the seconds shown at the end include the face's whole load
  // with the ledger index upkeep.
  const platform::DateTime started = app_.clock().now();
  Label30.caption.clear();
  Label29.caption.clear();
  for (screen::Control* c :
       {static_cast<screen::Control*>(&Picture4), static_cast<screen::Control*>(&Picture6),
        static_cast<screen::Control*>(&Picture3), static_cast<screen::Control*>(&Picture8),
        static_cast<screen::Control*>(&Picture7), static_cast<screen::Control*>(&Picture10),
        static_cast<screen::Control*>(&Picture14), static_cast<screen::Control*>(&Command14),
        static_cast<screen::Control*>(&Picture25)})
    c->visible = false;
  Picture1.height = 8500;
  // Has to precede the face, because its header setup reads this width for column 8 and a stored 0
  // would make that column vanish.
  defaultContentWidth(s.sharedSettings);
  const bool elapsed = s.clientSettings.isOn(cl::elapsedTimeDisplay);
  Label30.visible = elapsed;
  Label29.visible = elapsed;
  if (s.clientSettings.isOn(cl::helpButtonsHidden))
    for (screen::CommandButton* b : {&Command6, &Command7, &Command15}) b->visible = false;

  // Any mode other than the daily report opens the schedule face.
  if (s.callerMode == kDailyReportMode)
    loadDailyFace();
  else
    loadScheduleFace();

  // Label30 sits in the schedule's bar and Label29 in the daily one, so both get the same text and
  // the visible bar shows it.
  if (elapsed) {
    showElapsedSeconds(Label30, started);
    Label29.caption = Label30.caption;
  }
}

void PlannedWorkScreen::showElapsedSeconds(screen::Label& label, const platform::DateTime& since) {
  label.foreColor = colour::white;
  const long long seconds = platform::diffSeconds(since, app_.clock().now());
  label.caption = platform::numberText(static_cast<double>(seconds)) + "s";
}

// Fills the schedule face from the settings. Later steps lean on earlier ones: the headers need
// headingYear_, the year box needs Label3, and the two combos need Label2.
void PlannedWorkScreen::loadScheduleFace() {
  store::ProgramState& s = state();
  caption = std::string(text::scheduleCaption) + s.editionText;
  store::initLedgerListColumns(s);
  Picture4.visible = true;
  Picture4.move(120, 240);
  Picture3.visible = true;
  Picture3.top = 9500;
  closeControl = &Command1;  // the title bar's close acts as this face's "終　了"
  for (screen::Control* c :
       {static_cast<screen::Control*>(&Label28), static_cast<screen::Control*>(&Label23),
        static_cast<screen::Control*>(&Label24), static_cast<screen::Control*>(&Picture25)})
    c->visible = false;
  Command5.move(2280, 80);
  f4Grid1.setRowHeight(-1, 350);
  f4Grid1.setColAlignment(1, screen::flexAlignLeftCenter);

  // Command3 carries title 60 as the value for every machine. A click copies it to Label20, and
  // the five-year listing compares its search value with the same title, so both must keep reading
  // the same entry.
  Command3.caption = s.ledgerColumnTitles[60];
  scheduleMode_ = 0;
  paintPeriodBoxesAtLoad();
  Command1.caption = std::string(text::endCaption);

  f4Grid1.setRows(kGridRowsAtLoad);
  f4Grid1.backColorFixed = colour::bar;
  const platform::DateTime today = app_.clock().now();
  headingYear_ = today.year;  // the five-year headings count from this year until a run
  setupScheduleHeaders();

  // fillYearBox parses this caption, so it must be set before that call.
  Label3.caption = store::cutAtNulAndTrim(s.sharedSettings[sh::calendarStartYearMonth]);
  fillYearBox();
  Combo2.clear();
  for (int m = 1; m <= 12; ++m) Combo2.addItem(twoDigits(m));

  // The year is cut from positions 0 to 3 and the month from 5 and 6, past the separator; the
  // month has to match the two-digit entries just added to Combo2.
  Label2.caption = platform::formatYearMonth(today);
  Combo1.setText(Label2.caption.substr(0, 4));
  Combo2.setText(Label2.caption.substr(5, 2));

  Picture14.visible = false;
  Command5.visible = false;
  Label10.caption.clear();
  Label9.caption = s.sharedSettings[sh::plannedBudgetCaption];

  store::rebuildOrLoadLedgerIndex(context());
  defaultContentWidth(s.sharedSettings);  // the upkeep may have reloaded the table
  // Made only after the upkeep, so the busy pointer covers just the filling of the location list
  // and goes away when the method ends.
  const screen::BusyPointer busy(app_.screens());
  fillLocationList();
}

void PlannedWorkScreen::fillYearBox() {
  // A start that is no year-month gives no first year: the user is told once in a run and the
  // box offers this year and the 20 after it.
  store::ProgramState& s = state();
  int first = 0;
  if (const auto start = store::parseCalendarStart(Label3.caption)) {
    first = start->year;
  } else {
    first = app_.clock().now().year;
    // The flag lives in the program state and not in the form, so opening the screen again does
    // not bring the notice back.
    if (!s.calendarStartNoticeShown) {
      s.calendarStartNoticeShown = true;
      store::ask(context(),
                 store::msg::lines({std::string(text::badCalendarStart1) + Label3.caption +
                                        std::string(text::badCalendarStart2),
                                    text::badCalendarStart3}),
                 screen::Buttons::OK, store::title::notice);
    }
  }
  Combo1.clear();
  // Both ends count: a first year of 2020 offers 2020 to 2040, 21 entries.
  for (int y = first; y <= first + kYearsOffered; ++y) Combo1.addItem(std::to_string(y));
}

// Period boxes.

void PlannedWorkScreen::paintPeriodBoxesAtLoad() {
  // Setting 0 stands for six months (Label33), 1 for twelve (Label34) and 2 for five years
  // (Label35). The array order must follow these numbers, since the period is used as its index.
  const double period = state().sharedSettings.number(sh::schedulePeriod);
  screen::Label* boxes[] = {&Label33, &Label34, &Label35};
  // Exact comparison before the cast keeps 1.5 from passing as 1. With another value the boxes and
  // buttons stay as the layout left them.
  if (period != 0 && period != 1 && period != 2) return;
  const int chosen = static_cast<int>(period);
  for (int i = 0; i < 3; ++i) boxes[i]->backColor = i == chosen ? colour::chosenAtLoad : colour::white;
  // Command9 and Command16 lie on the same spot, so exactly one of them may be visible.
  Command9.visible = chosen != 2;
  Command16.visible = chosen == 2;
  if (chosen == 2) Command16.move(360, 7200);
  // Picture2 holds the narrowing and restoring marks, which are hidden for six months; restoring
  // does nothing for that period either.
  Picture2.visible = chosen != 0;
}

void PlannedWorkScreen::choosePeriod(int period, screen::Label& box) {
  // Stored through a reload of the shared table, so entries other PCs saved meanwhile stay.
  const std::string value = std::to_string(period);
  // Callers must pass the box that belongs to the number, as nothing here checks the pair. The
  // grid keeps its present columns, because the new period reaches it only with the next header
  // setup.
  store::updateSharedSettings(context(), [&](store::SharedSettings& t) {
    t[sh::schedulePeriod] = value;
    defaultContentWidth(t);
  });
  defaultContentWidth(state().sharedSettings);
  for (screen::Label* l : {&Label33, &Label34, &Label35})
    l->backColor = l == &box ? colour::chosen : colour::white;
  Picture2.visible = period != 0;
  Command9.visible = period != 2;
  Command16.visible = period == 2;
  if (period == 2) Command16.move(360, 7200);
}

void PlannedWorkScreen::Label33_Click() {
  choosePeriod(0, Label33);
}

void PlannedWorkScreen::Label34_Click() {
  choosePeriod(1, Label34);
}

void PlannedWorkScreen::Label35_Click() {
  choosePeriod(2, Label35);
}

// Conditions panel.

void PlannedWorkScreen::Command4_Click() {
  // Opening the panel drops the last search value, so one must be picked again before a run. Mode
  // 1 turns the close button from leaving the screen into resetting it.
  Picture14.visible = true;
  Label20.caption.clear();
  Label23.caption.clear();
  Label24.caption.clear();
  Command5.visible = false;
  Label23.visible = false;
  Label24.visible = false;
  Command1.caption = std::string(text::closeCaption);
  scheduleMode_ = 1;
}

void PlannedWorkScreen::Command8_Click() {
  // The mode stays at 1, so the next click on the close button resets the grid and only the one
  // after it leaves.
  Picture14.visible = false;
  Label23.visible = false;
  Label24.visible = false;
}

void PlannedWorkScreen::Command3_Click() {
  Label20.caption = Command3.caption;
}

// Close button.

void PlannedWorkScreen::Command1_Click() {
  // Mode 0 means nothing is open or listed: the menu is shown before this screen is unloaded, and
  // the method returns at once so that it does not touch the form afterwards.
  if (scheduleMode_ == 0) {
    app_.screens().show(store::window::mainMenu);
    app_.screens().unload(name());
    return;
  }
  // Redrawing is switched on again by setupScheduleHeaders below, which also rewrites the headings
  // that clear() removed.
  f4Grid1.redraw = false;
  f4Grid1.clear();
  // Gives up this screen's share of the row texts once the grid has been cleared.
  shownRows_.reset();
  Label10.caption.clear();
  setupScheduleHeaders();
  for (screen::Control* c :
       {static_cast<screen::Control*>(&Command5), static_cast<screen::Control*>(&Label23),
        static_cast<screen::Control*>(&Label24), static_cast<screen::Control*>(&Picture25)})
    c->visible = false;
  scheduleMode_ = 0;
  Command1.caption = std::string(text::endCaption);
}

// Narrowing and restoring.

void PlannedWorkScreen::Picture15_Click() {
  // The column stays in the grid with width 0, so its texts and all column numbers remain valid
  // until Picture16 widens it again.
  if (f4Grid1.col() >= 0 && f4Grid1.col() < f4Grid1.cols()) f4Grid1.setColWidth(f4Grid1.col(), 0);
}

void PlannedWorkScreen::Picture16_Click() {
  const store::ProgramState& s = state();
  const double period = s.sharedSettings.number(sh::schedulePeriod);
  if (period != 1 && period != 2) return;
  // Entry c - 1 belongs to column c; column 0 is left alone. The content width is the eighth entry
  // and so goes to column 8.
  const int widths[] = {2200, 1600, 1000, 1400, 1600, 1000, 1400, contentColumnWidth(s.sharedSettings),
                        1200, 1200, 1200};
  for (int c = 1; c <= 11; ++c) f4Grid1.setColWidth(c, widths[c - 1]);
  // The period and total columns of the layout on screen get their layout widths back.
  const bool years = f4Grid1.cols() == 19;
  // The last two columns are the totals. With 19 columns this gives 16, so 12 to 16 are years and
  // 17 and 18 totals; with 26 it gives 23, so 12 to 23 are months.
  const int lastPeriodColumn = f4Grid1.cols() - 3;
  for (int c = 12; c <= lastPeriodColumn; ++c) f4Grid1.setColWidth(c, years ? 3650 : 1000);
  for (int c = lastPeriodColumn + 1; c < f4Grid1.cols(); ++c) f4Grid1.setColWidth(c, 1100);
  // Must come after the loop above, which has just given columns 5 and 6 a width.
  if (s.sharedSettings.isOn(sh::userSpecialRegistration)) {
    f4Grid1.setColWidth(5, 0);
    f4Grid1.setColWidth(6, 0);
  }
}

// Content-width panel.

void PlannedWorkScreen::Label1_Click() {
  if (scheduleMode_ != 1) return;
  Picture25.move(6120, 1680);
  Picture25.visible = true;
  // Filled on the first opening only; a second pass would double the list.
  if (Combo9.listCount() == 0)
    for (int w = kMinContentWidth; w <= kMaxContentWidth; w += kContentWidthStep)
      Combo9.addItem(std::to_string(w));
  Combo9.setText(store::cutAtNulAndTrim(state().sharedSettings[sh::scheduleContentColumnWidth]));
}

void PlannedWorkScreen::Command56_Click() {
  const std::string chosen = Combo9.text();
  // The chosen text is stored as it is. When saving fails, the column keeps its width; on success
  // the panel stays open for another try until Command49 closes it.
  const bool saved = store::updateSharedSettings(
      context(), [&](store::SharedSettings& t) { t[sh::scheduleContentColumnWidth] = chosen; });
  if (!saved) return;
  defaultContentWidth(state().sharedSettings);
  f4Grid1.setColWidth(8, contentColumnWidth(state().sharedSettings));
}

void PlannedWorkScreen::Command49_Click() {
  Picture25.visible = false;
}

// Empties the data rows in columns 0 to 11 and keeps heading row 0. Cells from column 12 on are
// not touched. It ends with redrawing on, so a caller that goes on filling the grid must switch it
// off again, as the five-year run does.
void PlannedWorkScreen::clearScheduleGrid() {
  f4Grid1.redraw = false;
  // Limits the range to existing columns: a grid of 5 columns is cleared up to column 4.
  const int lastCol = std::min(11, f4Grid1.cols() - 1);
  f4Grid1.clearTexts(1, 0, f4Grid1.rows() - 1, lastCol);
  // The cursor goes to the first data cell only if there is one.
  if (f4Grid1.rows() > 1 && f4Grid1.cols() > 1) {
    f4Grid1.setRow(1);
    f4Grid1.setCol(1);
  }
  f4Grid1.redraw = true;
}

// Help and output.

void PlannedWorkScreen::Command6_Click() {
  const store::Context cx = context();
  store::ask(cx, scheduleHelp1(), screen::Buttons::OK, store::title::confirm);
  store::ask(cx, scheduleHelp2(), screen::Buttons::OK, store::title::confirm);
}

void PlannedWorkScreen::Label30_Click() {
  store::ask(context(), elapsedTimeHelp(), screen::Buttons::OK, store::title::notice);
}

void PlannedWorkScreen::Command5_Click() {
  // No workbook is written: the output-information window explains the schedule workbook.
  Picture25.visible = false;
  // Set before the window is shown, so the code is already in place when that window opens.
  state().callerMode = kScheduleOutputCode;
  app_.screens().show(store::window::outputInfo);
}

}  // namespace calendar
