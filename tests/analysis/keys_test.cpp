// The 26 aggregation keys: each shows its caption in its display cell, records its key and cache
// column, sets its extraction scope and lights that scope's box; the order of item ① and item ②
// decides what stays; the display grids' clicks; "停止時間分" explains itself first.
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis_texts.h"
#include "analysis_fixture.h"

namespace analysis::testing {
namespace {

class Keys : public AnalysisScreenTest {
 protected:
  // The extra lists are on and the first extra item has a caption, because Command5 takes its
  // caption from the shared settings and the key table expects 追加項目1 there.
  AnalysisScreen& openScreen() {
    writeShared({{sh::extraHistoryListsEnabled, "1"}, {sh::extraWorkItem1Caption, "追加項目1"}});
    start();
    return open();
  }
  // The name must be one the screen has, since the result is dereferenced at once; a control of
  // another type makes the cast throw.
  screen::CommandButton& button(const char* name) {
    return dynamic_cast<screen::CommandButton&>(*screen().findControl(name));
  }
};

// One row of a key table: the button's control name, the caption its display cell must show, and
// the values expected in the conditions. Scope 1 goes with a lit Label21, scope 0 with a lit
// Label20.
struct KeyCase {
  const char* button;
  const char* caption;
  int key;
  int column;
  int scope;
};

// All 16 keys run on one open screen, so each pass first sets up a state that the key has to
// change.
TEST_F(Keys, EveryItemOneKeyShowsRecordsAndLightsItsScope) {
  const KeyCase cases[] = {
      {"Command7", "作業項目", 1, 6, 0},       {"Command8", "作業種別", 2, 7, 0},
      {"Command9", "計画・突発区分", 3, 8, 0}, {"Command6", "重要度", 4, 24, 0},
      {"Command10", "停止状況", 5, 9, 1},      {"Command11", "現象", 6, 10, 1},
      {"Command12", "原因(ハ-ド)", 7, 11, 1},  {"Command13", "原因(ソフト)", 8, 12, 1},
      {"Command14", "対策･処置", 9, 13, 1},    {"Command16", "担当", 10, 14, 0},
      {"Command17", "施工会社", 11, 15, 0},    {"Command15", "職種", 12, 20, 0},
      {"Command5", "追加項目1", 13, 33, 0},    {"Command33", "機器大分類", 14, 21, 0},
      {"Command34", "機器中分類", 15, 22, 0},  {"Command35", "機器小分類", 16, 23, 0},
  };
  AnalysisScreen& f = openScreen();
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.button);
    // Start from the opposite scope and a shown item ②, which the choice removes.
    f.Command26.click();
    (c.scope == 1 ? f.Label20 : f.Label21).click();
    button(c.button).click();
    EXPECT_EQ(button(c.button).caption, c.caption);
    EXPECT_EQ(f.sf6grid2.textMatrix(0, 1), c.caption);
    EXPECT_EQ(f.MSFlexGrid2.textMatrix(0, 1), "");
    EXPECT_EQ(conditions().analysisItemKey, c.key);
    EXPECT_EQ(conditions().panelMode, c.key);
    EXPECT_EQ(conditions().analysisItemColumn, c.column);
    EXPECT_EQ(conditions().wordAddedFlag, c.column);
    EXPECT_EQ(conditions().analysisItemKey2, 0);
    // 43 is the key Command26 recorded at the start of this pass.
    EXPECT_EQ(conditions().specLabelBase, 43);  // item ② as it was
    EXPECT_EQ(conditions().hintShownFlag, c.scope);
    EXPECT_EQ(f.Label21.backColor, c.scope == 1 ? kLit : kWhite);
    EXPECT_EQ(f.Label20.backColor, c.scope == 1 ? kWhite : kLit);
    EXPECT_EQ(f.sf6grid2.focusRect, kFocusNone);
    EXPECT_EQ(f.sf6grid1.focusRect, kFocusHeavy);
    EXPECT_EQ(f.MSFlexGrid2.focusRect, kFocusHeavy);
  }
}

TEST_F(Keys, EveryItemTwoKeyShowsRecordsAndLightsItsScopeKeepingItemOne) {
  const KeyCase cases[] = {
      {"Command26", "作業件数", 43, 29, 0},     {"Command32", "故障修理", 44, 7, 1},
      {"Command18", "呼出", 45, 16, 0},         {"Command20", "ちょこ停件数", 46, 19, 0},
      {"Command23", "停止時間分", 47, 31, 1},   {"Command1", "作業時間分", 48, 32, 0},
      {"Command2", "作業工賃", 49, 30, 0},      {"Command19", "実績費用", 50, 18, 0},
      {"Command21", "機会損失金額", 51, 28, 1}, {"Command22", "実質損失金額", 52, 29, 1},
  };
  AnalysisScreen& f = openScreen();
  f.Command11.click();  // item ① first: phenomenon
  for (const KeyCase& c : cases) {
    // The opposite scope is lit first, so a key that set no scope at all would fail. For Command32
    // with scope 1, Label20 is clicked and the key must light Label21.
    SCOPED_TRACE(c.button);
    (c.scope == 1 ? f.Label20 : f.Label21).click();
    if (c.key == 47) messages.expect("解析確認", std::string(text::stopMinutesNotice));
    button(c.button).click();
    EXPECT_EQ(f.MSFlexGrid2.textMatrix(0, 1), c.caption);
    EXPECT_EQ(f.sf6grid2.textMatrix(0, 1), "現象");
    // analysisItemKey and analysisItemColumn hold the pair of the last key of either kind, so an
    // item ② key overwrites what item ① put there. specLabelBase and pageOffset hold item ②'s own
    // pair, which an item ① key leaves alone.
    EXPECT_EQ(conditions().analysisItemKey, c.key);
    EXPECT_EQ(conditions().specLabelBase, c.key);
    EXPECT_EQ(conditions().analysisItemColumn, c.column);
    EXPECT_EQ(conditions().pageOffset, c.column);
    // An item ② key sets analysisItemKey2 to 1, and an item ① key sets it back to 0.
    EXPECT_EQ(conditions().analysisItemKey2, 1);
    // 6 and 10 are the key and column of Command11, clicked once before the loop; they must
    // survive all ten item ② keys.
    EXPECT_EQ(conditions().panelMode, 6);
    EXPECT_EQ(conditions().wordAddedFlag, 10);
    EXPECT_EQ(conditions().hintShownFlag, c.scope);
    EXPECT_EQ(f.Label21.backColor, c.scope == 1 ? kLit : kWhite);
    EXPECT_EQ(f.Label20.backColor, c.scope == 1 ? kWhite : kLit);
    EXPECT_EQ(f.MSFlexGrid2.focusRect, kFocusNone);
    EXPECT_EQ(f.sf6grid2.focusRect, kFocusHeavy);
  }
}

