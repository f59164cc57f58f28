// The smaller steps of the ledger screen: the rates and the status grid, the output buttons with
// their codes and colours, the ledger list's hand-over, the search panel, the year-month panel
// and adding a word to the open pick list.
#include <gtest/gtest.h>

#include <string>

#include "ledger/ledger_entry_texts.h"
#include "ledger_entry_fixture.h"
#include "menu/output_info_window.h"
#include "store/item_lists.h"
#include "store/shared_messages.h"
#include "store/workbook_paths.h"

namespace ledger::testing {
namespace {

using PanelsAndOutputs = LedgerEntryTest;

// Each box is planned with messages.expect before the click that raises it. The test goes through
// three kinds of cell: a rate refused for want of a process name, a rate edited through the
// keypad, and a calculated cell that only answers with a notice.
TEST_F(PanelsAndOutputs, RatesNeedTheMachineAndComeBackFromTheKeypadWithSeparators) {
  writeLedgerShared({{sh::standardLabourRate, "3200"}});
  addLedger({{lf::machineNo, "R-1"}, {lf::factoryName, "工場"}});
  // The process name is what separates the two pages: R-1, the page opened below, lacks it, so the
  // click on its rate gets the refusal and no keypad, although machine number and factory are
  // filled.
  addLedger({{lf::machineNo, "R-2"}, {lf::factoryName, "工場"}, {lf::processName, "組立"}});
  start();
  LedgerScreen& f = open(21, 1);
  messages.expect("登録確認", "  生産条件登録はは機番,仕様が入力されている事が必須です。　");
  f.f1grid4.click(0, 1);
  EXPECT_EQ(keypad(), nullptr);
  EXPECT_TRUE(f.Picture7.visible);

  f.Command27.click();  // a new page: the labour rate comes from the settings
  // The fields go straight into the record, past the grid and its entry boxes. The flag is then
  // set to 0, so the 1 found after the keypad's decision can come from that decision alone.
  state().ledgerRecord.setField(lf::machineNo, "R-9");
  state().ledgerRecord.setField(lf::factoryName, "工場");
  state().ledgerRecord.setField(lf::processName, "組立");
  state().modifiedFlag = 0;
  f.f1grid4.click(2, 1);
  ASSERT_NE(keypad(), nullptr);
  EXPECT_EQ(keypad()->openedFor().code, 18);
  EXPECT_EQ(keypad()->Text1.text(), "3200");
  EXPECT_EQ(f.f1grid4.textMatrix(2, 1), "3200") << "the raw value while the keypad is open";
  keypadDecides("1234567");
  // The record holds plain digits and only the cell gets separators: 1234567 is stored, 1,234,567
  // is shown. Code that reads the rate from the grid would have to strip the commas first.
  EXPECT_EQ(state().ledgerRecord.field(lf::labourRatePerHour), "1234567");
  EXPECT_EQ(f.f1grid4.textMatrix(2, 1), "1,234,567");
  EXPECT_EQ(state().modifiedFlag, 1);
  EXPECT_EQ(keypad(), nullptr) << "the decision closes the keypad";

  // The snapshot is of the whole record, so a calculated cell that wrote into another field would
  // be noticed too.
  const std::string before(state().ledgerRecord.bytes());
  messages.expect("登録確認", "　自動計算枠または自動集計枠です！");
  f.f1grid5.click(1, 1);
  EXPECT_EQ(state().ledgerRecord.bytes(), before);
  f.Label38.click();
  // cellBackColor reads the current cell, so row and column are set first; without them the colour
  // of whichever cell was current would be compared.
  f.f1grid5.setRow(4);
  f.f1grid5.setCol(1);
  EXPECT_EQ(f.f1grid5.cellBackColor(), kResult);

  // One click on Command23 raises both help boxes, so both are planned before it.
  messages.expect(
      "登録確認",
      store::msg::lines({"設備損失・稼動状況算定基礎", "①機会,実質損失金額は、この機器が停止した時の",
                         "　１時間当たりの損失金額を登録します。",
                         "　保全履歴登録時　 作業項目で故障,ちょこ停の停止時間",
                         "　を入力すると設備の機会損失、実質損失を自動計算表示します。 ",
                         "②保全担当者（自社工賃）の工賃単価/時間登録で",
                         "　作業人員、作業時間から工賃合計金額を計算します。",
                         "　新規画面では初期設定で登録された値が設定表示されます。",
                         "　※保全履歴登録画面でも工賃単価/時間は任意に変更可能です。"}));
  messages.expect(
      "登録確認",
      store::msg::lines({"設備損失・稼動状況算定基礎", "①機会損失金額 ＝停止直前の生産能力×限界利益",
                         "②実質損失金額  ＝実損失＋製品実損金額", "※実損失＝原料代＋電気代＋燃料代等",
                         "※製品実損金額＝（設備停止による製品ロス＋設備立上製品ロス)×工場原価"}));
  f.Command23.click();
}

// A rate's cell shows its plain digits while the keypad is open for it, and its amount again once
// the keypad closes without a value or refuses the one given; the page is not marked.
TEST_F(PanelsAndOutputs, ARateCellShowsItsAmountAgainOnceTheKeypadEndsWithoutAValue) {
  writeLedgerShared({{sh::standardLabourRate, "3200"}});
  addLedger({{lf::machineNo, "R-2"},
             {lf::factoryName, "工場"},
             {lf::processName, "組立"},
             {lf::opportunityLossPerHour, "12000"}});
  start();
  LedgerScreen& f = open(21, 1);
  struct Case {
    int row;
    const char* typed;  // nullptr: "閉じる"
    const char* shown;
  };
  // Row 0 has a stored amount, 12000, shown as 12,000. Row 2 has no rate set on the page and shows
  // the shared 3200 without a separator, so its text is the same before, during and after the
  // keypad. The cases share one open page, so each must leave it as it found it.
  const Case cases[] = {{0, nullptr, "12,000"}, {0, "12a", "12,000"}, {2, nullptr, "3200"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "閉じる");
    const std::string before(state().ledgerRecord.bytes());
    EXPECT_EQ(f.f1grid4.textMatrix(c.row, 1), c.shown);
    f.f1grid4.click(c.row, 1);
    ASSERT_NE(keypad(), nullptr);
    // Only row 0 can show the change to plain digits; for row 2 both forms read 3200.
    if (c.row == 0) {
      EXPECT_EQ(f.f1grid4.textMatrix(0, 1), "12000") << "the digits the keypad edits";
    }
    if (c.typed) {
      messages.expect("登録確認", std::string(text::keypadNotAnAmount));
      keypad()->Text1.userEdit(c.typed);
      // Key 13 is Enter, which hands the typed text over. "12a" is refused with a box, yet the
      // keypad closes just as it does through its close button.
      keypad()->Text1.typeKey(13);
    } else {
      keypad()->Command1.click();
    }
    EXPECT_EQ(keypad(), nullptr);
    EXPECT_EQ(f.f1grid4.textMatrix(c.row, 1), c.shown);
    EXPECT_EQ(state().ledgerRecord.bytes(), before);
    EXPECT_EQ(state().modifiedFlag, 0);
  }
}

// Each button must leave its own code in callerMode and load the output window over the ledger
// screen. Some buttons raise a notice of their own first, and the window may add another while it
// loads.
TEST_F(PanelsAndOutputs, OutputButtonsHandTheirCodeToTheOutputWindow) {
  struct Case {
    const char* what;
    int code;
    const char* notice;
    std::string windowNotice;  // what the output window itself says
  };
  const Case cases[] = {
      {"ledger list workbook", 100, nullptr, ""},
      {"calendar workbook", 101, nullptr, menu::text::calendarOutputMessage()},
      {"inspection sheet", 102, "※点検表Excelが登録されていれば\r　コマンドSwの色が濃ピンクに変化します。",
       ""},
      {"specification workbook", 106,
       "※設備仕様Excelが登録されていれば\r　コマンドSwの色が薄緑色に変化します。",
       menu::text::specificationOutputMessage()},
  };
  writeLedgerShared({{sh::inspectionSheetOutput, "1"}});
  addLedgers(1);
  start();
  LedgerScreen& f = open(21, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The window from the case before is unloaded, otherwise isLoaded would hold even if this
    // button did nothing.
    app->screens().unload(store::window::outputInfo);
    // The scope panel is put up only for the calendar case, code 101, whose button must take it
    // down; the other cases start with it hidden.
    f.Picture27.visible = c.code == 101;
    if (c.notice) messages.expect("登録確認", c.notice);
    // The calendar notice comes under a different box title from the specification notice, so the
    // title is chosen by code.
    if (!c.windowNotice.empty()) messages.expect(c.code == 101 ? "確認" : "登録確認", c.windowNotice);
    switch (c.code) {
      case 100:
        f.Command6.click();
        break;
      case 101:
        f.Command39.click();
        break;
      case 102:
        f.Label32.click();
        break;
      default:
        f.Command18.click();
        break;
    }
    EXPECT_EQ(state().callerMode, c.code);
    EXPECT_TRUE(app->screens().isLoaded(store::window::outputInfo));
    EXPECT_TRUE(app->screens().isLoaded(store::window::ledger)) << "the ledger screen stays open";
    EXPECT_FALSE(f.Picture27.visible);
  }
  // Label32 stands for sheet 3. The number is read after the loop, so it also shows that the
  // specification button, which runs last, leaves it alone.
  EXPECT_EQ(state().inspectionSheetNo, 3);
}

TEST_F(PanelsAndOutputs, TheSpecificationButtonAndSheetLabelsShowWhetherTheWorkbookExists) {
  writeLedgerShared({{sh::inspectionSheetOutput, "1"}});
  addLedger({{lf::machineNo, "W-1"},
             {lf::factoryName, "工場"},
             {lf::processName, "工程"},
             {lf::deviceName, "装置"},
             {lf::machineName, "機械"}},
            [](store::LedgerRecord& r) { r.setCalendarWorkItem(2, "定期点検"); });
  start();
  LedgerScreen& f = open(21, 1);
  // The pass without workbooks has to come first, because the files written in the second pass
  // stay in the folder.
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "workbooks there" : "no workbooks");
    if (exists) {
      // The lookup leaves the path it tried in filePath even when it finds nothing. Writing to
      // that path puts the file exactly where the screen will look, with no file name repeated in
      // the test.
      store::findSpecWorkbook(state(), "W-1");
      writeFile(state().filePath, "xls");
      ASSERT_FALSE(store::findInspectionSheet(state(), 2));
      writeFile(state().filePath, "xls");
    }
    messages.expect("登録確認", "※設備仕様Excelが登録されていれば\r　コマンドSwの色が薄緑色に変化します。");
    messages.expect("登録確認", menu::text::specificationOutputMessage());
    f.Command18.click();
    EXPECT_EQ(f.Command18.backColor, exists ? kTitle : kButton);
    app->screens().unload(store::window::outputInfo);
    // The output window marks the label when it loads; loaded already, it leaves the colour the
    // ledger screen gave.
    state().callerMode = 0;
    // The window is loaded ahead of the click with callerMode 0, so the colour read afterwards is
    // the one given by the ledger screen.
    app->screens().load(store::window::outputInfo);
    messages.expect("登録確認", "※点検表Excelが登録されていれば\r　コマンドSwの色が濃ピンクに変化します。");
    f.Label31.click();
    EXPECT_EQ(f.Label31.backColor, exists ? kSheetPresent : kRecommended);
    app->screens().unload(store::window::outputInfo);
  }
}

