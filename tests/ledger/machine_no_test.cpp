// The machine number of a page: typed or entered on the keypad with the length and format
// checks of the shared switch, composed from the item codes with and without hyphens, and the
// search that shows the page holding a number.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ledger_entry_fixture.h"
#include "store/shared_messages.h"

namespace ledger::testing {
namespace {

using MachineNo = LedgerEntryTest;

TEST_F(MachineNo, TypedAndKeypadNumbersPassTheChecksOfTheSwitchOrAreRefusedWithTheirMessage) {
  struct Case {
    const char* what;
    bool checked;
    bool keypad;
    const char* entered;
    const char* stored;   // nullptr: refused, the page keeps its number
    const char* message;  // after the caption
  };
  const Case cases[] = {
      {"right format", true, false, "ABCD1234", "ABCD1234", nullptr},
      {"seven characters", true, false, "ABC1234", nullptr, " の桁数(8桁）が違います。"},
      {"a letter among the digits", true, false, "ABCD12X4", nullptr, " の5桁目からの数字構成が違います。"},
      {"small letters", true, false, "abcd1234", nullptr, " の最初の4桁の英文字構成が違います。"},
      {"keypad, right format", true, true, "WXYZ0001", "WXYZ0001", nullptr},
      {"keypad, six characters", true, true, "AB1234", nullptr, " の桁(８桁）数が違います。"},
      {"unchecked, any text", false, false, "ライン-3", "ライン-3", nullptr},
      {"unchecked, empty clears", false, false, "", "", nullptr},
      {"unchecked keypad", false, true, "K-77", "K-77", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeLedgerShared({{sh::machineNumberCheck, c.checked ? "1" : "0"}, {sh::machineNumberCaption, "機番"}});
    addLedgers(1);
    start();
    LedgerScreen& f = open();
    f.f1Grid3.click(0, 0);
    ASSERT_TRUE(f.Text4.visible);
    EXPECT_EQ(f.Text4.text(), "M-1");
    ASSERT_NE(keypad(), nullptr);
    EXPECT_EQ(keypad()->openedFor().code, 14);
    EXPECT_EQ(keypad()->Text1.text(), "M-1");
    if (c.message) messages.expect("確認", std::string("機番") + c.message);
    if (c.keypad)
      keypadDecides(c.entered);
    else
      typeAndEnter(f.Text4, c.entered);
    const std::string expected = c.stored ? c.stored : "M-1";
    EXPECT_EQ(state().ledgerRecord.field(lf::machineNo), expected);
    EXPECT_EQ(f.f1Grid3.textMatrix(0, 0), expected);
    EXPECT_EQ(state().modifiedFlag, c.stored ? 1 : 0) << "a keypad number is an edit as a typed one is";
    EXPECT_EQ(f.Text4.visible, !c.stored && !c.keypad) << "a refused typed number keeps its box open";
    app.reset();
    platform::deleteFile(ledgerPath());
  }
}

TEST_F(MachineNo, TheCodesComposeTheNumberWithHyphensOnceAskedAndAreBlankedAfterEitherAnswer) {
  struct Case {
    const char* what;
    int hyphenPresses;
    bool cancelFirst;  // "取消" and new codes before the hyphen
    int answer;
    const char* number;  // the page's number afterwards
  };
  const Case cases[] = {
      {"hyphens, yes", 1, false, screen::vbYes, "A1-B2-C3"},
      {"hyphens twice change nothing more", 2, false, screen::vbYes, "A1-B2-C3"},
      {"no hyphens", 0, false, screen::vbYes, "A1B2C3"},
      {"answer no", 1, false, screen::vbNo, "M-1"},
      {"hyphens again after the cancel", 1, true, screen::vbYes, "A1-B2-C3"},
  };
  writeLedgerShared();
  addLedgers(1);
  start();
  LedgerScreen& f = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state().ledgerRecord.setField(lf::machineNo, "M-1");
    state().modifiedFlag = 0;
    auto setCodes = [&] {
      f.Label15.caption = "A1";
      f.Label16.caption = "B2";
      f.Label17.caption = "C3";
    };
    setCodes();
    if (c.cancelFirst) {
      f.Command32.click();
      f.Command28.click();
      EXPECT_EQ(f.Label15.caption, "");
      setCodes();
    }
    for (int i = 0; i < c.hyphenPresses; ++i) f.Command32.click();
    const std::string composed = c.hyphenPresses ? "A1-B2-C3" : "A1B2C3";
    messages.expect("登録確認", composed + "  の番号を機器番号として反映しますか。　", c.answer);
    f.Command7.click();
    EXPECT_EQ(state().ledgerRecord.field(lf::machineNo), c.number);
    EXPECT_EQ(state().modifiedFlag, c.answer == screen::vbYes ? 1 : 0);
    for (const screen::Label* l : {&f.Label15, &f.Label16, &f.Label17, &f.Label18, &f.Label19})
      EXPECT_EQ(l->caption, "");
    EXPECT_EQ(state().machineNoComposedFlag, 0);
  }
  messages.expect("登録確認", "　機器番号が登録されてません確認してください。　　　　　　　　　　　");
  f.Command7.click();
}

TEST_F(MachineNo, TheSearchShowsThePageHoldingTheNumberAndLeavesThePageWhenNoneDoes) {
  writeLedgerShared();
  addLedgers(12);
  start();
  LedgerScreen& f = open(21, 3);
  f.Command10.click();
  ASSERT_TRUE(f.Picture19.visible);
  EXPECT_EQ(state().callerMode, 19);

  messages.expect("登録確認", "X-9 検索結果機器番号がありません。　");
  typeAndEnter(f.Text3, " X-9 ");
  EXPECT_EQ(f.Text3.text(), "X-9");
  EXPECT_EQ(state().modifiedFlag, 0) << "the search box is not part of the page";
  messages.expect("登録確認", "X-9 検索結果機器番号がありません。　");
  f.Command30.click();
  EXPECT_EQ(state().currentLedgerNo, 3);
  EXPECT_TRUE(f.Picture19.visible);

  keypadDecides("M-12");  // the keypad writes into the search box under code 19
  EXPECT_EQ(f.Text3.text(), "M-12");
  f.Command30.click();
  EXPECT_EQ(state().currentLedgerNo, 12);
  EXPECT_EQ(f.f1Grid3.textMatrix(0, 0), "M-12");
  EXPECT_EQ(f.f1grid2.textMatrix(1, 1), "工場12");
  EXPECT_EQ(f.Label6.caption, "訂 正");
  EXPECT_EQ(f.Label5.caption, " P-12");
  EXPECT_FALSE(f.Picture19.visible);
  EXPECT_EQ(state().modifiedFlag, 0);

  // An edited page is not left without the question; Yes keeps it for registering.
  f.Command10.click();
  f.Text3.setText("M-5");
  state().modifiedFlag = 1;
  messages.expect("登録確認", store::msg::unsavedChangesQuestion(), screen::vbYes);
  f.Command30.click();
  EXPECT_EQ(state().currentLedgerNo, 12);
}

// Enter in the search box searches as "検索" does, whatever the search meets; leaving the box
// after typing only tidies it, so a click on the button searches once.
TEST_F(MachineNo, EnterInTheSearchBoxSearchesAsTheSearchButtonDoes) {
  struct Case {
    const char* what;
    std::string typed;
    bool edited;
    int answer;  // to the question for the edited page
    std::string box;
    long long page;
    bool panelOpen;
  };
  const std::string notFound = "X-9 検索結果機器番号がありません。　";
  const Case cases[] = {
      {"a number no page holds", "X-9", false, 0, notFound, 3, true},
      {"a number page 12 holds", "M-12", false, 0, "", 12, false},
      {"an edited page kept for registering", "M-5", true, screen::vbYes,
       store::msg::unsavedChangesQuestion(), 3, true},
      {"an edited page given up", "M-5", true, screen::vbNo, store::msg::unsavedChangesQuestion(), 5, false},
  };
  for (const Case& c : cases) {
    for (const bool enter : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (enter ? ", Enter" : ", the button"));
      std::remove(ledgerPath().c_str());
      std::remove(indexPath().c_str());
      writeLedgerShared();
      addLedgers(12);
      start();
      LedgerScreen& f = open(21, 3);
      f.Command10.click();
      if (c.edited) state().modifiedFlag = 1;
      f.Text3.userEdit(c.typed);
      if (!c.box.empty()) messages.expect("登録確認", c.box, c.answer ? c.answer : screen::vbOK);
      if (enter)
        f.Text3.typeKey(13);
      else
        f.Command30.click();
      EXPECT_EQ(state().currentLedgerNo, c.page);
      EXPECT_EQ(f.f1Grid3.textMatrix(0, 0), "M-" + std::to_string(c.page));
      EXPECT_EQ(f.Picture19.visible, c.panelOpen);
      EXPECT_EQ(state().modifiedFlag, c.edited && c.answer == screen::vbYes ? 1 : 0);
    }
  }

