// The detail-specification panel: the captions of the page's job type, value entry from cell to
// cell, the caption rename for every PC, and the cancel, which acts on the panel's own last
// clicked cell whatever other grid was clicked since.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ledger_entry_fixture.h"

namespace ledger::testing {
namespace {

class DetailSpec : public LedgerEntryTest {
 protected:
  // Record 1 of job type "電気" (entry 2 of list 7: captions 104..111 "C1".."C8") with values.
  LedgerScreen& openPage() {
    Fields shared{{sh::detailSpecRegistration, "1"}};
    for (int k = 0; k < 8; ++k) shared[104 + k] = "C" + std::to_string(k + 1);
    writeLedgerShared(shared);
    Fields fields{
        {lf::machineNo, "M-1"}, {lf::factoryName, "工場"}, {lf::processName, "工程"}, {lf::jobType, "電気"}};
    for (int k = 0; k < 8; ++k) fields[lf::detailSpec1 + k] = "V" + std::to_string(k + 1);
    addLedger(fields, [](store::LedgerRecord& r) {
      r.setCalendarWorkItem(1, "定期点検");
      r.setCalendarCycleMonths(1, "12");
    });
    start();
    setList(7, {"機械", "電気", "計装", "その他"});
    LedgerScreen& f = open(21, 1);
    f.Command49.click();
    state().modifiedFlag = 0;
    return f;
  }
};

TEST_F(DetailSpec, TheCancelBlanksOnlyThePanelsOwnLastCell) {
  struct Case {
    const char* what;
    int row, col;  // the panel cell clicked, -1 for none
    std::function<void(LedgerScreen&)> elsewhere;
    int blankedEntry;  // the caption entry blanked, 0 for none
    int blankedField;  // the value field blanked, -1 for none
  };
  const Case cases[] = {
      {"caption 4, then an item row", 1, 2, [](LedgerScreen& f) { f.f1grid2.click(3, 1); }, 107, -1},
      {"value 5, then a calendar row label", 2, 1, [](LedgerScreen& f) { f.f1Grid1.click(1, 0); }, 0,
       lf::detailSpec1 + 4},
      {"value 8, then the background", 3, 3, [](LedgerScreen& f) { f.Picture30.click(); }, 0,
       lf::detailSpec8},
      {"no panel cell since it opened", -1, -1, [](LedgerScreen& f) { f.f1grid2.click(2, 1); }, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LedgerScreen& f = openPage();
    if (c.row >= 0) f.MSFlexGrid1.click(c.row, c.col);
    c.elsewhere(f);
    const store::LedgerRecord before = state().ledgerRecord;
    f.Command45.click();
    for (int k = 0; k < 8; ++k) {
      const int field = lf::detailSpec1 + k;
      EXPECT_EQ(state().ledgerRecord.field(field),
                field == c.blankedField ? "" : "V" + std::to_string(k + 1));
      EXPECT_EQ(state().sharedSettings[104 + k],
                104 + k == c.blankedEntry ? "" : "C" + std::to_string(k + 1));
    }
    for (int k = 1; k <= 18; ++k) EXPECT_EQ(state().ledgerRecord.field(k), before.field(k)) << k;
    if (c.row >= 0) {
      EXPECT_EQ(f.MSFlexGrid1.textMatrix(c.row, c.col), "");
    }
    if (c.blankedEntry) {
      EXPECT_EQ(rawSharedEntry(c.blankedEntry), "") << "saved, so the reload at the next click keeps it";
      f.Command49.click();
      EXPECT_EQ(f.MSFlexGrid1.textMatrix(c.row, c.col), "");
    }
    EXPECT_EQ(state().modifiedFlag, c.blankedField >= 0 ? 1 : 0);
    app.reset();
    platform::deleteFile(ledgerPath());
  }
}

TEST_F(DetailSpec, EnterStoresAValueAndMovesOnRowByRow) {
  LedgerScreen& f = openPage();
  EXPECT_EQ(f.Label43.caption, "電気");
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(1, 2), "C4");
  f.MSFlexGrid1.click(3, 3);
  ASSERT_TRUE(f.Text5.visible);
  EXPECT_EQ(f.Text5.text(), "V8");
  EXPECT_EQ(f.Text5.left, 7160);
  typeAndEnter(f.Text5, "定格出力５５ｋＷ三相二百ボル");  // 28 bytes, the whole field
  EXPECT_EQ(state().ledgerRecord.field(lf::detailSpec8), "定格出力５５ｋＷ三相二百ボル");
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(3, 3), "定格出力５５ｋＷ三相二百ボル");
  EXPECT_EQ(state().modifiedFlag, 1);
  EXPECT_EQ(f.Text5.left, 2160) << "row 3, column 3 goes on to row 0, column 1";
  EXPECT_EQ(f.Text5.top, 640);
  EXPECT_EQ(f.Text5.text(), "V1");
  typeAndEnter(f.Text5, "新値");
  EXPECT_EQ(state().ledgerRecord.field(lf::detailSpec1), "新値");
  EXPECT_EQ(f.Text5.left, 7160);
  EXPECT_EQ(f.Text5.text(), "V2");
}

TEST_F(DetailSpec, ACaptionIsRenamedForEveryPcOnlyOnYes) {
  LedgerScreen& f = openPage();
  f.MSFlexGrid1.click(1, 0);  // caption 3
  EXPECT_EQ(f.Text5.text(), "C3");
  messages.expect("登録確認", "巻線温度　項目名称を変更しますか？　", screen::vbNo);
  typeAndEnter(f.Text5, "巻線温度");
  EXPECT_EQ(rawSharedEntry(106), "C3");
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(1, 0), "C3");
  EXPECT_FALSE(f.Text5.visible);

  f.MSFlexGrid1.click(1, 0);
  messages.expect("登録確認", "巻線温度　項目名称を変更しますか？　", screen::vbYes);
  typeAndEnter(f.Text5, "巻線温度");
  EXPECT_EQ(rawSharedEntry(106), "巻線温度");
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(1, 0), "巻線温度");
  EXPECT_EQ(state().ledgerRecord.field(lf::detailSpec1 + 2), "V3");
}

TEST_F(DetailSpec, TheNewPageAndAMarkModeRefuseEdits) {
  LedgerScreen& f = openPage();
  // A plan click in the calendar leaves its mark mode in the variable the panel shares; Enter
  // waits until the panel is opened again.
  f.Command43.click();
  messages.expect("登録確認", "  次回計画を設定周期により○を登録しますか？        ", screen::vbNo);
  f.f1Grid1.click(1, 20);
  EXPECT_EQ(state().panelMode, 1);
  f.Command49.click();
  EXPECT_EQ(state().panelMode, 0);
  f.MSFlexGrid1.click(0, 1);
  state().panelMode = 2;
  typeAndEnter(f.Text5, "無視");
  EXPECT_EQ(state().ledgerRecord.field(lf::detailSpec1), "V1");
  f.Command49.click();
  f.MSFlexGrid1.click(0, 1);
  typeAndEnter(f.Text5, "採用");
  EXPECT_EQ(state().ledgerRecord.field(lf::detailSpec1), "採用");

  state().modifiedFlag = 0;
  f.Command27.click();
  f.Command49.click();
  messages.expect("設備台帳確認", "　新規画面では編集出来ません。　");
  f.MSFlexGrid1.click(0, 0);
  EXPECT_FALSE(f.Text5.visible);
}

}  // namespace
}  // namespace ledger::testing
