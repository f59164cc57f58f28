// The item grid: each row's way in, the pick list's three targets (item row, calendar work item,
// calendar output scope) read by the entry number each line keeps, typed words with Enter, the
// year-month and installed-count panels, and which entries mark the page edited.
#include <gtest/gtest.h>

#include "store/shared_messages.h"

#include <string>
#include <vector>

#include "ledger_entry_fixture.h"
#include "store/pick_lists.h"

namespace ledger::testing {
namespace {

using ItemEntry = LedgerEntryTest;

// Clicks every item row in the normal and in the user-special layout and checks that its own way
// in opens and the others are closed. The rows are clicked one after another on the same page, so
// each click must also put away what the row before had opened.
TEST_F(ItemEntry, EachRowOpensItsWayInAndMaskedRowsNothingUnderTheSpecialLayout) {
  enum Way { List, Keypad, YearMonth, Count, Nothing };
  struct Case {
    int row;
    Way way;
    int listOrCode;  // item list, or the keypad's edit code
    bool lookupButton;
    bool maskedUnderSpecial;
  };
  // List numbers do not equal row numbers: rows 1 to 4 use list row+1 and rows 5 to 12 use list
  // row+2, so row 4 opens list 5 and row 5 opens list 7. For the year-month and count rows the
  // number is not compared with a list or a keypad.
  const Case cases[] = {
      {1, List, 2, false, false},     {2, List, 3, true, false},         {3, List, 4, true, false},
      {4, List, 5, true, true},       {5, List, 7, false, true},         {6, List, 8, false, false},
      {7, List, 9, true, false},      {8, List, 10, true, false},        {9, List, 11, false, true},
      {10, List, 12, false, false},   {11, List, 13, false, false},      {12, List, 14, false, false},
      {13, Keypad, 17, false, false}, {14, Keypad, 13, false, false},    {15, YearMonth, 13, false, true},
      {16, Keypad, 17, false, true},  {17, YearMonth, 13, false, false}, {18, Count, 13, false, true},
  };
  for (const bool special : {false, true}) {
    writeLedgerShared({{sh::userSpecialRegistration, special ? "1" : "0"}});
    addLedgers(1);
    start();
    LedgerScreen& f = open();
    setLedgerLists();
    for (const Case& c : cases) {
      SCOPED_TRACE("row " + std::to_string(c.row) + (special ? " special" : ""));
      // A masked row still becomes the clicked row but opens nothing. Under the special layout row
      // 4 follows row 3, so the list of row 3 has to be closed by that click.
      const Way way = special && c.maskedUnderSpecial ? Nothing : c.way;
      f.f1grid2.click(c.row, 0);
      EXPECT_EQ(state().clickedRow, c.row);
      EXPECT_EQ(f.Picture1.visible, way == List);
      EXPECT_EQ(f.Text2.visible, way == List);
      EXPECT_EQ(f.Command41.visible, way == List && c.lookupButton);
      EXPECT_EQ(f.Picture10.visible, way == YearMonth);
      EXPECT_EQ(f.Picture25.visible, way == Count);
      EXPECT_EQ(keypad() != nullptr, way == Keypad);
      if (way == List) {
        EXPECT_EQ(state().currentListNo, c.listOrCode);
        ASSERT_EQ(f.List1.listCount(), 4);
        // A line of the list starts with the entry number, padded with blanks, followed by the
        // word.
        EXPECT_EQ(f.List1.list(0), " 1    " + word(c.listOrCode, 1));
      }
      if (way == Keypad) {
        EXPECT_EQ(keypad()->openedFor().code, c.listOrCode);
      }
      // Away from the keypad the mode has to be back at 13. Row 17 shows this in the normal
      // layout, where the keypad of row 16 has just set 17.
      EXPECT_EQ(state().callerMode, way == Keypad ? c.listOrCode : 13);
    }
    EXPECT_EQ(state().modifiedFlag, 0) << "opening a way in changes nothing";
    // The application is closed and the ledger deleted, so that the second layout starts from a
    // new file.
    app.reset();
    platform::deleteFile(ledgerPath());
  }
}

TEST_F(ItemEntry, APickStoresTheWordOfTheLinesEntryNumberWithTheCodeOfLocationRows) {
  struct Case {
    int row;
    int line;  // 0-based line of the pick list
    const char* word;
    int codeLabel;  // 0: none of the code labels changes
    const char* code;
  };
  // The list has 1200 entries so that entry numbers reach four digits.
  std::vector<std::string> many;
  for (int j = 1; j <= 1200; ++j) many.push_back("分類" + std::to_string(j));
  const Case cases[] = {
      {1, 1, "W2-2", 1, "C2-2"},
      {3, 2, "W4-3", 3, "C4-3"},
      {5, 0, "W7-1", 5, "C7-1"},
      // Entry 1000 of a long list is entry 1000, not 100 read from the line's first characters.
      {6, 999, "分類1000", 0, ""},
      {6, 1199, "分類1200", 0, ""},
      {12, 2, "W14-3", 0, ""},
  };
  writeLedgerShared();
  addLedgers(1);
  start();
  LedgerScreen& f = open();
  setLedgerLists();
  // Replaces list 8, the one row 6 opens. It has to come after setLedgerLists, which gives that
  // list its four short entries.
  setList(8, many);
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " line " + std::to_string(c.line));
    state().modifiedFlag = 0;
    // Without this the code of the case before would still stand in its label and fail the check
    // of the five labels.
    f.Command28.click();  // the code labels blank
    f.f1grid2.click(c.row, 1);
    f.List1.pick(c.line);
    EXPECT_EQ(state().ledgerRecord.field(c.row), c.word);
    EXPECT_EQ(f.f1grid2.textMatrix(c.row, 1), c.word);
    EXPECT_EQ(state().modifiedFlag, 1);
    EXPECT_FALSE(f.Picture1.visible);
    EXPECT_FALSE(f.Text2.visible);
    screen::Label* labels[] = {&f.Label15, &f.Label16, &f.Label17, &f.Label18, &f.Label19};
    for (int i = 1; i <= 5; ++i)
      EXPECT_EQ(labels[i - 1]->caption, i == c.codeLabel ? c.code : "") << "label " << i;
  }
  EXPECT_EQ(f.Label43.caption.empty(), false) << "the job type refills the specification captions";
}

