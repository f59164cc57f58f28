// The load step of the mail, plan and search window: the face by the opening's code, its caption,
// size and place over the opener; and the two explanation buttons.
#include <numeric>
#include <string>

#include "mail/search_window.h"
#include "mail/search_window_texts.h"
#include "platform/numbers.h"
#include "store/heading_tables.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace mail {

namespace cl = store::client;

namespace {

// The opener of a code when the window was shown without the opening routine.
std::string_view openerOf(int code) {
  // Codes that belong to the same opener share a result: mail, plan, quoteIntoEntry and
  // sameWorkMachine all give the history entry window. An unknown code gives an empty name.
  switch (code) {
    case code::mail:
    case code::plan:
    case code::quoteIntoEntry:
    case code::sameWorkMachine:
      return store::window::historyEntry;
    case code::showOnLedger:
      return store::window::ledger;
    case code::ledgerListConditions:
    case code::historyListButton:
      return store::window::lists;
    default:
      return {};
  }
}

template <std::size_t N>
std::string joined(const std::array<std::string_view, N>& lines) {
  // The carriage return goes between the lines and not after the last, so {"a", "b"} gives "a\rb"
  // and an array of size 0 gives an empty string.
  std::string out;
  for (std::size_t i = 0; i < N; ++i) {
    if (i) out += "\r";
    out += lines[i];
  }
  return out;
}

}  // namespace

void SearchWindow::Form_Load() {
  store::ProgramState& s = state();
  openedFor_ = s.searchWindowOpenedFor;
  // The stored request counts only if it names an opener and its code equals the caller mode. A
  // request left under another code is replaced by one built from the caller mode, with its three
  // numbers zero.
  if (openedFor_.code != s.callerMode || openedFor_.opener.empty())
    openedFor_ = {std::string(openerOf(s.callerMode)), s.callerMode, 0, 0, 0};

  store::centerForm(*this);
  // Each face shows its own panel after this, and an unknown code leaves all five hidden.
  for (screen::PictureBox* p : {&Picture46, &Picture24, &Picture34, &Picture41, &Picture1})
    p->visible = false;
  Command34.visible = !s.clientSettings.isOn(cl::helpButtonsHidden);
  const bool seconds = s.clientSettings.isOn(cl::elapsedTimeDisplay);
  Label10.visible = seconds;
  Label59.visible = seconds;

  switch (openedFor_.code) {
    case code::mail:
      openMailFace();
      break;
    case code::plan:
      openPlanFace();
      break;
    case code::quoteIntoEntry:
    case code::showOnLedger:
    case code::sameWorkMachine:
      // Three codes share this face; openEquipmentList tells them apart again when it lays out the
      // buttons.
      openEquipmentList();
      break;
    case code::ledgerListConditions:
    case code::historyListButton:
      openLocationList();
      break;
    default:
      break;  // no face: the design caption over hidden panels
  }
}

void SearchWindow::openMailFace() {
  store::ProgramState& s = state();
  face_ = Face::Mail;
  closeControl = &Command9;  // the title bar's close acts as the shown face's own close
  caption = std::string(text::mailCaptionFirst);
  caption = std::string(text::mailCaption);
  store::centerForm(*this);
  Picture46.visible = true;
  placeOverOpener(13000, 2500);
  width = 5680;
  height = 4800;
  Text3.visible = false;
  Picture7.visible = false;
  Picture8.visible = true;
  Picture46.move(0, 0, Picture46.width, 4760);
  Picture47.height = 4060;

  MSFlexGrid10.setRows(8);
  MSFlexGrid10.setCols(2);
  MSFlexGrid10.setFixedRows(0);
  MSFlexGrid10.setFixedCols(1);
  MSFlexGrid10.setColWidth(0, 400);
  MSFlexGrid10.setColWidth(1, 4000);
  // Row -1 and column -1 address all rows and all columns of the grid at once.
  MSFlexGrid10.setRowHeight(-1, 350);
  MSFlexGrid10.setColAlignment(-1, screen::flexAlignLeftCenter);
  for (int r = 0; r <= 7; ++r) {
    MSFlexGrid10.setTextMatrix(r, 0, platform::numberText(r + 1));
    // MainMenu::Form_Load puts the important-work addresses from entry 4 on, so row 0 shows entry
    // 4 as number 1 and row 7 shows entry 11 as number 8.
    MSFlexGrid10.setTextMatrix(r, 1, s.mailList[static_cast<std::size_t>(r) + 4]);
  }
  MSFlexGrid10.setRow(7);
  MSFlexGrid10.setCol(1);
  clearRecipientSelection();
  editing_ = false;
}

void SearchWindow::openPlanFace() {
  face_ = Face::Plan;
  closeControl = &Command51;
  caption = std::string(text::planCaption);
  Picture34.move(0, 0);
  Picture24.move(0, 0);
  showPlanChoice();
  // The face opens on the current month: flag, button caption and button colour state the same
  // choice and must change together.
  nextMonth_ = false;
  Command57.caption = "今 月";
  Command57.backColor = 0xFFC0C0;
  Label63.caption.clear();
  fillPlanEquipmentList();
}

void SearchWindow::openEquipmentList() {
  face_ = Face::EquipmentList;
  closeControl = &Command73;
  store::initHistoryListColumns(state());
  caption = std::string(text::equipmentListCaption);
  store::centerForm(*this);
  Picture41.move(0, 0);
  Picture41.visible = true;
  width = 9900;
  height = 10100;

  struct Bar {
    int leftOffset;
    bool copyShown;
    int decide, copy, filter, unfilter, close;
  };
  // The buttons' left edges for each opener. With the copy button shown, the filter button stands
  // at 3480; for quoteIntoEntry copy is hidden and filter moves up to 1800. The same-work code
  // hides copy too but keeps filter at 3480.
  const Bar bar = openedFor_.code == code::showOnLedger     ? Bar{5000, true, 120, 1800, 3480, 5160, 6800}
                  : openedFor_.code == code::quoteIntoEntry ? Bar{5000, false, 120, 0, 1800, 3480, 5160}
                                                            : Bar{9000, false, 120, 0, 3480, 5160, 6800};
  placeOverOpener(bar.leftOffset, 500);
  Command4.visible = bar.copyShown;
  Command72.left = bar.decide;
  // The 0 given for a hidden copy button never reaches the control.
  if (bar.copyShown) Command4.left = bar.copy;
  Command74.left = bar.filter;
  Command71.left = bar.unfilter;
  Command73.left = bar.close;
  prepareEquipmentList();
}

void SearchWindow::openLocationList() {
  store::ProgramState& s = state();
  face_ = Face::LocationList;
  closeControl = &Command5;
  // From here callerMode and openedFor_.code differ: the second still tells which button opened
  // the window. The change comes after Form_Load has compared the two and chosen the face.
  if (openedFor_.code == code::historyListButton) s.callerMode = code::historyListConditions;
  Picture1.visible = true;
  Picture46.visible = false;
  store::centerForm(*this);
  placeOverOpener(15000, 3700);
  Picture1.move(0, 0);
  width = 3780;
  height = 7220;
  caption = std::string(text::locationListCaption);
  prepareLocationList();
}

void SearchWindow::Command34_Click() {
  store::ask(context(), joined(text::locationHelp), screen::Buttons::OK, store::title::inputCheck);
}

void SearchWindow::Command80_Click() {
  store::ask(context(), joined(text::mailHelp), screen::Buttons::OK, store::title::confirm);
}

}  // namespace mail
