// The detail-text panel: its captions come from the settings at every opening; the editor laid
// over a clicked row commits its line on Enter into the grid and the entry and moves on to the
// next row of the same grid, from the last back to the first.
#include <gtest/gtest.h>

#include <string>

#include "history_fixture.h"
#include "store/shared_messages.h"

namespace history::testing {
namespace {

class DetailTexts : public HistoryScreenTest {
 protected:
  HistoryEntryScreen& openPanel() {
    writeShared({{sh::subjectDetailCaption, "件名の詳細"}});
    Fields fields{{hf::workItem, "定期点検"}};
    for (int k = 0; k < 9; ++k) fields[hf::subjectDetail1 + k] = "行" + std::to_string(k + 1);
    addHistory(fields);
    start();
    HistoryEntryScreen& f = open(0);
    f.Command37.click();
    return f;
  }
  void enter(HistoryEntryScreen& f, const std::string& line) {
    f.Text4.userEdit(line);
    f.Text4.typeKey(kEnter);
  }
};

TEST_F(DetailTexts, ThePanelOpensWithTheStoredCaptionsAndClosesWithoutCommitting) {
  HistoryEntryScreen& f = openPanel();
  EXPECT_TRUE(f.Picture20.visible);
  EXPECT_EQ(f.Label39.caption, "件名の詳細");
  EXPECT_EQ(f.Label40.caption, "原因内容詳細");
  EXPECT_EQ(f.Label41.caption, "処置対策詳細");
  EXPECT_EQ(state().historyColumnTitles[68], "件名の詳細");
  EXPECT_EQ(f.MSFlexGrid5.textMatrix(1, 0), "行5");

  f.MSFlexGrid5.click(1, 0);
  f.Text4.userEdit("書きかけ");
  f.Command38.click();
  EXPECT_FALSE(f.Picture20.visible);
  EXPECT_EQ(state().historyEntry[hf::causeDetail1 + 1], "行5");
  EXPECT_EQ(state().modifiedFlag, 0);
}

TEST_F(DetailTexts, EnterCommitsTheLineAndCyclesThroughTheRowsOfItsGrid) {
  const int tops[3][3] = {{600, 950, 1300}, {2280, 2630, 2980}, {3950, 4290, 4660}};
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n + 1);
    HistoryEntryScreen& f = openPanel();
    screen::Grid& g = n == 0 ? f.MSFlexGrid4 : n == 1 ? f.MSFlexGrid5 : f.MSFlexGrid6;
    const int base = hf::subjectDetail1 + 3 * n;
    g.click(1, 0);
    EXPECT_TRUE(f.Text4.visible);
    EXPECT_EQ(f.Text4.text(), "行" + std::to_string(3 * n + 2));
    EXPECT_EQ(f.Text4.top, tops[n][1]);
    EXPECT_EQ(f.Text4.backColor, kRecommended);

    enter(f, "  軸の摩耗  ");
    EXPECT_EQ(g.textMatrix(1, 0), "軸の摩耗");
    EXPECT_EQ(state().historyEntry[base + 1], "軸の摩耗");
    EXPECT_EQ(state().modifiedFlag, 1);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(f.Text4.top, tops[n][2]);
    EXPECT_EQ(f.Text4.text(), "行" + std::to_string(3 * n + 3));

    state().modifiedFlag = 0;
    enter(f, "    ");  // blanks commit an empty line
    EXPECT_EQ(state().historyEntry[base + 2], "");
    EXPECT_EQ(g.textMatrix(2, 0), "");
    EXPECT_EQ(state().modifiedFlag, 1);
    EXPECT_EQ(g.row(), 0) << "from the last row back to the first";
    EXPECT_EQ(f.Text4.top, tops[n][0]);
    EXPECT_EQ(f.Text4.text(), "行" + std::to_string(3 * n + 1));
    EXPECT_EQ(f.Text4.selStart(), 2);
    for (int other = 0; other < 9; ++other)
      if (other / 3 != n) {
        EXPECT_EQ(state().historyEntry[hf::subjectDetail1 + other], "行" + std::to_string(other + 1));
      }
  }
}

TEST_F(DetailTexts, TheEditorCommitsToTheGridItWasOpenedOn) {
  HistoryEntryScreen& f = openPanel();
  f.MSFlexGrid4.click(0, 0);
  f.Text4.userEdit("捨てる行");
  f.MSFlexGrid6.click(2, 0);  // an uncommitted edit of grid 1 is lost
  EXPECT_EQ(f.Text4.text(), "行9");
  // A lookup or a caption click in between leaves its own number in the shared status.
  state().lookupStatus = 1;
  enter(f, "締付け直し");
  EXPECT_EQ(state().historyEntry[hf::actionDetail1 + 2], "締付け直し");
  EXPECT_EQ(f.MSFlexGrid6.textMatrix(2, 0), "締付け直し");
  EXPECT_EQ(state().historyEntry[hf::subjectDetail1], "行1");
  EXPECT_EQ(f.MSFlexGrid4.textMatrix(0, 0), "行1");
}

// A line fills its 120-byte field whole; a longer one is refused with a message naming the limit,
// never cut silently.
TEST_F(DetailTexts, ALineFillsItsFieldAndALongerOneIsRefused) {
  HistoryEntryScreen& f = openPanel();
  const std::string fullLine(120, 'x');
  f.MSFlexGrid4.click(0, 0);
  enter(f, fullLine);
  EXPECT_EQ(state().historyEntry[hf::subjectDetail1], fullLine);
  store::HistoryRecord r;
  store::packHistoryRecord(state().historyEntry, state().workCommentText, r);
  store::HistoryEntry back;
  std::string comment;
  store::unpackHistoryRecord(r, back, comment);
  EXPECT_EQ(back[hf::subjectDetail1], fullLine);

  f.MSFlexGrid4.click(0, 0);
  messages.expect("登録確認", store::msg::typedTextTooLong(120));
  enter(f, std::string(150, 'y'));
  EXPECT_EQ(state().historyEntry[hf::subjectDetail1], fullLine);
}

}  // namespace
}  // namespace history::testing
