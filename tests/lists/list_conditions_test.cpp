// The condition panel: rows filled by list clicks in turn, typed texts and their refusal, the
// two clear buttons, the search window opened over the list with the list's code restored, the
// panel's move, and its close.
#include <string>

#include "list_fixture.h"
#include "mail/search_window.h"

namespace lists::testing {
namespace {

// Fixture for the condition panel Picture18 and its three-row grid MSFlexGrid1. A row holds a list
// column's number, its heading and the text to search for; Text1 is laid over the third cell for
// typing.
class ConditionPanelTest : public ListScreenTest {
 protected:
  // One record is enough: it lies in list row 1, under the headings in row 0, and its four fields
  // differ, so a text taken from the wrong column shows.
  ListScreen& openHistory() {
    writeShared({});
    addHistory({{hf::subject, "ポンプ異音"},
                {hf::machineNo, "M-1"},
                {hf::factoryName, "第一工場"},
                {hf::processName, "組立"}});
    start();
    ListScreen& list = open(kHistoryMode);
    list.Command5.click();
    return list;
  }
  // Joins the three cells with bars, so "2|" at the start means that the row searches list column
  // 2, and "||" is a wholly empty row.
  std::string row(int r) {
    const ListScreen& l = screen();
    return l.MSFlexGrid1.textMatrix(r, 0) + "|" + l.MSFlexGrid1.textMatrix(r, 1) + "|" +
           l.MSFlexGrid1.textMatrix(r, 2);
  }
};

TEST_F(ConditionPanelTest, ListClicksFillTheRowsInTurnAndAFourthOverwritesTheFirst) {
  ListScreen& list = openHistory();
  // Headings are read from the list, so the test does not depend on their wording.
  const std::string subject = list.f8Grid1.textMatrix(0, hf::subject);
  const std::string machine = list.f8Grid1.textMatrix(0, hf::machineNo);
  const std::string factory = list.f8Grid1.textMatrix(0, hf::factoryName);
  // "絞　込" left the list on its heading row: a click on a heading takes the heading as text.
  list.f8Grid1.click(0, hf::factoryName);
  list.f8Grid1.click(1, hf::subject);
  list.f8Grid1.click(1, hf::machineNo);
  EXPECT_EQ(row(0), "4|" + factory + "|" + factory);
  EXPECT_EQ(row(1), "2|" + subject + "|ポンプ異音");
  EXPECT_EQ(row(2), "3|" + machine + "|M-1");
  // After the third row is filled the selection goes back to row 0, which is why the fourth click
  // overwrites the first condition.
  EXPECT_EQ(list.MSFlexGrid1.row(), 0);
  EXPECT_EQ(list.MSFlexGrid1.col(), 2);
  EXPECT_EQ(list.f8Grid1.focusRect, 0);

  list.f8Grid1.click(1, hf::processName);
  EXPECT_EQ(row(0), "5|" + list.f8Grid1.textMatrix(0, hf::processName) + "|組立");
  // The list stays on the clicked record, not on the heading row where the panel's opening had
  // left it.
  EXPECT_EQ(list.f8Grid1.row(), 1);
}

TEST_F(ConditionPanelTest, TypedTextNeedsAColumnAndTheClearButtonsDiffer) {
  ListScreen& list = openHistory();
  list.f8Grid1.click(1, hf::subject);  // row 0
  // A click on the third cell opens the box with the text already there, so a condition can be
  // corrected and not just retyped.
  list.MSFlexGrid1.click(0, 2);
  EXPECT_TRUE(list.Text1.visible);
  // The box follows the row: 90 for row 0 here and 780 for row 2 at the end of the test, which is
  // 345 a row.
  EXPECT_EQ(list.Text1.top, 90);
  EXPECT_EQ(list.Text1.left, 2040);
  EXPECT_EQ(list.Text1.text(), "ポンプ異音");

  // The blanks around the text must be dropped on Enter, or the search would look for them too.
  list.Text1.userEdit("  異音 ");
  list.Text1.typeKey(13);
  EXPECT_EQ(row(0).substr(row(0).rfind('|')), "|異音");
  EXPECT_FALSE(list.Text1.visible);
  EXPECT_EQ(list.MSFlexGrid1.row(), 1);

  // "名消" keeps the column: Enter is accepted afterwards.
  list.MSFlexGrid1.click(0, 2);
  list.Command50.click();
  EXPECT_EQ(row(0).substr(0, 2), "2|");
  EXPECT_EQ(row(0).substr(row(0).rfind('|')), "|");
  list.MSFlexGrid1.click(0, 2);
  list.Text1.userEdit("ポンプ");
  list.Text1.typeKey(13);
  EXPECT_EQ(row(0).substr(row(0).rfind('|')), "|ポンプ");

  // "行消" takes the whole row: Enter is refused.
  list.MSFlexGrid1.click(0, 2);
  list.Command48.click();
  EXPECT_EQ(row(0), "||");
  EXPECT_EQ(list.Text1.text(), "");
  list.MSFlexGrid1.click(0, 2);
  EXPECT_EQ(list.Text1.top, 90);
  list.Text1.userEdit("ポンプ");
  // With the column gone there is nothing to search in. Enter stores nothing and the box stays
  // open with the row still empty.
  messages.expect("登録確認", "検索列枠が設定されていません。　");
  list.Text1.typeKey(13);
  EXPECT_EQ(row(0), "||");
  EXPECT_TRUE(list.Text1.visible);

  list.MSFlexGrid1.click(2, 2);
  EXPECT_EQ(list.Text1.top, 780);
}

TEST_F(ConditionPanelTest, TheSearchWindowOpensUnderItsOwnCodeAndTheListKeepsItsCode) {
  // The search window is opened under a code of its own, 64 from the history list and 15 from the
  // other three. callerMode must hold the list's code again afterwards, since the list goes on
  // working by it.
  struct Case {
    int mode;
    int whileLoading;
  } cases[] = {{kHistoryMode, 64}, {kQuoteMode, 15}, {kSameWorkMode, 15}, {kLedgerMode, 15}};
  writeShared({});
  addHistories(2);
  addLedgers(2);
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ListScreen& list = open(c.mode);
    // A window left loaded by the previous case would still carry that case's code, so it is
    // unloaded to make the click load it anew.
    app->screens().unload(store::window::searchAndMail);
    // Shown first so that the check at the end proves the click hides it.
    run([](ListScreen& l) { l.Text1.visible = true; });
    run([](ListScreen& l) { l.Command55_Click(); });
    auto& search = app->screens().window<mail::SearchWindow>(store::window::searchAndMail);
    EXPECT_EQ(search.openedFor().code, c.whileLoading);
    EXPECT_EQ(search.face(), mail::Face::LocationList);
    EXPECT_EQ(state().callerMode, c.mode);
    EXPECT_FALSE(list.Text1.visible);
  }
}

TEST_F(ConditionPanelTest, ThePanelFollowsTheMouseWithinItsLimitsAndCloses) {
  ListScreen& list = openHistory();
  // A drop and a mouse press treat the position differently: the drop at 0, 8500 puts the panel at
  // 500, 8040, while the press at 3000, 8500 puts it exactly there.
  list.Picture18.dragDrop(list.f8Grid1, 0, 8500);
  EXPECT_EQ(list.Picture18.left, 500);
  EXPECT_EQ(list.Picture18.top, 8040);
  list.Picture18.mouseDown(1, 0, 3000, 8500);
  EXPECT_EQ(list.Picture18.left, 3000);
  EXPECT_EQ(list.Picture18.top, 8500);
  // Both values lie outside the limits: 15000 is held at 14160 and -3 at 0, so the panel cannot be
  // lost beyond the edge.
  list.Picture18.mouseUp(1, 0, 15000, -3);
  EXPECT_EQ(list.Picture18.left, 14160);
  EXPECT_EQ(list.Picture18.top, 0);

  // Made visible beforehand, so that the check below shows that closing the panel hides this
  // button as well.
  run([](ListScreen& l) { l.Command46.visible = true; });
  list.Command51.click();
  EXPECT_FALSE(list.Picture18.visible);
  EXPECT_FALSE(list.Command46.visible);
}

}  // namespace
}  // namespace lists::testing
