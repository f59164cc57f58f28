// The location level chain: the name list built from the registered history (each name once, in
// first-seen order, no blanks, no damaged values, any number of names), the level grid chosen
// from the top down, person mode and its refusal, "全体集計", and the history index that the list
// screen keeps untouched by the opening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_texts.h"
#include "analysis_fixture.h"
#include "platform/record_file.h"

namespace analysis::testing {
namespace {

using Names = std::vector<std::string>;

class Levels : public AnalysisScreenTest {
 protected:
  // A history with a full chain under two factories, and a second process under the first.
  AnalysisScreen& openOnPlant() {
    addPlaces({{"第一工場", "プレス", "油圧プレス", "200t", "田中"},
               {"第一工場", "溶接", "ロボット", "R1", "佐藤"},
               {"第二工場", "塗装", "ブース", "B1", "鈴木"}});
    writeShared({});
    start();
    return open();
  }
  // A click on a level's value cell, then on a name of the list.
  void choose(int level, int nameRow) {
    screen().sf6grid1.click(level, 1);
    screen().sf6grid3.click(nameRow, level);
  }
  std::vector<int> listWidths() {
    std::vector<int> w;
    for (int c = 0; c < 5; ++c) w.push_back(screen().sf6grid3.colWidth(c));
    return w;
  }
};

TEST_F(Levels, EachColumnListsItsNamesOnceInFirstSeenOrderWithoutBlanksOrDamagedValues) {
  addPlaces({{"A", "P1", "", "", "田中"},
             {"", "P2", "D1", "", ""},
             {"B", "P1", "", "M1", "佐藤"},
             {"A", "", "", "", "田中"},
             {"  ", "P3", "", "", " 佐藤 "}});
  // A record whose factory holds bytes that are no Shift-JIS and whose machine a control character.
  {
    store::HistoryEntry e;
    e[hf::processName] = "P4";
    store::HistoryRecord r;
    store::packHistoryRecord(e, "", r);
    std::string bytes(r.bytes());
    bytes.replace(store::HistoryRecord::text28Offset(hf::factoryName), 3, "\xFF\xFD\x80");
    bytes.replace(store::HistoryRecord::text28Offset(hf::machineName), 2, "\x01Z");
    platform::RecordFile f;
    f.open(historyPath(), store::HistoryRecord::kLength);
    f.write(f.count() + 1, bytes);
  }
  writeShared({});
  start();
  open();
  EXPECT_EQ(listColumn(0), (Names{"A", "B"}));
  EXPECT_EQ(listColumn(1), (Names{"P1", "P2", "P3", "P4"}));
  EXPECT_EQ(listColumn(2), (Names{"D1"}));
  EXPECT_EQ(listColumn(3), (Names{"M1"}));
  EXPECT_EQ(listColumn(4), (Names{"田中", "佐藤"}));
  EXPECT_EQ(screen().sf6grid3.rows(), 22);
  EXPECT_EQ(screen().sf6grid3.rowHeight(21), 350);
  EXPECT_EQ(screen().sf6grid3.focusRect, kFocusHeavy);
}

TEST_F(Levels, TheListHasTwoRowsMoreThanItsLongestColumnAndAtLeast22) {
  struct Case {
    int names;
    int rows;
  };
  const Case cases[] = {{0, 22}, {20, 22}, {21, 23}, {35, 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    std::remove(historyPath().c_str());
    for (int k = 1; k <= c.names; ++k)
      addHistory({{hf::factoryName, "工場" + std::to_string(k)}, {hf::processName, "工程"}});
    writeShared({});
    start();
    open();
    EXPECT_EQ(screen().sf6grid3.rows(), c.rows);
    EXPECT_EQ(listColumn(0).size(), static_cast<std::size_t>(c.names));
  }
}

TEST_F(Levels, MoreThan2100NamesAreEachListedOnce) {
  {
    platform::RecordFile f;
    f.open(historyPath(), store::HistoryRecord::kLength);
    std::string block;
    auto add = [&](const std::string& person) {
      store::HistoryEntry e;
      e[hf::personInCharge] = person;
      store::HistoryRecord r;
      store::packHistoryRecord(e, "", r);
      f.write(f.count() + 1, r.bytes());
    };
    for (int k = 1; k <= 2101; ++k) add("担当者" + std::to_string(k));
    for (int k = 0; k < 3; ++k) add("担当者2101");  // found again after the 2100th name
    add("担当者1");
  }
  writeShared({});
  start();
  open();
  const Names persons = listColumn(4);
  ASSERT_EQ(persons.size(), 2101u);
  EXPECT_EQ(persons.front(), "担当者1");
  EXPECT_EQ(persons.back(), "担当者2101");
  EXPECT_EQ(screen().sf6grid3.rows(), 2103);
  EXPECT_EQ(screen().sf6grid3.textMatrix(2102, 4), "");
}

TEST_F(Levels, OpeningLeavesTheListScreensHistoryIndexAsItWas) {
  addPlaces({{"第一工場", "プレス", "", "", "田中"}});
  writeShared({});
  start();
  state().historyIndex.at(1, 1) = "2015/04/01";
  state().historyIndex.at(1, 4) = "第一工場";
  state().historyIndex.at(2, 0) = "kept";
  open();
  EXPECT_EQ(state().historyIndex.at(1, 1), "2015/04/01");
  EXPECT_EQ(state().historyIndex.at(1, 4), "第一工場");
  EXPECT_EQ(state().historyIndex.at(2, 0), "kept");
  EXPECT_FALSE(state().historyIndex.filled(3));
}

TEST_F(Levels, ChoosingALevelKeepsTheLevelsAboveAndClearsThoseBelow) {
  AnalysisScreen& f = openOnPlant();
  choose(0, 1);
  choose(1, 1);
  choose(2, 1);
  choose(3, 1);
  EXPECT_EQ(levelValues(), (Names{"第一工場", "プレス", "油圧プレス", "200t"}));
  EXPECT_EQ(f.sf6grid1.cellBackColorAt(3, 1), kWhite);

  choose(1, 2);  // another process
  EXPECT_EQ(levelValues(), (Names{"第一工場", "溶接", "", ""}));
  choose(2, 2);
  f.sf6grid1.click(1, 1);  // a value click only opens the list
  EXPECT_EQ(levelValues(), (Names{"第一工場", "溶接", "ロボット", ""}));
  f.sf6grid3.click(10, 1);  // a blank cell blanks its level and those below
  EXPECT_EQ(levelValues(), (Names{"第一工場", "", "", ""}));
  EXPECT_EQ(f.sf6grid1.focusRect, kFocusNone);
  EXPECT_EQ(f.sf6grid3.focusRect, kFocusNone);
  EXPECT_EQ(f.sf6grid2.focusRect, kFocusHeavy);
}

TEST_F(Levels, AValueClickShowsOnlyItsListColumnAndTheTopOneAlsoWholeAggregation) {
  AnalysisScreen& f = openOnPlant();
  f.MSFlexGrid1.click(0, 1);
  f.sf6grid1.click(1, 1);
  EXPECT_EQ(listWidths(), (std::vector<int>{0, 2800, 0, 0, 0}));
  EXPECT_TRUE(f.Picture9.visible);
  EXPECT_FALSE(f.Picture10.visible);
  EXPECT_FALSE(f.Command4.isShown());
  EXPECT_EQ(f.sf6grid1.focusRect, kFocusNone);
  for (screen::Grid* g : {&f.sf6grid2, &f.sf6grid3, &f.MSFlexGrid1, &f.MSFlexGrid2})
    EXPECT_EQ(g->focusRect, kFocusHeavy);

  choose(0, 2);
  f.sf6grid1.click(0, 1);
  EXPECT_EQ(listWidths(), (std::vector<int>{2800, 0, 0, 0, 0}));
  EXPECT_TRUE(f.Command4.isShown());
  EXPECT_EQ(levelValues()[0], "");  // the top value click blanks it
  f.Command3.click();
  EXPECT_FALSE(f.Picture9.visible);
}

TEST_F(Levels, PersonModeStartsFromAnyCaptionRefusesTheLowerLevelsAndEndsAtTheFactoryLevel) {
  AnalysisScreen& f = openOnPlant();
  choose(0, 1);
  f.sf6grid1.click(2, 0);  // a caption outside person mode
  EXPECT_EQ(conditions().personAggregationFlag, 1);
  EXPECT_EQ(f.sf6grid1.textMatrix(0, 0), "担当");
  EXPECT_EQ(levelValues()[0], "");
  EXPECT_EQ(listWidths(), (std::vector<int>{0, 0, 0, 0, 2800}));
  EXPECT_FALSE(f.Command4.isShown());
  EXPECT_TRUE(f.Picture9.visible);

  messages.expect("解析条件確認", "担当者集計が設定されています。");
  f.sf6grid1.click(2, 1);
  EXPECT_EQ(listWidths(), (std::vector<int>{0, 0, 0, 0, 2800}));

  messages.expect("解析条件確認", "担当者集計が設定されています。");
  f.sf6grid1.click(1, 1);
  f.sf6grid3.click(2, 4);
  EXPECT_EQ(f.sf6grid1.textMatrix(0, 0), "担当");
  EXPECT_EQ(levelValues(), (Names{"佐藤", "", "", ""}));
  EXPECT_FALSE(f.Command16.visible);
  EXPECT_EQ(conditions().personAggregationFlag, 1);

  f.sf6grid1.click(3, 0);  // a caption in person mode: back to the factory level
  EXPECT_EQ(conditions().personAggregationFlag, 0);
  EXPECT_EQ(f.sf6grid1.textMatrix(0, 0), "工場名");
  EXPECT_EQ(levelValues()[0], "");
  EXPECT_TRUE(f.Command16.visible);
  EXPECT_TRUE(f.Command4.isShown());
  EXPECT_EQ(listWidths(), (std::vector<int>{2800, 0, 0, 0, 0}));
  f.sf6grid1.click(1, 1);  // no longer refused
  EXPECT_EQ(listWidths(), (std::vector<int>{0, 2800, 0, 0, 0}));
}

TEST_F(Levels, ThePersonChosenFromTheListClearsTheLowerLevelsAndReopeningStartsInNormalMode) {
  AnalysisScreen& f = openOnPlant();
  choose(0, 1);
  choose(1, 1);
  choose(2, 1);
  f.sf6grid1.click(0, 0);
  f.sf6grid3.click(3, 4);
  EXPECT_EQ(levelValues(), (Names{"鈴木", "", "", ""}));
  f.Command50.click();

  AnalysisScreen& again = open();
  EXPECT_EQ(conditions().personAggregationFlag, 0);
  EXPECT_EQ(again.sf6grid1.textMatrix(0, 0), "工場名");
  EXPECT_TRUE(again.Command16.visible);
  again.sf6grid1.click(2, 1);
  EXPECT_EQ(listWidths(), (std::vector<int>{0, 0, 2800, 0, 0}));
}

TEST_F(Levels, WholeAggregationOnTheTopLevelRecordsItsLevelAndClearsTheOthers) {
  AnalysisScreen& f = openOnPlant();
  choose(0, 1);
  choose(1, 1);
  choose(2, 1);
  f.sf6grid1.click(0, 1);
  f.Command4.click();
  EXPECT_EQ(levelValues(), (Names{"全体集計", "", "", ""}));
  EXPECT_EQ(conditions().columnIndex, 2);
  EXPECT_EQ(conditions().workArray1, "全体集計");
  EXPECT_EQ(conditions().failureCountText, "工場名");
  EXPECT_FALSE(f.Picture6.visible);

  // A process under the whole aggregation keeps it; a factory name in its place ends it.
  choose(1, 2);
  EXPECT_EQ(levelValues(), (Names{"全体集計", "溶接", "", ""}));
  EXPECT_EQ(conditions().columnIndex, 2);
  choose(0, 2);
  EXPECT_EQ(levelValues(), (Names{"第二工場", "", "", ""}));
  EXPECT_EQ(conditions().columnIndex, 0);
}

TEST_F(Levels, AClickOnTheListHeadingsChoosesNothing) {
  AnalysisScreen& f = openOnPlant();
  choose(0, 1);
  f.sf6grid1.click(0, 1);
  f.sf6grid3.click(0, 0);
  EXPECT_EQ(levelValues(), (Names{"", "", "", ""}));
  EXPECT_EQ(f.sf6grid1.textMatrix(0, 0), "工場名");
}

}  // namespace
}  // namespace analysis::testing