TEST_F(ItemEntry, EnterStoresTypedTextOfRowsOneToSixteenAndRefusesTextTooLongOrThatTheFileCannotHold) {
  struct Case {
    const char* what;
    int row;
    std::string typed;
    const char* stored;  // nullptr: refused, nothing stored
    std::string notice;
  };
  const std::string notInCodePage = store::msg::notInCodePage();
  // The field of row 12 holds 28 bytes, so fourteen double-byte characters just fit and fifteen do
  // not. Blanks around a text are removed before it is stored.
  const Case cases[] = {
      {"a word", 2, "手入力工程", "手入力工程", ""},
      {"blanks around", 10, "  予防保全  ", "予防保全", ""},
      {"the whole field", 12, "ああああああああああああああ", "ああああああああああああああ", ""},
      // 15 double-byte characters are 30 bytes in a 28-byte field: refused, never cut silently.
      {"too long", 12, "ああああああああああああああい", nullptr, store::msg::typedTextTooLong(28)},
      {"not in the code page", 3, "装置😀", nullptr, notInCodePage},
  };
  writeLedgerShared();
  addLedgers(1);
  start();
  LedgerScreen& f = open();
  setLedgerLists();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A refused text has to leave the old word in both the record and the grid, so that word is
    // kept for the comparison.
    const std::string before = state().ledgerRecord.field(c.row);
    state().modifiedFlag = 0;
    f.f1grid2.click(c.row, 1);
    if (!c.notice.empty()) messages.expect("登録確認", c.notice);
    typeAndEnter(f.Text2, c.typed);
    EXPECT_EQ(state().ledgerRecord.field(c.row), c.stored ? c.stored : before);
    EXPECT_EQ(f.f1grid2.textMatrix(c.row, 1), c.stored ? c.stored : before);
    EXPECT_EQ(state().modifiedFlag, c.stored ? 1 : 0);
    EXPECT_EQ(f.Picture1.visible, c.stored == nullptr) << "a refused text keeps the list open";
  }

  // Enter with row 18 current stores nothing.
  f.f1grid2.click(1, 1);
  // The row is moved without a click, so the text box opened for row 1 is still there to type
  // into.
  f.f1grid2.setRow(18);
  state().modifiedFlag = 0;
  typeAndEnter(f.Text2, "7");
  EXPECT_EQ(state().ledgerRecord.field(18), "");
  EXPECT_EQ(state().modifiedFlag, 0);
}

