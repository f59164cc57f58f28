// The reverse lookup of the pick list: the words the registered pages hold under the page's
// upper word, once each in the order they first appear, their paging, the choice into the page
// and the refusal without an upper word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger_entry_fixture.h"

namespace ledger::testing {
namespace {

using ReverseLookup = LedgerEntryTest;

// Reading starts at row 0, since these grids hold data from their first row on; empty cells are
// kept, so the row count is compared as well.
std::vector<std::string> column(const screen::Grid& g, int c) {
  std::vector<std::string> out;
  for (int r = 0; r < g.rows(); ++r) out.push_back(g.textMatrix(r, c));
  return out;
}

TEST_F(ReverseLookup, WordsUnderTheUpperWordOnceEachAndTheChoiceGoesIntoThePage) {
  writeLedgerShared();
  // Of six pages, P1 appears twice under F1 and is listed once, the F2 page is left out, and so is
  // f1, because the upper word is compared with case. The page without a process still gives a
  // numbered blank row, and one unnumbered row closes the grid: P1, P2, blank, blank.
  for (const auto& [factory, process] : std::vector<std::pair<std::string, std::string>>{
           {"F1", "P1"}, {"F1", "P2"}, {"F1", "P1"}, {"F2", "P3"}, {"F1", ""}, {"f1", "P4"}})
    addLedger({{lf::machineNo, "M-" + process}, {lf::factoryName, factory}, {lf::processName, process}});
  start();
  setLedgerLists();
  LedgerScreen& f = open(21, 1);
  state().modifiedFlag = 0;
  f.f1grid2.click(2, 1);
  ASSERT_TRUE(f.Command41.visible);
  f.Command41.click();
  ASSERT_TRUE(f.Picture28.visible);
  EXPECT_FALSE(f.Text2.visible);
  EXPECT_EQ(f.Label42.caption, "F1");
  EXPECT_EQ(f.Label45.caption, "設備台帳紐付 " + state().ledgerColumnTitles[3]);
  EXPECT_EQ(column(f.MSFlexGrid7, 0), (std::vector<std::string>{"1", "2", "3", ""}));
  EXPECT_EQ(column(f.MSFlexGrid7, 1), (std::vector<std::string>{"P1", "P2", "", ""}));
  EXPECT_FALSE(f.Picture29.visible);

  f.MSFlexGrid7.click(1, 1);
  EXPECT_EQ(state().ledgerRecord.field(lf::processName), "P2");
  EXPECT_EQ(f.f1grid2.textMatrix(2, 1), "P2");
  // The flag was 0 before the lookup opened, so it is the choice that marks the page as edited.
  EXPECT_EQ(state().modifiedFlag, 1);
  EXPECT_FALSE(f.Picture1.visible);
  EXPECT_EQ(state().ledgerRecord.field(lf::machineName), "") << "other rows stay";

  f.f1grid2.click(2, 1);
  f.Command41.click();
  // Choosing the blank row is a valid choice: it clears the P2 stored above.
  f.MSFlexGrid7.click(2, 1);  // the empty numbered row
  EXPECT_EQ(state().ledgerRecord.field(lf::processName), "");

  f.f1grid2.click(2, 1);
  f.Command41.click();
  // Command40 goes back from the lookup to the ordinary list, where the word entry box is visible
  // again.
  f.Command40.click();
  EXPECT_FALSE(f.Picture28.visible);
  EXPECT_TRUE(f.Text2.visible);
}

TEST_F(ReverseLookup, LongListsPageFifteenRowsAStep) {
  struct Case {
    int words;
    bool arrows;
  };
  for (const Case& c : {Case{20, true}, Case{13, false}}) {
    SCOPED_TRACE(c.words);
    writeLedgerShared();
    // The page shown has the major class but no middle class, so it adds one blank word. With the
    // closing row the grid has words + 2 rows: 22 for 20 words, 15 for 13.
    addLedger({{lf::machineNo, "TOP"}, {lf::majorClass, "生産設備"}});
    for (int k = 1; k <= c.words; ++k)
      addLedger({{lf::machineNo, "M" + std::to_string(k)},
                 {lf::majorClass, "生産設備"},
                 {lf::middleClass, "中" + std::to_string(k)}});
    start();
    setLedgerLists();
    LedgerScreen& f = open(21, 1);
    f.f1grid2.click(7, 1);  // the middle class under the major class
    f.Command41.click();
    EXPECT_EQ(f.MSFlexGrid7.rows(), c.words + 2);
    EXPECT_EQ(f.Picture29.visible, c.arrows);
    EXPECT_EQ(f.Picture31.visible, c.arrows);
    if (c.arrows) {
      // A step down scrolls nothing: it shrinks the rows already passed to height 1. After the
      // first step rows 0 to 15 are shrunk and row 16 is the first at full height.
      f.Picture29.click();
      for (int r = 0; r <= 15; ++r) EXPECT_EQ(f.MSFlexGrid7.rowHeight(r), 1) << r;
      EXPECT_EQ(f.MSFlexGrid7.rowHeight(16), 350);
      f.Picture29.click();  // 21 is not beyond 15 + 18: the whole list again
      for (int r = 0; r < f.MSFlexGrid7.rows(); ++r) EXPECT_EQ(f.MSFlexGrid7.rowHeight(r), 350) << r;
      f.Picture29.click();
      // One step down and one up must end where they began, with row 0 at full height.
      f.Picture31.click();
      EXPECT_EQ(f.MSFlexGrid7.rowHeight(0), 350);
    }
    app.reset();
    platform::deleteFile(ledgerPath());
    // The index goes together with the ledger, so the second case starts with neither pages nor
    // index rows from the first.
    platform::deleteFile(indexPath());
  }
}

TEST_F(ReverseLookup, NoUpperWordIsRefusedAndTheHelpNamesTheCaptions) {
  // Two captions get names of their own here. The help must show these words, which proves that it
  // takes the captions from the settings and not from fixed text.
  writeLedgerShared({{sh::locationLevel2Caption, "ライン"}, {sh::minorClassCaption, "細目"}});
  addLedger({{lf::machineNo, "M-1"}, {lf::processName, "P1"}});
  start();
  setLedgerLists();
  LedgerScreen& f = open(21, 1);
  f.f1grid2.click(3, 1);  // the device under the process: there is one
  f.Command41.click();
  EXPECT_TRUE(f.Picture28.visible);
  const store::SharedSettings& t = state().sharedSettings;
  messages.expect("登録確認",
                  "逆引き設備仕様項目名称は\r　初期設定で登録された項目ではなく、全設備台帳登録データから\r"
                  "　上位入力枠項目下位に登録されているデータ名称を確認抽出し\r　項目を表示しています。\r"
                  "　※目的：機器仕様入力時の登録選択を容易にする為\r　　ライン," +
                      t[sh::locationLevel3Caption] + "," + t[sh::locationLevel4Caption] + "," +
                      t[sh::middleClassCaption] +
                      ",細目が対象\r　　項目を設備台帳から抽出し表示,この項目から選択登録が可能です。");
  f.Command46.click();

  // The page has a process but no factory. The lookup opened above is still showing at this point,
  // so the checks after the refusal also prove that it has been taken down.
  f.f1grid2.click(2, 1);  // the process under the factory: none
  messages.expect("保全履歴管理確認", "上位項目名が登録されていません。　　　　");
  f.Command41.click();
  EXPECT_FALSE(f.Picture28.visible);
  EXPECT_FALSE(f.Text2.visible);
}

}  // namespace
}  // namespace ledger::testing