  // Typed, then left for the button: one search, one box.
  LedgerScreen& f = open(21, 3);
  f.Command10.click();
  f.Text3.userEdit(" X-9 ");
  f.Text3.leave();
  EXPECT_EQ(f.Text3.text(), "X-9");
  messages.expect("登録確認", notFound);
  f.Command30.click();
  EXPECT_EQ(state().currentLedgerNo, 3);
}

// The panel opened again after a search holds the number searched, selected: the next number
// typed replaces it, and searches by Enter or by "検索" alike.
TEST_F(MachineNo, ANumberTypedAfterASearchReplacesTheLastOne) {
  writeLedgerShared();
  addLedgers(12);
  start();
  LedgerScreen& f = open(21, 3);
  const auto search = [&](bool enter) {
    if (enter)
      f.Text3.typeKey(13);
    else
      f.Command30.click();
  };
  for (const bool firstByEnter : {true, false}) {
    for (const bool secondByEnter : {true, false}) {
      SCOPED_TRACE(std::string(firstByEnter ? "Enter" : "検索") + ", then " +
                   (secondByEnter ? "Enter" : "検索"));
      f.Command10.click();
      f.Text3.typeText("M-12");
      search(firstByEnter);
      ASSERT_EQ(state().currentLedgerNo, 12);
      ASSERT_FALSE(f.Picture19.visible);

      f.Command10.click();
      EXPECT_EQ(f.Text3.text(), "M-12");
      EXPECT_EQ(f.Text3.selStart(), 0);
      EXPECT_EQ(f.Text3.selLength(), 4);
      f.Text3.typeText("M-5");
      EXPECT_EQ(f.Text3.text(), "M-5");
      search(secondByEnter);
      EXPECT_EQ(state().currentLedgerNo, 5);
      EXPECT_EQ(f.f1Grid3.textMatrix(0, 0), "M-5");
    }
  }
}

}  // namespace
}  // namespace ledger::testing
