// The 25 list buttons of the organisation panel: which list each names, its title, the one
// chosen colour, the clearing of both grids; and the workbook columns each import reads.
#include <gtest/gtest.h>

#include <string>

#include "import_fixture.h"

namespace import::testing {
namespace {

// Rows with k 1 to 5 pair two neighbouring columns, such as 2 and 3 for 工場名. From k 6 on
// codeColumn is 0 and wordColumn rises by one per row, from 12 to 31.
struct ButtonRow {
  int k;
  const char* button;
  int listNo;
  const char* title;
  int codeColumn, wordColumn;
};

// listNo cannot be worked out from k by one offset, because the numbers 6 and 15 are skipped: it
// is k + 1 up to k 4, k + 2 up to k 12 and k + 3 after that.
const ButtonRow kButtons[] = {
    {1, "Command12", 2, "工場名", 2, 3},
    {2, "Command14", 3, "工程名", 4, 5},
    {3, "Command15", 4, "装置名", 6, 7},
    {4, "Command16", 5, "機器名", 8, 9},
    {5, "Command4", 7, "職種", 10, 11},
    {6, "Command17", 8, "機器大分類", 0, 12},
    {7, "Command18", 9, "機器中分類", 0, 13},
    {8, "Command19", 10, "機器小分類", 0, 14},
    {9, "Command21", 11, "重要度", 0, 15},
    {10, "Command40", 12, "保全方式", 0, 16},
    {11, "Command34", 13, "適用法規", 0, 17},
    {12, "Command35", 14, "設備ﾒｰｶｰ", 0, 18},
    {13, "Command23", 16, "作業項目", 0, 19},
    {14, "Command24", 17, "作業種別", 0, 20},
    {15, "Command25", 18, "計画・突発区分", 0, 21},
    {16, "Command2", 19, "停止状況", 0, 22},
    {17, "Command26", 20, "現象", 0, 23},
    {18, "Command27", 21, "原因(ハ-ド)", 0, 24},
    {19, "Command28", 22, "原因(ソフト)", 0, 25},
    {20, "Command29", 23, "対策･処置", 0, 26},
    {21, "Command30", 24, "保全時期", 0, 27},
    {22, "Command31", 25, "担当", 0, 28},
    {23, "Command32", 26, "施工会社", 0, 29},
    {24, "Command45", 27, "予備品", 0, 30},
    {25, "Command54", 28, "保全品質", 0, 31},
};

using ListButtons = ImportTest;

TEST_F(ListButtons, EachButtonNamesItsListTitleAndColumnsAndIsTheOneChosen) {
  // The caption stored here is the very text the table expects as the title of k 25.
  ImportScreen& s = openWith({{sh::extraHistoryListsEnabled, "1"}, {sh::extraWorkItem1Caption, "保全品質"}});
  s.Command13.click();
  for (const ButtonRow& b : kButtons) {
    SCOPED_TRACE(b.button);
    const ListButtonSpec& spec = listButtonSpec(b.k);
    EXPECT_EQ(spec.button, std::string(b.button));
    EXPECT_EQ(spec.listNo, b.listNo);
    EXPECT_EQ((std::pair{spec.codeColumn, spec.wordColumn}), (std::pair{b.codeColumn, b.wordColumn}));
    EXPECT_EQ(&s.listButton(b.k), s.findControl(b.button));
    // Both grids get a word before the click, since a cell that was empty already would prove no
    // clearing.
    s.S10Grid2.setTextMatrix(3, 2, "前の語");
    s.f10grid3.setTextMatrix(3, 1, "前の語");
    s.listButton(b.k).click();
    EXPECT_EQ(s.currentListButton(), b.k);
    EXPECT_EQ(s.Label1.caption, b.title);
    EXPECT_EQ(s.Label20.caption, b.title);
    EXPECT_EQ(s.S10Grid2.textMatrix(3, 2), "");
    EXPECT_EQ(s.S10Grid2.textMatrix(0, 2), "    項   目 ");
    EXPECT_EQ(s.f10grid3.textMatrix(3, 1), "");
    // All the buttons are looked at after each click, so a colour left on the previous one fails:
    // at k 2, button 1 must be pale again.
    for (int k = 1; k <= kListButtons; ++k)
      EXPECT_EQ(s.listButton(k).backColor, k == b.k ? kChosen : kPaleBlue) << k;
  }
  EXPECT_THROW(listButtonSpec(26), std::out_of_range);
}

TEST_F(ListButtons, ReverseLookupViewResetsTheColoursAndTitleButKeepsTheChoice) {
  ImportScreen& s = openWith();
  s.Command13.click();
  s.listButton(3).click();
  s.Command20.click();
  EXPECT_EQ(s.Label1.caption, "装置名");  // closing keeps the choice
  s.Command50.click();
  EXPECT_EQ(s.Label20.caption, "");
  EXPECT_EQ(s.listButton(3).backColor, kPaleBlue);
  // The number of the chosen button outlives its colour and title, so neither of those tells
  // whether a list is chosen.
  EXPECT_EQ(s.currentListButton(), 3);
}

}  // namespace
}  // namespace import::testing
