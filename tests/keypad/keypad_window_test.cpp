// The keypad window: its place by code over the reference window, the starting value, keys,
// typed entry, clearing and closing.
#include <gtest/gtest.h>

#include "keypad_fixture.h"

namespace keypad::testing {
namespace {

// Where the opener has nothing to keep clear of (the stand-in windows), the keypad sits at its code's
// place over the reference window; the real openers' buttons are kept clear (placement_test.cpp).
TEST_F(KeypadTest, EachCodeSitsOverItsReferenceWindowAndStartsFromTheTargetsValue) {
  startWith({{sh::standardLabourRate, " 2500 "}});
  openEntry();
  openLedger();
  state().ledgerRecord.setField(lf::serialNo, "SN-77");
  openTaker(store::window::initialSettings);
  openTaker(store::window::calendarResults);
  struct Case {
    int code;
    std::string_view opener;
    int refLeft, refTop, topOffset, leftOffset;
    const char* preload;  // what the opener hands over; nullptr for none
    std::string readout;
  } cases[] = {
      {51, "form5", 1000, 500, 3800, 4500, " M-1 ", "M-1"},
      {52, "form5", 1000, 500, 4800, 4500, "120", "120"},
      {520, "form5", 1000, 500, 4800, 4500, nullptr, ""},
      {521, "form5", 1000, 500, 4800, 4500, "X-9", "X-9"},
      {53, "form5", 1000, 500, 6400, 12000, "5000", "5000"},
      {22, "form5", 1000, 500, 6400, 6000, "300", "300"},
      {60, "form5", 1000, 500, 6500, 12000, nullptr, ""},
      {61, "form5", 1000, 500, 6500, 12000, "900", "900"},
      {13, "Form1", 2000, 700, 6000, 6000, nullptr, "SN-77"},
      {17, "Form1", 2000, 700, 6000, 6000, "K2", "K2"},
      {14, "Form1", 2000, 700, 2800, 6500, "ABCD1234", "ABCD1234"},
      {18, "Form1", 2000, 700, 3000, 11000, "800", "800"},
      {20, "form2", 3000, 900, 5500, 11000, nullptr, ""},
      {101, "Form1", 2000, 700, 2000, 11000, "45000", "45000"},
      {19, "Form1", 2000, 700, 4000, 4000, nullptr, ""},
      {301, "Form3", 1000, 500, 2200, 11000, "45000", "45000"},  // placed by the history screen under it
      {302, "form2", 3000, 900, 6000, 4500, nullptr, "2500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string preload = c.preload ? c.preload : "";
    KeypadWindow& k = openKeypad(c.opener, c.code, 3, 1, c.preload ? &preload : nullptr);
    EXPECT_EQ(k.openedFor().opener, c.opener);
    EXPECT_EQ(k.openedFor().code, c.code);
    if (c.opener == "form2" || c.opener == "Form3") {
      EXPECT_EQ(k.top, c.refTop + c.topOffset);
      EXPECT_EQ(k.left, c.refLeft + c.leftOffset);
    }
    EXPECT_EQ(k.Readout.caption, c.readout);
    EXPECT_EQ(k.Text1.text(), c.preload ? preload : c.readout)
        << "the opener's preload goes into the text box";
    EXPECT_TRUE(k.Text1.visible);
    EXPECT_FALSE(k.Command2.visible);
    EXPECT_EQ(k.keyCount(), 0);
    app->screens().dispatch([&] { app->screens().unload(store::window::keypad); });
  }
  // A code outside the table: nothing to start from, and the place by the window itself.
  KeypadWindow& other = openKeypad("Form3", 77);
  EXPECT_EQ(other.left, 3000);
  EXPECT_EQ(other.top, 900);
  EXPECT_EQ(other.Readout.caption, "");
}

// A screen reader names the keypad's box after the field it fills, the ledger's row the user
// clicked: never the keypad window, nor the row that had been current before.
TEST_F(KeypadTest, TheBoxIsNamedAfterTheLedgerRowItFills) {
  startWith();
  ledger::LedgerScreen& ledger = openLedger();
  const struct {
    int row;
    std::string_view field;
  } cases[] = {{13, "ﾒｰｶｰ型式"}, {14, "製造番号"}, {16, "固定資産番号"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ledger.noteFocus(&ledger.f1grid2);  // the user's click gives the grid the keys
    ledger.f1grid2.click(c.row, 1);
    ASSERT_TRUE(keypadLoaded());
    EXPECT_EQ(keypad().spokenName(keypad().Text1), c.field);
    app->screens().dispatch([&] { app->screens().unload(store::window::keypad); });
  }
}

TEST_F(KeypadTest, KeysReplaceThePreloadThenAppendAndClearStartsAgain) {
  startWith();
  openEntry();
  const std::string preload = "300";
  KeypadWindow& k = openKeypad("form5", 22, 1, 1, &preload);
  EXPECT_EQ(k.key(10).caption, ",");
  EXPECT_EQ(k.key(40).caption, "/");
  EXPECT_EQ(k.key(37).caption, "・");
  press("5");
  EXPECT_EQ(k.Readout.caption, "5");
  EXPECT_FALSE(k.Text1.visible);
  press("12");
  EXPECT_EQ(k.Readout.caption, "512");
  k.CENCEL.click();
  EXPECT_EQ(k.Readout.caption, "");
  EXPECT_TRUE(k.Text1.visible);
  EXPECT_EQ(k.Text1.text(), "");
  press("9");
  EXPECT_EQ(k.Readout.caption, "9");
  k.Command1.click();
  EXPECT_FALSE(keypadLoaded());
  EXPECT_EQ(state().historyEntry[hf::opportunityLossAmount], "") << "closing writes nothing";
  EXPECT_EQ(state().modifiedFlag, 0);
}

TEST_F(KeypadTest, TypedEntryShowsItsDecideButtonInFrontAndHandsOnTheTrimmedText) {
  startWith();
  openEntry();
  KeypadWindow& k = openKeypad("form5", 22, 2, 1);
  k.Text1.click();
  EXPECT_TRUE(k.Command2.visible);
  EXPECT_EQ(k.Command2.left, k.CANCELENTRY.left);
  EXPECT_EQ(k.Command2.top, k.CANCELENTRY.top);
  k.Text1.userEdit("  12000 ");
  k.Command2.click();
  EXPECT_FALSE(keypadLoaded());
  EXPECT_EQ(state().historyEntry[hf::actualLossAmount], "12000");

  // Enter in an emptied box decides with the empty value.
  KeypadWindow& again = openKeypad("form5", 22, 2, 1);
  again.CENCEL.click();
  again.Text1.typeKey(13);
  EXPECT_FALSE(keypadLoaded());
  EXPECT_EQ(state().historyEntry[hf::actualLossAmount], "");
}

TEST_F(KeypadTest, TheHelpButtonExplainsUnlessHidden) {
  for (const char* hidden : {"1", "0"}) {
    SCOPED_TRACE(hidden);
    startWith({}, {{cl::helpButtonsHidden, hidden}});
    openEntry();
    KeypadWindow& k = openKeypad("form5", 51);
    EXPECT_EQ(k.Command40.visible, std::string(hidden) != "1");
    if (k.Command40.visible) {
      messages.expect("入力確認",
                      " 電卓表示枠をクリックする事で\r　直接　英文字・数字・全角文字の入力が可能です。\r"
                      "　マウスキー選択でも可能です。\r　※金額入力は半角数字で桁区切りはいりません。");
      k.Command40.click();
    }
    app.reset();
    std::remove(historyPath().c_str());
    std::remove(ledgerPath().c_str());
  }
}

}  // namespace
}  // namespace keypad::testing
