// The location list: names of eight items from the item lists or from the registered data, one
// item shown at a time, paging, and the picks that fill the list screen's condition rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/record_file.h"
#include "search_window_fixture.h"
#include "store/ledger_index.h"
#include "support/pc_run.h"

namespace mail::testing {
namespace {

class LocationList : public SearchWindowTest {
 protected:
  // Item list n in memory with these words, its count entry words + 1 unless given.
  void setList(int n, const std::vector<std::string>& words, int count = -1) {
    store::ProgramState& s = state();
    for (std::size_t k = 0; k < words.size(); ++k) s.listText(n, static_cast<int>(k) + 1) = words[k];
    // Blanks the entry after the last word, so that leftovers of a longer list held before do not
    // show.
    s.listText(n, static_cast<int>(words.size()) + 1).clear();
    // The default count takes in that closing blank: three words give "4", and the grid then has
    // one row more, 5.
    s.sharedSettings[sh::itemListCount(n)] = std::to_string(count < 0 ? words.size() + 1 : count);
  }
  static std::vector<std::string> numbered(const std::string& stem, int n) {
    std::vector<std::string> out;
    for (int k = 1; k <= n; ++k) out.push_back(stem + std::to_string(k));
    return out;
  }
  lists::ListScreen& list() { return app->screens().window<lists::ListScreen>(store::window::lists); }
  std::vector<std::string> conditionRow(int r) {
    auto& g = list().MSFlexGrid1;
    return {g.textMatrix(r, 0), g.textMatrix(r, 1), g.textMatrix(r, 2)};
  }
};

TEST_F(LocationList, FourPicksFillConditionRowsZeroOneTwoAndZeroAgainInBothLists) {
  // The same item has a different column number in each list: the first level is "2" in one and
  // "4" in the other, the job type "6" and "31".
  struct Case {
    int listMode, code;
    std::string levelColumn, jobColumn;
  } cases[] = {{15, 15, "2", "6"}, {81, 64, "4", "31"}};
  addHistories(1);
  writeShared({});
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    openList(c.listMode);
    // Set after the list screen is open and before the location list, which fills its grid from
    // these words when it opens.
    setList(2, {"第一工場", "第二工場", "第三工場"});
    setList(7, {"機械", "電気"});
    state().lookupStatus = 0;
    run([](SearchWindow&) {});
    app->screens().dispatch([&] { list().MSFlexGrid1.setRow(0); });
    SearchWindow& w = openSearch("Form8", c.code);
    EXPECT_EQ(w.Label9.caption, "項目リスト ");
    EXPECT_EQ(w.Label8.caption, state().sharedSettings[sh::locationLevel1Caption]);
    EXPECT_EQ(w.MSFlexGrid1.rows(), 5) << "three words, then blank rows 3 and 4";
    const std::string level1 = state().sharedSettings[sh::locationLevel1Caption];
    const int rows[] = {0, 1, 2, 0};
    const char* names[] = {"第一工場", "第二工場", "第三工場", "第二工場"};
    for (int k = 0; k < 4; ++k) {
      // Read before the click, because a pick moves the list screen on to the next condition row:
      // 0, 1, 2 and then 0 again.
      const int target = list().MSFlexGrid1.row();
      EXPECT_EQ(target, rows[k]) << k;
      // The fourth pick takes the second name, not the first, so that it can be told from what the
      // first pick left in row 0.
      w.MSFlexGrid1.click(k == 3 ? 1 : k, 0);
      EXPECT_EQ(conditionRow(target), (std::vector<std::string>{c.levelColumn, level1, names[k]})) << k;
    }
    EXPECT_EQ(state().lookupStatus, 1);
    EXPECT_FALSE(list().Text1.visible);
    // The job type, stepped to with "next" four times.
    for (int k = 0; k < 4; ++k) w.Picture4.click();
    EXPECT_EQ(w.shownStep(), 5);
    EXPECT_EQ(w.Label8.caption, state().sharedSettings[sh::jobTypeCaption]);
    EXPECT_EQ(w.MSFlexGrid1.colWidth(4), 2270);
    EXPECT_EQ(w.MSFlexGrid1.colWidth(0), 0);
    // After four picks the turn is at row 1 again, so the job type replaces the factory written
    // there by the second pick.
    w.MSFlexGrid1.click(1, 4);
    EXPECT_EQ(conditionRow(1)[0], c.jobColumn);
    EXPECT_EQ(conditionRow(1)[2], "電気");
    // With every condition row taken, a pick writes nothing but still hides the text box.
    state().lookupStatus = 3;
    app->screens().dispatch([&] { list().Text1.visible = true; });
    const auto before = conditionRow(list().MSFlexGrid1.row());
    w.MSFlexGrid1.click(0, 4);
    EXPECT_EQ(conditionRow(list().MSFlexGrid1.row()), before);
    EXPECT_FALSE(list().Text1.visible);
    w.Command5.click();
    EXPECT_FALSE(searchLoaded());
    EXPECT_EQ(state().callerMode, c.listMode) << "the list keeps its own code";
  }
}

TEST_F(LocationList, StepsWrapAroundAndPagingHidesElevenRowsAtATime) {
  addHistories(1);
  writeShared({});
  start();
  openList(15);
  setList(2, numbered("場", 58));  // 59 entries: rows 0..59
  setList(3, numbered("程", 17));  // 18 entries
  SearchWindow& w = openSearch("Form8", 15);
  ASSERT_EQ(w.MSFlexGrid1.rows(), 60);
  w.Picture3.click();
  EXPECT_EQ(w.shownStep(), 8);
  EXPECT_EQ(w.Label8.caption, state().sharedSettings[sh::minorClassCaption]);
  w.Picture4.click();
  EXPECT_EQ(w.shownStep(), 1);

  // Paging removes no rows: a hidden row is set to height 1 and a shown one has 350, so the
  // heights tell the page.
  auto hidden = [&] {
    int n = 0;
    for (int r = 0; r < w.MSFlexGrid1.rows(); ++r) n += w.MSFlexGrid1.rowHeight(r) == 1;
    return n;
  };
  // The first page hides 12 rows and each further one 11 more. With 45 hidden, 15 of the 60 rows
  // are left, and the next click returns to the top instead of hiding 56.
  const int expectHidden[] = {12, 23, 34, 45, 0};
  for (int k = 0; k < 5; ++k) {
    w.Picture28.click();
    EXPECT_EQ(hidden(), expectHidden[k]) << k;
  }
  w.Picture28.click();
  w.Picture4.click();
  EXPECT_EQ(hidden(), 12) << "a step keeps the page";
  w.Picture27.click();
  EXPECT_EQ(hidden(), 0);
  EXPECT_EQ(w.MSFlexGrid1.rowHeight(5), 350);
}

TEST_F(LocationList, AListOfNineteenRowsPagesBackToTheTopAtOnce) {
  addHistories(1);
  writeShared({});
  start();
  openList(15);
  setList(2, numbered("場", 17));
  // The other seven items are emptied so that the first alone sets the number of rows: 17 words,
  // the closing entry and one more make 19.
  for (int n : {3, 4, 5, 7, 8, 9, 10}) setList(n, {});
  SearchWindow& w = openSearch("Form8", 15);
  ASSERT_EQ(w.MSFlexGrid1.rows(), 19);
  // Hiding the first 12 would leave only 7 of the 19 rows, and the click goes back to the top
  // instead.
  w.Picture28.click();
  for (int r = 0; r < 19; ++r) EXPECT_EQ(w.MSFlexGrid1.rowHeight(r), 350) << r;
}

// A count past the grid is clamped to it; one no list can have ("2700", "-5") is that of the list
// held, to its closing entry.
TEST_F(LocationList, ACountPastTheGridIsClampedToIt) {
  addHistories(1);
  writeShared({});
  // Each pair is a count and the rows expected for it. Five rows are what the three words give by
  // themselves: the words, the closing entry and one more.
  for (const auto& [count, rows] : {std::pair{2600, 2500}, std::pair{2700, 5}, std::pair{-5, 5}}) {
    SCOPED_TRACE(count);
    start();
    openList(15);
    setList(2, {"甲", "乙", "丙"}, count);
    SearchWindow& w = openSearch("Form8", 15);
    EXPECT_EQ(w.MSFlexGrid1.rows(), rows);
    EXPECT_EQ(w.MSFlexGrid1.textMatrix(2, 0), "丙");
    EXPECT_EQ(w.MSFlexGrid1.textMatrix(3, 0), "");
  }
}

TEST_F(LocationList, FromTheLedgerTheFirst2500DistinctNamesOfAnItemAreKept) {
  addHistories(1);
  {
    // The records go straight into the ledger file, and the block closes it before the program
    // starts.
    platform::RecordFile f;
    f.open(ledgerPath(), store::LedgerRecord::kLength);
    for (int k = 1; k <= 2502; ++k) {
      store::LedgerRecord r;
      r.setField(lf::machineNo, "M-" + std::to_string(k));
      // 工場2501 is the one name too many; record 2502 only repeats the first name and adds nothing
      // to the count.
      r.setField(lf::factoryName, "工場" + std::to_string(k == 2502 ? 1 : k));  // 2501 distinct
      r.setField(lf::processName, k % 2 ? "奇数工程" : "偶数工程");
      f.write(k, r.bytes());
    }
  }
  writeShared({{sh::equipmentChoiceFromData, "1"}});
  start();
  openList(15);
  app->screens().dispatch([&] { store::rebuildOrLoadLedgerIndex(app->context()); });
  messages.expect("設備台帳確認", state().sharedSettings[sh::locationLevel1Caption] +
                                      "   設備項目が2500件を超えてます。　　　　");
  SearchWindow& w = openSearch("Form8", 15);
  EXPECT_EQ(w.Label9.caption, "設備台帳検索 ");
  EXPECT_EQ(w.MSFlexGrid1.rows(), 2500);
  // Names stand in the order in which they first occur, so the last row holds the 2500th and
  // 工場2501 is left out. The limit is reached for this item alone; the two process names fit.
  EXPECT_EQ(w.MSFlexGrid1.textMatrix(2499, 0), "工場2500");
  EXPECT_EQ(w.MSFlexGrid1.textMatrix(0, 1), "奇数工程");
  EXPECT_EQ(w.MSFlexGrid1.textMatrix(1, 1), "偶数工程");
  EXPECT_EQ(w.MSFlexGrid1.textMatrix(2, 1), "");
}

TEST_F(LocationList, FromTheHistoryAnUnbuiltCacheIsBuiltAndNoRecordsIsTold) {
  addHistory({{hf::machineNo, "M-1"}, {hf::factoryName, "北工場"}, {hf::jobType, "電気"}});
  addHistory({{hf::machineNo, "M-2"}, {hf::factoryName, "南工場"}});
  addHistory({{hf::machineNo, "M-3"}, {hf::factoryName, "北工場"}});
  writeShared({{sh::equipmentChoiceFromData, "1"}});
  start();
  openList(81);
  // With the cache emptied, the names have to be gathered when the window opens. The three records
  // give two names, as 北工場 occurs twice, and one blank row after them.
  state().simpleHistoryCache = {};
  SearchWindow& w = openSearch("Form8", 64);
  EXPECT_EQ(w.Label9.caption, "保全履歴検索 ");
  EXPECT_EQ(w.MSFlexGrid1.textMatrix(0, 0), "北工場");
  EXPECT_EQ(w.MSFlexGrid1.textMatrix(1, 0), "南工場");
  EXPECT_EQ(w.MSFlexGrid1.textMatrix(0, 4), "電気");
  EXPECT_EQ(w.MSFlexGrid1.rows(), 3);

  app->screens().dispatch([&] { app->screens().unload(store::window::searchAndMail); });
  openList(15);
  messages.expect("設備台帳確認", "設備台帳のデータがありません。　　　　");
  SearchWindow& empty = openSearch("Form8", 15);
  // Without any record the grid is not cut down to the names found and stands at its full 2500
  // rows.
  EXPECT_EQ(empty.MSFlexGrid1.rows(), 2500);
  EXPECT_EQ(empty.MSFlexGrid1.textMatrix(0, 0), "");
}

// The location list from the history offers what another PC registered since this run made its
// cache, and no longer a name it corrected away: the rows are asked for as the history is now.
TEST_F(LocationList, FromTheHistoryWhatAnotherPcRegisteredSinceIsOffered) {
  for (const char* factory : {"北工場", "南工場"})
    addHistory({{hf::machineNo, "M-1"},
                {hf::factoryName, factory},
                {hf::subject, "点検"},
                {hf::personInCharge, "担当"},
                {hf::workItem, "故障修理"},
                {hf::occurrenceDate, "2026/04/01"}});
  addMachines(1);
  writeShared({{sh::equipmentChoiceFromData, "1"}});
  start();
  openList(81);
  // Reads the names down to the blank last row and then unloads the window, so that each call
  // opens it anew and has the names gathered again.
  const auto offered = [&] {
    SearchWindow& w = openSearch("Form8", 64);
    std::vector<std::string> names;
    for (int r = 0; r + 1 < w.MSFlexGrid1.rows(); ++r) names.push_back(w.MSFlexGrid1.textMatrix(r, 0));
    app->screens().dispatch([&] { app->screens().unload(store::window::searchAndMail); });
    return names;
  };
  ASSERT_EQ(offered(), (std::vector<std::string>{"北工場", "南工場"}));

  {
    // The block ends the other PC's run before this one asks for the names again.
    testsupport::PcRun other(root.path(), 2, dataFolder, clock);
    app::OrvaApp& o = other.app();
    o.screens().dispatch([&] {
      o.state().callerMode = 81;
      o.state().requestedRecordNo = 2;
      o.screens().show(store::window::historyEntry);
    });
    auto& f = o.screens().window<history::HistoryEntryScreen>(store::window::historyEntry);
    // Record 2 corrected to another factory, then a new record of a new one.
    o.screens().dispatch([&] {
      // Registered while record 2 is on the screen, this is written over it, and 南工場 is gone from
      // the history.
      o.state().historyEntry[hf::factoryName] = "西工場";
      f.Command5_Click();
    });
    o.screens().dispatch([&] {
      // Turns the screen to a new entry, so the registration below becomes record 3 instead of
      // overwriting record 2.
      f.Command21_Click();
      store::HistoryEntry& e = o.state().historyEntry;
      e[hf::machineNo] = "M-1";
      e[hf::factoryName] = "東工場";
      e[hf::subject] = "修理";
      e[hf::personInCharge] = "担当";
      e[hf::workItem] = "故障修理";
      e[hf::occurrenceDate] = "2026/04/07";
      f.Command5_Click();
    });
    other.expectNoMessage();
  }
  ASSERT_EQ(store::cutAtNulAndTrim(historyAt(3)[hf::factoryName]), "東工場");
  ASSERT_EQ(store::cutAtNulAndTrim(historyAt(2)[hf::factoryName]), "西工場");
  // The names follow the record order: 西工場 takes the place of 南工場 in record 2, and 東工場 comes last
  // from record 3.
  EXPECT_EQ(offered(), (std::vector<std::string>{"北工場", "西工場", "東工場"}));
}

}  // namespace
}  // namespace mail::testing
