/*
 * Checks how list column headings are built in ProgramState from fixed texts and from captions in
 * the shared settings. The fill functions copy captions at the time of the call, so settings have
 * to be in place first and a later change needs another fill.
 */
#include "store/heading_tables.h"

#include <gtest/gtest.h>

#include "store/settings_entries.h"

namespace store {
namespace {

TEST(HeadingTablesTest, HistoryHeadingsFromFixedTextsAndCurrentCaptions) {
  ProgramState s;
  s.sharedSettings[shared::workItemCaption] = "作業項目";
  s.sharedSettings[shared::sparePartsCaption] = "予備品";
  s.sharedSettings[shared::extraWorkItem2Caption] = "追加2";
  // A marker in a column the fill does not own; it must survive.
  s.historyColumnTitles[90] = "untouched";
  initHistoryListColumns(s);
  // A reference, so it also shows the result of the second fill further down.
  const auto& t = s.historyColumnTitles;
  EXPECT_EQ(t[0], " No");
  EXPECT_EQ(t[8], "作業項目");
  EXPECT_EQ(t[56], "作業賃計(\\)");
  EXPECT_EQ(t[62], "予備品");
  EXPECT_EQ(t[64], "予備品");
  EXPECT_EQ(t[71], "追加2");
  EXPECT_EQ(t[82], "故障修理");
  EXPECT_EQ(t[90], "untouched");

  // A caption renamed later shows only after the next fill.
  s.sharedSettings[shared::workItemCaption] = "作業内容";
  EXPECT_EQ(t[8], "作業項目");
  initHistoryListColumns(s);
  EXPECT_EQ(t[8], "作業内容");
  EXPECT_EQ(equipmentFieldBase, 3);
  EXPECT_EQ(workFieldBase, 8);
  EXPECT_EQ(occurrenceDateField, 27);
  EXPECT_EQ(specFieldBase, 31);
}

// Columns 32 to 39 hold the eight detail headings. Sets "1" and "4" take them from that template's
// captions, and a template without captions gives blanks instead of falling back to the fixed
// texts.
TEST(HeadingTablesTest, DetailSpecHeadingsByTheChosenSet) {
  struct Case {
    const char* set;
    std::string at32, at39;
  } cases[] = {
      {"1", "機器詳細仕様 1", "機器詳細仕様 8"},
      {"2", "", ""},  // template 2 without captions
      {"4", "T4-1", "T4-8"},
      {"5", "詳細仕様①", "詳細仕様⑧"},
      {"7", "詳細仕様①", "詳細仕様⑧"},  // other values keep the fixed headings
      {"", "詳細仕様①", "詳細仕様⑧"},
  };
  for (const auto& c : cases) {
    ProgramState s;
    for (int k = 1; k <= 8; ++k) {
      s.sharedSettings[shared::detailSpecCaption(1, k)] = "機器詳細仕様 " + std::to_string(k);
      s.sharedSettings[shared::detailSpecCaption(4, k)] = "T4-" + std::to_string(k);
    }
    s.sharedSettings[shared::ledgerSpecHeadingSet] = c.set;
    // Runs first to lay down the whole heading row; the chosen set then changes the eight detail
    // columns, while 24, 31 and 60 read the same for each set.
    initLedgerListColumns(s);
    setDetailSpecHeadings(s);
    EXPECT_EQ(s.ledgerColumnTitles[31], "大項目") << c.set;
    EXPECT_EQ(s.ledgerColumnTitles[32], c.at32) << c.set;
    EXPECT_EQ(s.ledgerColumnTitles[39], c.at39) << c.set;
    EXPECT_EQ(s.ledgerColumnTitles[24], "ｶﾚﾝﾀﾞｰ有無");
    EXPECT_EQ(s.ledgerColumnTitles[60], "全体集計");
  }
}

}  // namespace
}  // namespace store
