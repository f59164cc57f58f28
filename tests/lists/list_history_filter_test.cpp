// The history filter on the list screen, driven as a user drives it: "絞　込", a click into the
// list for the column, the condition text typed into the panel, then "絞込開始", "再絞込",
// "未完" and "絞込解除". Hits, page bars, labels and every message, byte for byte.
#include <filesystem>
#include <string>
#include <vector>

#include "list_fixture.h"

namespace lists::testing {
namespace {

// Each test builds its records, starts the program and ends up in the condition panel through
// openWith, then works the buttons itself.
class HistoryFilterTest : public ListScreenTest {
 protected:
  // The files come first, as the program reads them once started. Records are added to whatever
  // the history file already holds, so a test that calls this in a loop removes the file before
  // each round.
  ListScreen& openWith(const std::vector<Fields>& records, std::map<int, std::string> shared = {}) {
    writeShared(shared);
    for (const Fields& f : records) addHistory(f);
    start();
    ListScreen& list = open(kHistoryMode);
    list.Command5.click();
    return list;
  }
  // The record numbers of the rows shown, blank rows left out.
  std::vector<std::string> shownRecords() {
    std::vector<std::string> out;
    // Covers one page of 24 rows. When there are more hits the result is only the first page, so
    // hitCount has to be checked for the full number.
    for (int r = 1; r <= 24; ++r)
      if (!cell(r, 0).empty()) out.push_back(cell(r, 0));
    return out;
  }
};

// One record for each text, in the order given, so the first text is record 1.
std::vector<Fields> subjects(std::initializer_list<const char*> texts) {
  std::vector<Fields> out;
  for (const char* t : texts) out.push_back({{hf::subject, t}});
  return out;
}

// The four subjects share 異音 and differ in how the pump and the letter are written, so each text
// picks out its own records. ポンプ finds 1 and 2, but neither the hiragana of 3 nor the half-width
// kana of 4.
TEST_F(HistoryFilterTest, HitsDifferByWidthAndCaseAndTheFilteredBarShowsThem) {
  struct Case {
    const char* text;
    std::vector<std::string> hits;
  } cases[] = {
      {"Ａ", {" 1"}},           {"A", {" 2"}},     {"a", {" 3"}},
      {"ポンプ", {" 1", " 2"}}, {"ﾎﾟﾝﾌﾟ", {" 4"}}, {"異音", {" 1", " 2", " 3", " 4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Without this the records of the case before would stay in the file and push the expected
    // numbers up.
    std::filesystem::remove(historyPath());
    ListScreen& list = openWith(subjects({"ポンプＡ異音", "ポンプA異音", "ぽんぷa異音", "ﾎﾟﾝﾌﾟ異音"}));
    condition(0, hf::subject, c.text);
    list.Command4.click();
    EXPECT_EQ(shownRecords(), c.hits);
    EXPECT_EQ(list.hitCount, static_cast<long long>(c.hits.size()));
    EXPECT_EQ(list.Label3.caption, "総数  " + std::to_string(c.hits.size()));
    EXPECT_EQ(list.Label1.caption, " P  1");
    // Picture2 is the bar of the filtered list and takes the place of Picture4, just as Command43
    // takes the place of the start button.
    EXPECT_TRUE(list.Picture2.visible);
    EXPECT_FALSE(list.Picture4.visible);
    EXPECT_TRUE(list.Command43.visible);
    EXPECT_FALSE(list.Command4.visible);
    EXPECT_EQ(list.Command7.left, 3480);
    // The start writes the column back into the condition row in its padded form.
    EXPECT_EQ(list.MSFlexGrid1.textMatrix(0, 0), " 2");
  }
}

// A start without hits drops back to the other page bar and moves Command7 to 5160, where a start
// with hits puts it at 3480. The list rows stay as they were.
TEST_F(HistoryFilterTest, AFruitlessStartNamesTheConditionsAndGoesBackToTheUnfilteredBar) {
  ListScreen& list = openWith(subjects({"ポンプ異音", "モーター過熱"}));
  condition(0, hf::subject, "abc");
  messages.expect("保全履歴確認", "abc　　　\r　のデータ絞り込みで対象データが見つかりません。");
  list.Command4.click();
  EXPECT_TRUE(list.Picture4.visible);
  EXPECT_FALSE(list.Picture2.visible);
  EXPECT_EQ(list.hitCount, 0);
  EXPECT_EQ(list.Command7.left, 5160);
  EXPECT_EQ(list.Label3.caption, " 絞込設定中");  // the labels keep what they showed
  EXPECT_EQ(cell(1, 0), " 1");
}

// The click on the list fills column, title and text of row 0, and only the text is removed again.
// A column alone is not enough for a start, and after the refusal the panel is still ready for a
// text.
TEST_F(HistoryFilterTest, AStartWithoutAnyTextReadsNothingAndSaysSo) {
  ListScreen& list = openWith(subjects({"ポンプ異音"}));
  list.f8Grid1.click(1, hf::subject);  // column, title and the cell's text into row 0...
  list.MSFlexGrid1.click(0, 2);
  list.Command50.click();  // ...and the text taken out again
  messages.expect("登録確認", "絞込の条件が設定されてません。　");
  list.Command4.click();
  EXPECT_TRUE(list.Command4.visible);
  EXPECT_FALSE(list.Picture2.visible);
  EXPECT_EQ(list.hitCount, 0);
}

TEST_F(HistoryFilterTest, ReFilterIsOfferedFrom25HitsAndNarrowsOnceKeepingTheOrder) {
  // 24 hits just fill one page; 25 is the first number that needs a second page, and there the
  // re-filter is offered.
  for (int found : {24, 25}) {
    SCOPED_TRACE(found);
    std::filesystem::remove(historyPath());
    std::vector<Fields> records;
    for (int k = 1; k <= 30; ++k)
      records.push_back({{hf::subject, k <= found ? "点検" + std::to_string(k) : "修理"},
                         {hf::factoryName, k % 2 ? "第一工場" : "第二工場"}});
    ListScreen& list = openWith(records);
    condition(0, hf::subject, "点検");
    list.Command4.click();
    EXPECT_EQ(list.hitCount, found);
    EXPECT_EQ(list.Command46.visible, found == 25);
    if (found < 25) continue;

    // Goes into the second row, so the subject condition in row 0 stays in force beside it.
    condition(1, hf::factoryName, "第二");
    list.Command46.click();
    // Even numbers have the second factory, so of hits 1 to 25 the records 2, 4, up to 24 remain,
    // which makes 12.
    EXPECT_EQ(list.hitCount, 12);
    EXPECT_EQ(cell(1, 0), " 2");
    EXPECT_EQ(cell(12, 0), " 24");
    EXPECT_EQ(cell(13, 0), "");
    EXPECT_FALSE(list.Command46.visible);
    EXPECT_EQ(list.Label3.caption, "総数  12");
  }
}

TEST_F(HistoryFilterTest, ReFilterRefusalsAndAFruitlessReFilter) {
  std::vector<Fields> records;
  for (int k = 1; k <= 26; ++k) records.push_back({{hf::subject, "点検"}, {hf::factoryName, "第一工場"}});
  ListScreen& list = openWith(records);
  condition(0, hf::subject, "点検");
  list.Command4.click();
  ASSERT_TRUE(list.Command46.visible);

  // Without a text the re-filter refuses and changes nothing.
  run([](ListScreen& l) {
    // Only the texts are emptied; the columns and titles stay in the rows, and still this counts
    // as no condition.
    for (int r = 0; r < 3; ++r) l.MSFlexGrid1.setTextMatrix(r, 2, "");
  });
  messages.expect("登録確認", "再絞込の条件が設定されてません。　");
  list.Command46.click();
  EXPECT_EQ(list.hitCount, 26);
  EXPECT_TRUE(list.Picture2.visible);

  condition(0, hf::factoryName, "第二");
  messages.expect("保全履歴確認", "第二　　　\r　のデータ再絞込で対象データが見つかりません。");
  list.Command46.click();
  // Unlike the refusal above, a re-filter that finds nothing gives up the 26 hits it started from
  // and goes back to the unfiltered bar. Command7 keeps its place at 3480, whereas a fruitless
  // first start moves it to 5160.
  EXPECT_EQ(list.hitCount, 0);
  EXPECT_TRUE(list.Picture4.visible);
  EXPECT_FALSE(list.Picture2.visible);
  EXPECT_EQ(list.Command7.left, 3480);
}

// Records 2, 4 and 5 have the states 1, 2 and 5; the zeros and the empty state count as finished.
// In this mode a start and a re-filter are allowed without any condition text.
TEST_F(HistoryFilterTest, UnfinishedOnlyListsStatesOneAndUpAndSaysWhenThereAreNone) {
  std::vector<Fields> records;
  const char* states[] = {"0", "1", "", "2", "5", "0"};
  for (const char* s : states) records.push_back({{hf::subject, "件名"}, {hf::completionState, s}});
  ListScreen& list = openWith(records);
  list.Command32.click();
  EXPECT_EQ(list.Command41.caption, "未完了絞込中");
  EXPECT_EQ(list.Command32.backColor, kUnfinished);
  list.Command4.click();  // no condition: every unfinished record
  EXPECT_EQ(shownRecords(), (std::vector<std::string>{" 2", " 4", " 5"}));

  // No condition in the re-filter either: it keeps them all.
  run([](ListScreen& l) { l.Command46.visible = true; });
  list.Command46.click();
  EXPECT_EQ(list.hitCount, 3);

  // A condition none of them meets: told, the unfinished-only mode ends.
  condition(0, hf::subject, "修理");
  // Three hits are too few for the button to be offered, so the test shows it by hand.
  run([](ListScreen& l) { l.Command46.visible = true; });
  // In the unfinished-only mode this text takes the place of the one that names the conditions.
  messages.expect("保全履歴確認", "未完了のデータが確認できません。　");
  list.Command46.click();
  // Finding nothing also ends the mode: the total is again that of all six records and the button
  // that opens the conditions is back.
  EXPECT_EQ(list.unfinishedOnly, 0);
  EXPECT_EQ(list.Label3.caption, "総数  6");
  EXPECT_TRUE(list.Command5.visible);
}

// The only record has state 0. The start button stays and the filtered bar does not appear, so the
// panel is still open for another try, with the list unchanged behind it.
TEST_F(HistoryFilterTest, AnUnfinishedOnlyStartThatFindsNothingSaysSoAndLeavesTheList) {
  ListScreen& list = openWith({{{hf::subject, "件名"}, {hf::completionState, "0"}}});
  list.Command32.click();
  messages.expect("保全履歴確認", "未完了のデータが確認できません。　");
  list.Command4.click();
  EXPECT_EQ(list.hitCount, 0);
  EXPECT_TRUE(list.Command4.visible);
  EXPECT_FALSE(list.Picture2.visible);
  EXPECT_EQ(cell(1, 0), " 1");
}

// Columns 53..55 show labour cost, MTBF and MTTR: a condition on them tests those fields, and
// the field number written back is never translated again (56 would become 77, 58 would become
// 67 with the extra lists on).
TEST_F(HistoryFilterTest, ConditionsOnColumns53To55TestTheFieldsShownAtStartAndReFilter) {
  struct Case {
    int column;
    int field;
    const char* text;
  } cases[] = {
      {53, hf::labourCost, "45"},
      {54, hf::mtbfHours, "72"},
      {55, hf::mttrMinutes, "35"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    std::filesystem::remove(historyPath());
    std::vector<Fields> records;
    // 25 of the 26 records hold the text, just enough for the re-filter to be offered. The work
    // comment and the extra item hold words without digits, so a condition that was translated a
    // second time and landed on them would lose all its hits.
    for (int k = 1; k <= 26; ++k)
      records.push_back({{hf::subject, "件名"},
                         {c.field, k <= 25 ? std::string(c.text) + "00" : "1"},
                         {hf::workComment, "コメント"},
                         {hf::extraItem1, "予備"}});
    ListScreen& list = openWith(records, {{sh::extraHistoryListsEnabled, "1"}});
    condition(0, c.column, c.text);
    list.Command4.click();
    EXPECT_EQ(list.hitCount, 25);
    // The row now holds the field number, 56 for column 53, and no longer the column that was
    // clicked.
    EXPECT_EQ(list.MSFlexGrid1.textMatrix(0, 0), " " + std::to_string(c.field));
    // The re-filter reads the same row again, so this is where a second translation would show.
    list.Command46.click();
    EXPECT_EQ(list.hitCount, 25);
    EXPECT_EQ(list.MSFlexGrid1.textMatrix(0, 0), " " + std::to_string(c.field));
  }
}

// Column 56 is written back as 77, a number that translates to itself, so the re-filter finds the
// same 26 records.
TEST_F(HistoryFilterTest, AConditionOnColumn56TestsTheWorkCommentAndShows77) {
  std::vector<Fields> records;
  for (int k = 1; k <= 26; ++k) records.push_back({{hf::subject, "件名"}, {hf::workComment, "部品手配済み"}});
  ListScreen& list = openWith(records);
  condition(0, 56, "手配");
  list.Command4.click();
  EXPECT_EQ(list.MSFlexGrid1.textMatrix(0, 0), " 77");
  EXPECT_EQ(list.hitCount, 26);
  list.Command46.click();
  EXPECT_EQ(list.hitCount, 26);
}

// The records have no completion state, so the start in the unfinished-only mode finds nothing and
// gives its message. The reset must then clear the mode, its labels and the button colour whatever
// the start left behind.
TEST_F(HistoryFilterTest, ResetShowsTheWholeListAndEndsTheModes) {
  ListScreen& list = openWith(subjects({"ポンプ", "モーター", "ポンプ"}));
  list.Command32.click();
  condition(0, hf::subject, "ポンプ");
  run([](ListScreen& l) { l.MSFlexGrid1.setTextMatrix(0, 2, "ポンプ"); });
  messages.expect("保全履歴確認", "未完了のデータが確認できません。　");
  list.Command4.click();
  list.Command7.click();
  EXPECT_EQ(list.unfinishedOnly, 0);
  EXPECT_FALSE(list.Picture18.visible);
  EXPECT_FALSE(list.Command41.visible);
  EXPECT_EQ(list.Command32.backColor, 0xFFC0C0);
  EXPECT_TRUE(list.Command5.visible);
  EXPECT_EQ(shownRecords(), (std::vector<std::string>{" 1", " 2", " 3"}));
  EXPECT_EQ(list.Label3.caption, "総数  3");
  EXPECT_EQ(list.MSFlexGrid1.textMatrix(0, 2), "ポンプ");  // the conditions stay until "絞　込"
}

// The current cell supplies column and title in each case, but the text only when filterStartEmpty
// is "0" and the column is not 1, although the record does have a date. The current condition row
// follows from that: row 1 when row 0 received a text, otherwise row 0, which still needs one.
TEST_F(HistoryFilterTest, OpeningTheConditionsPreFillsRowZeroFromTheCurrentCell) {
  struct Case {
    int column;
    std::string startEmpty;
    std::string text;
    int currentRow;
  } cases[] = {
      {hf::subject, "0", "ポンプ", 1},
      {hf::subject, "1", "", 0},
      {1, "0", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " " + c.startEmpty);
    std::filesystem::remove(historyPath());
    writeShared({{sh::filterStartEmpty, c.startEmpty}});
    addHistory({{hf::subject, "ポンプ"}, {hf::occurrenceDate, "2026/04/01"}});
    start();
    ListScreen& list = open(kHistoryMode);
    run([&](ListScreen& l) {
      l.f8Grid1.setRow(1);
      l.f8Grid1.setCol(c.column);
    });
    list.Command5.click();
    // Still without the leading blank here; the padded form is written when the filter is started.
    EXPECT_EQ(list.MSFlexGrid1.textMatrix(0, 0), std::to_string(c.column));
    EXPECT_EQ(list.MSFlexGrid1.textMatrix(0, 1), list.f8Grid1.textMatrix(0, c.column));
    EXPECT_EQ(list.MSFlexGrid1.textMatrix(0, 2), c.text);
    EXPECT_EQ(list.MSFlexGrid1.row(), c.currentRow);
    // Opening the conditions moves the list to its heading row, so the cell has to be read before
    // that.
    EXPECT_EQ(list.f8Grid1.row(), 0);
    EXPECT_EQ(list.Label3.caption, " 絞込設定中");
    EXPECT_EQ(list.Command41.caption, "絞込中");
    EXPECT_FALSE(list.Command8.visible);
  }
}

}  // namespace
}  // namespace lists::testing