TEST_F(PanelsAndOutputs, TheLedgerListGetsThePageAndWhetherItIsNew) {
  struct Case {
    const char* what;
    int records;
    bool newPage;
    bool opened;
    long long requested;
    int reopen;
  };
  // On a new page the number handed over is one past the last record: 30 records give 31, with the
  // reopen flag at 1. A stored page hands over its own number, 5, and flag 0.
  const Case cases[] = {
      {"empty ledger", 0, true, false, 0, 0},
      {"stored page", 30, false, true, 5, 0},
      {"new page", 30, true, true, 31, 1},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a folder of its own, since records left by the case before would change both
    // the empty ledger and the 31.
    dataFolder = root.path() + "data" + std::to_string(++run) + "/";
    platform::makeFolder(dataFolder);
    writeLedgerShared();
    addLedgers(c.records);
    start();
    LedgerScreen& f = open(c.newPage ? 0 : 21, c.newPage ? 0 : 5);
    // With records present, Command27 turns to the new page; the empty ledger is left as it
    // opened.
    if (c.newPage && c.records > 0) f.Command27.click();
    // The two return positions get different values, 50 and 25, so a reset of the wrong one shows.
    // Only the ledger list's own may go back to 0.
    state().listReturnPos = 50;
    state().ledgerListReturnPos = 25;
    if (!c.opened) messages.expect("登録確認", "設備台帳のデータがありません、確認してください。");
    f.Command9.click();
    EXPECT_EQ(app->screens().isLoaded(store::window::lists), c.opened);
    EXPECT_EQ(app->screens().isLoaded(store::window::ledger), !c.opened);
    if (c.opened) {
      EXPECT_EQ(state().callerMode, 15);
      EXPECT_EQ(state().requestedRecordNo, c.requested);
      EXPECT_EQ(state().reopenFlag, c.reopen);
      EXPECT_EQ(state().ledgerListReturnPos, 0) << "the ledger list opened at its own position";
      EXPECT_EQ(state().listReturnPos, 50) << "the history list's position is not the ledger's";
    }
    app.reset();
  }
}

