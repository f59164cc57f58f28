// Painting a stored record: the work-item colour schemes of the work grid, the number formats,
// the unfinished button (which paints the state and never changes it), the ledger link, the URL
// button and the same-work rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "history_fixture.h"
#include "platform/file_lock.h"
#include "support/child_processes.h"

namespace history::testing {
namespace {

using Painting = HistoryScreenTest;

// One work item, with or without the two extra rows, and the look it has to give the work grid.
// The index of rows is the grid's row number, so element 0 stands for the heading row and is not
// compared.
struct SchemeCase {
  const char* workItem;
  bool extraRows;
  int gridHeight, row15Height;
  const char* label21;
  screen::Color workTime;
  // Rows 1..15 of the work grid's value column; 0 for "left as it was".
  screen::Color rows[16];
};

// Short names, so the fifteen colours of a case can be read side by side on one line.
constexpr screen::Color R = kRequired, C = kRecommended, N = kNotNeeded, P = kPlain;

// Row 15, the short stops, is shown for ちょこ停 alone: it gets a height of 330 and the grid grows by
// as much, from 5060 to 5390. For the other work items its height is 0, which hides it. The extra
// rows add 680 to one height and 650 to the other, so both sums are given.
TEST_F(Painting, EachWorkItemPaintsItsSchemeWithoutChangingTheFields) {
  const SchemeCase cases[] = {
      {"故障修理", false, 5060, 0, "故障発生年月日", R, {0, R, C, C, C, R, C, C, C, R, R, C, C, C, C, N}},
      {"故障修理", true, 5740, 0, "故障発生年月日", R, {0, R, C, C, C, R, C, C, C, R, R, C, C, C, C, N}},
      {"ちょこ停", false, 5390, 330, "故障発生年月日", C, {0, R, P, P, P, C, C, C, C, C, R, P, C, P, C, R}},
      {"ちょこ停", true, 6040, 330, "故障発生年月日", C, {0, R, P, P, P, C, C, C, C, C, R, P, C, P, C, R}},
      {"定期点検", false, 5060, 0, "事象発生年月日", R, {0, R, C, C, N, N, N, N, N, N, R, C, N, C, C, N}},
  };
  for (const SchemeCase& c : cases) {
    SCOPED_TRACE(std::string(c.workItem) + (c.extraRows ? " with extra rows" : ""));
    writeShared({{sh::extraHistoryListsEnabled, c.extraRows ? "1" : "0"}});
    // Leaves the case's record as the file's single one, which is then the last record that
    // open(0) goes to.
    std::filesystem::remove(historyPath());
    // Call-out and short stops are filled for each work item, also where the scheme marks them as
    // not needed, to show that painting does not empty them.
    addHistory(
        {{hf::workItem, c.workItem}, {hf::callOut, "有"}, {hf::shortStops, "12"}, {hf::actualCost, "0"}});
    start();
    HistoryEntryScreen& f = open(0);
    // A heading and 15 rows, or 17 with the two extra ones.
    EXPECT_EQ(f.SF5Grid3.rows(), c.extraRows ? 18 : 16);
    EXPECT_EQ(f.SF5Grid3.height, c.gridHeight);
    EXPECT_EQ(f.SF5Grid3.rowHeight(15), c.row15Height);
    EXPECT_EQ(f.Label21.caption, c.label21);
    EXPECT_EQ(f.sf5Grid7.effectiveBackColor(2, 1), c.workTime);
    for (int r = 1; r <= 15; ++r)
      if (c.rows[r]) {
        EXPECT_EQ(f.SF5Grid3.effectiveBackColor(r, 1), c.rows[r]) << "row " << r;
      }
    if (c.extraRows) {
      // The extra rows have the same colour under both schemes tested with them, so the table does
      // not list them.
      for (int r : {16, 17}) EXPECT_EQ(f.SF5Grid3.effectiveBackColor(r, 1), kRecommended) << "row " << r;
    }
    EXPECT_EQ(f.SF5Grid3.textMatrix(1, 1), c.workItem);
    // The painter writes the texts after the scheme, so a stored record shows what it holds.
    EXPECT_EQ(f.SF5Grid3.textMatrix(12, 1), "有");
    EXPECT_EQ(f.SF5Grid3.textMatrix(15, 1), "12");
    EXPECT_EQ(f.SF5Grid3.textMatrix(14, 1), "0") << "a cost of 0 shows as stored";
    EXPECT_EQ(state().historyEntry[hf::callOut], "有") << "a scheme only paints";
    EXPECT_EQ(state().historyEntry[hf::shortStops], "12");
    EXPECT_EQ(f.Label61.backColor, kSwitchOn);
    EXPECT_EQ(f.Label60.backColor, screen::kButtonFace);
  }
}

// The counterpart of the test above: here the scheme is applied to a page already painted, and no
// texts are written after it.
TEST_F(Painting, ASchemeChosenLaterEmptiesTheCellsItDoesNotNeedButKeepsTheirFields) {
  writeShared({});
  addHistory({{hf::workItem, "ちょこ停"}, {hf::callOut, "有"}, {hf::shortStops, "12"}});
  start();
  HistoryEntryScreen& f = open(0);
  // Shown for ちょこ停; the height of 0 below therefore comes from the scheme applied next.
  EXPECT_EQ(f.SF5Grid3.rowHeight(15), 330);
  run([](HistoryEntryScreen& s) { s.applyOtherWorkScheme(); });
  EXPECT_EQ(f.SF5Grid3.rowHeight(15), 0);
  // Rows 12 and 15, call-out and short stops, are not needed under this scheme, so their cells are
  // emptied while the record keeps both values.
  EXPECT_EQ(f.SF5Grid3.textMatrix(12, 1), "");
  EXPECT_EQ(f.SF5Grid3.textMatrix(15, 1), "");
  EXPECT_EQ(state().historyEntry[hf::callOut], "有");
  EXPECT_EQ(state().historyEntry[hf::shortStops], "12");
  EXPECT_EQ(f.SF5Grid3.effectiveBackColor(1, 1), kRequired) << "the work item keeps its colour";
  EXPECT_EQ(f.Label21.caption, "事象発生年月日");
}

// With both capture switches on, a repair requires all four occurrence rows and all four work
// rows. For ちょこ停 the first occurrence row alone is required, the other three are recommended and
// the work rows are not needed.
TEST_F(Painting, DateAndTimeRolesFollowTheCaptureSwitches) {
  writeShared({{sh::occurrenceTimeCapture, "1"}, {sh::workTimeCapture, "1"}});
  addHistory({{hf::workItem, "故障修理"}});
  addHistory({{hf::workItem, "ちょこ停"}});
  start();
  HistoryEntryScreen& f = open(81, 1);
  for (int r = 0; r <= 3; ++r) {
    EXPECT_EQ(f.sf5grid4.effectiveBackColor(r, 1), kRequired) << r;
    EXPECT_EQ(f.MSFlexGrid1.effectiveBackColor(r, 1), kRequired) << r;
  }
  // The second record is painted over a screen on which all eight cells were required, so each
  // role has to be set anew.
  HistoryEntryScreen& g = open(81, 2);
  EXPECT_EQ(g.sf5grid4.effectiveBackColor(0, 1), kRequired);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(g.sf5grid4.effectiveBackColor(r, 1), kRecommended) << r;
  for (int r = 0; r <= 3; ++r) EXPECT_EQ(g.MSFlexGrid1.effectiveBackColor(r, 1), kNotNeeded) << r;
}

// The record is a ちょこ停, whose usual scheme paints row 15 as required. The mask has to win over
// that, in the caption column as well as in the value column.
TEST_F(Painting, TheUserSpecialLayoutMasksItsUnusedRowsWhateverTheScheme) {
  writeShared({{sh::userSpecialRegistration, "1"}});
  addHistory({{hf::workItem, "ちょこ停"}, {hf::shortStops, "12"}, {hf::serialNo, "1234567"}});
  start();
  HistoryEntryScreen& f = open(0);
  for (int r : {12, 14, 15}) {
    EXPECT_EQ(f.SF5Grid3.effectiveBackColor(r, 0), kMasked) << r;
    EXPECT_EQ(f.SF5Grid3.effectiveBackColor(r, 1), kMasked) << r;
  }
  for (int r = 0; r <= 2; ++r) EXPECT_EQ(f.MSFlexGrid2.effectiveBackColor(r, 1), kMasked) << r;
  // Rows 5, 7, 8 and 9 are merely recommended under the usual ちょこ停 scheme; this layout makes them
  // required.
  for (int r : {5, 7, 8, 9}) EXPECT_EQ(f.SF5Grid3.effectiveBackColor(r, 1), kRequired) << r;
  for (int r : {6, 10, 11}) EXPECT_EQ(f.SF5Grid3.effectiveBackColor(r, 1), kRecommended) << r;
  EXPECT_FALSE(f.Command33.visible);
  EXPECT_FALSE(f.Command36.visible);
  EXPECT_FALSE(f.Combo7.visible);
  // In the usual layout the same field is shown as text, as SN-0012 in the next test; here it gets
  // thousands separators.
  EXPECT_EQ(f.SF5Grid2.textMatrix(9, 1), "1,234,567") << "the serial number as a number";
}

// The record mixes plain numbers with the edge values of a format: a zero, a fraction, blanks
// around a text, a text where an amount belongs and an empty count.
TEST_F(Painting, NumbersAreShownInTheirFormats) {
  writeShared({});
  addHistory({{hf::workItem, "故障修理"},
              {hf::opportunityLossPerHour, "1234567"},
              {hf::actualLossPerHour, "0"},
              {hf::serialNo, " SN-0012 "},
              {hf::actualCost, "250000"},
              {hf::operatingRatePercent, "85.4"},
              {hf::labourRatePerHour, "3500"},
              {hf::labourCost, "17500"},
              {hf::opportunityLossAmount, "1000"},
              {hf::actualLossAmount, "abc"},
              {hf::workerCount, ""},
              {hf::sparePart1, "ベアリング"}});
  start();
  HistoryEntryScreen& f = open(0);
  EXPECT_EQ(f.SF5Grid2.textMatrix(14, 1), "1,234,567");
  // An hourly loss of 0 shows nothing, unlike the actual cost, whose 0 is shown as stored.
  EXPECT_EQ(f.SF5Grid2.textMatrix(15, 1), "");
  EXPECT_EQ(f.SF5Grid2.textMatrix(9, 1), "SN-0012");
  EXPECT_EQ(f.SF5Grid3.textMatrix(14, 1), "250,000");
  // The rate is shown without its fraction: 85.4 becomes 85 with a full-width percent sign.
  EXPECT_EQ(f.sf5grid5.textMatrix(2, 1), "85 ％");
  EXPECT_EQ(f.sf5Grid7.textMatrix(1, 1), "3,500");
  EXPECT_EQ(f.sf5Grid7.textMatrix(3, 1), "17,500");
  EXPECT_EQ(f.MSFlexGrid2.textMatrix(1, 1), "1,000");
  // A text that is no number leaves the cell empty instead of showing up as an amount.
  EXPECT_EQ(f.MSFlexGrid2.textMatrix(2, 1), "");
  EXPECT_EQ(f.sf5Grid7.textMatrix(0, 1), "1");
  // An empty worker count becomes 1 in the record as well as on the screen, so a later
  // registration would store the 1.
  EXPECT_EQ(state().historyEntry[hf::workerCount], "1");
  EXPECT_EQ(f.sf5grid8.textMatrix(0, 0), "ベアリング");
}

// The setting and the stored state go in as texts, as the files hold them, so an empty state can
// be told from 0.
struct UnfinishedButtonCase {
  const char* workRequestFunction;
  const char* state;
  const char* caption;
  screen::Color colour;
};

// With the work request function on, state 2 has a caption and colour of its own, and 3 and 0
// leave the button plain. With it off, 1, 2 and 5 all show as unfinished, while 6 and an empty
// state stay plain.
TEST_F(Painting, TheUnfinishedButtonShowsTheStateAndLeavesTheRecordAsStored) {
  const UnfinishedButtonCase cases[] = {
      {"1", "1", "未完了", kUnfinished}, {"1", "2", "作業依頼", kWorkRequest},
      {"1", "3", "未完了", kButton},     {"1", "0", "未完了", kButton},
      {"0", "1", "未完了", kUnfinished}, {"0", "2", "未完了", kUnfinished},
      {"0", "5", "未完了", kUnfinished}, {"0", "6", "未完了", kButton},
      {"0", "", "未完了", kButton},
  };
  for (const UnfinishedButtonCase& c : cases) {
    SCOPED_TRACE(std::string("function ") + c.workRequestFunction + ", state " + c.state);
    writeShared({{sh::workRequestFunction, c.workRequestFunction}});
    // Without this the records of earlier cases would stay in the file and pile up in front of
    // this one.
    std::filesystem::remove(historyPath());
    addHistory({{hf::completionState, c.state}});
    start();
    HistoryEntryScreen& f = open(0);
    EXPECT_EQ(f.Command34.caption, c.caption);
    EXPECT_EQ(f.Command34.backColor, c.colour);
    // The button shows several states alike, so writing back what it shows would lose the state
    // the record holds.
    EXPECT_EQ(state().historyEntry[hf::completionState], c.state) << "a later registration keeps the state";
  }
}

// Three pages lead to three ledger results: a machine with a planned calendar, a machine without
// one and a machine the ledger does not have.
TEST_F(Painting, TheLedgerLinkTheUrlAndTheSameWorkMachinesColourTheirButtons) {
  writeShared({{sh::sameWorkMachineCount, "1"}, {sh::historyUrlLink, "1"}});
  {
    store::LedgerRecord r;  // a machine with a planned calendar row
    r.setField(lf::machineNo, "L-001");
    // The first pair is spelled out so that the list's element type can be deduced; the others
    // take it over.
    for (const auto& [k, v] : {std::pair{lf::factoryName, "第一工場"},
                               {lf::calendarFlag, "1"},
                               {lf::importance, "A"},
                               {lf::applicableRegulation, "消防法"}})
      r.setField(k, v);
    r.setCalendarWorkItem(1, "定期点検");
    addLedgerRecord(r);
  }
  addLedger("L-002", {{lf::factoryName, "第二工場"}});
  // Each same-work field holds one character in front of the machine number: 0L-002 is shown as
  // L-002. The second field is left out on purpose.
  addHistory({{hf::machineNo, "L-001"},
              {hf::url, "http://kojo/doc/1"},
              {hf::sameWorkMachineNo1, "0L-002"},
              {hf::sameWorkMachineNo1 + 2, "0NOT-IN-LEDGER"}});
  addHistory({{hf::machineNo, "L-002"}});
  addHistory({{hf::machineNo, "NONE"}});
  start();
  HistoryEntryScreen& f = open(81, 1);
  EXPECT_EQ(f.Command19.backColor, kFound);
  EXPECT_EQ(f.Command60.backColor, kFound);
  EXPECT_EQ(f.Command5.backColor, kButton);
  EXPECT_EQ(f.Text9.text(), "http://kojo/doc/1");
  EXPECT_EQ(f.Command77.backColor, kFound);
  // A setting of 1 gives five machines, with the heading row six rows.
  EXPECT_EQ(f.MSFlexGrid12.rows(), 6);
  EXPECT_EQ(f.MSFlexGrid12.textMatrix(1, 0), " 1");
  EXPECT_EQ(f.MSFlexGrid12.textMatrix(1, 1), "L-002");
  EXPECT_EQ(f.MSFlexGrid12.textMatrix(1, 2), "第二工場");
  EXPECT_EQ(f.MSFlexGrid12.effectiveBackColor(1, 0), kFound);
  // The empty second field keeps its row, so the third machine stands in row 3 and does not move
  // up.
  EXPECT_EQ(f.MSFlexGrid12.textMatrix(2, 1), "");
  EXPECT_EQ(f.MSFlexGrid12.textMatrix(3, 1), "NOT-IN-LEDGER");
  EXPECT_EQ(f.MSFlexGrid12.textMatrix(3, 2), "") << "a machine not in the ledger fills nothing more";
  EXPECT_EQ(f.Command50.backColor, kFound);

  // The page before had a link and same-work machines; the buttons and cells have to go back to
  // plain and empty when a page without them is painted.
  HistoryEntryScreen& g = open(81, 2);
  EXPECT_EQ(g.Command19.backColor, kFound);
  EXPECT_EQ(g.Command60.backColor, kButton) << "no calendar for this machine";
  EXPECT_EQ(g.Command77.backColor, kButton);
  EXPECT_EQ(g.Text9.text(), "");
  EXPECT_EQ(g.Command50.backColor, kButton);
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(g.MSFlexGrid12.textMatrix(r, 1), "") << r;

  HistoryEntryScreen& h = open(81, 3);
  EXPECT_EQ(h.Command19.backColor, kButton);
}

// Another PC holds the update lock through a long step (a sort register, with the index's proof
// taken off, or another file's). This PC's opening of a page, the day's index made or not yet,
// paints the page whole, ledger part included, from index rows made in memory where none stands:
// it never waits for the lock it does not get, shows no box and saves nothing.
TEST_F(Painting, AnotherPcsLongStepLeavesTheOpeningItsLedgerPartWithNoBoxAndNothingSaved) {
  // The cases pair the two things that could tempt an opening into saving: the day's date still
  // missing and the proof file gone.
  const struct {
    const char* what;
    bool rebuiltToday, proofTakenOff;
  } cases[] = {
      {"the day's index made, its proof taken off", true, true},
      {"the first opening of the day, the proof taken off", false, true},
      {"the first opening of the day, the index standing", false, false},
      {"the day's index made and standing", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    writeShared({{sh::sameWorkMachineCount, "1"}});
    addLedger("L-001");
    addLedger("L-002", {{lf::factoryName, "第二工場"}});
    addHistory({{hf::machineNo, "L-001"}, {hf::sameWorkMachineNo1, "0L-002"}});
    start();
    // The first opening runs without the foreign lock, so index, proof and date are on disk before
    // the case takes any of them away.
    open(81, 1);  // the index made and saved, the day's date stored
    const std::string proof = dataFolder + "Ma機器番号.src";
    // If the proof had not been made, the later check that it stays as it was would show nothing.
    ASSERT_TRUE(platform::fileExists(proof));
    start();  // another run: no index rows in memory
    if (!c.rebuiltToday) {
      // Writing the settings replaces those of before, so the machine count is given again beside
      // the date.
      writeShared({{sh::sameWorkMachineCount, "1"}, {sh::lastIndexRebuildDate, "2026/04/06"}});
      // start() has already read today's date, so the file alone is not enough: with the old copy
      // in memory the opening would take the day's work for done.
      state().sharedSettings[sh::lastIndexRebuildDate] = "2026/04/06";  // as this run read it
    }
    if (c.proofTakenOff) std::filesystem::remove(proof);
    const std::string sharedPath = dataFolder + std::string(store::fileName::sharedSettings);
    // Taken right before the opening, so that equal bytes afterwards show nothing was written to
    // either file.
    const std::string shared = platform::readWholeFile(sharedPath);
    const std::string index = platform::readWholeFile(indexPath());
    const testsupport::UpdateLockWait wait(200);
    int waits = 0;
    {
      // The foreign hold lasts to the end of this block, so the whole opening falls under it and
      // the checks come after it.
      const testsupport::UpdateLockHeldElsewhere otherPc(dataFolder +
                                                         std::string(store::fileName::updateLock));
      app->screens().dispatch([&] {
        // The notice is called with true when a wait begins and may be called with false, so only
        // the true calls are counted.
        const platform::LockWaitNotice counted([&](bool waiting) { waits += waiting ? 1 : 0; });
        store::dataFolderFromSettings(state());  // as the menu's opener does
        state().callerMode = 81;
        state().requestedRecordNo = 1;
        state().reopenFlag = 0;
        // Unloaded first, so that show loads the screen anew and does not just bring an open one
        // forward.
        app->screens().unload("form5");
        app->screens().show("form5");
        // Run in the same event and while the lock is still held elsewhere; the upkeep is the part
        // that would want to save.
        app->screens().runAfterPaint();  // the day's upkeep, in this event
      });
    }
    HistoryEntryScreen& f = screen();
    EXPECT_EQ(f.Command19.backColor, kFound) << "the page's machine found in the ledger";
    EXPECT_EQ(f.MSFlexGrid12.textMatrix(1, 1), "L-002");
    EXPECT_EQ(f.MSFlexGrid12.textMatrix(1, 2), "第二工場") << "the same-work machine's row";
    EXPECT_EQ(waits, 0) << "an opening waits for no other PC";
    // The proof is neither made again nor taken away: it stands exactly where the case left it
    // standing.
    EXPECT_EQ(platform::fileExists(proof), !c.proofTakenOff) << "nothing saved without the lock";
    EXPECT_EQ(platform::readWholeFile(indexPath()), index);
    EXPECT_EQ(platform::readWholeFile(sharedPath), shared) << "the day's date left to a later opening";
  }
}

// The machine part (機器番号, 工場名..機器名) of an opening while another PC holds the update lock
// through a long step, the default period square still to be stored and the day's index not yet
// made, and of the same opening once the lock is let go: the page's own fields for a stored page
// (empty where the page holds none, as on a page registered with its machine number alone), the
// ledger's for a machine quoted from the ledger list; no box either time.
TEST_F(Painting, AnOpeningUnderAnotherPcsLockShowsTheMachinePartItShowsOnceTheLockIsFree) {
  using Part = std::vector<std::string>;
  // The quoting case stores L-009 on its page, a number the ledger does not have, so these five
  // texts can come from ledger record 1 alone.
  const Part ledgerPart{"L-001", "第一工場", "プレス工程", "油圧プレス", "200tプレス"};
  const struct {
    const char* what;
    int callerMode;
    Fields page;
    Part shown;
  } cases[] = {
      {"the menu's opening, the page's location filled", 0,
       {{hf::machineNo, "L-001"}, {hf::factoryName, "東工場"}, {hf::factoryName + 3, "旋盤"}},
       {"L-001", "東工場", "", "", "旋盤"}},
      {"the menu's opening, the page's machine number alone", 0, {{hf::machineNo, "L-001"}}, {"L-001", "", "", "", ""}},
      {"a machine quoted from the ledger list", 51, {{hf::machineNo, "L-009"}}, ledgerPart},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    // No rebuild date is stored either, so the opening has two saves to make, the default period
    // and the index, and gets the lock for neither.
    writeShared({{sh::excelPeriodByOccurrence, "0"}});
    addLedger("L-001");
    addHistory(c.page);
    start();
    const testsupport::UpdateLockWait wait(200);
    // Both openings go through the same steps, so the lock is the one thing that differs between
    // them.
    const auto openAndRead = [&] {
      open(c.callerMode, 0, 0, [](store::ProgramState& s) {
        store::dataFolderFromSettings(s);
        // Set for the menu's openings too, which have to ignore it and show the page's own fields,
        // even the empty ones.
        s.currentLedgerNo = 1;
      });
      Part part;
      // Rows 1 to 5 of the machine grid, from the machine number down to the machine name.
      for (int r = 1; r <= 5; ++r) part.push_back(screen().SF5grid1.textMatrix(r, 1));
      return part;
    };
    {
      const testsupport::UpdateLockHeldElsewhere otherPc(dataFolder + std::string(store::fileName::updateLock));
      EXPECT_EQ(openAndRead(), c.shown) << "under the lock";
    }
    // The lock is free from here on; the saves now possible must not change what the page shows.
    EXPECT_EQ(openAndRead(), c.shown) << "once it is free";
    EXPECT_TRUE(messages.shown().empty());
  }
}

TEST_F(Painting, ASameWorkCountRaisedByAnotherPcAfterTheLoadStaysWithinTheGridsRows) {
  writeShared({{sh::sameWorkMachineCount, "1"}});
  addLedger("L-002");
  // Offset 6 is the seventh same-work machine. It is beyond the five rows of a count setting of 1
  // and comes into reach when the setting becomes 2.
  addHistory({{hf::machineNo, "L-002"}, {hf::sameWorkMachineNo1 + 6, "0L-002"}});
  start();
  HistoryEntryScreen& f = open(81, 1);
  ASSERT_EQ(f.MSFlexGrid12.rows(), 6);
  // Another PC allows ten machines; the next reset re-reads the settings, the grid keeps its rows.
  writeShared({{sh::sameWorkMachineCount, "2"}});
  // The reset takes in the larger count, and the three calls after it run with ten machines
  // allowed but five rows in the grid.
  run([](HistoryEntryScreen& s) {
    s.resetHistoryScreen();
    s.showHistoryEntry();
    s.clearSameWorkMachineGrid();
    s.clearHistoryEntry();
  });
  EXPECT_FALSE(app->screens().programEnded());
  EXPECT_EQ(f.MSFlexGrid12.rows(), 6);
  // The five rows there are stay empty: the seventh machine is not written into one of them.
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(f.MSFlexGrid12.textMatrix(r, 1), "") << r;
}

// The job type is not a registered one, so the page falls back to その他, and the captions stored for
// job type 4 are the ones shown.
TEST_F(Painting, TheSpecificationGridShowsTheMachinesDetailsUnderItsJobTypesCaptions) {
  writeShared({{sh::detailSpecRegistration, "1"},
               {sh::detailSpecCaption(4, 1), "容量"},
               {sh::detailSpecCaption(4, 2), "電圧"}});
  // The details lie in consecutive fields, so detailSpec1 + 1 is the second, which belongs to the
  // second caption.
  addLedger("L-001", {{lf::detailSpec1, "200t"}, {lf::detailSpec1 + 1, "200V"}});
  addHistory({{hf::machineNo, "L-001"}, {hf::jobType, "未登録の職種"}});
  start();
  HistoryEntryScreen& f = open(0);
  EXPECT_EQ(f.Label67.caption, "その他");
  // Caption and value alternate across the row: columns 0 and 1 hold the first detail, 2 and 3 the
  // second.
  EXPECT_EQ(f.MSFlexGrid11.textMatrix(0, 0), "容量");
  EXPECT_EQ(f.MSFlexGrid11.textMatrix(0, 1), "200t");
  EXPECT_EQ(f.MSFlexGrid11.textMatrix(0, 2), "電圧");
  EXPECT_EQ(f.MSFlexGrid11.textMatrix(0, 3), "200V");
  EXPECT_EQ(f.MSFlexGrid11.effectiveBackColor(0, 0), kFound);
  EXPECT_EQ(f.MSFlexGrid11.effectiveBackColor(0, 2), kFound);
  EXPECT_EQ(f.Command62.backColor, kButton) << "no workbook yet";
  EXPECT_EQ(state().specSourceScreen, 81);

  platform::makeFolder(dataFolder + "M設備台帳");
  // The file is found by its name, which is built from the machine number and the Excel extension
  // in the state; its content of one letter is enough for the button's colour.
  platform::writeWholeFile(dataFolder + "M設備台帳/設備仕様L-001" + state().excelExt, "x");
  // The same run opens the page again and has to look for the workbook anew.
  HistoryEntryScreen& g = open(0);
  EXPECT_EQ(g.Command62.backColor, kFound);
}

}  // namespace
}  // namespace history::testing
