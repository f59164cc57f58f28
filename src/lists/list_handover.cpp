// Leaving the list through decide, copy or close: the chosen record and the hand-over code are
// stored for the screen shown next, whose load step reads them in the same event. Every way out
// also unloads the search window the condition panel may have opened.
#include <algorithm>
#include <string>

#include "lists/list_screen.h"
#include "lists/list_texts.h"
#include "platform/numbers.h"
#include "store/file_errors.h"
#include "store/history_whereabouts.h"
#include "store/ledger_calendar.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/shared_messages.h"

namespace lists {

namespace lf = store::ledgerField;

namespace {

// What the list stores for the screen it shows, and the modes it learns from callerMode.
constexpr int kHistoryCorrect = 81;
constexpr int kHistoryCopy = 82;
constexpr int kHistoryBack = 84;
constexpr int kLedgerFromList = 15;
constexpr int kLedgerCorrect = 21;
constexpr int kLedgerCopy = 83;
constexpr int kQuoteEquipment = 51;
constexpr int kQuoteBack = 85;
constexpr int kSameWork = 65;
constexpr int kSameWorkFromTable = 66;

constexpr int kCalendarRows = 6;

}  // namespace

long long ListScreen::chosenRecordNo(screen::Grid& grid) {
  grid.setCol(0);
  const long long n = platform::floorToLong(platform::val(grid.text()));
  if (n <= 0) {
    store::msgDataNotSet(context());
    return 0;
  }
  return n;
}

long long ListScreen::chosenRecordNow(screen::Grid& grid, const std::vector<std::string>& shown,
                                      bool history) {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const long long shownNo = chosenRecordNo(grid);
  if (shownNo == 0) return 0;
  const auto r = static_cast<std::size_t>(grid.row());
  if (r >= shown.size()) {  // no row painted there
    store::msgDataNotSet(cx);
    return 0;
  }
  const std::string& what = shown[r];
  const int slotNo = history ? store::slot::history : store::slot::ledger;
  if (history)
    store::openHistoryFileQuietly(cx);
  else
    store::openLedgerFileQuietly(cx);
  if (!s.files.isOpen(slotNo)) return 0;
  long long n = 0;
  const bool read = store::tellingFileErrors(cx, history ? "保全履歴読込" : "設備台帳読込", [&] {
    n = history ? store::historyPageOfJobNow(s.files.at(slotNo), what, shownNo)
                : store::ledgerRecordOfShownMachine(cx, what, shownNo, listLedgerRecord);
  });
  s.files.close(slotNo);
  if (!read || n != 0) return n;
  if (history) {
    text::MessageLines m;
    store::ask(cx, m.add(text::jobGoneSinceListed).text(), screen::Buttons::OK, store::title::confirm);
  } else if (what.empty()) {
    store::msgDataNotSet(cx);  // a row without a machine number, past the ledger's end now
  } else {
    store::ask(cx, store::msg::machineGoneSinceListed(what), screen::Buttons::OK, store::title::confirm);
  }
  return 0;
}

void ListScreen::handOverHistoryRecord(long long n, bool asCopy) {
  store::ProgramState& s = state();
  {
    screen::BusyPointer busy(app_.screens());
    s.callerMode = asCopy ? kHistoryCopy : kHistoryCorrect;
    s.requestedRecordNo = n;
    // A copy leaves the position as the last page display left it.
    if (!asCopy) s.listReturnPos = static_cast<int>(pageStartOf(n));
    app_.screens().show(store::window::historyEntry);
  }
  app_.screens().unload(store::window::searchAndMail);
  app_.screens().unload(name());
}

// Decide and copy hand on the job the row showed, wherever another PC's sort moved it since.
void ListScreen::Command3_Click() {
  if (const long long n = chosenRecordNow(f8Grid1, pageRowsShown, true)) handOverHistoryRecord(n, false);
}

void ListScreen::Command19_Click() {
  if (const long long n = chosenRecordNow(f8Grid1, pageRowsShown, true)) handOverHistoryRecord(n, true);
}

void ListScreen::Command6_Click() {
  store::ProgramState& s = state();
  {
    screen::BusyPointer busy(app_.screens());
    s.callerMode = kHistoryBack;
    app_.screens().show(store::window::historyEntry);
  }
  s.listReturnPos = 0;
  app_.screens().unload(store::window::searchAndMail);
  app_.screens().unload(name());
}

void ListScreen::Command14_Click() {
  store::ProgramState& s = state();
  const int mode = s.callerMode;
  // The machine the row showed, wherever it stands now; under another code the row is only checked.
  const bool picks = mode == kSameWork || mode == kLedgerFromList || mode == kQuoteEquipment;
  const long long n = picks ? chosenRecordNow(f8Grid1, pageRowsShown, false) : chosenRecordNo(f8Grid1);
  if (n == 0 || !picks) return;
  if (mode == kSameWork) {
    pickSameWorkMachine(n);
    return;
  }

  screen::BusyPointer busy(app_.screens());
  s.ledgerListReturnPos = static_cast<int>(pageStartOf(n));
  if (mode == kLedgerFromList) {
    s.requestedRecordNo = n;
    s.callerMode = kLedgerCorrect;
    app_.screens().show(store::window::ledger);
  } else {
    // The quote code stays for the history screen to read.
    s.currentLedgerNo = n;
    app_.screens().show(store::window::historyEntry);
  }
  app_.screens().unload(store::window::searchAndMail);
  app_.screens().unload(name());
}

void ListScreen::Command20_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const long long n = chosenRecordNow(f8Grid1, pageRowsShown, false);
  if (n == 0) return;

