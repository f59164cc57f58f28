// The write-back of a decided value: each code into its field and cell through the window it was
// opened for, the machine-number check, the loss question, and what is refused or corrected.
#include <gtest/gtest.h>

#include "keypad_fixture.h"
#include "store/heading_tables.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace keypad::testing {
namespace {

// A case lists the cell the keypad is opened for and, at its end, the cell expected to change, and
// the two need not agree: code 51 is opened for (0, 0) and writes (1, 1). Code 53 picks its field
// by row, row 14 going to actualCost and row 15 to shortStops. Amounts are stored without
// separators but shown with them, so "1,500" is stored as "1500", and even the serial number
// 123456 shows as "123,456".
TEST_F(KeypadTest, EachHistoryCodeWritesItsFieldAndCell) {
  startWith({{sh::userSpecialRegistration, "1"}});
  auto& f = openEntry();
  struct Case {
    int code, row, col;
    std::string value;
    int field;
    std::string stored;
    screen::Grid* grid;
    int cellRow, cellCol;
    std::string cell;
  } cases[] = {
      {51, 0, 0, "WXYZ9876", hf::machineNo, "WXYZ9876", &f.SF5grid1, 1, 1, "WXYZ9876"},
      {52, 14, 1, "1,500", hf::opportunityLossPerHour, "1500", &f.SF5Grid2, 14, 1, "1,500"},
      {520, 9, 1, "123456", hf::serialNo, "123456", &f.SF5Grid2, 9, 1, "123,456"},
      {521, 11, 1, "AB-7", hf::fixedAssetNo, "AB-7", &f.SF5Grid2, 11, 1, "AB-7"},
      {53, 14, 1, "12345", hf::actualCost, "12345", &f.SF5Grid3, 14, 1, "12,345"},
      {53, 15, 1, "3", hf::shortStops, "3", &f.SF5Grid3, 15, 1, "3"},
      {22, 2, 1, "12000", hf::actualLossAmount, "12000", &f.MSFlexGrid2, 2, 1, "12,000"},
      {60, 1, 1, "2,500", hf::labourRatePerHour, "2500", &f.sf5Grid7, 1, 1, "2,500"},
      {61, 3, 1, "9000", hf::labourCost, "9000", &f.sf5Grid7, 3, 1, "9,000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " row " + std::to_string(c.row));
    // The cases share one open entry, so the flag is cleared here; otherwise the first write would
    // satisfy the check for the later ones too.
    state().modifiedFlag = 0;
    // Starts from a non-zero value, so that the 0 expected below shows the write-back has set it.
    c.grid->focusRect = 2;
    openKeypad("form5", c.code, c.row, c.col);
    typeAndDecide(c.value);
    EXPECT_FALSE(keypadLoaded());
    EXPECT_EQ(state().historyEntry[c.field], c.stored);
    EXPECT_EQ(c.grid->textMatrix(c.cellRow, c.cellCol), c.cell);
    EXPECT_EQ(state().modifiedFlag, 1);
    if (c.code != 22) {
      EXPECT_EQ(c.grid->focusRect, 0);
    }
    // For the codes of SF5Grid2 and SF5Grid3, the cell the keypad was opened for must also end up
    // as the grid's current cell.
    if (c.code == 52 || c.code == 520 || c.code == 521 || c.code == 53) {
      EXPECT_EQ(c.grid->row(), c.row);
      EXPECT_EQ(c.grid->col(), c.col);
    }
  }
}

TEST_F(KeypadTest, LedgerAndOtherWindowsTakeTheirCodesWithTheCellTheKeypadWasOpenedFor) {
  startWith();
  auto& ledger = openLedger();
  // With code 17 the row doubles as the field number: opened for row 13, the text lands in ledger
  // field 13.
  openKeypad("Form1", 17, 13, 1);
  typeAndDecide("定格 200V");
  EXPECT_EQ(store::cutAtNulAndTrim(state().ledgerRecord.field(13)), "定格 200V");
  openKeypad("Form1", 19);
  typeAndDecide("M-12");
  EXPECT_EQ(ledger.Text3.text(), "M-12");

  auto& settings = openTaker(store::window::initialSettings);
  auto& calendar = openTaker(store::window::calendarResults);
  // List 7 is current when the keypad opens and must travel with the value, although the state
  // says list 3 by the time the value is decided.
  state().currentListNo = 7;
  openKeypad("form2", 20, 5, 1);
  // The screens move on while the keypad is open.
  state().clickedRow = 9;
  state().currentListNo = 3;
  state().callerMode = 302;
  press("12");
  // In spite of its name this button decides the value: the "12" keyed in reaches the taker.
  keypad().CANCELENTRY.click();
  // A Taken holds code, value, row, column and list. Code 20, row 5 and list 7 come from the
  // opening, not the 302, 9 and 3 put into the state meanwhile.
  EXPECT_EQ(settings.taken, (std::vector<TakerWindow::Taken>{{20, "12", 5, 1, 7}}));
  // The opener's own cell and list are as they were before the hand-over.
  EXPECT_EQ(state().clickedRow, 9);
  EXPECT_EQ(state().clickedCol, 1);
  EXPECT_EQ(state().currentListNo, 3);
  openKeypad("form2", 302);
  typeAndDecide("2500");
  EXPECT_EQ(settings.taken.back().code, 302);
  openKeypad("Form3", 301, 4, 3);
  typeAndDecide("45000");
  EXPECT_EQ(calendar.taken, (std::vector<TakerWindow::Taken>{{301, "45000", 4, 3, 3}}));
}

TEST_F(KeypadTest, TheLabourCostAlwaysShowsInItsOwnCell) {
  startWith();
  auto& f = openEntry();
  // Opened for row 2 although the labour cost belongs in row 3, so two cells change: (3, 1) gets
  // the formatted amount and (2, 1) the keyed text.
  openKeypad("form5", 61, 2, 1);
  typeAndDecide("9000");
  EXPECT_EQ(state().historyEntry[hf::labourCost], "9000");
  EXPECT_EQ(f.sf5Grid7.textMatrix(3, 1), "9,000");
  EXPECT_EQ(f.sf5Grid7.textMatrix(2, 1), "9000") << "the clicked cell keeps the value as keyed";
}

TEST_F(KeypadTest, LedgerAmountsAreStoredWithoutSeparatorsAndTextIsRefused) {
  startWith();
  auto& ledger = openLedger();
  openKeypad("Form1", 18, 0, 1);
  typeAndDecide("1,500");
  EXPECT_EQ(state().ledgerRecord.field(lf::opportunityLossPerHour), "1500");
  EXPECT_EQ(ledger.f1grid4.textMatrix(0, 1), "1,500");
  state().modifiedFlag = 0;
  openKeypad("Form1", 14);
  // Types the stored number again, so the record's content stays the same and the flag alone shows
  // that the write-back ran.
  typeAndDecide(store::cutAtNulAndTrim(state().ledgerRecord.field(lf::machineNo)));
  EXPECT_EQ(state().modifiedFlag, 1) << "the machine number marks the page, changed or not";
  // Code 101 uses the row as the calendar row, here calendarBudget(2). The refusal still closes
  // the keypad, and the budget stays empty.
  openKeypad("Form1", 101, 2, 3);
  messages.expect("登録確認", "金額・数値は半角数字で入力してください。");
  typeAndDecide("abc");
  EXPECT_FALSE(keypadLoaded());
  EXPECT_EQ(state().ledgerRecord.calendarBudget(2), "");
}

// The load number tells a fresh load from a keypad merely brought to the front: it stays when
// code, row and column repeat, and changes when the row goes from 1 to 2. Passing 100 again with
// the same target does not overwrite the 7 already keyed.
TEST_F(KeypadTest, AValueForTheTargetItWasOpenedForEvenAfterOtherClicks) {
  startWith();
  openEntry();
  const std::string first = "100";
  openKeypad("form5", 22, 1, 1, &first);
  const auto load = keypad().loadNumber();
  // The first key replaces the value offered at opening: 100 becomes 7, not 1007.
  press("7");
  // The same target shown again: the keypad comes to the front with its readout.
  openKeypad("form5", 22, 1, 1, &first);
  EXPECT_EQ(keypad().loadNumber(), load);
  EXPECT_EQ(keypad().Readout.caption, "7");
  // Other clicks of the screen change the hand-over variables without opening the keypad.
  state().clickedRow = 0;
  // Code 51 would send the value to the machine number, so the check on machineNo below proves
  // that this later mode was ignored.
  state().callerMode = 51;
  keypad().CANCELENTRY.click();
  EXPECT_EQ(state().historyEntry[hf::opportunityLossAmount], "7");
  EXPECT_EQ(store::cutAtNulAndTrim(state().historyEntry[hf::machineNo]), "ABCD1234");

  // Another target loads it afresh from that target's value.
  openKeypad("form5", 22, 1, 1, &first);
  // This 9 is keyed but never decided; opening for row 2 drops it and the readout starts from 200.
  press("9");
  const std::string second = "200";
  KeypadWindow& other = openKeypad("form5", 22, 2, 1, &second);
  EXPECT_NE(other.loadNumber(), load);
  EXPECT_EQ(other.Readout.caption, "200");
}

// With the switch at "1" a number needs eight characters, four capital letters and then digits.
// "1234ABCD" breaks both halves yet gets the message about the digits, so that check wins over the
// one for the letters. With "0" free text is stored as it is.
TEST_F(KeypadTest, TheMachineNumberIsCheckedWhenTheSwitchIsOnAndAlwaysMarksTheRecord) {
  struct Case {
    const char* check;
    std::string value;
    std::string message, title;
    bool stored;
  } cases[] = {
      {"1", "ABC1234", "機器番号 の桁(８桁）数が違います。", "確認", false},
      {"1", "abcd1234", "機器番号 の最初の4桁の英文字構成が違います。", "確認", false},
      {"1", "1234ABCD", "機器番号 の5桁目からの数字構成が違います。", "確認", false},
      {"1", "WXYZ9876", "", "", true},
      {"0", "any text", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    startWith({{sh::machineNumberCheck, c.check}});
    openEntry();
    state().modifiedFlag = 0;
    openKeypad("form5", 51);
    if (!c.message.empty()) messages.expect(c.title, c.message);
    typeAndDecide(c.value);
    EXPECT_FALSE(keypadLoaded());
    EXPECT_EQ(store::cutAtNulAndTrim(state().historyEntry[hf::machineNo]), c.stored ? c.value : "ABCD1234");
    EXPECT_EQ(state().modifiedFlag, c.stored ? 1 : 0);
    // The application is released before its files are removed, so the next startWith builds its
    // records afresh with that case's switch.
    app.reset();
    std::remove(historyPath().c_str());
    std::remove(ledgerPath().c_str());
  }
}

// A stop time of 01:30 is 1.5 hours, so a rate of 2000 gives 3000; the leading blank of " 3000" is
// part of the stored text. The rate is stored whatever the answer: the question governs the amount
// alone.
TEST_F(KeypadTest, ANewLossRateAsksBeforeRecomputingStoredLossAmounts) {
  const std::string question =
      "損失金額が既に登録されてますが停止時間と損失金額/Hrから\r　※自動計算しますか？　";
  struct Case {
    const char* what;
    std::string amount;
    int answer;  // 0: no question
    std::string after;
  } cases[] = {{"Yes recomputes", "500", screen::vbYes, " 3000"},
               {"No keeps", "500", screen::vbNo, "500"},
               {"no amounts, no question", "", 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startWith();
    openEntry();
    store::HistoryEntry& e = state().historyEntry;
    e[hf::stopTime] = "01:30";
    e[hf::opportunityLossAmount] = c.amount;
    // vbYes and vbNo are both non-zero, which leaves 0 free to mean that no message is expected.
    if (c.answer) messages.expect("登録確認", question, c.answer);
    openKeypad("form5", 52, 14, 1);
    typeAndDecide("2000");
    EXPECT_EQ(e[hf::opportunityLossPerHour], "2000");
    EXPECT_EQ(e[hf::opportunityLossAmount], c.after);
    app.reset();
    std::remove(historyPath().c_str());
    std::remove(ledgerPath().c_str());
  }
}

// The limit counts bytes, not characters: 26 letters, "1" and one double-byte character make 29
// bytes against 28, so that character goes whole and 27 bytes remain. An overlong text is cut
// without a message and marks the record; a refused one does neither.
TEST_F(KeypadTest, ValuesTheFieldCannotHoldAreRefusedOrCutAtAWholeCharacter) {
  // The cases share one entry and two of them use fixedAssetNo, so the refused value has to come
  // before the 28-byte one: it expects the field to be still empty.
  startWith();
  auto& f = openEntry();
  struct Case {
    const char* what;
    int code, row;
    std::string value;
    std::string message;
    int field;
    std::string stored;
  } cases[] = {
      {"text for an amount", 22, 1, "abc", "金額・数値は半角数字で入力してください。",
       hf::opportunityLossAmount, ""},
      {"a sign for an amount", 53, 14, "-5", "金額・数値は半角数字で入力してください。", hf::actualCost, ""},
      {"a character outside the code page", 521, 11, "A😀", store::msg::notInCodePage(), hf::fixedAssetNo, ""},
      {"30 bytes into 28", 521, 11, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "", hf::fixedAssetNo,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ12"},
      {"a double-byte character across the end", 521, 8, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1全", "", hf::makerModel,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state().modifiedFlag = 0;
    if (!c.message.empty()) messages.expect("登録確認", c.message);
    openKeypad("form5", c.code, c.row, 1);
    typeAndDecide(c.value);
    EXPECT_FALSE(keypadLoaded());
    EXPECT_EQ(state().historyEntry[c.field], c.stored);
    EXPECT_EQ(state().modifiedFlag, c.message.empty() ? 1 : 0);
    if (c.code == 521) {
      EXPECT_EQ(f.SF5Grid2.textMatrix(c.row, 1), c.stored) << "the cell shows what is stored";
    }
  }
}

}  // namespace
}  // namespace keypad::testing