TEST_F(PanelsAndOutputs, AnEditedPageIsNotLeftForTheListWithoutTheQuestion) {
  writeLedgerShared();
  addLedgers(2);
  start();
  LedgerScreen& f = open(21, 1);
  // The flag alone makes the page count as edited; no field has to differ from the file.
  state().modifiedFlag = 1;
  // Yes is the answer that stays: the ledger screen remains loaded and the list is not opened.
  messages.expect("登録確認", store::msg::unsavedChangesQuestion(), screen::vbYes);
  f.Command9.click();
  EXPECT_TRUE(app->screens().isLoaded(store::window::ledger));
  EXPECT_FALSE(app->screens().isLoaded(store::window::lists));
}

TEST_F(PanelsAndOutputs, TheYearMonthPanelStoresOnlyAWholeValueAndOnlyForItsRow) {
  struct Case {
    const char* what;
    bool otherCode;
    bool cancel;
    const char* year;
    const char* month;
    const char* stored;
  };
  // Blanks around the year are dropped and the month is kept as typed, so " 2019 " and "7" give
  // 2019/7, not 2019/07. A year without a month clears the field instead of storing half a value.
  const Case cases[] = {
      {"year and month", false, false, " 2019 ", "7", "2019/7"},
      {"empty month clears", false, false, "2019", "", ""},
      {"cancel clears", false, true, "2019", "07", ""},
      {"another code only closes", true, false, "2019", "07", "2001/01"},
      {"another code, cancel only closes", true, true, "2019", "07", "2001/01"},
  };
  writeLedgerShared();
  addLedgers(1);
  start();
  LedgerScreen& f = open(21, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state().ledgerRecord.setField(lf::manufactureYearMonth, "2001/01");
    state().modifiedFlag = 0;
    f.f1grid2.click(15, 1);
    ASSERT_TRUE(f.Picture10.visible);
    // The code is changed while the panel is open, to the 19 that the search panel uses. The panel
    // must then close without touching the year-month or the modified flag.
    if (c.otherCode) state().callerMode = 19;
    f.Combo1.setText(c.year);
    f.Combo2.setText(c.month);
    if (c.cancel)
      f.Command48.click();
    else
      f.Command13.click();
    EXPECT_EQ(state().ledgerRecord.field(lf::manufactureYearMonth), c.stored);
    // The cancel case leaves this cell empty and the next case still finds 2001/01 in it, so the
    // cell is filled again from the record, which the test had set directly.
    EXPECT_EQ(f.f1grid2.textMatrix(15, 1), c.otherCode ? "2001/01" : c.stored);
    EXPECT_EQ(state().modifiedFlag, c.otherCode ? 0 : 1) << "a year-month is an edit of the page";
    EXPECT_FALSE(f.Picture10.visible);
  }
  f.f1grid2.click(17, 1);
  f.Command12.click();
  EXPECT_FALSE(f.Picture10.visible);
}