  screen::BusyPointer busy(app_.screens());
  s.callerMode = kLedgerCopy;
  s.requestedRecordNo = n;
  // The ledger screen's load step reads the record into ledgerRecord and paints it as a new page;
  // the calendar question is asked over that page.
  screen::Form& ledgerScreen = app_.screens().load(store::window::ledger);
  if (screen::Control* marker = ledgerScreen.findControl("Command69")) marker->visible = true;

  if (platform::val(s.ledgerRecord.field(lf::calendarFlag)) == 1) {
    if (store::ask(cx, store::msg::copyCalendarQuestion, screen::Buttons::YesNo, store::title::confirm) ==
        screen::vbYes) {
      s.ledgerRecord.setField(lf::calendarFlag, "1");
    } else {
      s.ledgerRecord.setField(lf::calendarFlag, "0");
      store::clearLedgerCalendar(s.ledgerRecord);
      // The page no longer holds a calendar: the grid must not go on showing the source's.
      blankCopiedCalendar(ledgerScreen);
    }
  }

  app_.screens().unload(name());
  app_.screens().unload(store::window::searchAndMail);
  app_.screens().show(store::window::ledger);
}

void ListScreen::blankCopiedCalendar(screen::Form& ledgerScreen) {
  auto* calendar = dynamic_cast<screen::Grid*>(ledgerScreen.findControl("f1Grid1"));
  if (!calendar) return;
  const bool redraw = calendar->redraw;
  calendar->redraw = false;
  const int lastRow = std::min(kCalendarRows, calendar->rows() - 1);
  for (int r = 1; r <= lastRow; ++r)
    for (int c = 1; c < calendar->cols(); ++c) calendar->setTextMatrix(r, c, "");
  calendar->redraw = redraw;
}

void ListScreen::Command11_Click() {
  store::ProgramState& s = state();
  {
    screen::BusyPointer busy(app_.screens());
    s.ledgerListReturnPos = 0;
    const int mode = s.callerMode;
    if (mode == kQuoteEquipment) {
      s.callerMode = kQuoteBack;
      app_.screens().show(store::window::historyEntry);
    } else if (mode != kSameWork && mode != kSameWorkFromTable) {
      // In the same-work modes the history screen under the list stays as it is.
      s.callerMode = kLedgerFromList;
      app_.screens().show(store::window::ledger);
    }
  }
  app_.screens().unload(store::window::searchAndMail);
  app_.screens().unload(name());
}

}  // namespace lists
