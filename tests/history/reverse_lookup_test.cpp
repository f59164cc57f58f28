// The reverse lookups of the pick list: the distinct words already used, in the order they first
// appear, blanks and other keys left out; a pick writes the field being edited; the result grid
// pages by 15 rows and every new list starts on its first page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history_fixture.h"
#include "store/simple_history_cache.h"

namespace history::testing {
namespace {

class ReverseLookup : public HistoryScreenTest {
 protected:
  // The job-type linked lists on, and the cache rebuilt as the menu does before the screen.
  HistoryEntryScreen& openWithCache(long long record) {
    writeShared({{sh::jobTypeLinkedItems, "1"}});
    start();
    HistoryEntryScreen& f = open(81, record);
    bool rebuilt = false;
    run([&](HistoryEntryScreen&) { rebuilt = store::rebuildSimpleHistoryCache(app->context()); });
    EXPECT_TRUE(rebuilt);
    return f;
  }
  std::vector<std::string> words(HistoryEntryScreen& f) {
    std::vector<std::string> out;
    for (int r = 0; r + 2 < f.MSFlexGrid7.rows(); ++r) {
      EXPECT_EQ(f.MSFlexGrid7.textMatrix(r, 0), std::to_string(r + 1));
      out.push_back(f.MSFlexGrid7.textMatrix(r, 1));
    }
    return out;
  }
  // Rows hidden by paging: those one twip high.
  int hiddenRows(HistoryEntryScreen& f) {
    int hidden = 0;
    for (int r = 0; r < f.MSFlexGrid7.rows(); ++r) {
      if (f.MSFlexGrid7.rowHeight(r) == 1)
        ++hidden;
      else
        EXPECT_EQ(f.MSFlexGrid7.rowHeight(r), 350) << r;
    }
    return hidden;
  }
  // The phenomenon row of the work grid opens list 20 with the history lookup beside it.
  void openPhenomenonLookup(HistoryEntryScreen& f) {
    f.SF5Grid3.click(5, 1);
    ASSERT_TRUE(f.Command41.visible);
    f.Command41.click();
  }
};

TEST_F(ReverseLookup, HistoryLookupListsTheJobTypesWordsOnceInFirstSeenOrder) {
  const std::pair<const char*, const char*> records[] = {
      {"機械", "異音"}, {"機械", ""},    {"電気", "断線"}, {"機械", "振動"},
      {"機械", "異音"}, {"機械", "abc"}, {"機械", "ABC"},  {"機械", "ａｂｃ"},
  };
  for (const auto& [jobType, phenomenon] : records)
    addHistory({{hf::workItem, "定期点検"}, {hf::jobType, jobType}, {hf::phenomenon, phenomenon}});
  HistoryEntryScreen& f = openWithCache(1);
  openPhenomenonLookup(f);

  ASSERT_TRUE(f.Picture22.visible);
  EXPECT_EQ(words(f), (std::vector<std::string>{"異音", "振動", "abc", "ABC", "ａｂｃ"}));
  EXPECT_EQ(f.Label42.caption, "機械");
  EXPECT_EQ(f.Label45.caption, "履歴検索 " + state().historyColumnTitles[hf::phenomenon]);
  EXPECT_FALSE(f.Picture28.visible);

  f.MSFlexGrid7.click(1, 1);
  EXPECT_EQ(state().historyEntry[hf::phenomenon], "振動");
  EXPECT_EQ(f.SF5Grid3.textMatrix(5, 1), "振動");
  EXPECT_EQ(state().modifiedFlag, 1);
  EXPECT_FALSE(f.Picture1.visible);
  EXPECT_FALSE(f.Picture22.visible);
}

TEST_F(ReverseLookup, LedgerLookupListsTheValuesUnderTheEntrysHigherItem) {
  addLedger("M-1");
  addLedger("M-2", {{lf::processName, "溶接工程"}});
  addLedger("M-3", {{lf::factoryName, "第二工場"}, {lf::processName, "塗装工程"}});
  addLedger("M-4");
  addLedger("M-5", {{lf::processName, ""}});
  addLedger("M-6", {{lf::deviceName, "曲げ機"}});
  addHistory({{hf::machineNo, "M-1"}, {hf::factoryName, "第一工場"}, {hf::processName, "プレス工程"}});
  writeShared({});
  start();
  HistoryEntryScreen& f = open(81, 1);

  struct Case {
    int row;  // of the equipment grid
    std::vector<std::string> words;
    int field;  // written by a pick of the second word
    int heading;
  };
  const Case cases[] = {
      {4, {"油圧プレス", "曲げ機"}, hf::deviceName, 6},
      {3, {"プレス工程", "溶接工程"}, hf::processName, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    f.SF5grid1.click(c.row, 1);
    ASSERT_TRUE(f.Command47.visible);
    f.Command47.click();
    ASSERT_TRUE(f.Picture22.visible);
    EXPECT_EQ(words(f), c.words);
    EXPECT_EQ(f.Label45.caption,
              "設備台帳検索紐付 " + state().historyColumnTitles[static_cast<std::size_t>(c.heading)]);
    f.MSFlexGrid7.click(1, 1);
    EXPECT_EQ(state().historyEntry[c.field], c.words[1]);
    EXPECT_EQ(f.SF5grid1.textMatrix(c.row, 1), c.words[1]);
    EXPECT_FALSE(f.Picture1.visible);
  }
}

TEST_F(ReverseLookup, PagesByFifteenRowsToTheEndAndBackAndEveryListStartsOnItsFirstPage) {
  struct Case {
    int words;
    bool paged;
    std::vector<int> hiddenAfterEachClick;
  };
  const Case cases[] = {
      {13, false, {}},
      {14, true, {0}},  // 16 rows: the last page is the first
      {40, true, {16, 31, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    for (int k = 1; k <= c.words; ++k)
      addHistory(
          {{hf::workItem, "定期点検"}, {hf::jobType, "機械"}, {hf::phenomenon, "現象" + std::to_string(k)}});
    HistoryEntryScreen& f = openWithCache(1);
    openPhenomenonLookup(f);
    ASSERT_EQ(static_cast<int>(words(f).size()), c.words);
    EXPECT_EQ(f.Picture27.visible, c.paged);
    EXPECT_EQ(f.Picture28.visible, c.paged);
    for (int hidden : c.hiddenAfterEachClick) {
      f.Picture28.click();
      EXPECT_EQ(hiddenRows(f), hidden);
    }
    if (c.words == 40) {
      // Left on the second page, then a new list: it starts on its first page.
      f.Picture28.click();
      ASSERT_EQ(hiddenRows(f), 16);
      f.Command40.click();
      openPhenomenonLookup(f);
      EXPECT_EQ(hiddenRows(f), 0);
      f.Picture28.click();
      EXPECT_EQ(hiddenRows(f), 16);
      f.Picture27.click();
      EXPECT_EQ(hiddenRows(f), 0);
      f.Picture28.click();
      EXPECT_EQ(hiddenRows(f), 16);
    }
    app.reset();
    std::remove(historyPath().c_str());
  }
}

// Refused before anything changes: the pick list keeps its text box.
TEST_F(ReverseLookup, AnEmptyKeyIsRefused) {
  addLedger("M-1");
  addHistory({{hf::workItem, "定期点検"}, {hf::machineNo, "M-1"}});
  HistoryEntryScreen& f = openWithCache(1);

  messages.expect(kHistoryCheck, "職種が登録されていません。　　　　");
  openPhenomenonLookup(f);
  EXPECT_FALSE(f.Picture22.visible);
  EXPECT_TRUE(f.Text10.visible);

  f.SF5grid1.click(3, 1);
  messages.expect(kHistoryCheck, "上枠項目が登録されていません。　　　　");
  f.Command47.click();
  EXPECT_FALSE(f.Picture22.visible);
  EXPECT_TRUE(f.Text10.visible);
}

}  // namespace
}  // namespace history::testing
