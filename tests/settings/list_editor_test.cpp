// The item-list editor: choosing a list, clicks on words in both modes of the work-item list,
// typed codes and words with their byte limits, swap, insert, delete, delete-below and the
// return of "ちょこ停", the keypad's code.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "keypad/keypad_window.h"
#include "settings_fixture.h"
#include "store/text_routines.h"

namespace settings::testing {
namespace {

using keypad::KeypadWindow;
using Words = std::vector<std::string>;

class ListEditorTest : public SettingsTest {
 protected:
  // The work-item list 故障修理, A, B, ちょこ停, C (and its closing entry) on the editor.
  InitialSettingsScreen& workItems(const std::map<int, std::string>& shared = {}) {
    prepare(shared);
    writeList(16, {{"", "故障修理"}, {"", "A"}, {"", "B"}, {"", "ちょこ停"}, {"", "C"}});
    InitialSettingsScreen& w = open();
    w.Command31.click();
    return w;
  }
  screen::Color wordColour(InitialSettingsScreen& w, int row) { return w.sf1Grid.effectiveBackColor(row, 2); }
  void clickWord(InitialSettingsScreen& w, int row) { w.sf1Grid.click(row, 2); }
};

TEST_F(ListEditorTest, AListButtonShowsItsListInItsLayout) {
  prepare();
  writeList(3, {{"L1", "第一ライン"}, {"", " 第二ライン"}});
  writeList(20, {{"", "異音"}});
  InitialSettingsScreen& w = open();
  w.Picture19.visible = true;  // the mail panel, which a list of the location layout leaves open
  w.Command9.click();
  EXPECT_TRUE(w.Picture6.visible);
  EXPECT_TRUE(w.Picture19.visible);
  EXPECT_EQ(state().currentListNo, 3);
  EXPECT_EQ(w.Label2.caption, w.Command9.caption);
  EXPECT_EQ(w.Label1.caption, "3");
  EXPECT_EQ(w.sf1Grid.colWidth(1), 800);
  EXPECT_EQ(w.sf1Grid.colWidth(2), 2800);
  EXPECT_EQ(w.sf1Grid.rows(), 4);
  EXPECT_EQ(w.sf1Grid.textMatrix(1, 1), "L1");
  EXPECT_EQ(w.sf1Grid.textMatrix(2, 0), "2");
  EXPECT_EQ(w.sf1Grid.textMatrix(2, 2), "第二ライン");
  EXPECT_EQ(w.sf1Grid.row(), 1);
  EXPECT_EQ(w.sf1Grid.col(), 2);
  EXPECT_EQ(w.Text1.text(), "第一ライン");

  w.Command22.click();  // a list of the general layout closes the mail panel
  EXPECT_FALSE(w.Picture19.visible);
  EXPECT_EQ(w.sf1Grid.colWidth(1), 0);
  EXPECT_EQ(w.sf1Grid.colWidth(2), 3800);

  // A list counted 0 shows its heading row only.
  state().sharedSettings[sh::itemListCount(21)] = "0";
  w.Command23.click();
  EXPECT_EQ(w.sf1Grid.rows(), 1);
  EXPECT_EQ(w.Text1.text(), "");
}

TEST_F(ListEditorTest, TheWorkItemListOpensOnRowThreeWithItsProtectedWordsPink) {
  InitialSettingsScreen& w = workItems();
  EXPECT_EQ(gridWords(w), (Words{"故障修理", "A", "B", "ちょこ停", "C", ""}));
  EXPECT_EQ(w.sf1Grid.row(), 3);
  EXPECT_EQ(w.Text1.text(), "B");
  EXPECT_EQ(wordColour(w, 1), kPink);
  EXPECT_EQ(wordColour(w, 4), kPink);
  EXPECT_EQ(wordColour(w, 2), kWhite);

  InitialSettingsScreen& special = workItems({{sh::userSpecialNaming, "1"}});
  EXPECT_EQ(wordColour(special, 4), kWhite);  // "ちょこ停" is not protected by name
}

TEST_F(ListEditorTest, ClicksOnProtectedWordsInTheNormalMode) {
  InitialSettingsScreen& w = workItems();
  messages.expect("登録確認", "故障修理\r 　この項目は変更出来ません。");
  clickWord(w, 1);
  EXPECT_EQ(w.sf1Grid.row(), 3);
  EXPECT_EQ(w.Text1.text(), "B");
  EXPECT_EQ(state().modifiedFlag, 1);

  messages.expect("登録確認", "ちょこ停\r 　この項目名称は変更出来ません。");
  clickWord(w, 4);
  EXPECT_EQ(w.sf1Grid.row(), 3);

  // An armed swap: "故障修理" is swapped all the same, "ちょこ停" cancels it.
  w.sf1Grid.setRow(2);
  messages.expect("登録確認",
                  "Aと\r 次に入れ替え対象項目をマウスクリックすると\r 　項目を入れ替えます。入れ替えますか？",
                  screen::vbYes);
  w.Command53.click();
  EXPECT_EQ(w.Label1.caption, "項目入替");
  messages.expect("登録確認", "ちょこ停\r 　この項目名称は変更出来ません。");
  clickWord(w, 4);
  EXPECT_EQ(w.armedSwapRow, 0);
  w.sf1Grid.setRow(2);
  messages.expect("登録確認",
                  "Aと\r 次に入れ替え対象項目をマウスクリックすると\r 　項目を入れ替えます。入れ替えますか？",
                  screen::vbYes);
  w.Command53.click();
  messages.expect("登録確認", "故障修理\r 　この項目は変更出来ません。");
  clickWord(w, 1);
  EXPECT_EQ(tableWords(16, 3), (Words{"A", "故障修理", "B"}));
  EXPECT_EQ(w.sf1Grid.row(), 6);       // the last row after a swap
  EXPECT_EQ(wordColour(w, 1), kPink);  // row 1 of the work-item list after a copy-back
  EXPECT_EQ(w.Label1.caption, "6");
}

TEST_F(ListEditorTest, ClicksInTheSpecialModeNeverLoadTheEditBox) {
  InitialSettingsScreen& w = workItems({{sh::userSpecialRegistration, "1"}});
  w.Text1.setText("untouched");
  messages.expect("登録確認", "故障修理\r 　この項目は変更出来ません。");
  clickWord(w, 1);
  EXPECT_EQ(w.sf1Grid.row(), 2);
  messages.expect("登録確認", "ちょこ停\r 　この項目名称は変更出来ません。\r 　移動は可能です。");
  clickWord(w, 4);
  clickWord(w, 2);
  EXPECT_EQ(w.Text1.text(), "untouched");
  EXPECT_EQ(state().modifiedFlag, 0);

  w.sf1Grid.setRow(1);
  messages.expect("登録確認", "故障修理  項目は重要項目で移動出来ません。　");
  w.Command53.click();
  EXPECT_EQ(w.armedSwapRow, 0);
}

TEST_F(ListEditorTest, TypedCodesAndWordsKeepTheirByteLimits) {
  struct Case {
    int list, col;
    std::string typed;
    bool accepted;
  };
  const Case cases[] = {
      {3, 1, "12345", true},
      {3, 1, "ｱｲｳｴｵ", true},
      {3, 1, "全角A", true},
      {3, 1, "ｱｲｳｴｵｶ", false},
      {3, 1, " 1234", true},
      {3, 1, " 12345", false},
      {3, 1, "全角AB", false},
      {20, 2, "あいうえおかきくけこさしすせ", true},
      {20, 2, "あいうえおかきくけこさしすせX", false},
      {20, 2, " あいうえおかきくけこさしす ", true},
      {20, 2, "  あいうえおかきくけこさしすせ", false},
      {20, 2, "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌ", true},
      {20, 2, "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍ", false},
  };
  prepare();
  writeList(3, {{"OLD", "旧ライン"}});
  writeList(20, {{"", "旧異音"}});
  InitialSettingsScreen& w = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    (c.list == 3 ? w.Command9 : w.Command22).click();
    if (!c.accepted) messages.expect("登録確認", "項目名が文字数を超えてます。");
    typeInto(w, 1, c.col, c.typed);
    const std::string stored = c.col == 1 ? state().listCode(c.list, 1).text : state().listText(c.list, 1);
    const std::string trimmed = store::cutAtNulAndTrim(c.typed);
    if (c.accepted) {
      EXPECT_EQ(stored, trimmed);
      EXPECT_EQ(w.sf1Grid.textMatrix(1, c.col), trimmed);
    } else {
      EXPECT_EQ(stored, c.col == 1 ? "OLD" : "旧異音");
      EXPECT_EQ(w.Text1.text(), store::firstChars(c.typed, c.col == 1 ? 6 : 20));
    }
    // Put the old value back for the next case.
    state().listCode(3, 1) = store::ListCode::ofText("OLD");
    state().listText(20, 1) = "旧異音";
  }
}

TEST_F(ListEditorTest, EnterMovesOnOffersTheNextEmptySlotAndWrapsAtAnEmptyLastRow) {
  prepare();
  writeList(3, {{"", "第一"}, {"", "第二"}});
  InitialSettingsScreen& w = open();
  w.Command9.click();
  typeInto(w, 1, 1, "C1");
  EXPECT_EQ(w.sf1Grid.col(), 2);  // a code goes on to its word
  EXPECT_EQ(w.Text1.text(), "第一");
  // A word in the last slot: the next empty one follows at once, for the next word.
  for (const char* word : {"第三", "第四"}) {
    const int row = w.sf1Grid.rows() - 1;
    typeInto(w, row, 2, word);
    EXPECT_EQ(w.sf1Grid.rows(), row + 2);
    EXPECT_EQ(w.sf1Grid.row(), row + 1);
    EXPECT_EQ(w.sf1Grid.textMatrix(row + 1, 0), std::to_string(row + 1));
    EXPECT_EQ(w.sf1Grid.textMatrix(row + 1, 2), "");
  }
  EXPECT_EQ(state().listText(3, 4), "第四");
  EXPECT_EQ(w.Label1.caption, "5");                                   // the count the registration will store
  EXPECT_EQ(listFileText(3), ",\"第一\"\r\n,\"第二\"\r\n,\"\"\r\n");  // stored at the registration
  typeInto(w, 5, 2, "");
  EXPECT_EQ(w.sf1Grid.row(), 1);  // an empty last row wraps, to the code of a location list
  EXPECT_EQ(w.sf1Grid.col(), 1);
  EXPECT_EQ(w.Text1.text(), "C1");
  w.Command3.click();
  EXPECT_EQ(listFileText(3), "\"C1\",\"第一\"\r\n,\"第二\"\r\n,\"第三\"\r\n,\"第四\"\r\n,\"\"\r\n");
  EXPECT_EQ(rawSharedEntry(sh::itemListCount(3)), "5");

  InitialSettingsScreen& work = workItems();
  for (int row : {1, 2}) {
    messages.expect("保全履歴管理確認", " 故障修理とちょこ停は変更できません。");
    typeInto(work, row, 2, "X");
    EXPECT_EQ(work.sf1Grid.row(), 3);
  }
  typeInto(work, 4, 2, "ちょこ停2");  // "ちょこ停" below row 2 takes a word
  EXPECT_EQ(state().listText(16, 4), "ちょこ停2");
  EXPECT_EQ(work.sf1Grid.row(), 5);
  EXPECT_EQ(work.sf1Grid.col(), 2);
}

TEST_F(ListEditorTest, AnEmptyWordAmidTheListBecomesABlankSlot) {
  prepare();
  writeList(20, {{"", "異音"}, {"", "振動"}, {"", "発熱"}});
  InitialSettingsScreen& w = open();
  w.Command22.click();
  typeInto(w, 2, 2, "  ");
  EXPECT_EQ(state().listText(20, 2), "　");
  typeInto(w, 3, 2, "");  // the last word: the list may end there
  EXPECT_EQ(state().listText(20, 3), "");
  w.Command3.click();
  EXPECT_EQ(listFileText(20), ",\"異音\"\r\n,\"　\"\r\n,\"\"\r\n,\"\"\r\n");
  // Read back, the words before the blank slot and after it stay.
  InitialSettingsScreen& again = open();
  again.Command22.click();
  EXPECT_EQ(gridWords(again), (Words{"異音", "　", ""}));
}

// The list keeps its closing empty slot through an insert: the count grows by the slot inserted.
TEST_F(ListEditorTest, InsertAsksAndNeverPushesAWordOutOfTheList) {
  for (const int answer : {screen::vbNo, screen::vbYes}) {
    InitialSettingsScreen& w = workItems();
    w.sf1Grid.setRow(2);
    messages.expect("登録確認", " このまま実行しますか？　　　", answer);
    w.Command37.click();
    const Words after = answer == screen::vbYes ? Words{"故障修理", "　", "A", "B", "ちょこ停", "C", ""}
                                                : Words{"故障修理", "A", "B", "ちょこ停", "C", ""};
    EXPECT_EQ(tableWords(16, static_cast<int>(after.size())), after);
    EXPECT_EQ(gridWords(w), after);
    EXPECT_EQ(w.Label1.caption, std::to_string(after.size()));
    EXPECT_EQ(w.sf1Grid.row(), 2);
    EXPECT_EQ(state().listCode(16, 2).text, answer == screen::vbYes ? "　" : "");
  }
  InitialSettingsScreen& w = *dynamic_cast<InitialSettingsScreen*>(app->screens().loadedWindow("form2"));
  w.sf1Grid.setRow(7);  // at the closing slot itself
  messages.expect("登録確認", " このまま実行しますか？　　　", screen::vbYes);
  w.Command37.click();
  EXPECT_EQ(gridWords(w), (Words{"故障修理", "　", "A", "B", "ちょこ停", "C", "　", ""}));
  EXPECT_EQ(w.Label1.caption, "8");
  w.Command3.click();
  EXPECT_EQ(
      listFileText(16),
      ",\"故障修理\"\r\n\"　\",\"　\"\r\n,\"A\"\r\n,\"B\"\r\n,\"ちょこ停\"\r\n,\"C\"\r\n\"　\",\"　\"\r\n,"
      "\"\"\r\n");
  EXPECT_EQ(rawSharedEntry(sh::itemListCount(16)), "8");

  // A list whose last slot holds a word (a file without its closing entry, read to the count of
  // three its folder was made with): an insert would drop it.
  prepare();
  writeList(16, {{"", "故障修理"}, {"", "A"}, {"", "B"}, {"", "ちょこ停"}, {"", "C"}}, false);
  InitialSettingsScreen& full = open();
  full.Command31.click();
  full.sf1Grid.setRow(3);
  messages.expect(
      "登録確認",
      "B　が最終行にあるため挿入できません。\r　項目数変更で項目数を増やしてから挿入してください。");
  full.Command37.click();
  EXPECT_EQ(state().listText(16, 3), "B");

  full.sf1Grid.setRow(1);
  messages.expect("保全履歴管理確認", "故障修理 は挿入できません。");
  full.Command37.click();
  EXPECT_EQ(state().listText(16, 1), "故障修理");
}

TEST_F(ListEditorTest, AWordTypedIntoAnInsertedSlotIsStoredAlone) {
  prepare();
  writeList(3, {{"L1", "第一ライン"}});
  writeList(20, {{"", "異音"}});
  InitialSettingsScreen& w = open();
  struct Case {
    int list;
    void (*choose)(InitialSettingsScreen&);
    std::string file;
  };
  const Case cases[] = {
      {3, [](InitialSettingsScreen& s) { s.Command9.click(); },
       ",\"油圧\"\r\n\"L1\",\"第一ライン\"\r\n,\"\"\r\n"},
      {20, [](InitialSettingsScreen& s) { s.Command22.click(); }, ",\"油圧\"\r\n,\"異音\"\r\n,\"\"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    c.choose(w);
    w.sf1Grid.setRow(1);
    messages.expect("登録確認", " このまま実行しますか？　　　", screen::vbYes);
    w.Command37.click();
    // Typed as the edit box takes it, after what the clicked slot shows.
    clickWord(w, 1);
    w.Text1.userEdit(w.Text1.text() + "油圧");
    w.Text1.typeKey(13);
    EXPECT_EQ(state().listText(c.list, 1), "油圧");
    EXPECT_EQ(state().listCode(c.list, 1), store::ListCode::absent());
    EXPECT_EQ(w.sf1Grid.textMatrix(1, 1), "");
    w.Command3.click();
    EXPECT_EQ(listFileText(c.list), c.file);
  }
  // A blank slot left empty stays the blank slot it was.
  w.sf1Grid.setRow(1);
  messages.expect("登録確認", " このまま実行しますか？　　　", screen::vbYes);
  w.Command37.click();
  typeInto(w, 1, 2, "　");
  EXPECT_EQ(state().listText(20, 1), "　");
  EXPECT_EQ(state().listCode(20, 1).text, "　");
}

TEST_F(ListEditorTest, DeleteAsksAndProtectsBothWorkItems) {
  for (const int answer : {screen::vbNo, screen::vbYes}) {
    InitialSettingsScreen& w = workItems();
    w.sf1Grid.setRow(3);
    messages.expect("登録確認", "B　を削除します、このまま実行しますか？　", answer);
    w.Command38.click();
    const Words after = answer == screen::vbYes ? Words{"故障修理", "A", "ちょこ停", "C", "", ""}
                                                : Words{"故障修理", "A", "B", "ちょこ停", "C", ""};
    EXPECT_EQ(tableWords(16, 6), after);
    EXPECT_EQ(w.sf1Grid.row(), 3);
  }
  InitialSettingsScreen& w = *dynamic_cast<InitialSettingsScreen*>(app->screens().loadedWindow("form2"));
  w.sf1Grid.setRow(3);
  messages.expect("保全履歴管理確認", " ちょこ停は削除できません。");
  w.Command38.click();
  w.sf1Grid.setRow(1);
  messages.expect("保全履歴管理確認", "故障修理 は削除できません。");
  w.Command38.click();
  EXPECT_EQ(tableWords(16, 3), (Words{"故障修理", "A", "ちょこ停"}));
}

// Enter stores the edit box into the current row, so after every insert, delete and swap, and
// after a word refused on a protected row, the box shows the word of the row it will store into
// (empty for an inserted slot) and has the focus: what is typed then goes to that row.
TEST_F(ListEditorTest, TheEditBoxShowsTheCurrentRowsWordAfterEveryMove) {
  const std::string swapQuestion =
      "と\r 次に入れ替え対象項目をマウスクリックすると\r 　項目を入れ替えます。入れ替えますか？";
  struct Case {
    const char* what;
    bool workItems;  // else list 20: a, b, c, d, e on row 3
    bool special;
    std::function<void(InitialSettingsScreen&)> act;
    int row;
    std::string box;
  };
  const Case cases[] = {
      {"insert, yes", false, false,
       [&](InitialSettingsScreen& w) {
         messages.expect("登録確認", " このまま実行しますか？　　　", screen::vbYes);
         w.Command37.click();
       },
       3, ""},
      {"insert, no", false, false,
       [&](InitialSettingsScreen& w) {
         messages.expect("登録確認", " このまま実行しますか？　　　", screen::vbNo);
         w.Command37.click();
       },
       3, "c"},
      {"delete, yes", false, false,
       [&](InitialSettingsScreen& w) {
         messages.expect("登録確認", "c　を削除します、このまま実行しますか？　", screen::vbYes);
         w.Command38.click();
       },
       3, "d"},
      {"delete, no", false, false,
       [&](InitialSettingsScreen& w) {
         messages.expect("登録確認", "c　を削除します、このまま実行しますか？　", screen::vbNo);
         w.Command38.click();
       },
       3, "c"},
      {"swap", false, false,
       [&](InitialSettingsScreen& w) {
         messages.expect("登録確認", "c" + swapQuestion, screen::vbYes);
         w.Command53.click();
         clickWord(w, 1);
       },
       6, ""},
      {"swap in the special mode", true, true,
       [&](InitialSettingsScreen& w) {
         messages.expect("登録確認", "B" + swapQuestion, screen::vbYes);
         w.Command53.click();
         clickWord(w, 2);
       },
       6, ""},
      {"a word refused on row 1", true, false,
       [&](InitialSettingsScreen& w) {
         messages.expect("保全履歴管理確認", " 故障修理とちょこ停は変更できません。");
         typeInto(w, 1, 2, "X");
       },
       3, "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = c.workItems ? 16 : 20;
    InitialSettingsScreen* shown = nullptr;
    if (c.workItems) {
      shown = &workItems(c.special ? std::map<int, std::string>{{sh::userSpecialRegistration, "1"}}
                                   : std::map<int, std::string>{});
    } else {
      prepare();
      writeList(20, {{"", "a"}, {"", "b"}, {"", "c"}, {"", "d"}, {"", "e"}});
      shown = &open();
      shown->Command22.click();
      clickWord(*shown, 3);
    }
    InitialSettingsScreen& w = *shown;
    ASSERT_EQ(w.sf1Grid.row(), 3);
    c.act(w);
    EXPECT_EQ(w.sf1Grid.row(), c.row);
    EXPECT_EQ(w.Text1.text(), c.box);
    EXPECT_EQ(w.focusedControl(), &w.Text1);
    w.Text1.userEdit(w.Text1.text() + "x");
    w.Text1.typeKey(13);
    EXPECT_EQ(state().listText(n, c.row), c.box + "x");
  }
}

TEST_F(ListEditorTest, DeleteBelowPutsShortStopBackAfterTheWords) {
  {
    InitialSettingsScreen& w = workItems();
    w.sf1Grid.setRow(3);
    messages.expect("登録確認", " このまま実行しますか？　　　", screen::vbNo);
    w.Command36.click();
    EXPECT_EQ(tableWords(16, 6), (Words{"故障修理", "A", "B", "ちょこ停", "C", ""}));
    messages.expect("登録確認", " このまま実行しますか？　　　", screen::vbYes);
    w.sf1Grid.setRow(3);
    w.Command36.click();
    EXPECT_EQ(tableWords(16, 6), (Words{"故障修理", "A", "ちょこ停", "　", "　", "　"}));
    EXPECT_EQ(w.sf1Grid.row(), 3);
    EXPECT_EQ(gridWords(w)[2], "ちょこ停");
  }
  // A gap between the words: "ちょこ停" goes after the last word, over no word.
  prepare();
  writeList(16, {{"", "故障修理"}, {"", "　"}, {"", "A"}, {"", "ちょこ停"}, {"", "B"}});
  InitialSettingsScreen& w = open();
  w.Command31.click();
  w.sf1Grid.setRow(4);
  messages.expect("登録確認", " このまま実行しますか？　　　", screen::vbYes);
  w.Command36.click();
  EXPECT_EQ(tableWords(16, 6), (Words{"故障修理", "　", "A", "ちょこ停", "　", "　"}));

  w.sf1Grid.setRow(1);
  messages.expect("保全履歴管理確認", "故障修理 は以下削除はできません。");
  w.Command36.click();
}

TEST_F(ListEditorTest, ASwapArmedOnOneListIsGoneOnAnotherAndAfterClosing) {
  prepare();
  writeList(20, {{"", "a"}, {"", "b"}, {"", "c"}, {"", "d"}, {"", "e"}});
  writeList(21, {{"", "x"}});
  InitialSettingsScreen& w = open();
  w.Command22.click();
  w.sf1Grid.setRow(5);
  messages.expect("登録確認",
                  "eと\r 次に入れ替え対象項目をマウスクリックすると\r 　項目を入れ替えます。入れ替えますか？",
                  screen::vbYes);
  w.Command53.click();
  w.Command23.click();  // another list
  clickWord(w, 1);
  EXPECT_EQ(tableWords(21, 1), Words{"x"});
  w.Command22.click();
  w.sf1Grid.setRow(5);
  messages.expect("登録確認",
                  "eと\r 次に入れ替え対象項目をマウスクリックすると\r 　項目を入れ替えます。入れ替えますか？",
                  screen::vbYes);
  w.Command53.click();
  clickWord(w, 2);
  EXPECT_EQ(tableWords(20, 5), (Words{"a", "e", "c", "d", "b"}));
  EXPECT_EQ(w.Text1.text(), "");  // the last row, the closing entry
  w.sf1Grid.setRow(1);
  messages.expect("登録確認",
                  "aと\r 次に入れ替え対象項目をマウスクリックすると\r 　項目を入れ替えます。入れ替えますか？",
                  screen::vbYes);
  w.Command53.click();
  messages.expect("登録確認", "データ変更を登録しますか？", screen::vbNo);  // the swap above is given up
  w.Command7.click();
  EXPECT_EQ(w.armedSwapRow, 0);
}

TEST_F(ListEditorTest, ACodeCellOpensTheKeypadWhichWritesTheCodeBack) {
  prepare();
  writeList(4, {{"K1", "装置A"}, {"", "装置B"}});
  InitialSettingsScreen& w = open();
  w.Command10.click();
  w.sf1Grid.click(2, 1);
  auto* keypad = dynamic_cast<keypad::KeypadWindow*>(app->screens().loadedWindow(store::window::keypad));
  ASSERT_NE(keypad, nullptr);
  EXPECT_EQ(keypad->openedFor().code, 20);
  EXPECT_EQ(keypad->openedFor().opener, store::window::initialSettings);
  EXPECT_EQ(state().clickedRow, 2);

  // Typed on the keypad and decided with Enter: the keypad closes and hands the code back.
  keypad->Text1.click();
  keypad->Text1.userEdit(" 42 ");
  keypad->Text1.typeKey(13);
  EXPECT_FALSE(app->screens().isLoaded(store::window::keypad));
  EXPECT_EQ(state().listCode(4, 2).text, "42");
  EXPECT_EQ(w.sf1Grid.textMatrix(2, 1), "42");
  EXPECT_EQ(w.sf1Grid.col(), 1);
  EXPECT_EQ(w.Text1.text(), "42");
  EXPECT_EQ(w.focusedControl(), &w.Text1);
  auto* taker = store::loadedTaker<store::KeypadValueTaker>(*app, store::window::initialSettings);
  ASSERT_NE(taker, nullptr);
  messages.expect("登録確認", "項目名が文字数を超えてます。");
  EXPECT_FALSE(taker->takeKeypadValue(20, "123456"));
  EXPECT_EQ(state().listCode(4, 2).text, "42");
  EXPECT_FALSE(taker->takeKeypadValue(19, "7"));
}

TEST_F(ListEditorTest, AKeypadWritesOnlyIntoTheListItWasOpenedForAndClosesWithIt) {
  prepare();
  writeList(2, {{"F1", "第一工場"}, {"F2", "第二工場"}});
  writeList(3, {{"L1", "第一ライン"}});
  const std::string list2 = platform::readWholeFile(listPath(2));
  InitialSettingsScreen& w = open();
  const auto keypad = [&] {
    return dynamic_cast<keypad::KeypadWindow*>(app->screens().loadedWindow(store::window::keypad));
  };
  w.Command8.click();
  w.sf1Grid.click(1, 1);
  ASSERT_NE(keypad(), nullptr);
  w.Command9.click();  // another list: the cell the keypad was opened for is gone
  EXPECT_EQ(keypad(), nullptr);
  if (KeypadWindow* k = keypad()) {  // a code decided all the same must not switch the lists
    k->Text1.click();
    k->Text1.userEdit("99");
    k->Text1.typeKey(13);
  }
  EXPECT_EQ(state().currentListNo, 3);
  EXPECT_EQ(w.sf1Grid.textMatrix(1, 1), "L1");
  typeInto(w, 1, 2, "第三ライン");
  w.Command3.click();
  EXPECT_EQ(platform::readWholeFile(listPath(2)), list2);
  EXPECT_EQ(listFileText(3), "\"L1\",\"第三ライン\"\r\n,\"\"\r\n");

  // Closing the editor, or the screen, closes a keypad opened for it.
  w.sf1Grid.click(1, 1);
  ASSERT_NE(keypad(), nullptr);
  w.Command7.click();
  EXPECT_EQ(keypad(), nullptr);
  w.Command39.click();
  w.Label85.click();
  ASSERT_NE(keypad(), nullptr);
  w.Command5.click();
  EXPECT_FALSE(app->screens().isLoaded(store::window::initialSettings));
  EXPECT_EQ(keypad(), nullptr);
}

// A keypad open on a code while the slots move (insert, delete, swap) follows the word it was
// opened for, showing that word's code, and gives its code to it, also when a slot is inserted at
// its row; it closes when its word is deleted.
TEST_F(ListEditorTest, AKeypadCodeStaysWithItsWordWhileTheSlotsMove) {
  struct Case {
    const char* name;
    int actionRow;
    void (InitialSettingsScreen::*action)();
    const char* question;
    std::vector<std::string> codes;  // of slots 1..4 after the code "K9" was decided; empty: closed
  };
  const std::string swapQuestion =
      "第一工場と\r 次に入れ替え対象項目をマウスクリックすると\r 　項目を入れ替えます。入れ替えますか？";
  const Case cases[] = {
      {"insert above",
       1,
       &InitialSettingsScreen::Command37_Click,
       " このまま実行しますか？　　　",
       {"　", "F1", "K9", "F3"}},
      {"insert at its row",
       2,
       &InitialSettingsScreen::Command37_Click,
       " このまま実行しますか？　　　",
       {"F1", "　", "K9", "F3"}},
      {"insert below",
       3,
       &InitialSettingsScreen::Command37_Click,
       " このまま実行しますか？　　　",
       {"F1", "K9", "　", "F3"}},
      {"delete above",
       1,
       &InitialSettingsScreen::Command38_Click,
       "第一工場　を削除します、このまま実行しますか？　",
       {"K9", "F3", "", ""}},
      {"delete its word",
       2,
       &InitialSettingsScreen::Command38_Click,
       "第二工場　を削除します、このまま実行しますか？　",
       {}},
      {"delete below", 2, &InitialSettingsScreen::Command36_Click, " このまま実行しますか？　　　", {}},
      {"swap", 1, &InitialSettingsScreen::Command53_Click, swapQuestion.c_str(), {"K9", "F1", "F3", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare();
    writeList(2, {{"F1", "第一工場"}, {"F2", "第二工場"}, {"F3", "第三工場"}, {"", "　"}});
    InitialSettingsScreen& w = open();
    w.Command8.click();
    w.sf1Grid.click(2, 1);  // the keypad on 第二工場's code
    auto* keypad = dynamic_cast<keypad::KeypadWindow*>(app->screens().loadedWindow(store::window::keypad));
    ASSERT_NE(keypad, nullptr);
    w.sf1Grid.setRow(c.actionRow);
    messages.expect("登録確認", c.question, screen::vbYes);
    app->screens().dispatch([&] { (w.*c.action)(); });
    if (c.action == &InitialSettingsScreen::Command53_Click) clickWord(w, 2);
    keypad = dynamic_cast<keypad::KeypadWindow*>(app->screens().loadedWindow(store::window::keypad));
    if (c.codes.empty()) {
      EXPECT_EQ(keypad, nullptr);
      continue;
    }
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(keypad->Text1.text(), "F2");
    EXPECT_EQ(state().listText(2, keypad->openedFor().row), "第二工場");
    keypad->Text1.typeText("K9");
    keypad->Text1.typeKey(13);
    std::vector<std::string> codes;
    for (int i = 1; i <= 4; ++i) codes.push_back(state().listCode(2, i).text);
    EXPECT_EQ(codes, c.codes);
  }
}

// "閉じる" with edits not registered asks: "はい" registers the list, "いいえ" gives the edits up,
// so the list is as its file holds it and the end of the screen asks nothing more.
TEST_F(ListEditorTest, ClosingTheListWithUnregisteredEditsAsks) {
  for (const int answer : {screen::vbYes, screen::vbNo}) {
    SCOPED_TRACE(answer);
    prepare();
    writeList(20, {{"", "異音"}, {"", "振動"}});
    InitialSettingsScreen& w = open();
    w.Command22.click();
    typeInto(w, 2, 2, "発熱");
    const std::string stored = listFileText(20);
    messages.expect("登録確認", "データ変更を登録しますか？", answer);
    w.Command7.click();
    EXPECT_FALSE(w.Picture6.visible);
    const bool yes = answer == screen::vbYes;
    EXPECT_EQ(listFileText(20), yes ? ",\"異音\"\r\n,\"発熱\"\r\n,\"\"\r\n" : stored);
    EXPECT_EQ(tableWords(20, 2), (Words{"異音", yes ? "発熱" : "振動"}));
    w.Command22.click();
    EXPECT_EQ(gridWords(w), (Words{"異音", yes ? "発熱" : "振動", ""}));
    w.Command7.click();  // nothing edited since: nothing asked
    w.Command5.click();
    EXPECT_FALSE(app->screens().isLoaded(store::window::initialSettings));
  }
}

TEST_F(ListEditorTest, TheKeypadsLabourRateTakesDigitsOnlyAndIsWrittenAtOnce) {
  prepare({{sh::standardLabourRate, "3000"}});
  InitialSettingsScreen& w = open();
  EXPECT_EQ(w.Label85.caption, "3000");
  auto* taker = store::loadedTaker<store::KeypadValueTaker>(*app, store::window::initialSettings);
  ASSERT_NE(taker, nullptr);
  // Separators are taken as every other amount takes them and never stored.
  for (const char* rate : {"2500", "2,500", " 2,500 "}) {
    EXPECT_TRUE(taker->takeKeypadValue(302, rate)) << rate;
    EXPECT_EQ(w.Label85.caption, "2,500");
    EXPECT_EQ(rawSharedEntry(sh::standardLabourRate), "2500");
    EXPECT_EQ(w.Label22.backColor, 0xFFu);
  }
  for (const char* bad : {"25a0", "", ",", "-3", "2.5"}) {
    messages.expect("登録確認", "　工賃単価は数字のみで入力してください。　");
    EXPECT_FALSE(taker->takeKeypadValue(302, bad)) << bad;
  }
  // A rate too large for any labour cost would be refused on every new history page.
  messages.expect(
      "登録確認",
      " 工賃の値が大きすぎて登録できません。\r　作業人数・工賃単価/Hr・作業時間を確認してください。");
  EXPECT_FALSE(taker->takeKeypadValue(302, "1,000,000,000,000,000"));
  EXPECT_EQ(rawSharedEntry(sh::standardLabourRate), "2500");
}

}  // namespace
}  // namespace settings::testing
