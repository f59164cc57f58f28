// Paging through the ledger: the ring over the records and the new page, records another PC
// appends meanwhile, the reset every move runs, the question about unsaved edits, the end button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger_fixture.h"
#include "platform/cp932.h"
#include "store/messages.h"

namespace ledger::testing {
namespace {

using Paging = LedgerScreenTest;

// One click and what the screen must show afterwards. page is the number expected after the click,
// and newPage is true when that number lies one past the last record.
struct Step {
  char button;  // 'N' "次 項", 'P' "前 項"
  long long page;
  bool newPage;
};

// Each step continues from the page the previous one left, so the order of a case's steps matters.
// With three records the screen opens on page 3: next gives 4 (the new page), then wraps to 1 and
// 2, and previous gives 1, wraps to 4, then 3. An empty ledger has only the new page, so both
// buttons stay on 1.
TEST_F(Paging, NextAndPreviousRingOverTheRecordsAndTheNewPage) {
  struct Case {
    const char* what;
    int records;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"empty ledger", 0, {{'N', 1, true}, {'N', 1, true}, {'P', 1, true}}},
      {"one record", 1, {{'N', 2, true}, {'N', 1, false}, {'P', 2, true}, {'P', 1, false}}},
      {"three records",
       3,
       {{'N', 4, true}, {'N', 1, false}, {'N', 2, false}, {'P', 1, false}, {'P', 4, true}, {'P', 3, false}}},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The running number gives every case its own folder, so records added for one case cannot
    // change the ring of the next.
    dataFolder = root.path() + "data" + std::to_string(++run) + "/";
    platform::makeFolder(dataFolder);
    // The year set here is what the new page's default in row 17 is built from, which is why the
    // steps below expect 2018/01.
    writeLedgerShared({{sh::installationYearDefault, "2018"}});
    addLedgers(c.records);
    start();
    LedgerScreen& f = open();
    for (const Step& s : c.steps) {
      SCOPED_TRACE(std::string(1, s.button) + " to " + std::to_string(s.page));
      if (s.button == 'N')
        f.Command1.click();
      else
        f.Command2.click();
      EXPECT_EQ(state().currentLedgerNo, s.page);
      EXPECT_EQ(f.Label6.caption, s.newPage ? "新 規" : "訂 正");
      EXPECT_EQ(f.Label5.caption, " P-" + std::to_string(s.page));
      // Record k is expected to carry M-k and 工場k, so these two cells show that the record's
      // content was loaded and not just the page number changed.
      EXPECT_EQ(f.f1Grid3.textMatrix(0, 0), s.newPage ? "" : "M-" + std::to_string(s.page));
      EXPECT_EQ(f.f1grid2.textMatrix(1, 1), s.newPage ? "" : "工場" + std::to_string(s.page));
      // The new page carries its defaults every time it is reached.
      EXPECT_EQ(f.f1grid2.textMatrix(17, 1), s.newPage ? "2018/01" : "");
      EXPECT_FALSE(state().files.isOpen(store::slot::ledger)) << "every move closes its files";
    }
    // The size must still be exactly the added records: passing over the new page must not append
    // an empty one.
    EXPECT_EQ(ledgerBytes(), static_cast<long long>(c.records * store::LedgerRecord::kLength));
    // The screen belongs to app, so f is dangling from here on and the next case has to open its
    // own.
    app.reset();
  }
}

// The number of records must be read again at a move, not kept from opening. The new page is 4
// when the other PC takes that number, so 4 turns into a record and the new page shifts to 5.
TEST_F(Paging, RecordsAnotherPcAppendsJoinTheRingAtTheNextMove) {
  writeLedgerShared();
  addLedgers(3);
  start();
  LedgerScreen& f = open();
  f.Command1.click();
  ASSERT_EQ(f.Label5.caption, " P-4");
  addLedger({{lf::machineNo, "OTHER-4"}});  // stored by another PC on the number this page had
  // Stepping back from 4 gives 3 with either count, so it is the 4台 label that shows the appended
  // record has been noticed.
  f.Command2.click();
  EXPECT_EQ(f.Label5.caption, " P-3");
  EXPECT_EQ(f.Label4.caption, "4台");
  f.Command1.click();
  EXPECT_EQ(f.f1Grid3.textMatrix(0, 0), "OTHER-4");
  f.Command1.click();
  EXPECT_EQ(f.Label6.caption, "新 規");
  EXPECT_EQ(f.Label5.caption, " P-5");
}

TEST_F(Paging, EveryMoveClosesThePanelsEditorsAndTheKeypad) {
  writeLedgerShared();
  addLedgers(2);
  start({{cl::elapsedTimeDisplay, "1"}});
  LedgerScreen& f = open();
  run([&](LedgerScreen& s) {
    // Spelling out the element type lets pointers to different control classes convert to their
    // common base in one list.
    for (screen::Control* c : std::initializer_list<screen::Control*>{
             &s.Picture1, &s.Picture8, &s.Picture10, &s.Picture19, &s.Picture25, &s.Picture27, &s.Picture28,
             &s.Text1, &s.Text2, &s.Text3, &s.Text4, &s.Text5, &s.Command3, &s.Command41, &s.Command47,
             &s.Command69})
      c->visible = true;
    s.Label9.backColor = 0xFF;
    app->screens().show("Form12");
  });
  // The elapsed time has to be on display before the move, otherwise the check for an empty
  // caption afterwards would prove nothing.
  EXPECT_EQ(f.Label44.caption, " 0s");
  f.Command2.click();
  for (screen::Control* c : std::initializer_list<screen::Control*>{
           &f.Picture1, &f.Picture8, &f.Picture10, &f.Picture19, &f.Picture25, &f.Picture27, &f.Picture28,
           &f.Text1, &f.Text2, &f.Text3, &f.Text4, &f.Text5, &f.Command3, &f.Command41, &f.Command47,
           &f.Command69})
    EXPECT_FALSE(c->visible) << c->name();
  EXPECT_EQ(f.Label9.backColor, kMarker);
  EXPECT_EQ(f.Label44.caption, "");
  EXPECT_FALSE(app->screens().isLoaded("Form12"));
  EXPECT_TRUE(f.Picture7.visible);
}

TEST_F(Paging, AStoppedClientEndsAtTheNextMove) {
  writeLedgerShared();
  addLedgers(2);
  start();
  LedgerScreen& f = open();
  // The flag is written only after the screen is open, so the move itself has to read the shared
  // settings again to see it.
  writeLedgerShared({{sh::stopAllClients, "1"}});  // an administrator stops all clients
  messages.expect("管理確認", store::msg::adminStopMessage());
  f.Command1.click();
  EXPECT_TRUE(app->screens().programEnded());
}

// Yes keeps the user on the page with the edits still pending and stores nothing by itself; No
// drops them and carries out the move.
TEST_F(Paging, UnsavedEditsAreAskedAboutBeforeThePageIsLeft) {
  const std::string question =
      "データが変更されてます、変更されたデータを反映する時は\r【はい　】で登録釦を押すと反映されます。\r"
      "【いいえ】反映しないで次の操作に移行します。　";
  struct Case {
    const char* what;
    char button;  // 'N', 'P' or 'E' (the end button)
    int answer;   // 0: no question
    bool viewOnly;
    bool stays;
  };
  const Case cases[] = {
      {"next, keep the page", 'N', screen::vbYes, false, true},
      {"next, drop the edits", 'N', screen::vbNo, false, false},
      {"previous, keep the page", 'P', screen::vbYes, false, true},
      {"previous, drop the edits", 'P', screen::vbNo, false, false},
      {"end, keep the page", 'E', screen::vbYes, false, true},
      {"end, drop the edits", 'E', screen::vbNo, false, false},
      {"view-only PC: nothing to register", 'N', 0, true, false},
  };
  // One ledger serves all cases, which works only because no case writes to it; the size check at
  // the end of the loop holds them to that.
  writeLedgerShared();
  addLedgers(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start({{cl::viewOnlyClient, c.viewOnly ? "1" : "0"}});
    // Page 2 of 3 has a record on both sides, so next and previous both land on a stored record
    // and never on the new page.
    LedgerScreen& f = open(21, 2);
    // The edit is placed directly in the shared state. The stored records leave this field blank,
    // so an empty value after a move means the edit is gone.
    state().ledgerRecord.setField(lf::makerModel, "編集中の型式");
    state().modifiedFlag = 1;
    // vbYes and vbNo are both nonzero, so only the view-only case skips the expected question. The
    // answer must be queued before the click that raises it.
    if (c.answer) messages.expect("登録確認", question, c.answer);
    if (c.button == 'N') f.Command1.click();
    if (c.button == 'P') f.Command2.click();
    if (c.button == 'E') f.Command4.click();
    if (c.stays) {
      // This is an ASSERT because f is read further down, and it would be dangling if the form had
      // been unloaded.
      ASSERT_TRUE(app->screens().isLoaded("Form1"));
      EXPECT_EQ(state().currentLedgerNo, 2);
      EXPECT_EQ(state().ledgerRecord.field(lf::makerModel), "編集中の型式");
      EXPECT_EQ(state().modifiedFlag, 1);
      EXPECT_EQ(f.Command5.backColor, kTitle) << "the register button shows where to go";
    } else {
      EXPECT_EQ(state().modifiedFlag, 0);
      if (c.button == 'E') {
        EXPECT_FALSE(app->screens().isLoaded("Form1"));
        EXPECT_TRUE(app->screens().isLoaded("ORVAmenu"));
      } else {
        EXPECT_NE(state().currentLedgerNo, 2);
        EXPECT_EQ(state().ledgerRecord.field(lf::makerModel), "");
      }
    }
    EXPECT_EQ(ledgerBytes(), 3 * static_cast<long long>(store::LedgerRecord::kLength))
        << "nothing is written";
    app.reset();
  }
}

TEST_F(Paging, TheEndButtonGoesBackToTheMenuAndClosesTheKeypad) {
  writeLedgerShared();
  addLedgers(1);
  start();
  LedgerScreen& f = open();
  run([&](LedgerScreen&) {
    // A nonzero position is set first so that the 0 expected after the end button shows a real
    // reset.
    state().ledgerListReturnPos = 25;
    app->screens().show("Form12");
  });
  f.Command4.click();
  EXPECT_FALSE(app->screens().isLoaded("Form1"));
  EXPECT_FALSE(app->screens().isLoaded("Form12"));
  EXPECT_TRUE(app->screens().isLoaded("ORVAmenu"));
  EXPECT_EQ(state().ledgerListReturnPos, 0);
}

// The day's upkeep runs after the screen's first paint: another PC that sorts the ledger or adds
// pages between the two leaves the page steps on the ledger as it is now, and the index the upkeep
// stores, with the day's date, is that ledger's.
TEST_F(Paging, AnotherPcsSortOrNewPagesBetweenThePaintAndTheDaysUpkeepLeaveThePageStepsRight) {
  // after lists the machines in page order, so page k must show after[k - 1], and the stored index
  // must follow the same order.
  const struct {
    const char* what;
    bool sorted;
    std::vector<std::string> after;  // the machines of the ledger as the other PC leaves it
  } cases[] = {{"sorted", true, {"M-4", "M-3", "M-2", "M-1"}},
               {"pages added", false, {"M-1", "M-2", "M-3", "M-4", "OTHER-5", "OTHER-6"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    // The stored date is one day before the 2026/04/07 expected below, which makes the upkeep due.
    writeLedgerShared({{sh::lastIndexRebuildDate, "2026/04/06"}});
    addLedgers(4);
    start();
    // While this empty hook is set the upkeep stays pending, leaving room for the other PC's
    // change; clearing the hook and calling runAfterPaint then runs it.
    app->screens().onAfterPaint = [] {};  // a front end that has not drawn the window yet
    LedgerScreen& f = open(21, 2);
    ASSERT_EQ(f.f1Grid3.textMatrix(0, 0), "M-2");
    if (c.sorted) {
      std::string reversed;
      // Counting down from 4 puts M-4 in record 1 and M-1 in record 4. The number of records stays
      // the same, so only the content tells that the ledger changed.
      for (long long k = 4; k >= 1; --k) reversed += ledgerRecordBytes(k);
      platform::writeWholeFile(ledgerPath() + ".new", reversed);
      platform::renameFile(ledgerPath() + ".new", ledgerPath());
    } else {
      addLedger({{lf::machineNo, "OTHER-5"}});
      addLedger({{lf::machineNo, "OTHER-6"}});
    }
    app->screens().onAfterPaint = nullptr;
    app->screens().runAfterPaint();
    EXPECT_EQ(rawSharedEntry(sh::lastIndexRebuildDate), "2026/04/07");
    const std::string index = platform::fromCp932(platform::readWholeFile(indexPath()));
    std::size_t at = 0;
    for (const std::string& machine : c.after) {
      // An index line starts with the machine number in quotes and a comma, hence the 3 extra
      // characters: M-4 is compared as the six characters "M-4",.
      EXPECT_EQ(index.substr(at, machine.size() + 3), "\"" + machine + "\",") << "the index stored is the ledger's now";
      // If no line break is left, npos + 1 wraps to 0, so substr never gets a start beyond the
      // text.
      at = index.find('\n', at) + 1;
    }
    // Each step shows the record the file holds at its number now.
    const auto n = static_cast<long long>(c.after.size());
    // The screen was opened on page 2, so the first click leads to 3. The sorted ledger is walked
    // over 3 and 4, the extended one over 3 to 6.
    for (long long page = 3; page <= n; ++page) {
      f.Command1.click();
      EXPECT_EQ(f.Label5.caption, " P-" + std::to_string(page));
      EXPECT_EQ(f.f1Grid3.textMatrix(0, 0), c.after[static_cast<std::size_t>(page - 1)]);
    }
    f.Command1.click();
    EXPECT_EQ(f.Label6.caption, "新 規");
    EXPECT_EQ(f.Label5.caption, " P-" + std::to_string(n + 1));
    f.Command1.click();
    EXPECT_EQ(f.f1Grid3.textMatrix(0, 0), c.after.front());
    // From page 1 the first click back wraps to the new page at n + 1, and the second reaches the
    // last record.
    f.Command2.click();
    f.Command2.click();
    EXPECT_EQ(f.f1Grid3.textMatrix(0, 0), c.after.back());
    app.reset();
  }
}

}  // namespace
}  // namespace ledger::testing
