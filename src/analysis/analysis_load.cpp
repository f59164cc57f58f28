// The load step of the analysis conditions screen, "取り消し", "解析開始" and the help boxes.
#include <string>
#include <utility>

#include "analysis/analysis_screen.h"
#include "analysis/analysis_texts.h"
#include "platform/numbers.h"
#include "screen/palette.h"
#include "store/heading_tables.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/history_value_lists.h"
#include "store/text_routines.h"

namespace analysis {

namespace sh = store::shared;
namespace cl = store::client;

namespace {

constexpr int kAnalysisResults = 105;  // the output-information window's panel of the analysis
// The first year counts too: from 2020 the box offers 2020 to 2030.
constexpr int kYearsListed = 11;
constexpr int kFocusNone = 0, kFocusHeavy = 2;
constexpr screen::Color kLevelCaption = 0xFFFFC0;
constexpr screen::Color kItemOneCaption = 0xFFC0C0;
constexpr screen::Color kItemTwoCaption = 0xFFCC99;

// The handed-over start year, when it is one: four digits.
bool isYear(const std::string& text) {
  // Empty, signed or padded text fails, and fillStartBoxes then falls back to the current year;
  // "0000" passes.
  if (text.size() != 4) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Moves the grid's current cell to r, c and leaves it there; callers put it back afterwards.
void colourCell(screen::Grid& g, int r, int c, screen::Color color) {
  g.setRow(r);
  g.setCol(c);
  g.setCellBackColor(color);
}

// Two columns 1700 and 2000 wide, rows 400 high, column 1 left-aligned, the captions in column 0.
void setUpConditionGrid(screen::Grid& g, std::initializer_list<std::string> captions, screen::Color color) {
  g.setCols(2);
  g.setRows(static_cast<int>(captions.size()));
  g.setColWidth(0, 1700);
  g.setColWidth(1, 2000);
  g.setRowHeight(-1, 400);
  g.setColAlignment(1, screen::flexAlignLeftCenter);
  int r = 0;
  for (const std::string& c : captions) {
    g.setTextMatrix(r, 0, c);
    colourCell(g, r, 0, color);
    ++r;
  }
}

// The four level captions as the help boxes insert them, separated by single blanks.
std::string levelCaptions(const store::SharedSettings& settings) {
  // Relies on the four caption settings having consecutive numbers. The blank is added only once
  // some text is there, so an empty first caption gives no leading blank.
  std::string levels;
  for (int k = sh::locationLevel1Caption; k <= sh::locationLevel4Caption; ++k)
    levels += (levels.empty() ? "" : " ") + settings[k];
  return levels;
}

}  // namespace

// The steps depend on each other: the ledger and history titles are made ready first, as
// captionKeyButtons and setUpGrids copy from them, and the start boxes and option colours follow
// once the grids are set up.
void AnalysisScreen::Form_Load() {
  store::ProgramState& s = state();
  // Start of the elapsed seconds that fillLocationNameColumns shows in Label6 once the names are
  // listed.
  dateValue_ = app_.clock().now();
  store::centerForm(*this, 200);
  caption = std::string(text::caption) + s.editionText;
  store::initLedgerListColumns(s);
  // The history screen leaves the field titles as it shows them; a run that has not opened it
  // yet gets them from the settings.
  if (s.historyColumnTitles[82].empty()) store::initHistoryListColumns(s);

  captionKeyButtons();
  const bool extraItems = s.sharedSettings.isOn(sh::extraHistoryListsEnabled) &&
                          !s.sharedSettings.isOn(sh::userSpecialRegistration);
  Command5.visible = extraItems;
  Command36.visible = extraItems;
  if (s.clientSettings.isOn(cl::helpButtonsHidden)) {
    Command24.visible = false;
    Command27.visible = false;
  }
  s.clientSettings[cl::analysisButtonsHidden] = "0";
  Command19.visible = !s.clientSettings.isOn(cl::analysisButtonsHidden);
  Command2.visible = Command19.visible;

  setUpGrids();
  Picture10.visible = false;
  Picture9.visible = false;
  Picture6.visible = false;
  Label6.visible = s.clientSettings.isOn(cl::elapsedTimeDisplay);
  // The positions are those of the constructor's layout steps, set again at each load; a panel
  // moved in one place has to be moved in both.
  Picture4.move(120, 840);
  Picture2.move(5160, 840);
  Picture9.move(13080, 420);
  Picture6.move(7440, 7680);
  Picture10.move(4660, 3120);

  // 0 means that no level is set to whole aggregation; Command4_Click stores the row plus 2, so
  // rows 0 to 3 give 2 to 5.
  s.analysis.columnIndex = 0;
  s.analysis.personAggregationFlag = 0;
  Label10.caption = platform::numberText(static_cast<double>(s.historyCount));
  fillStartBoxes();

  sf6grid1.focusRect = kFocusHeavy;
  sf6grid2.focusRect = kFocusHeavy;
  colourOptionsAtLoad();
  app_.screens().setMousePointer(screen::MousePointer::Default);

  // The names of every record show only in the location panel, hidden at the paint: they are
  // read after it, before any step of the user's, from the history's value lists.
  namesLeft_ = true;
  app_.screens().afterPaintOf(*this, &AnalysisScreen::fillNamesLeft);
}

void AnalysisScreen::fillNamesLeft() {
  // The flag is cleared before the reading starts, so a second call, even one made meanwhile,
  // returns at once; a new Form_Load sets it again.
  if (!std::exchange(namesLeft_, false)) return;
  fillLocationNameColumns(store::historyValueListsNow(context()).lists);
}

void AnalysisScreen::captionKeyButtons() {
  const store::ProgramState& s = state();
  for (const auto* keys : {&itemOneKeys_, &itemTwoKeys_})
    for (const KeyButton& b : *keys)
      if (b.titleIndex >= 0)
        b.button->caption = s.historyColumnTitles[static_cast<std::size_t>(b.titleIndex)];
  Command36.caption = s.historyColumnTitles[71];
  Command4.caption = s.historyColumnTitles[81];
}

void AnalysisScreen::setUpGrids() {
  const store::ProgramState& s = state();
  setUpConditionGrid(MSFlexGrid1, {"集計年度", "集計月度"}, kLevelCaption);
  // Row r carries ledger title r + 2 and takes its names from column r of sf6grid3, which
  // sf6grid1_Click and sf6grid3_Click rely on.
  setUpConditionGrid(
      sf6grid1,
      {s.ledgerColumnTitles[2], s.ledgerColumnTitles[3], s.ledgerColumnTitles[4], s.ledgerColumnTitles[5]},
      kLevelCaption);
  setUpConditionGrid(sf6grid2, {"集計項目①"}, kItemOneCaption);
  setUpConditionGrid(MSFlexGrid2, {"集計項目②"}, kItemTwoCaption);
  // setUpConditionGrid leaves the current cell in column 0. text() and setText() act on the
  // current cell, so it goes to the top value cell; otherwise fillLocationNameColumns would read a
  // caption.
  for (screen::Grid* g : {&MSFlexGrid1, &sf6grid1, &sf6grid2, &MSFlexGrid2}) {
    g->setRow(0);
    g->setCol(1);
  }

  sf6grid3.setCols(5);
  sf6grid3.setRows(2);
  sf6grid3.setFixedRows(1);
  sf6grid3.setRowHeight(-1, 350);
  const std::string headings[] = {s.sharedSettings[sh::locationLevel1Caption],
                                  s.sharedSettings[sh::locationLevel2Caption],
                                  s.sharedSettings[sh::locationLevel3Caption],
                                  s.sharedSettings[sh::locationLevel4Caption], s.historyColumnTitles[17]};
  for (int c = 0; c < 5; ++c) {
    sf6grid3.setColWidth(c, 1850);
    sf6grid3.setColAlignment(c, screen::flexAlignLeftCenter);
    sf6grid3.setTextMatrix(0, c, headings[c]);
  }
  sf6grid3.backColorFixed = kLevelCaption;
}

void AnalysisScreen::fillStartBoxes() {
  const store::ProgramState& s = state();
  // A handed-over year that is no year gives the years from this one.
  const int firstYear =
      isYear(s.timeFrom) ? static_cast<int>(platform::val(s.timeFrom)) : app_.clock().now().year;
  Combo1.clear();
  for (int y = firstYear; y < firstYear + kYearsListed; ++y) Combo1.addItem(std::to_string(y));
  Combo1.setText(std::to_string(firstYear));
  Combo2.clear();
  for (int m = 1; m <= 12; ++m) Combo2.addItem((m < 10 ? "0" : "") + std::to_string(m));
  Combo2.setText(s.timeTo);
  Combo3.clear();
  for (int n = 5; n <= 20; ++n) Combo3.addItem(std::to_string(n));
  Combo3.setText("20");
  // Comes last: the clear and setText calls above would wipe what it puts into the boxes.
  putSavedStartIntoBoxes();
}

void AnalysisScreen::colourOptionsAtLoad() {
  store::ProgramState& s = state();
  if (s.clientSettings.number(cl::analysisExcludeUnfinished) != 0)
    lightOption(Label24, Label23);
  else
    lightOption(Label23, Label24);
  // Scope 0 goes with Label20, all records; lightScopeBox lights Label21 instead once a chosen key
  // sets 1.
  s.analysis.hintShownFlag = 0;
  lightOption(Label20, Label21);
  s.analysis.timeValue = 0;
  lightOption(Label27, Label28);
}

// Changes colours only; the caller keeps the flag or setting that the lit box stands for.
void AnalysisScreen::lightOption(screen::Label& on, screen::Label& off) {
  on.backColor = 0xC0C0FF;
  off.backColor = screen::palette::white;
}

void AnalysisScreen::Command31_Click() {
  store::ProgramState& s = state();
  MSFlexGrid2.focusRect = kFocusHeavy;
  sf6grid1.focusRect = kFocusNone;
  for (int r = 0; r <= 3; ++r) {
    sf6grid1.setTextMatrix(r, 1, "");
    colourCell(sf6grid1, r, 1, screen::palette::white);
  }
  sf6grid2.setTextMatrix(0, 1, "");
  MSFlexGrid2.setTextMatrix(0, 1, "");
  // Leaves the period texts as they are and moves only the row. The loop above ended on row 3 of
  // sf6grid1, so that grid goes back to its top value cell, column 1 being current already.
  MSFlexGrid1.setRow(0);
  sf6grid1.setRow(0);
  s.analysis.analysisItemKey2 = 0;
  s.analysis.columnIndex = 0;
}

void AnalysisScreen::Command30_Click() {
  store::ProgramState& s = state();
  store::ask(context(), text::startExplanation, screen::Buttons::OK, store::title::historyCheck);
  // Set before the window is shown, so that the value is in place when it opens. The message above
  // offers just OK and its answer is not read, so the run goes on in any case.
  s.callerMode = kAnalysisResults;
  app_.screens().show(store::window::outputInfo);
}

void AnalysisScreen::Command24_Click() {
  const store::SharedSettings& settings = state().sharedSettings;
  const std::string levels = levelCaptions(settings);
  const store::Context cx = context();
  // All three texts are built before the first box opens, and the list keeps them alive through
  // the loop. The third gets the level 1 caption instead of the joined four.
  for (const std::string& box : {text::analysisHelp1(levels), text::analysisHelp2(levels),
                                 text::analysisHelp3(settings[sh::locationLevel1Caption])})
    store::ask(cx, box, screen::Buttons::OK, store::title::confirm);
}

// Uses the same joined captions as Command24_Click, so both help buttons name the levels alike.
void AnalysisScreen::Command27_Click() {
  store::ask(context(), text::locationHelp(levelCaptions(state().sharedSettings)), screen::Buttons::OK,
             store::title::confirm);
}

}  // namespace analysis
