// The location list of the conditions panel: distinct names per level from the ledger index,
// the item lists with their counts (cut to what the list holds), an empty ledger, the level
// arrow and the pick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/record_file.h"
#include "schedule_fixture.h"
#include "store/ledger_index.h"
#include "store/record_files.h"
#include "support/pc_run.h"

namespace calendar::testing {
namespace {

TEST_F(ScheduleTest, ExtractionListsEachLevelsDistinctNamesInFirstSeenOrder) {
  writeShared(scheduleSettings({{sh::equipmentChoiceFromData, "1"}}));
  const char* factories[] = {"A", "", "B", "A"};
  for (int k = 0; k < 4; ++k) addMachine("M-" + std::to_string(k), factories[k], {}, "P" + std::to_string(k));
  addMachine("M-9", "B  ", {}, "P9");  // trailing blanks: the index holds the trimmed name
  start();
  PlannedWorkScreen& f = openSchedule();
  const screen::Grid& g = f.MSFlexGrid1;
  EXPECT_EQ(g.cols(), 4);
  EXPECT_EQ(g.rows(), 7);  // five names on level 2, plus two
  EXPECT_EQ(g.textMatrix(0, 0), "A");
  EXPECT_EQ(g.textMatrix(1, 0), "B");
  EXPECT_EQ(g.textMatrix(2, 0), "");
  EXPECT_EQ(g.textMatrix(4, 1), "P9");
  EXPECT_EQ(f.Label21.caption, "設備台帳検索 " + state().sharedSettings[sh::locationLevel1Caption]);
  EXPECT_EQ(f.Label21.foreColor, 0xFFFFu);
  EXPECT_EQ(f.Label21.backColor, 0x800000u);
  EXPECT_EQ(f.scheduleSearchField(), 1);
  EXPECT_EQ(g.colWidth(0), 2500);
  EXPECT_EQ(g.colWidth(1), 0);

  f.Command4.click();
  f.MSFlexGrid1.click(1, 0);
  EXPECT_EQ(f.Label20.caption, "B");
}

// The names of the location list, level by level.
std::vector<std::vector<std::string>> locationNames(const screen::Grid& g) {
  std::vector<std::vector<std::string>> names(4);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < g.rows(); ++r)
      if (!g.textMatrix(r, c).empty()) names[static_cast<std::size_t>(c)].push_back(g.textMatrix(r, c));
  return names;
}

// The screen opened first in a program run lists what it lists after the index was built from the
// ledger itself, and shows what another PC registered and changed (its records and its index
// rows) before this run opened it, from the stored index of a later opening of the day.
TEST_F(ScheduleTest, AFirstOpeningInARunListsTheLedgerAsAFullLoadDoesWithAnotherPCsChanges) {
  writeShared(
      scheduleSettings({{sh::equipmentChoiceFromData, "1"}, {sh::lastIndexRebuildDate, "2026/04/07"}}));
  const char* factories[] = {"A", "B", "B", "A"};
  for (int k = 1; k <= 4; ++k)
    addMachine("M-" + std::to_string(k), factories[k - 1], {}, "P" + std::to_string(k));
  start();
  EXPECT_EQ(locationNames(openSchedule().MSFlexGrid1)[0], (std::vector<std::string>{"A", "B"}));
  {
    testsupport::PcRun other(root.path(), 2, dataFolder, clock);
    const store::Context ocx = other.app().context();
    store::ProgramState& o = other.app().state();
    store::loadSharedSettingsWithRetry(ocx);  // settles the data folder, as a window's button does
    store::openLedgerFile(ocx);
    o.ledgerRecord = machine("M-5", "D", {}, "P5");
    store::appendLedgerRecord(o);
    ASSERT_TRUE(store::storeLedgerIndexRow(ocx, 5));
    platform::RecordFile f;
    f.open(ledgerPath(), store::LedgerRecord::kLength);
    f.write(2, machine("M-2", "C", {}, "Q2").bytes());
    ASSERT_TRUE(store::storeLedgerIndexRow(ocx, 2));
    other.expectNoMessage();
  }
  start();  // a program run of its own
  const auto first = locationNames(openSchedule().MSFlexGrid1);
  EXPECT_EQ(first[0], (std::vector<std::string>{"A", "C", "B", "D"}));
  EXPECT_EQ(first[1], (std::vector<std::string>{"P1", "Q2", "P3", "P4", "P5"}));
  app->screens().dispatch([&] {
    app->screens().unload("Form4");
    ASSERT_TRUE(store::rebuildLedgerIndexFile(app->context()));
  });
  EXPECT_EQ(locationNames(openSchedule().MSFlexGrid1), first);
}

TEST_F(ScheduleTest, FourArrowClicksStepThroughTheLevelsAndKeepThePick) {
  writeShared(scheduleSettings({{sh::equipmentChoiceFromData, "1"}}));
  addMachine("M-1", "A", {});
  start();
  PlannedWorkScreen& f = openSchedule();
  f.Command4.click();
  f.MSFlexGrid1.click(0, 0);
  const int captions[] = {sh::locationLevel2Caption, sh::locationLevel3Caption, sh::locationLevel4Caption,
                          sh::locationLevel1Caption};
  for (int click = 0; click < 4; ++click) {
    if (click % 2)
      f.Picture36.click();
    else
      f.levelMark.click();  // the mark answers as the button
    const int level = click == 3 ? 1 : click + 2;
    EXPECT_EQ(f.scheduleSearchField(), level);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(f.MSFlexGrid1.colWidth(c), c == level - 1 ? 2500 : 0) << click;
    EXPECT_EQ(f.Label21.caption, "設備台帳検索 " + state().sharedSettings[captions[click]]);
  }
  EXPECT_EQ(f.Label20.caption, "A");
}

TEST_F(ScheduleTest, ItemListModeWritesCountPlusOneEntriesCutToTheListsRows) {
  struct Case {
    const char* count;
    int rows;
  };
  // A count no list can have ("2700", "-5") is that of the list held, to its closing entry.
  const Case cases[] = {{"3", 4}, {"0", 1}, {"2600", 2499}, {"2700", 4}, {"-5", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    writeShared(scheduleSettings({{sh::equipmentChoiceFromData, "0"},
                                  {sh::itemListCount(2), c.count},
                                  {sh::itemListCount(3), "0"},
                                  {sh::itemListCount(4), "0"},
                                  {sh::itemListCount(5), "0"}}));
    start();
    store::ProgramState& s = state();
    s.listText(2, 1) = "工場1";
    s.listText(2, 2) = "工場2";
    PlannedWorkScreen& f = openSchedule();
    const screen::Grid& g = f.MSFlexGrid1;
    EXPECT_EQ(g.rows(), c.rows);
    EXPECT_EQ(g.textMatrix(0, 0), "工場1");
    if (c.rows > 3) {
      EXPECT_EQ(g.textMatrix(1, 0), "工場2");
      EXPECT_EQ(g.textMatrix(2, 0), "");
    }
    EXPECT_EQ(f.Label21.caption, "項目リスト " + s.sharedSettings[sh::locationLevel1Caption]);
    EXPECT_EQ(f.Label21.backColor, 0x400040u);
    f.Command4.click();
    f.Picture36.click();
    EXPECT_EQ(f.Label21.caption, "項目リスト　 " + s.sharedSettings[sh::locationLevel2Caption]);
  }
}

TEST_F(ScheduleTest, AnEmptyLedgerIsToldAndLeavesAnEmptyListOnLevelOne) {
  writeShared(scheduleSettings({{sh::equipmentChoiceFromData, "1"}}));
  start();
  messages.expect("設備台帳確認", "設備台帳のデータがありません。　　　　");
  PlannedWorkScreen& f = openSchedule();
  EXPECT_EQ(f.MSFlexGrid1.cols(), 4);
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(0, 0), "");
  EXPECT_EQ(f.scheduleSearchField(), 1);
  EXPECT_EQ(f.MSFlexGrid1.colWidth(0), 2500);

  messages.expect("登録確認", locationListHelp1());
  messages.expect("登録確認", locationListHelp2(true));
  f.Command4.click();
  f.Command15.click();
}

}  // namespace
}  // namespace calendar::testing
