// Leaving the list: every decide, copy and close of both lists, checked on the screen that comes
// up (its page, as its load step read the hand-over), the positions kept for the next opening,
// the empty-row refusal, and the ledger copy with its calendar question.
#include <string>
#include <vector>

#include "history/history_entry_screen.h"
#include "ledger/ledger_screen.h"
#include "list_fixture.h"
#include "lists/list_texts.h"
#include "store/record_files.h"

namespace lists::testing {
namespace {

// Compared with the message as it is shown, so the leading blank and the full-width blanks at the
// end belong to the text.
constexpr std::string_view kNoRecord = " データが正く設定されてません。　　　　";
constexpr std::string_view kCalendarQuestion = "  カレンダーの内容も複写しますか？        ";

// A page has 24 rows, so with 30 records page 2 holds numbers 25 to 30 in its rows 1 to 6. Row r
// of page 2 is therefore record 24 + r, which is where the 27 and 28 expected below come from.
class ListHandOver : public ListScreenTest {
 protected:
  // The settings and the records are written before start(), which loads the shared settings from
  // the data folder.
  void SetUp() override {
    writeShared({{sh::calendarStartYearMonth, "2020/04"}});
    addHistories(30);
    addLedgers(30);
    start();
  }
  bool loaded(std::string_view window) { return app->screens().isLoaded(window); }
  history::HistoryEntryScreen& entryScreen() {
    return app->screens().window<history::HistoryEntryScreen>(store::window::historyEntry);
  }
  ledger::LedgerScreen& ledgerScreen() {
    return app->screens().window<ledger::LedgerScreen>(store::window::ledger);
  }
  // The list on page 2 with row r current and the search window open over it.
  ListScreen& onPage2Row(int callerMode, int r, long long requested = 3) {
    // The requested number stands for the record shown before the list came up. Closing the
    // history list leads back to it, so the cases expect record 3 after a close.
    ListScreen& list = open(callerMode, requested, 0, [](store::ProgramState& s) {
      s.listReturnPos = 0;  // from page 1, whatever an earlier decide left
      s.ledgerListReturnPos = 0;
    });
    (callerMode == kHistoryMode ? list.Command1 : list.Command9).click();
    run([&](ListScreen& l) {
      l.f8Grid1.setRow(r);
      l.f8Grid1.setCol(3);
      // With this window open as well, the tests can check that leaving the list takes both
      // windows down and that a press without effect leaves both up.
      app->screens().show(store::window::searchAndMail);
      state().callerMode = callerMode;  // the search window is shown under a code of its own
    });
    return screen();
  }
};

// Row 3 of page 2 is record 27. Deciding opens that record and keeps 25, the first number of its
// page, as the return position. Copying opens a new page numbered 31, one after the 30 stored,
// carries over the report number R-27 and leaves the position alone. Closing goes back to record 3
// and clears the position.
TEST_F(ListHandOver, HistoryListDecideCopyAndCloseOpenTheHistoryScreenOnTheirPage) {
  struct Case {
    const char* button;
    long long currentHistoryNo;
    std::string pageLabel;
    int recordCopiedFlag;
    int listReturnPos;  // 7 was there before the press
  } cases[] = {
      {"decide", 27, "訂 正", 0, 25},
      {"copy", 31, "新 規", 1, 7},
      {"close", 3, "訂 正", 0, 0},  // back to the record shown before the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ListScreen& list = onPage2Row(kHistoryMode, 3);
    // Set after the list is open, because opening it starts from 0. None of the presses writes a 7
    // of its own, so a 7 found afterwards means that the press did not touch the position.
    run([&](ListScreen&) { state().listReturnPos = 7; });
    screen::CommandButton& b = std::string(c.button) == "decide" ? list.Command3
                               : std::string(c.button) == "copy" ? list.Command19
                                                                 : list.Command6;
    b.click();
    EXPECT_FALSE(loaded(store::window::lists));
    EXPECT_FALSE(loaded(store::window::searchAndMail));
    ASSERT_TRUE(loaded(store::window::historyEntry));
    EXPECT_EQ(state().currentHistoryNo, c.currentHistoryNo);
    EXPECT_EQ(entryScreen().Label6.caption, c.pageLabel);
    EXPECT_EQ(state().recordCopiedFlag, c.recordCopiedFlag);
    if (c.recordCopiedFlag) {
      EXPECT_EQ(state().copiedReportNo, "R-27");
    }
    EXPECT_EQ(state().listReturnPos, c.listReturnPos);
    EXPECT_EQ(state().callerMode, 0);  // the history screen has read its code
    // The history screen is taken down so that the next case finds it loaded only if its own press
    // opened it.
    run([&](ListScreen&) { app->screens().unload(store::window::historyEntry); });
  }
}

// The decide's position brings the next opening of the list to the chosen record's page.
TEST_F(ListHandOver, AHistoryDecideReopensTheListOnTheChosenPage) {
  // Row 1 of page 2 is record 25, so the list must come back with 25 in its first row.
  ListScreen& list = onPage2Row(kHistoryMode, 1);
  list.Command3.click();
  ASSERT_TRUE(loaded(store::window::historyEntry));
  entryScreen().Command7.click();
  ASSERT_TRUE(loaded(store::window::lists));
  EXPECT_EQ(cell(1, 0), " 25");
  EXPECT_EQ(screen().Label1.caption, " P  2");
  // The position is used up by the opening, so it does not steer a later one.
  EXPECT_EQ(state().listReturnPos, 0);
}

// Deciding depends on the mode: the ledger mode opens the ledger, the quote mode opens the history
// screen, and code 0 does nothing and keeps the 7. Closing always takes the list down here: ledger
// mode and code 0 go to the ledger at its last record, 30, the quote mode goes back to the history
// screen, and 65 and 66 open nothing.
TEST_F(ListHandOver, LedgerDecideAndCloseByTheModeTheListWasOpenedIn) {
  struct Case {
    int mode;
    bool decide;
    std::string_view shown;  // "" for none
    long long currentLedgerNo;
    int ledgerListReturnPos;  // 7 was there before the press
    bool listStays;
  } cases[] = {
      {kLedgerMode, true, store::window::ledger, 28, 25, false},
      {kQuoteMode, true, store::window::historyEntry, 28, 25, false},
      {0, true, "", 0, 7, true},  // another code: nothing happens
      {kLedgerMode, false, store::window::ledger, 30, 0, false},
      {0, false, store::window::ledger, 30, 0, false},
      {kQuoteMode, false, store::window::historyEntry, 0, 0, false},
      {kSameWorkMode, false, "", 0, 0, false},
      {66, false, "", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << (c.decide ? " decide" : " close"));
    // Both target screens are unloaded and the ledger number is cleared, so whatever the checks
    // find was put there by this case's press.
    run([&](ListScreen&) {
      for (auto w : {store::window::ledger, store::window::historyEntry}) app->screens().unload(w);
      state().currentLedgerNo = 0;
    });
    ListScreen& list = onPage2Row(c.mode, 4);
    run([&](ListScreen&) { state().ledgerListReturnPos = 7; });
    (c.decide ? list.Command14 : list.Command11).click();
    EXPECT_EQ(loaded(store::window::lists), c.listStays);
    EXPECT_EQ(loaded(store::window::searchAndMail), c.listStays);
    // An empty shown equals neither window name, so for those cases this check and the next one
    // both expect nothing to be open.
    EXPECT_EQ(loaded(store::window::ledger), c.shown == store::window::ledger);
    EXPECT_EQ(loaded(store::window::historyEntry), c.shown == store::window::historyEntry);
    EXPECT_EQ(state().ledgerListReturnPos, c.ledgerListReturnPos);
    if (c.shown == store::window::ledger) {
      EXPECT_EQ(state().currentLedgerNo, c.currentLedgerNo);
      EXPECT_EQ(ledgerScreen().Label6.caption, "訂 正");
      EXPECT_EQ(state().ledgerRecord.field(lf::machineNo), "M-" + std::to_string(c.currentLedgerNo));
      // The button is hidden on the page of a stored record; LedgerCopy below expects it visible
      // on the new page that a copy opens.
      EXPECT_FALSE(ledgerScreen().Command69.visible);
    }
    if (c.shown == store::window::historyEntry) {
      EXPECT_EQ(state().currentHistoryNo, 3);  // the record it showed before the list
      EXPECT_EQ(entryScreen().Label6.caption, "訂 正");
      // 28 after a quote, row 4 of page 2. After a close it is still the 0 set at the top of the
      // loop.
      EXPECT_EQ(state().currentLedgerNo, c.currentLedgerNo);
      // A quote copies the machine into the entry; a close leaves the record's own.
      EXPECT_EQ(state().historyEntry[hf::machineNo], c.decide ? "M-28" : "M-3");
    }
  }
}

// The refusal must leave everything as it was: the list stays open, the mode code is kept and no
// other screen comes up. It also applies in the quote and same-work modes, which share the decide
// button with the ledger mode.
TEST_F(ListHandOver, AnEmptyRowOrTheHeadingRowIsRefusedAndTheListStays) {
  struct Case {
    int mode;
    int row;
    bool copy;
  } cases[] = {{kHistoryMode, 0, false}, {kHistoryMode, 0, true}, {kLedgerMode, 0, false},
               {kLedgerMode, 0, true},   {kQuoteMode, 0, false},  {kSameWorkMode, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode << " row " << c.row << (c.copy ? " copy" : ""));
    ListScreen& list = open(c.mode);
    // Page 2 of 30 records: rows 7 on are empty.
    (c.mode == kHistoryMode ? list.Command1 : list.Command9).click();
    // The heading row, the first empty row after the six records of page 2, and the last row of
    // the page.
    for (int row : {0, 7, 24}) {
      run([&](ListScreen& l) {
        l.f8Grid1.setRow(row);
        // A marker that no row of this list could supply, so a press that stored a record number
        // before refusing would be noticed.
        state().requestedRecordNo = 99;
      });
      // Announced before the click, because the message comes up while the click is being handled.
      messages.expect("保全履歴管理確認", std::string(kNoRecord));
      screen::CommandButton& b = c.mode == kHistoryMode ? (c.copy ? list.Command19 : list.Command3)
                                                        : (c.copy ? list.Command20 : list.Command14);
      b.click();
      EXPECT_TRUE(loaded(store::window::lists));
      EXPECT_EQ(state().callerMode, c.mode);
      EXPECT_EQ(state().requestedRecordNo, 99);
    }
  }
  // Checked once after all the cases: nothing in between unloads these screens, so one opened by
  // any press would still be here.
  EXPECT_FALSE(loaded(store::window::historyEntry));
  EXPECT_FALSE(loaded(store::window::ledger));
}

// Another PC registers the history or the ledger sorted, or with a row deleted, while this PC's
// list shows the page it painted before: decide, copy and the quote hand on the job or machine the
// chosen row showed, wherever it stands now, and for one gone say so and open nothing.
class AfterAnotherPcsRegister : public ListHandOver {
 protected:
  // Replaces the inherited set-up with nothing, since each case below builds its own folder and
  // records and starts the program itself.
  void SetUp() override {}
};

// The check goes by what the row showed, not by its number. Row 1 of the history shows 件名1; after
// the other PC's sort that job is record 3, and record 3 is what has to open. With row 2 deleted,
// the job of row 3 moves up to 2 and the job of row 2 is gone.
TEST_F(AfterAnotherPcsRegister, EveryHandOverOpensWhatTheChosenRowShowed) {
  enum class Press { HistoryDecide, HistoryCopy, LedgerDecide, LedgerCopy, Quote };
  const struct {
    const char* what;
    Press press;
    int deleteRow;  // of the other PC's delete table; 0: it sorts
    // False leaves the jobs without a report number, so the chosen one has to be found again
    // without it.
    bool reportNumbers = true;
    int row = 1;          // the list row chosen, painted before the other PC's register
    long long nowAt = 3;  // where its job or machine stands afterwards; 0 gone
  } cases[] = {
      {"history sorted, decide", Press::HistoryDecide, 0},
      {"history sorted, copy", Press::HistoryCopy, 0},
      {"history sorted, numberless jobs", Press::HistoryDecide, 0, false},
      {"history sorted, the middle row stays", Press::HistoryDecide, 0, true, 2, 2},
      {"history row 2 deleted, decide", Press::HistoryDecide, 2, true, 2, 0},
      {"history row 2 deleted, copy", Press::HistoryCopy, 2, true, 2, 0},
      {"history row 2 deleted, the row after it", Press::HistoryDecide, 2, true, 3, 2},
      {"ledger sorted, decide", Press::LedgerDecide, 0},
      {"ledger sorted, copy", Press::LedgerCopy, 0},
      {"ledger sorted, quote", Press::Quote, 0},
      {"ledger sorted, the middle row stays", Press::LedgerDecide, 0, true, 2, 2},
      {"ledger row 2 deleted, decide", Press::LedgerDecide, 2, true, 2, 0},
      {"ledger row 2 deleted, copy", Press::LedgerCopy, 2, true, 2, 0},
      {"ledger row 2 deleted, quote", Press::Quote, 2, true, 2, 0},
      {"ledger row 2 deleted, the row after it", Press::Quote, 2, true, 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool history = c.press == Press::HistoryDecide || c.press == Press::HistoryCopy;
    // A new folder for each case, because the other PC's register replaces and renumbers the file
    // that the case before worked on.
    const std::string folder = freshCaseFolder();
    writeShared({{sh::calendarStartYearMonth, "2020/04"}});
    addJobsASortReverses(c.reportNumbers);
    // The ledger sort too puts them in the reverse order: M-3, M-2, M-1.
    for (int k = 3; k >= 1; --k)
      addLedger("M-" + std::to_string(k), {{lf::factoryName, "工場" + std::to_string(k)}});
    start();
    const int mode = history ? kHistoryMode : c.press == Press::Quote ? kQuoteMode : kLedgerMode;
    ListScreen& list = open(mode, 0, 0, [](store::ProgramState& s) {
      s.listReturnPos = 0;
      s.ledgerListReturnPos = 0;
    });
    // The two lists number their columns differently: a history column has the number of its field
    // here, while a ledger column is one above its field.
    const int shownCol = history ? hf::subject : lf::machineNo + 1;
    // Read before the other PC registers. This text identifies the chosen job or machine in all
    // the checks that follow.
    const std::string shown = cell(c.row, shownCol);
    // Makes sure of the starting order. The ledgers were added from M-3 down, so ledger row 1
    // shows M-3, while history row 1 shows 件名1.
    ASSERT_EQ(shown, history ? "件名" + std::to_string(c.row) : "M-" + std::to_string(4 - c.row));

    // The file changes under the open list, which is not painted again, so its rows go on showing
    // the old order when the button is pressed.
    anotherPcRegisters(folder, history, c.deleteRow);

    run([&](ListScreen& l) { l.f8Grid1.setRow(c.row); });
    // The history text is the same for any job, while the ledger text names the machine that the
    // row showed.
    if (c.nowAt == 0) {
      text::MessageLines m;
      messages.expect(std::string(store::title::confirm), history
                                                              ? m.add(text::jobGoneSinceListed).text()
                                                              : store::msg::machineGoneSinceListed(shown));
    }
    // Deciding and quoting are the same button, Command14; the mode chosen when the list was
    // opened tells them apart.
    screen::CommandButton& b = c.press == Press::HistoryDecide ? list.Command3
                               : c.press == Press::HistoryCopy ? list.Command19
                               : c.press == Press::LedgerCopy  ? list.Command20
                                                               : list.Command14;
    b.click();
    if (c.nowAt == 0) {
      EXPECT_TRUE(loaded(store::window::lists));
      EXPECT_FALSE(loaded(store::window::historyEntry)) << "nothing opened";
      EXPECT_FALSE(loaded(store::window::ledger)) << "nothing opened";
      continue;
    }
    EXPECT_FALSE(loaded(store::window::lists));
    switch (c.press) {
      case Press::HistoryDecide:
      case Press::HistoryCopy:
        ASSERT_TRUE(loaded(store::window::historyEntry));
        EXPECT_EQ(state().historyEntry[hf::subject], shown);
        // Checked for the decide only, because a copy opens a new page and not the stored record.
        if (c.press == Press::HistoryDecide) {
          EXPECT_EQ(state().currentHistoryNo, c.nowAt);
        }
        break;
      case Press::LedgerDecide:
      case Press::LedgerCopy:
        ASSERT_TRUE(loaded(store::window::ledger));
        EXPECT_EQ(state().ledgerRecord.field(lf::machineNo), shown);
        // "M-3" without its first two characters gives 工場3. The factory was stored with the same
        // number as the machine, so this shows that the rest of the record belongs to that machine
        // too.
        EXPECT_EQ(state().ledgerRecord.field(lf::factoryName), "工場" + shown.substr(2));
        // After a copy currentLedgerNo is the number of the new page, so the place of the source
        // record is looked for in requestedRecordNo.
        EXPECT_EQ(c.press == Press::LedgerDecide ? state().currentLedgerNo : state().requestedRecordNo,
                  c.nowAt);
        break;
      case Press::Quote:
        ASSERT_TRUE(loaded(store::window::historyEntry));
        EXPECT_EQ(state().historyEntry[hf::machineNo], shown);
        EXPECT_EQ(state().historyEntry[hf::factoryName], "工場" + shown.substr(2));
        EXPECT_EQ(state().currentLedgerNo, c.nowAt);
        break;
    }
  }
}

// Two plain machines come first, then three with the same calendar that differ only in the flag:
// record 3 has "1", record 4 has "0" and record 5 has none. With five records stored, the page a
// copy opens is number 6.
class LedgerCopy : public ListHandOver {
 protected:
  void SetUp() override {
    writeShared({{sh::calendarStartYearMonth, "2020/04"}});
    addHistories(1);
    addLedgers(2);
    for (const char* flag : {"1", "0", ""}) {
      store::LedgerRecord r;
      r.setField(lf::machineNo, std::string("C-") + flag);
      r.setField(lf::calendarFlag, flag);
      r.setCalendarContent(1, "給油");
      r.setCalendarWorkItem(1, "月例点検");
      r.setCalendarBudget(1, "12000");
      r.setCalendarMark(1, 3, store::CalendarMark::Planned);
      addLedgerRecord(r);
    }
    start();
  }
  // The row is taken as the record number, which holds because all five records stand on page 1.
  void copyRecord(long long n) {
    ListScreen& list = open(kLedgerMode);
    run([&](ListScreen& l) { l.f8Grid1.setRow(static_cast<int>(n)); });
    list.Command20.click();
  }
  std::string calendarCell(int r, int c) { return ledgerScreen().f1Grid1.textMatrix(r, c); }
};

// The flag decides whether the question is asked, not whether there is calendar content. Records 4
// and 5 have content without the flag "1" and are copied whole, with no question. Answering No to
// record 3 empties the calendar and sets the flag to "0"; answering Yes keeps both.
TEST_F(LedgerCopy, TheCalendarQuestionComesOnlyForAFlaggedCalendar) {
  struct Case {
    long long record;
    bool asked;
    int answer;
    std::string flag;
    bool calendarKept;
  } cases[] = {
      {3, true, screen::vbYes, "1", true},
      {3, true, screen::vbNo, "0", false},
      {4, false, 0, "0", true},
      {5, false, 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.record << " answer " << c.answer);
    // The page of the case before is taken down, so that the one examined comes from this copy.
    run([&](ListScreen&) { app->screens().unload(store::window::ledger); });
    if (c.asked) messages.expect("登録確認", std::string(kCalendarQuestion), c.answer);
    copyRecord(c.record);
    EXPECT_FALSE(loaded(store::window::lists));
    ASSERT_TRUE(loaded(store::window::ledger));
    ledger::LedgerScreen& page = ledgerScreen();
    EXPECT_TRUE(page.visible);
    EXPECT_EQ(page.Label6.caption, "新 規");
    EXPECT_TRUE(page.Command69.visible);
    EXPECT_EQ(state().currentLedgerNo, 6);
    // The number of the source record, while currentLedgerNo above is already that of the new
    // page.
    EXPECT_EQ(state().requestedRecordNo, c.record);
    if (c.asked) {
      EXPECT_EQ(state().msgAnswer, c.answer);
    }
    const store::LedgerRecord& copied = state().ledgerRecord;
    EXPECT_EQ(copied.field(lf::calendarFlag), c.flag);
    EXPECT_EQ(copied.calendarWorkItem(1), c.calendarKept ? "月例点検" : "");
    EXPECT_EQ(copied.calendarMark(1, 3),
              c.calendarKept ? store::CalendarMark::Planned : store::CalendarMark::None);
    // The grid shows what the page holds.
    EXPECT_EQ(calendarCell(1, 1), c.calendarKept ? "給油" : "");
    EXPECT_EQ(calendarCell(1, 2), c.calendarKept ? "月例点検" : "");
    // The record holds 12000; the separator is added for the grid.
    EXPECT_EQ(calendarCell(1, 3), c.calendarKept ? "12,000" : "");
    // The mark set at place 3 of row 1 appears in grid column 7 as a circle.
    EXPECT_EQ(calendarCell(1, 7), c.calendarKept ? "○" : "");
  }
}

// After the answer No the calendar grid is painted as the ledger screen paints an empty calendar.
TEST_F(LedgerCopy, TheDroppedCalendarLooksLikeAPageWithoutOne) {
  // The answer No is what empties the calendar. Record 3 is the one with the flag set, so the
  // question does come up.
  messages.expect("登録確認", std::string(kCalendarQuestion), screen::vbNo);
  copyRecord(3);
  ASSERT_TRUE(loaded(store::window::ledger));
  // The cells are copied out first, because the same screen is unloaded and shown again for the
  // page they are compared with.
  std::vector<std::string> cells;
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c < ledgerScreen().f1Grid1.cols(); ++c) cells.push_back(calendarCell(r, c));
  run([&](ListScreen&) {
    app->screens().unload(store::window::ledger);
    state().callerMode = 21;
    state().requestedRecordNo = 1;  // a machine without a calendar
    app->screens().show(store::window::ledger);
  });
  // Runs through the cells in the order in which they were collected, row by row from column 1, so
  // both loops have to keep the same bounds.
  std::size_t k = 0;
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c < ledgerScreen().f1Grid1.cols(); ++c)
      EXPECT_EQ(cells[k++], calendarCell(r, c)) << r << "," << c;
}

}  // namespace
}  // namespace lists::testing