TEST_F(PanelsAndOutputs, AWordIsAddedToTheOpenListAndABlankOneRefused) {
  writeLedgerShared();
  addLedgers(1);
  start();
  LedgerScreen& f = open(21, 1);
  setLedgerLists();
  f.f1grid2.click(6, 1);
  f.Text2.setText("   ");
  messages.expect("登録確認", " 空白は項目リストに追加できません。");
  f.Command53.click();
  // The count of 4 is the list before anything is added, so the blank word left no row behind.
  EXPECT_EQ(f.List1.listCount(), 4);
  EXPECT_TRUE(f.Picture1.visible);

  f.Text2.setText(" 新分類 ");
  messages.expect("登録確認", store::msg::addWordQuestion("新分類"), screen::vbYes);
  f.Command53.click();
  ASSERT_EQ(f.List1.listCount(), 5);
  // The word goes in at index 3, numbered 4, although the list now has five rows: the row that was
  // last stays behind it. The question and the row both hold the word without its outer blanks.
  EXPECT_EQ(f.List1.list(3), " 4    新分類");
  f.List1.pick(3);
  EXPECT_EQ(state().ledgerRecord.field(lf::majorClass), "新分類");
}

TEST_F(PanelsAndOutputs, TheSearchPanelOpensOverTheCalendarAndClosesEmpty) {
  writeLedgerShared();
  addLedgers(1);
  start();
  LedgerScreen& f = open(21, 1);
  // The panels are set by hand to the calendar's state, so Command10 has to hide Picture32 and
  // bring Picture7 back itself.
  f.Picture32.visible = true;
  f.Picture7.visible = false;
  f.Command10.click();
  EXPECT_EQ(state().callerMode, 19);
  EXPECT_TRUE(f.Picture19.visible);
  EXPECT_TRUE(f.Text3.visible);
  EXPECT_TRUE(f.Picture7.visible);
  EXPECT_FALSE(f.Picture32.visible);
  // Text is left in the box on purpose: closing must empty it, so that the next opening does not
  // start with an old search word.
  f.Text3.setText("M-1");
  f.Command29.click();
  EXPECT_FALSE(f.Picture19.visible);
  EXPECT_EQ(f.Text3.text(), "");
}

}  // namespace
}  // namespace ledger::testing
