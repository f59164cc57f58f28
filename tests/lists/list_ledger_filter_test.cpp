// The ledger filter on the list screen: opening the conditions (which must leave the computer
// name in the scratch table alone), the start and re-filter with their messages, the button
// places of the quote mode, and the reset.
#include <filesystem>
#include <string>
#include <vector>

#include "list_fixture.h"

namespace lists::testing {
namespace {

class LedgerFilterTest : public ListScreenTest {
 protected:
  // Ledger records "M-k" in factories 第一工場 (odd k) and 第二工場 (even k).
  ListScreen& openWith(int records, int mode = kLedgerMode) {
    writeShared({});
    for (int k = 1; k <= records; ++k)
      addLedger("M-" + std::to_string(k),
                {{lf::factoryName, k % 2 ? "第一工場" : "第二工場"}, {lf::jobType, k % 3 ? "機械" : "電気"}});
    start();
    ListScreen& list = open(mode);
    list.Command13.click();
    return list;
  }
};

TEST_F(LedgerFilterTest, OpeningTheConditionsKeepsTheComputerNameInTheScratchTable) {
  writeShared({});
  addLedgers(3);
  start();
  ASSERT_EQ(state().workArray[0], "KOJO-PC01");
  ListScreen& list = open(kLedgerMode);
  run([](ListScreen&) {});
  state().workArray[2] = "前の見出し";
  list.Command13.click();
  EXPECT_EQ(state().workArray[0], "KOJO-PC01");
  EXPECT_EQ(state().workArray[2], "");
  EXPECT_TRUE(list.Picture18.visible);
  EXPECT_EQ(list.Label3.caption, " 絞込設定中");
}

TEST_F(LedgerFilterTest, ConditionsOnTwoColumnsFindTheRecordsMeetingBoth) {
  ListScreen& list = openWith(12);
  condition(0, lf::factoryName + 1, "第二");
  condition(2, lf::jobType + 1, "電気");
  list.Command15.click();
  EXPECT_EQ(list.hitCount, 2);
  EXPECT_EQ(cell(1, 1), "M-6");
  EXPECT_EQ(cell(2, 1), "M-12");
  EXPECT_EQ(cell(3, 1), "");
  EXPECT_TRUE(list.Picture8.visible);
  EXPECT_FALSE(list.Picture6.visible);
  EXPECT_TRUE(list.Command44.visible);
  EXPECT_FALSE(list.Command15.visible);
  EXPECT_EQ(list.Command16.left, 3480);
  EXPECT_EQ(list.Label3.caption, "総数  2");
  // The rows stand in column order: 2 then 6.
  EXPECT_EQ(list.MSFlexGrid1.textMatrix(0, 0), " 2");
  EXPECT_EQ(list.MSFlexGrid1.textMatrix(1, 0), " 6");
}

TEST_F(LedgerFilterTest, MissingConditionsAndEmptyResultsAreReportedInTheLedgerWording) {
  ListScreen& list = openWith(30);
  // Column 1 (the machine number) pre-filled without a text: nothing to filter by.
  messages.expect("登録確認", "絞込の条件が設定されてません。　");
  list.Command15.click();
  EXPECT_TRUE(list.Command15.visible);

  condition(0, lf::factoryName + 1, "第三");
  messages.expect("設備台帳確認", "第三　　　\r　のデータ絞込みで対象データが見つかりません。");
  list.Command15.click();
  EXPECT_EQ(list.Command16.left, 5180);
  EXPECT_TRUE(list.Picture6.visible);
  EXPECT_EQ(list.hitCount, 0);

  condition(0, lf::factoryName + 1, "第一");
  list.Command15.click();
  EXPECT_EQ(list.hitCount, 15);
  EXPECT_FALSE(list.Command47.visible);  // 15 hits: no re-filter

  run([](ListScreen& l) { l.Command47.visible = true; });
  run([](ListScreen& l) {
    for (int r = 0; r < 3; ++r) l.MSFlexGrid1.setTextMatrix(r, 2, "");
  });
  messages.expect("登録確認", "再絞込の条件が設定されてません。　");
  list.Command47.click();
  EXPECT_EQ(list.hitCount, 15);

  condition(0, lf::jobType + 1, "油圧");
  messages.expect("設備台帳確認", "油圧　　　\r　のデータ再絞り込みで対象データが見つかりません。");
  list.Command47.click();
  EXPECT_EQ(list.hitCount, 0);
  EXPECT_TRUE(list.Picture6.visible);
  EXPECT_FALSE(list.Picture8.visible);
  EXPECT_EQ(list.MSFlexGrid1.focusRect, 0);
}

TEST_F(LedgerFilterTest, ReFilterFromTwentyFiveHitsKeepsOrderAndIsHiddenAfterwards) {
  ListScreen& list = openWith(50);
  condition(0, lf::factoryName + 1, "第一");
  list.Command15.click();
  ASSERT_EQ(list.hitCount, 25);
  EXPECT_TRUE(list.Command47.visible);
  condition(1, lf::jobType + 1, "電気");
  list.Command47.click();
  // Odd k that are multiples of 3: 3, 9, 15, ..., 45.
  EXPECT_EQ(list.hitCount, 8);
  EXPECT_EQ(cell(1, 1), "M-3");
  EXPECT_EQ(cell(8, 1), "M-45");
  EXPECT_FALSE(list.Command47.visible);
}

TEST_F(LedgerFilterTest, QuoteModePlacesTheButtonsAndKeepsCopyHiddenThroughReset) {
  ListScreen& list = openWith(4, kQuoteMode);
  EXPECT_EQ(list.Command15.left, 1800);
  EXPECT_EQ(list.Command16.left, 3480);
  EXPECT_FALSE(list.Command20.visible);
  condition(0, lf::factoryName + 1, "第二");
  list.Command15.click();
  EXPECT_EQ(list.Command16.left, 1800);
  list.Command16.click();
  EXPECT_FALSE(list.Command20.visible);
  EXPECT_FALSE(list.Command12.visible);
  EXPECT_TRUE(list.Command13.visible);
  EXPECT_FALSE(list.Picture18.visible);
  EXPECT_EQ(cell(4, 1), "M-4");
  EXPECT_EQ(list.Label3.caption, "総数  4");
  EXPECT_EQ(list.hitCount, 0);
}

}  // namespace
}  // namespace lists::testing