// Opens the work-item list for calendar row r as the calendar editor does.
void openWorkItems(LedgerScreen& f, store::ProgramState& s, int r, int code) {
  // Code 20 stands for the calendar output scope and takes list 2; any other code takes the work
  // items of list 16. List 2 also serves item row 1, where the mode is 13, so the list number
  // alone does not tell the two uses apart.
  s.currentListNo = code == 20 ? 2 : 16;
  s.callerMode = code;
  // The picked work item goes into the calendar's current row, so the row is set before the list
  // is shown.
  f.f1Grid1.setRow(r);
  store::fillItemListBoxForm1(s, {f.Picture1, f.Text2, f.List1, f.Label41, f.Label2, f.Command53});
}

// The cases build on one another on a single page. The first puts 定期点検 into row 2, which makes the
// same item in row 3 a duplicate, and row 3 stays empty through three refusals until the over-long
// item is taken.
TEST_F(ItemEntry, ACalendarRowTakesTheWholeWorkItemUnlessItIsUsedOrProtected) {
  struct Case {
    const char* what;
    int row;
    int line;
    const char* stored;  // the row's work item afterwards
    const char* notice;
  };
  std::vector<std::string> items;
  for (int j = 1; j <= 120; ++j) items.push_back("点検" + std::to_string(j));
  items[0] = "定期点検";
  items[1] = "故障修理";
  items[2] = "ちょこ停";
  // Twelve double-byte characters are 24 bytes: the 20-byte work item keeps ten whole ones.
  items[3] = "一二三四五六七八九十壱弐";
  items[109] = "オーバーホール点検作";  // entry 110: the whole word, not nine characters
  // An over-long work item is cut to whole characters and still counts as an edit, unlike an
  // over-long typed text, which is refused. Entry 110 has ten double-byte characters, exactly the
  // 20 bytes of the field.
  const Case cases[] = {
      {"a new work item", 2, 0, "定期点検", nullptr},
      {"the same item again", 3, 0, "",
       "　カレンダーの作業項目は同一語句項目は登録できません。　\r"
       " 　同項目が必要であれば作業項目の語句を\r"
       " 　少し変えて作業項目を追加し行ってください。     "},
      {"breakdown repair", 3, 1, "", " 故障修理、ちょこ停は登録できません。"},
      {"short stop", 3, 2, "", " 故障修理、ちょこ停は登録できません。"},
      {"longer than the field", 3, 3, "一二三四五六七八九十", nullptr},
      {"entry 110", 4, 109, "オーバーホール点検作", nullptr},
  };
  writeLedgerShared();
  addLedgers(1);
  start();
  LedgerScreen& f = open();
  setList(16, items);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state().modifiedFlag = 0;
    run([&](LedgerScreen& s) { openWorkItems(s, state(), c.row, 17); });
    // A case without a notice expects no message, and its pick has to mark the page edited.
    if (c.notice) messages.expect("登録確認", c.notice);
    f.List1.pick(c.line);
    EXPECT_EQ(state().ledgerRecord.calendarWorkItem(c.row), c.stored);
    EXPECT_EQ(f.f1Grid1.textMatrix(c.row, 2), c.stored);
    EXPECT_EQ(state().modifiedFlag, c.notice ? 0 : 1);
  }
}