TEST_F(Keys, ItemTwoThenItemOneLeavesOnlyItemOneShownButKeepsTheItemTwoRecord) {
  AnalysisScreen& f = openScreen();
  f.Command22.click();
  f.Command8.click();
  EXPECT_EQ(f.sf6grid2.textMatrix(0, 1), "作業種別");
  EXPECT_EQ(f.MSFlexGrid2.textMatrix(0, 1), "");
  EXPECT_EQ(conditions().analysisItemKey2, 0);
  EXPECT_EQ(conditions().analysisItemKey, 2);
  // Command22's key 52 and column 29 stay recorded although its cell is blank, so these two values
  // alone do not tell whether item ② is chosen; analysisItemKey2 at 0 does.
  EXPECT_EQ(conditions().specLabelBase, 52);
  EXPECT_EQ(conditions().pageOffset, 29);
}

TEST_F(Keys, ItemOneThenItemTwoShowsBothWithTheLastKeyAndItemOneKept) {
  AnalysisScreen& f = openScreen();
  f.Command16.click();
  f.Command18.click();
  EXPECT_EQ(f.sf6grid2.textMatrix(0, 1), "担当");
  EXPECT_EQ(f.MSFlexGrid2.textMatrix(0, 1), "呼出");
  EXPECT_EQ(conditions().analysisItemKey, 45);
  EXPECT_EQ(conditions().panelMode, 10);
  EXPECT_EQ(conditions().analysisItemKey2, 1);
  // Short stops after breakdown repairs: all subjects again.
  f.Command32.click();
  EXPECT_EQ(f.Label21.backColor, kLit);
  // The key before this one set scope 1; this one has scope 0 and must set it back, not leave
  // Label21 lit.
  f.Command20.click();
  EXPECT_EQ(conditions().hintShownFlag, 0);
  EXPECT_EQ(f.Label20.backColor, kLit);
  EXPECT_EQ(f.Label21.backColor, kWhite);
}

TEST_F(Keys, StopMinutesExplainsItselfOnEveryClick) {
  AnalysisScreen& f = openScreen();
  for (int i = 0; i < 2; ++i) {
    // The text is written out here, not taken from text::stopMinutesNotice, so a change of that
    // constant's wording fails this test.
    messages.expect(
        "解析確認",
        "出力Excel表は故障修理及びちょこ停は停止時間分集計\rその他の作業項目は計算経過時間分の集計です。");
    f.Command23.click();
    EXPECT_EQ(messages.pending(), 0u);
  }
}

TEST_F(Keys, DisplayClicksHidePanelsAndTheItemOneDisplayBlanksBothCellsOnly) {
  AnalysisScreen& f = openScreen();
  f.Command7.click();
  f.Command19.click();
  f.sf6grid1.click(0, 1);
  ASSERT_TRUE(f.Picture9.visible);
  f.MSFlexGrid2.click(0, 1);
  EXPECT_FALSE(f.Picture9.visible);
  EXPECT_EQ(f.MSFlexGrid2.textMatrix(0, 1), "実績費用");
  EXPECT_EQ(f.MSFlexGrid2.focusRect, kFocusNone);
  for (screen::Grid* g : {&f.sf6grid1, &f.sf6grid2, &f.sf6grid3, &f.MSFlexGrid1})
    EXPECT_EQ(g->focusRect, kFocusHeavy);

  f.MSFlexGrid1.click(0, 1);
  ASSERT_TRUE(f.Picture10.visible);
  f.sf6grid2.click(0, 1);
  EXPECT_FALSE(f.Picture10.visible);
  EXPECT_EQ(f.sf6grid2.textMatrix(0, 1), "");
  EXPECT_EQ(f.MSFlexGrid2.textMatrix(0, 1), "");
  EXPECT_EQ(f.sf6grid2.focusRect, kFocusNone);
  // Only the cells are blanked: key 1 of Command7 and key 50 of Command19 stay recorded, and
  // analysisItemKey2 stays 1, where a new item ① key would have set it to 0.
  EXPECT_EQ(conditions().panelMode, 1);
  EXPECT_EQ(conditions().specLabelBase, 50);
  EXPECT_EQ(conditions().analysisItemKey2, 1);
}

}  // namespace
}  // namespace analysis::testing
