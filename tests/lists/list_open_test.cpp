// Opening the list screen: what each mode shows, the settings read at opening, the count labels,
// the grids' columns and headings, the same-work selection table, and the entry screens' pages,
// which a list visit leaves as they were.
#include <string>

#include "list_fixture.h"
#include "screen/grid.h"
#include "store/record_files.h"

namespace lists::testing {
namespace {

using ListOpening = ListScreenTest;

// All six modes are opened in one run after a single start, so each case also has to undo what the
// mode before it showed or hid. The values 0 and 66 have no list of their own and must end in the
// plain ledger list.
TEST_F(ListOpening, EachModeShowsItsTitleAndButtons) {
  struct Case {
    int callerMode;
    std::string title;
    bool history, copyAndSort;
    int filterLeft;
  } cases[] = {
      {kHistoryMode, "保全履歴台帳", true, false, 3480},
      {kQuoteMode, " 設備台帳引用", false, false, 1800},
      {kSameWorkMode, "同一作業機器引用", false, false, 1800},
      {kLedgerMode, "設備台帳", false, true, 3480},
      {0, "設備台帳", false, true, 3480},
      {66, "設備台帳", false, true, 3480},
  };
  writeShared({});
  addHistories(3);
  addLedgers(3);
  start();
  for (const Case& c : cases) {
    ListScreen& list = open(c.callerMode);
    SCOPED_TRACE(c.callerMode);
    EXPECT_EQ(list.Label2.caption, c.title);
    EXPECT_EQ(list.historyMode(), c.history);
    EXPECT_EQ(state().callerMode, c.callerMode);  // left for the decide and close buttons
    EXPECT_EQ(list.Picture3.visible, c.history);
    EXPECT_EQ(list.Picture4.visible, c.history);
    EXPECT_EQ(list.Command32.visible, c.history);
    EXPECT_EQ(list.Picture7.visible, !c.history);
    EXPECT_EQ(list.Picture6.visible, !c.history);
    // The copy, sort and filter buttons are compared only for the ledger lists, so copyAndSort and
    // filterLeft in the history row of the table have no effect.
    if (!c.history) {
      EXPECT_EQ(list.Command20.visible, c.copyAndSort);
      EXPECT_EQ(list.Command12.visible, c.copyAndSort);
      EXPECT_EQ(list.Command13.left, c.filterLeft);
      EXPECT_EQ(list.Command16.left, c.filterLeft == 1800 ? 1800 : 3480);
    }
    // One heading row and 24 records make a page. The page counts in the later tests rest on this:
    // 49 records need 3 pages, and page 2 starts at record 25.
    EXPECT_EQ(list.f8Grid1.rows(), 25);
    // The history list has columns 0 to 60 and the ledger list 0 to 30. Registering detail
    // specifications widens the ledger list further, which SettingsReadAtOpening covers.
    EXPECT_EQ(list.f8Grid1.cols(), c.history ? 61 : 31);
    EXPECT_EQ(list.f8Grid1.focusRect, 2);
    EXPECT_FALSE(list.Command41.visible);
    EXPECT_FALSE(list.Picture18.visible);
    EXPECT_TRUE(list.Picture27.visible);
    EXPECT_EQ(list.caption, "機器台帳・保全履歴リスト " + state().editionText);
  }
}

// The explanation stays clear of what opens over the list's top row: the sort and delete panels
// of either list and the same-work mode's status button.
TEST_F(ListOpening, TheExplanationButtonLiesClearOfThePanelsOverTheList) {
  writeShared({});
  addHistories(3);
  addLedgers(3);
  start();
  // Window coordinates are used so that controls inside different pictures can be compared. The
  // comparisons are strict, so controls that only touch do not overlap: one at 100 with width 50
  // ends at 150, and 150 < 150 is false for a neighbour starting there.
  const auto overlap = [](const screen::Control& a, const screen::Control& b) {
    return a.windowLeft() < b.windowLeft() + b.width && b.windowLeft() < a.windowLeft() + a.width &&
           a.windowTop() < b.windowTop() + b.height && b.windowTop() < a.windowTop() + a.height;
  };
  for (const int mode : {kHistoryMode, kLedgerMode, kSameWorkMode}) {
    SCOPED_TRACE(mode);
    ListScreen& l = open(mode);
    // A hidden button would make the position checks below meaningless, so the test stops here if
    // it is not shown.
    ASSERT_TRUE(l.Command24.visible);
    // Only positions are compared, not visibility: the panels are closed at this point, but their
    // places are already those they open at.
    const screen::Control* const over[] = {&l.Picture11, &l.Picture12, &l.Command53, &l.Label2, &l.Label1};
    for (const screen::Control* c : over) EXPECT_FALSE(overlap(l.Command24, *c)) << c->name();
  }
}

// The counts an opener left in the program state may be old: the labels show the file's.
TEST_F(ListOpening, TheCountLabelsShowTheCountOfTheOpenedFile) {
  writeShared({});
  addHistories(5);
  addLedgers(49);
  start();
  // The function passed last plants the old count in the program state for this opening. If the
  // label took 48 from there, it would show 2 pages instead of 1.
  ListScreen& history = open(kHistoryMode, 0, 0, [](store::ProgramState& s) { s.historyCount = 48; });
  EXPECT_EQ(history.Label3.caption, "総数  5");
  EXPECT_EQ(history.Label4.caption, "Max P 1");
  EXPECT_EQ(history.Label1.caption, " P  1");
  // Record 5 is the last one, so row 5 is filled, while row 6 must not even carry a row number.
  EXPECT_EQ(cell(5, hf::subject), "件名5");
  EXPECT_EQ(cell(6, 0), "");

  // 49 records are two full pages of 24 and one record more, hence page 3. The planted count of 2
  // would give a single page.
  ListScreen& ledger = open(kLedgerMode, 0, 0, [](store::ProgramState& s) { s.ledgerCount = 2; });
  EXPECT_EQ(ledger.Label3.caption, "総数  49");
  EXPECT_EQ(ledger.Label4.caption, "Max P 3");
  addLedgers(1);  // another PC adds a machine
  // Paging alone must bring the new count into the label, without the list being opened again.
  ledger.Command9.click();
  EXPECT_EQ(ledger.Label3.caption, "総数  50");
}

// The history screen keeps its entry and the ledger screen its record while the list is open;
// the list reads into buffers of its own.
TEST_F(ListOpening, APageKeptAcrossAListVisitIsUnchanged) {
  writeShared({});
  addHistories(30);
  addLedgers(30);
  start();
  store::HistoryEntry entry;
  entry[hf::subject] = "編集中の件名";
  entry[hf::machineNo] = "P-100";
  entry[hf::workComment] = "書きかけ";
  store::HistoryRecord historyRecord;
  store::packHistoryRecord(entry, "書きかけ", historyRecord);
  store::LedgerRecord ledgerRecord;
  ledgerRecord.setField(lf::machineNo, "KEEP-1");
  // This is handed to every opening below, so each mode starts from the same kept page and a
  // change made in one round cannot hide in the next.
  auto keep = [&](store::ProgramState& s) {
    s.historyEntry = entry;
    s.workCommentText = "書きかけ";
    s.historyRecord = historyRecord;
    s.ledgerRecord = ledgerRecord;
  };
  for (int mode : {kHistoryMode, kQuoteMode, kLedgerMode}) {
    // The clicks below are next, previous, previous. With 30 records on 2 pages they go from page
    // 1 to 2, back to 1, and then from page 1 round to the last page, which is why row 1 ends on
    // M-25. Reads at both ends of the file are thus covered.
    ListScreen& list = open(mode, 0, 0, keep);
    (mode == kHistoryMode ? list.Command1 : list.Command9).click();
    (mode == kHistoryMode ? list.Command2 : list.Command10).click();
    (mode == kHistoryMode ? list.Command2 : list.Command10).click();
    EXPECT_EQ(state().historyEntry.field, entry.field) << mode;
    EXPECT_EQ(state().workCommentText, "書きかけ") << mode;
    EXPECT_EQ(state().historyRecord.bytes(), historyRecord.bytes()) << mode;
    EXPECT_EQ(state().ledgerRecord.bytes(), ledgerRecord.bytes()) << mode;
  }
  EXPECT_EQ(cell(1, 1), "M-25");  // the ledger list did read its page
}

TEST_F(ListOpening, SettingsReadAtOpening) {
  struct Case {
    const char* what;
    std::map<int, std::string> shared;
    std::map<int, std::string> client;
    int mode;
    // The check receives the opened list and the program state. A case that needs a helper of the
    // fixture, such as rawSharedEntry, captures this.
    std::function<void(ListScreen&, store::ProgramState&)> check;
  };
  const Case cases[] = {
      {"a narrow machine-name width becomes 2300 in memory only",
       {{sh::machineNameColumnWidth, "1500"}},
       {},
       kHistoryMode,
       [this](ListScreen& l, store::ProgramState& s) {
         // The corrected width lives in memory only. The stored entry must still read 1500
         // afterwards, so merely opening a list does not change a setting that all PCs share.
         EXPECT_EQ(s.sharedSettings[sh::machineNameColumnWidth], "2300");
         EXPECT_EQ(rawSharedEntry(sh::machineNameColumnWidth), "1500");
         EXPECT_EQ(l.f8Grid1.colWidth(7), 2300);
       }},
      {"an empty machine-name width becomes 2300",
       {{sh::machineNameColumnWidth, ""}},
       {},
       kLedgerMode,
       [](ListScreen& l, store::ProgramState& s) {
         EXPECT_EQ(s.sharedSettings[sh::machineNameColumnWidth], "2300");
         // The machine name stands in column 5 of the ledger list and in column 7 of the history
         // list; both take their width from the same setting.
         EXPECT_EQ(l.f8Grid1.colWidth(5), 2300);
       }},
      {"a wide machine-name width stays",
       {{sh::machineNameColumnWidth, "2500"}},
       {},
       kHistoryMode,
       [](ListScreen& l, store::ProgramState& s) {
         EXPECT_EQ(s.sharedSettings[sh::machineNameColumnWidth], "2500");
         EXPECT_EQ(l.f8Grid1.colWidth(7), 2500);
       }},
      {"swapped paging buttons",
       {{sh::swapNextPrevButtons, "1"}},
       {},
       kHistoryMode,
       [](ListScreen& l, store::ProgramState&) {
         // The setting exchanges the places 120 and 2040 between the previous and next buttons.
         // The buttons of both lists and of their filtered views are checked, though only the
         // history list is open.
         for (auto* previous : {&l.Command2, &l.Command42, &l.Command10, &l.Command45})
           EXPECT_EQ(previous->left, 120);
         for (auto* next : {&l.Command1, &l.Command17, &l.Command9, &l.Command18})
           EXPECT_EQ(next->left, 2040);
       }},
      {"designed paging buttons",
       {},
       {},
       kHistoryMode,
       [](ListScreen& l, store::ProgramState&) {
         EXPECT_EQ(l.Command1.left, 120);
         EXPECT_EQ(l.Command2.left, 2040);
       }},
      {"help hidden, elapsed time in the history mode",
       {},
       {{cl::helpButtonsHidden, "1"}, {cl::elapsedTimeDisplay, "1"}},
       kHistoryMode,
       [](ListScreen& l, store::ProgramState&) {
         EXPECT_FALSE(l.Command24.visible);
         EXPECT_FALSE(l.Command61.visible);
         EXPECT_TRUE(l.Label15.visible);
         EXPECT_EQ(l.Label15.caption, " 0s");
         EXPECT_EQ(l.Label15.foreColor, 0xFFFFFFu);
       }},
      {"elapsed time in a ledger mode shows no text",
       {},
       {{cl::elapsedTimeDisplay, "1"}},
       kLedgerMode,
       [](ListScreen& l, store::ProgramState&) {
         // The label itself is shown by the setting in either list, but only the history mode puts
         // a time into it.
         EXPECT_TRUE(l.Label15.visible);
         EXPECT_EQ(l.Label15.caption, "");
         EXPECT_TRUE(l.Command24.visible);
       }},
      {"width panel caption",
       {{sh::locationLevel4Caption, "設備名"}},
       {},
       kLedgerMode,
       [](ListScreen& l, store::ProgramState&) { EXPECT_EQ(l.Label43.caption, "設備名枠幅変更"); }},
      {"extra history lists on",
       {{sh::extraHistoryListsEnabled, "1"}},
       {},
       kHistoryMode,
       [](ListScreen& l, store::ProgramState& s) {
         EXPECT_EQ(l.f8Grid1.colWidth(58), 1900);
         // From here on the column number is no longer the title number: column 58 takes title 67
         // and column 59 takes title 71.
         EXPECT_EQ(l.f8Grid1.textMatrix(0, 58), s.historyColumnTitles[67]);
         EXPECT_EQ(l.f8Grid1.textMatrix(0, 59), s.historyColumnTitles[71]);
       }},
      {"extra history lists off",
       {},
       {},
       kHistoryMode,
       [](ListScreen& l, store::ProgramState&) {
         // Switched off, the extra columns stay in the grid with width 0 and no heading, so the
         // numbers of the columns after them do not shift.
         EXPECT_EQ(l.f8Grid1.colWidth(58), 0);
         EXPECT_EQ(l.f8Grid1.textMatrix(0, 58), "");
         EXPECT_EQ(l.f8Grid1.colWidth(60), 20000);
       }},
      {"detail specifications in the ledger list",
       {{sh::detailSpecRegistration, "1"}, {sh::ledgerSpecHeadingSet, "5"}},
       {},
       kLedgerMode,
       [](ListScreen& l, store::ProgramState&) {
         // The eight detail columns are appended to the usual 31, giving 39: ① stands in column 31
         // and ⑧ in column 38.
         EXPECT_EQ(l.f8Grid1.cols(), 39);
         EXPECT_EQ(l.f8Grid1.textMatrix(0, 31), "詳細仕様①");
         EXPECT_EQ(l.f8Grid1.textMatrix(0, 38), "詳細仕様⑧");
         EXPECT_EQ(l.f8Grid1.colAlignment(31), screen::flexAlignCenterCenter);
         EXPECT_EQ(l.f8Grid1.textMatrix(1, 31), "200V");
       }},
  };
  // The records are written once for all cases. Only the settings change, and the program is
  // started anew for each case.
  addHistories(2);
  addLedger("M-1", {{lf::detailSpec1, "200V"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The shared settings have to be written before the start, since the case is about what the
    // program finds there.
    writeShared(c.shared);
    start(c.client);
    ListScreen& list = open(c.mode);
    c.check(list, state());
  }
}

TEST_F(ListOpening, HeadingsAndAlignmentFollowTheCaptions) {
  writeShared({{sh::machineNumberCaption, "設備番号"}});
  addHistories(1);
  addLedgers(1);
  start();
  // The ledger list first, before any screen of this run has filled the history headings.
  ListScreen& ledger = open(kLedgerMode);
  // This grid belongs to the history side, yet its headings must be filled even when the ledger
  // list is the first screen opened in the run.
  EXPECT_EQ(ledger.f5Grid9.textMatrix(0, 1), "発生年月日");
  EXPECT_EQ(ledger.f5Grid9.textMatrix(0, 0), "No");
  EXPECT_EQ(ledger.f8Grid1.textMatrix(0, 1), "設備番号");
  EXPECT_EQ(ledger.f8Grid1.textMatrix(0, 30), "画像No");
  EXPECT_EQ(ledger.f8Grid2.textMatrix(0, 1), "設備番号");
  EXPECT_EQ(ledger.f8Grid2.cols(), 7);
  // Columns 24 and 25 are checked as a pair because the alignment changes between them; a list of
  // right-aligned columns shifted by one would fail here. Columns 21 and 22 of the history list
  // serve the same purpose.
  EXPECT_EQ(ledger.f8Grid1.colAlignment(25), screen::flexAlignRightCenter);
  EXPECT_EQ(ledger.f8Grid1.colAlignment(24), screen::flexAlignCenterCenter);

  ListScreen& history = open(kHistoryMode);
  EXPECT_EQ(history.f8Grid1.textMatrix(0, 0), " No");
  EXPECT_EQ(history.f8Grid1.textMatrix(0, 3), "設備番号");
  // The C++ literal holds a single backslash, which Japanese Windows fonts draw as the yen sign.
  EXPECT_EQ(history.f8Grid1.textMatrix(0, 53), "作業賃計(\\)");
  EXPECT_EQ(history.f8Grid3.textMatrix(0, 3), "設備番号");
  EXPECT_EQ(history.f8Grid3.colWidth(2), 4500);
  EXPECT_EQ(history.f8Grid1.colAlignment(21), screen::flexAlignRightCenter);
  EXPECT_EQ(history.f8Grid1.colAlignment(22), screen::flexAlignCenterCenter);
  EXPECT_EQ(history.f8Grid1.colAlignment(2), screen::flexAlignLeftCenter);
  EXPECT_EQ(history.f8Grid1.effectiveBackColor(0, 52), kGrey);
  EXPECT_EQ(history.MSFlexGrid1.cols(), 3);
  EXPECT_EQ(history.MSFlexGrid1.colWidth(2), 3200);
}

// The short-stop column of the history list is 1 twip wide unless the entry the list was opened
// from counts short stops.
TEST_F(ListOpening, TheShortStopColumnNarrowsForAnEntryWithoutShortStops) {
  writeShared({});
  addHistories(1);
  start();
  // Only a number above zero keeps the column at its full width. An empty entry, a zero and a text
  // that is no number all count as no short stops.
  for (const auto& [shortStops, width] :
       std::initializer_list<std::pair<std::string, int>>{{"", 1}, {"0", 1}, {"2", 1000}, {"abc", 1}}) {
    ListScreen& list = open(kHistoryMode, 0, 0,
                            [&](store::ProgramState& s) { s.historyEntry[hf::shortStops] = shortStops; });
    // The field number serves as the column number here, which holds for the front columns of the
    // history list but not for the extra ones from 58 on.
    EXPECT_EQ(list.f8Grid1.colWidth(hf::shortStops), width) << "'" << shortStops << "'";
  }
}

// The history screen stays under the list in the same-work mode; its same-work grid fills the
// selection table when batch selection is on.
TEST_F(ListOpening, TheSelectionTableCopiesTheSameWorkGrid) {
  writeShared({{sh::sameWorkMachineCount, "2"}});
  addHistories(1);
  addLedgers(3);
  start({{cl::sameWorkBatchSelect, "1"}});
  struct Case {
    // The expected current row agrees with the number of filled rows plus one: two filled give 3,
    // none gives 1. With ten filled it would be 11, past the last row, and row 1 is expected
    // instead. It is not the first empty row, which would be 2 in the first case.
    std::vector<int> filled;
    int currentRow;
  } cases[] = {{{1, 3}, 3}, {{}, 1}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1}};
  for (const Case& c : cases) {
    // The entry screen has to be loaded before the list opens, because the list reads its rows
    // from that screen's grid.
    app->screens().dispatch([&] {
      state().callerMode = 0;
      app->screens().show(store::window::historyEntry);
    });
    // The cast to a reference throws if the name belongs to another kind of control, so the test
    // cannot go on with a wrong one.
    auto& sameWork = dynamic_cast<screen::Grid&>(
        *app->screens().loadedWindow(store::window::historyEntry)->findControl("MSFlexGrid12"));
    ASSERT_EQ(sameWork.rows(), 11);
    // Rows filled by the case before would otherwise spoil the empty case. Column 1 decides
    // whether a row counts as filled, so the text in column 7 may stay.
    for (int r = 1; r <= 10; ++r) {
      sameWork.setTextMatrix(r, 1, "");
      sameWork.setTextMatrix(r, 0, "");
    }
    for (int r : c.filled) {
      sameWork.setTextMatrix(r, 1, "M-" + std::to_string(r));
      sameWork.setTextMatrix(r, 7, "法規" + std::to_string(r));
    }
    ListScreen& list = open(kSameWorkMode);
    EXPECT_TRUE(list.Picture20.visible);
    EXPECT_TRUE(list.Command53.visible);
    EXPECT_EQ(list.MSFlexGrid2.rows(), 11);
    EXPECT_EQ(list.MSFlexGrid2.cols(), 8);
    int n = 0;
    for (int r = 1; r <= 10; ++r) {
      const bool filled = !list.MSFlexGrid2.textMatrix(r, 1).empty();
      // Rows keep their places and only the filled ones are numbered, in sequence: with rows 1 and
      // 3 filled, row 1 shows 1, row 2 nothing and row 3 shows 2.
      EXPECT_EQ(list.MSFlexGrid2.textMatrix(r, 0), filled ? " " + std::to_string(++n) : "") << r;
    }
    // The loop above takes its idea of filled from the copied table itself and would accept an
    // empty copy; this count ties it to the source rows.
    EXPECT_EQ(n, static_cast<int>(c.filled.size()));
    if (!c.filled.empty()) {
      EXPECT_EQ(list.MSFlexGrid2.textMatrix(c.filled.back(), 7), "法規" + std::to_string(c.filled.back()));
    }
    EXPECT_EQ(list.MSFlexGrid2.row(), c.currentRow);
    EXPECT_EQ(list.MSFlexGrid2.col(), 1);
    EXPECT_EQ(list.MSFlexGrid2.focusRect, 0);
    EXPECT_EQ(sameWork.row(), 10);  // reading moved the entry screen's current cell
    EXPECT_EQ(sameWork.col(), 7);
    // Title 3 is the machine number heading that column 3 of the history list shows too, so a
    // changed caption reaches this table as well.
    EXPECT_EQ(list.MSFlexGrid2.textMatrix(0, 1), state().historyColumnTitles[3]);
  }
}

}  // namespace
}  // namespace lists::testing