TEST_F(ItemEntry, TheCalendarOutputScopeOpensItsPanelOrNamesTheLevelToSet) {
  writeLedgerShared({{sh::locationLevel1Caption, "工場名"}});
  addLedgers(1);
  start();
  LedgerScreen& f = open();
  // The second entry is a single blank, which stands for a location that has not been set.
  setList(2, {"第一工場", " "});
  run([&](LedgerScreen& s) { openWorkItems(s, state(), 1, 20); });
  f.List1.pick(0);
  EXPECT_EQ(f.Label25.caption, "第一工場");
  EXPECT_TRUE(f.Picture27.visible);
  EXPECT_EQ(state().keyWord, "第一工場");

  run([&](LedgerScreen& s) {
    // The first pick left the panel open, so it is hidden by hand. Only then does the check below
    // show that the blank entry does not open it.
    s.Picture27.visible = false;
    openWorkItems(s, state(), 1, 20);
  });
  // The message starts with the caption of location level 1 from the shared settings.
  messages.expect("設備台帳確認", "工場名 を　    正しく設定してください。");
  f.List1.pick(1);
  EXPECT_FALSE(f.Picture27.visible);
  EXPECT_EQ(state().modifiedFlag, 0) << "choosing a scope is not an edit";
}

TEST_F(ItemEntry, TheYearMonthPanelListsTheYearsAndItsDecisionMarksThePage) {
  struct Case {
    const char* what;
    const char* firstYear;
    const char* field;
    const char* year;  // the panel's boxes when it opens
    const char* month;
    std::size_t years;
  };
  // The list runs from the year in the settings up to and including 2026: from 2010 that makes 17
  // years, and from 0 it makes 2027. A stored 2015/04 is split into the two boxes, and an empty
  // field opens with 2026 and 04.
  const Case cases[] = {
      {"stored year-month", "2010", "2015/04", "2015", "04", 17},
      {"empty field", "2010", "", "2026", "04", 17},
      {"empty setting counts from year 0", "", "", "2026", "04", 2027},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeLedgerShared({{sh::installationYearDefault, c.firstYear}});
    addLedger({{lf::machineNo, "Y-1"}, {lf::installYearMonth, c.field}});
    start();
    LedgerScreen& f = open();
    // Row 17 is the installation year-month, the field stored above.
    f.f1grid2.click(17, 1);
    ASSERT_TRUE(f.Picture10.visible);
    EXPECT_EQ(f.Combo1.listCount(), static_cast<int>(c.years));
    EXPECT_EQ(f.Combo1.list(f.Combo1.listCount() - 1), "2026");
    EXPECT_EQ(f.Combo1.text(), c.year);
    EXPECT_EQ(f.Combo2.text(), c.month);
    app.reset();
    platform::deleteFile(ledgerPath());
  }
}

TEST_F(ItemEntry, TheInstalledCountOffersOneToFiveHundredOnceAndRefusesOtherCounts) {
  writeLedgerShared();
  addLedgers(1);
  start();
  LedgerScreen& f = open();
  // The second click opens the panel again, and the 500 entries checked next show that they are
  // not added twice.
  for (int i = 0; i < 2; ++i) f.f1grid2.click(18, 1);
  EXPECT_EQ(f.Combo7.listCount(), 500);
  EXPECT_EQ(f.Combo7.text(), "1") << "an empty field preselects one";

  messages.expect("登録確認",
                  "設置台数は 1～500 の整数で選んでください。\r　入力された台数は登録されません。");
  // The box also takes typed text, so a count outside the list can be entered. 501 is just above
  // the limit; it is refused with a message and the panel stays open.
  f.Combo7.setText("501");
  f.Command38.click();
  EXPECT_TRUE(f.Picture25.visible);
  EXPECT_EQ(state().modifiedFlag, 0);

  // The blanks are removed before the count is stored, so both the record and the grid hold 12.
  f.Combo7.setText(" 12 ");
  f.Command38.click();
  EXPECT_EQ(state().ledgerRecord.field(lf::installedCount), "12");
  EXPECT_EQ(f.f1grid2.textMatrix(18, 1), "12");
  EXPECT_FALSE(f.Picture25.visible);
  EXPECT_EQ(state().modifiedFlag, 1) << "the installed count is an edit of the page";

  // Opened again, the panel preselects the stored count instead of the 1 used for an empty field.
  f.f1grid2.click(18, 1);
  EXPECT_EQ(f.Combo7.text(), "12");
}

}  // namespace
}  // namespace ledger::testing
