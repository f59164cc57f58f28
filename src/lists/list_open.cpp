// The load step of the list screen: the mode from callerMode, the places and visibility the mode
// and the settings call for, the grids, the first page, and in the same-work mode the selection
// table copied from the history entry screen's same-work grid.
#include <algorithm>
#include <string>

#include "lists/list_screen.h"
#include "lists/list_texts.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/file_errors.h"
#include "store/heading_tables.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/simple_history_cache.h"
#include "store/text_routines.h"

namespace lists {

namespace sh = store::shared;
namespace cl = store::client;

namespace {

// Modes: what the opener stored in callerMode. Any other value is the plain ledger list.
constexpr int kHistoryList = 81;
constexpr int kQuoteEquipment = 51;
constexpr int kSameWork = 65;

constexpr int kMinMachineNameWidth = 2000;

}  // namespace

void ListScreen::Form_Load() {
  store::ProgramState& s = state();
  store::centerForm(*this, 200);
  caption = std::string(text::caption) + s.editionText;
  unfinishedOnly = 0;

  placeForOpening();
  // The overview grid and the selection table take history headings in every mode; the ledger
  // screen may have opened the list before any screen filled them in this run.
  store::initHistoryListColumns(s);
  setUpListGridFrame();
  setUpOverviewGrid();
  setUpConditionGrid();
  Label43.caption = s.sharedSettings[sh::locationLevel4Caption] + std::string(text::widthPanelSuffix);
  hintShownFlag = 0;

  historyMode_ = s.callerMode == kHistoryList;
  if (historyMode_)
    openHistoryList();
  else
    openLedgerList();

  Command25.visible = false;
  Command26.visible = false;
}

void ListScreen::placeForOpening() {
  store::ProgramState& s = state();
  Picture1.move(60, 60);
  f8Grid1.top = 900;
  Picture41.move(1900, 200);
  Picture21.move(12600, 5880);
  Picture12.move(8720, 200);
  Picture11.move(8720, 360);
  for (screen::PictureBox* p : {&Picture13, &Picture14, &Picture15, &Picture16}) p->move(240, 9120);
  for (screen::PictureBox* p : {&Picture2, &Picture4, &Picture6, &Picture8}) p->move(120, 9680);
  Picture3.move(4220, 9680);
  Picture7.move(4220, 9680);
  Picture18.move(8300, 0);
  Command41.left = 16080;
  for (screen::CommandButton* b :
       {&Command4, &Command7, &Command46, &Command43, &Command15, &Command16, &Command47, &Command44,
        &Command34, &Command33, &Command17, &Command42, &Command18, &Command45})
    b->top = 80;

  for (screen::Control* c : std::initializer_list<screen::Control*>{
           &Picture11, &Picture12, &Picture13, &Picture14, &Picture15, &Picture16, &Picture41, &Picture21,
           &Picture25, &Picture18, &Picture20, &Picture2,  &Picture3,  &Picture4,  &Picture6,  &Picture7,
           &Picture8,  &Command4,  &Command7,  &Command43, &Command46, &Command15, &Command16, &Command44,
           &Command47, &Command30, &Command31, &Command41, &Command53})
    c->visible = false;
  Picture27.visible = true;
  Command55.visible = true;

  Label15.visible = s.clientSettings.isOn(cl::elapsedTimeDisplay);
  const bool helpHidden = s.clientSettings.isOn(cl::helpButtonsHidden);
  Command24.visible = !helpHidden;
  Command61.visible = !helpHidden;

  if (s.sharedSettings.number(sh::machineNameColumnWidth) <= kMinMachineNameWidth)
    s.sharedSettings[sh::machineNameColumnWidth] = "2300";

  if (s.sharedSettings.isOn(sh::swapNextPrevButtons)) {
    for (screen::CommandButton* next : {&Command17, &Command1, &Command18, &Command9}) next->left = 2040;
    for (screen::CommandButton* previous : {&Command42, &Command2, &Command45, &Command10})
      previous->left = 120;
  }
}

void ListScreen::openHistoryList() {
  store::ProgramState& s = state();

  // The history index is made by the overview, its only reader here, when it opens: the pages
  // read their own records, and an opening reads no more of the history than its page.
  const platform::DateTime started = app_.clock().now();
  if (s.clientSettings.isOn(cl::elapsedTimeDisplay)) {
    Label15.foreColor = colour::white;
    const long long seconds = platform::diffSeconds(started, app_.clock().now());
    Label15.caption = platform::numberText(static_cast<double>(seconds)) + "s";
  }

  Command32.visible = true;
  Picture3.visible = true;
  Picture4.visible = true;
  closeControl = &Command6;  // the title bar's close goes back as "閉じる" does
  setUpHistoryLayout();
  Label2.caption = std::string(text::historyTitle);
  f8Grid1.fontSize = 10;

  showFirstPage(true);
  setUpHistorySortTable();
}

void ListScreen::openLedgerList() {
  store::ProgramState& s = state();
  store::initLedgerListColumns(s);
  Picture6.visible = true;
  Picture7.visible = true;
  Command32.visible = false;
  closeControl = &Command11;

  setUpLedgerLayout();
  setUpLedgerSortTable();
  Label2.caption = std::string(text::ledgerTitle);
  f8Grid1.focusRect = 2;

  showFirstPage(false);

  const int mode = s.callerMode;
  if (mode == kQuoteEquipment || mode == kSameWork) {
    Label2.caption = std::string(mode == kQuoteEquipment ? text::quoteTitle : text::sameWorkTitle);
    Command20.visible = false;
    Command12.visible = false;
    Command33.visible = false;
    Command13.left = 1800;
    Command16.left = 1800;
    if (mode == kSameWork) {
      if (s.clientSettings.isOn(cl::sameWorkBatchSelect)) fillSelectionTable();
      MSFlexGrid2.redraw = true;
    }
  } else {
    Command20.visible = true;
    Command12.visible = true;
  }
}

// The entry screen's same-work grid is read as the original reads another window's grid: by
// moving its current cell, which is left on the last row, column 7.
void ListScreen::fillSelectionTable() {
  MSFlexGrid2.focusRect = 2;
  Picture20.move(8000, 0);
  Picture20.visible = true;
  Command53.move(5880, 240);
  Command53.visible = true;

  screen::Grid* source = nullptr;
  if (screen::Form* entry = app_.screens().loadedWindow(store::window::historyEntry))
    source = dynamic_cast<screen::Grid*>(entry->findControl("MSFlexGrid12"));
  const int rows = source ? source->rows() : 1;
  setUpSelectionTable(rows);
  MSFlexGrid2.redraw = false;
  const int lastCol = source ? std::min(7, source->cols() - 1) : 0;
  for (int r = 1; r < rows; ++r)
    for (int c = 1; c <= lastCol; ++c) {
      source->setRow(r);
      source->setCol(c);
      MSFlexGrid2.setTextMatrix(r, c, source->text());
    }

  int n = 0;
  for (int r = 1; r < rows; ++r)
    if (!MSFlexGrid2.textMatrix(r, 1).empty()) {
      ++n;
      MSFlexGrid2.setTextMatrix(r, 0, platform::numberText(n));
    }
  // The first free row, or row 1 when every row holds a machine.
  if (rows >= 2) {
    MSFlexGrid2.setRow(n == rows - 1 ? 1 : n + 1);
    MSFlexGrid2.setCol(1);
  }
  MSFlexGrid2.focusRect = 0;
  MSFlexGrid2.redraw = true;
}

// The count labels show the count of the file as it is opened now: the one left in the program
// state may be from before another PC added records.
void ListScreen::showFirstPage(bool history) {
  store::ProgramState& s = state();
  if (history)
    store::openHistoryFile(context());
  else
    store::openLedgerFile(context());
  showCountLabels(history ? s.historyCount : s.ledgerCount);
  listPageNo = 1;
  listCursor = 0;
  f8Grid1.focusRect = 2;
  fillPage(history, false);
}

void ListScreen::showCountLabels(long long count) {
  Label3.caption = std::string(text::countPrefix) + platform::numberText(static_cast<double>(count));
  Label4.caption =
      std::string(text::lastPagePrefix) + platform::numberText(static_cast<double>(count / kPageRows + 1));
}

void ListScreen::showPageLabel() {
  Label1.caption = std::string(text::pagePrefix) + platform::numberText(static_cast<double>(listPageNo));
}

}  // namespace lists
