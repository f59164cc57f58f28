/*
 * Checks the pick lists, from the padded text of one item to the boxes that the history, ledger
 * and calendar screens fill. The fixture loads captions and twelve entries of list 4 into a
 * ProgramState. Each box test then sets currentListNo and calls a fill, which reads that state and
 * writes lines, captions and visibility into the controls.
 */
#include "store/pick_lists.h"

#include <gtest/gtest.h>

#include "screen/form.h"
#include "store/heading_tables.h"
#include "store/settings_entries.h"

namespace store {
namespace {

TEST(PickListsTest, ItemLayoutByScreenAndNumberOfDigits) {
  // The history text starts in the eighth column for all four numbers. The ledger text starts one
  // column earlier for one or two digits: 12 is followed by three blanks there, not four, while
  // 100 and 1000 match the history layout.
  struct Case {
    int j;
    const char* history;
    const char* ledger;
  } cases[] = {
      {4, " 4     語", " 4    語"},
      {12, " 12    語", " 12   語"},
      {100, " 100   語", " 100   語"},
      {1000, " 1000  語", " 1000  語"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pickListItem(c.j, "語", PickListLayout::HistoryScreen), c.history) << c.j;
    EXPECT_EQ(pickListItem(c.j, "語", PickListLayout::LedgerScreen), c.ledger) << c.j;
  }
}

class PickListFillTest : public ::testing::Test {
 protected:
  PickListFillTest() {
    s.sharedSettings[shared::locationLevel3Caption] = "装置名";
    s.sharedSettings[shared::personInChargeCaption] = "担当者";
    s.sharedSettings[shared::jobTypeCaption] = "職種";
    initHistoryListColumns(s);
    initLedgerListColumns(s);
    for (int j = 1; j <= 11; ++j) s.listText(4, j) = "装置" + std::to_string(j);
    s.listText(4, 12) = "";
    // The count is text with a leading blank; the count labels are expected to show it trimmed, as
    // "12".
    s.sharedSettings[shared::itemListCount(4)] = " 12";
  }
  ProgramState s;
  screen::Form form{"form5"};
  screen::PictureBox Picture1{form, "Picture1"}, Picture24{form, "Picture24"};
  screen::ListBox List1{form, "List1"};
  screen::Label Label2{form, "Label2"}, Label69{form, "Label69"}, Label14{form, "Label14"},
      Label41{form, "Label41"};
  screen::TextBox Text2{form, "Text2"};
  screen::CommandButton Command53{form, "Command53"};
  // Both groups refer to the fixture's own controls and share Picture1, List1 and Label2, so the
  // controls must be declared before them.
  HistoryPickListControls history{Picture1, Picture24, List1, Label2, Label69, Label14};
  LedgerPickListControls ledger{Picture1, Text2, List1, Label41, Label2, Command53};
};

TEST_F(PickListFillTest, HistoryScreenBoxShowsEveryEntryWithTheClosingOneLast) {
  // A line left from an earlier fill must go, or the count below would be 13.
  List1.addItem("stale");
  Picture1.visible = false;
  s.currentListNo = 4;
  fillItemListBoxForm5(s, history);
  EXPECT_TRUE(Picture1.visible);
  EXPECT_FALSE(Picture24.visible);
  ASSERT_EQ(List1.listCount(), 12);
  EXPECT_EQ(List1.list(0), " 1     装置1");
  EXPECT_EQ(List1.list(11), " 12    ");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(List1.itemData(i), i + 1) << "each line keeps its entry number";
  EXPECT_EQ(Label2.caption, "装置名");
  EXPECT_EQ(Label69.caption, "装置名");
  EXPECT_EQ(Label14.caption, "12");

  struct Case {
    int list;
    std::string caption;
  } captions[] = {
      {25, "担当者"}, {7, "職種"}, {24, s.historyColumnTitles[20]}, {27, s.historyColumnTitles[62]}};
  // The controls are not reset between lists, so Label69 still holds what the fill of list 4
  // wrote.
  for (const auto& c : captions) {
    s.currentListNo = c.list;
    fillItemListBoxForm5(s, history);
    EXPECT_EQ(Label2.caption, c.caption) << c.list;
    EXPECT_EQ(Label69.caption, "装置名") << "only the location lists set it";
  }
}

TEST_F(PickListFillTest, LedgerScreenBoxCaptionsAndTheCalendarForm) {
  s.currentListNo = 4;
  Text2.visible = true;
  fillItemListBoxForm1(s, ledger);
  EXPECT_FALSE(Text2.visible);
  EXPECT_EQ(List1.list(11), " 12   ");
  EXPECT_EQ(Label41.caption, "12");
  EXPECT_EQ(Label2.caption, "装置名");
  EXPECT_TRUE(Command53.visible);

  // The fixture sets no count for list 7, so this fill must also clear the twelve lines of list 4.
  s.currentListNo = 7;
  s.lookupStatus = 2;
  fillItemListBoxForm1(s, ledger);
  EXPECT_EQ(Label2.caption, "職種 カレンダー出力");
  EXPECT_EQ(s.lookupStatus, 0);
  EXPECT_EQ(Label41.caption, "0") << "an empty count shows 0";
  EXPECT_EQ(List1.listCount(), 0);

  s.currentListNo = 16;
  fillItemListBoxForm1(s, ledger);
  EXPECT_EQ(Label2.caption, "作業項目");
  EXPECT_FALSE(Command53.visible);
}

TEST_F(PickListFillTest, CalendarScreenBoxUsesTheHistoryLayout) {
  s.currentListNo = 4;
  fillItemListBoxForm3(s, List1);
  ASSERT_EQ(List1.listCount(), 12);
  // Index 9 is entry 10; its four blanks tell the history layout from the ledger one, which has
  // three.
  EXPECT_EQ(List1.list(9), " 10    装置10");
}

}  // namespace
}  // namespace store
