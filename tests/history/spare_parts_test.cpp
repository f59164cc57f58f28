// The spare parts: a click opens the spare-part list and the editor over the row; Enter stores
// the typed part and moves to the next row, from the third back to the first. The same editor
// renames the spare-parts caption, stored only on Yes.
#include <gtest/gtest.h>

#include <string>

#include "history_fixture.h"

namespace history::testing {
namespace {

// Checks one text box, Text2, in its two uses over the spare-parts grid. A click on a grid row
// opens it for that part, and a click on the caption Label31 opens it for renaming, if the shared
// naming switch is on. Enter ends both: a part goes into the page's entry at once, while a caption
// goes to the shared settings only after a Yes. The tests therefore watch the entry, the modified
// flag and the shared file together, to show that neither use disturbs the other.
class SpareParts : public HistoryScreenTest {
 protected:
  HistoryEntryScreen& openWith(const std::map<int, std::string>& shared = {}) {
    writeShared(shared);
    addHistory({{hf::workItem, "定期点検"},
                {hf::sparePart1, "Vベルト"},
                {hf::sparePart2, "ベアリング"},
                {hf::sparePart3, "オイル"}});
    start();
    return open(0);
  }
  // userEdit only changes the text in the box; the Enter key is what triggers storing.
  void type(HistoryEntryScreen& f, const std::string& text) {
    f.Text2.userEdit(text);
    f.Text2.typeKey(kEnter);
  }
};

TEST_F(SpareParts, AClickOpensTheListAndTheEditorOverTheRow) {
  HistoryEntryScreen& f = openWith();
  const char* parts[] = {"Vベルト", "ベアリング", "オイル"};
  for (int row = 0; row <= 2; ++row) {
    SCOPED_TRACE(row);
    f.sf5grid8.click(row, 0);
    EXPECT_TRUE(f.Text2.visible);
    EXPECT_EQ(f.Text2.text(), parts[row]);
    // Rows are 330 high, so for row 2 the editor sits 660 below the top of the grid.
    EXPECT_EQ(f.Text2.top, f.sf5grid8.top + 330 * row) << "over the clicked row";
    EXPECT_EQ(f.Text2.left, f.sf5grid8.left);
    EXPECT_EQ(f.Text2.width, 3080);
    // The caret goes behind the last character. It is counted in characters, not bytes: "Vベルト" is
    // 4 characters but 10 bytes in UTF-8.
    EXPECT_EQ(f.Text2.selStart(), screen::charCount(parts[row]));
    EXPECT_EQ(f.sf5grid8.focusRect, 0);
    EXPECT_TRUE(f.Picture1.visible);
    EXPECT_EQ(f.Picture1.left, 8400);
    EXPECT_EQ(f.Picture1.top, 2100);
    EXPECT_GE(f.Picture1.height, f.Text10.top + f.Text10.height) << "the word box under the list shows whole";
    EXPECT_EQ(state().callerMode, 55);
    EXPECT_EQ(state().currentListNo, 27);
    EXPECT_EQ(state().clickedRow, row);
    // The part in the clicked row is also the word the list starts with, both in its word box and
    // in keyWord.
    EXPECT_EQ(f.Text10.text(), parts[row]);
    EXPECT_EQ(state().keyWord, parts[row]);
  }
}

TEST_F(SpareParts, EnterStoresThePartAndTheRowsRotate) {
  HistoryEntryScreen& f = openWith();
  const struct {
    int row;
    const char* typed;
    const char* stored;
    // Blanks around the text are trimmed, so "   " empties the part instead of being ignored. The
    // next row is row + 1, and 2 goes back to 0.
    int next;
  } steps[] = {{0, "  軸受 6204  ", "軸受 6204", 1}, {1, "   ", "", 2}, {2, "パッキン", "パッキン", 0}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.row);
    f.sf5grid8.click(s.row, 0);
    // Lowered before each step, so every single store has to raise it again.
    state().modifiedFlag = 0;
    type(f, s.typed);
    // The three parts are consecutive fields, so the grid row is the offset from sparePart1.
    EXPECT_EQ(state().historyEntry[hf::sparePart1 + s.row], s.stored);
    EXPECT_EQ(f.sf5grid8.textMatrix(s.row, 0), s.stored);
    EXPECT_EQ(f.sf5grid8.row(), s.next);
    EXPECT_EQ(state().modifiedFlag, 1);
    EXPECT_FALSE(f.Text2.visible);
    EXPECT_TRUE(f.Picture1.visible) << "the list stays open";
  }
}

TEST_F(SpareParts, OnlyEnterStoresAndTheEntryModeSurvivesTheSharedStatus) {
  HistoryEntryScreen& f = openWith();
  f.sf5grid8.click(1, 0);
  f.Text2.userEdit("ギア");
  EXPECT_EQ(state().historyEntry[hf::sparePart2], "ベアリング");
  // A settings reload or a lookup between the click and Enter leaves other values in the
  // shared status variables; the editor still stores the spare part.
  state().ioErrorState = 1;
  state().lookupStatus = 3;
  f.Text2.typeKey(kEnter);
  EXPECT_EQ(state().historyEntry[hf::sparePart2], "ギア");
  // The typed text went to the part alone and was not taken as a new caption, neither on the
  // screen nor in the shared file.
  EXPECT_EQ(f.Label31.caption, "予備品");
  EXPECT_EQ(rawSharedEntry(sh::sparePartsCaption), "予備品");
}

TEST_F(SpareParts, TheCaptionRenameIsStoredOnlyOnYes) {
  HistoryEntryScreen& f = openWith({{sh::userSpecialNaming, "1"}});
  f.Label31.click();
  EXPECT_TRUE(f.Text2.visible);
  EXPECT_EQ(f.Text2.text(), "予備品");
  EXPECT_EQ(f.Text2.left, f.sf5grid8.left);
  EXPECT_EQ(f.Text2.top, f.sf5grid8.top - 400) << "over the caption";
  EXPECT_EQ(f.Text2.width, 1920);
  // The focus rectangle differs between the uses: 2 for the caption, 0 for a part.
  EXPECT_EQ(f.sf5grid8.focusRect, 2);

  messages.expect(kConfirm, "交換部品　項目名称を変更しますか？　", screen::vbNo);
  state().ioErrorState = 0;  // as a settings reload leaves it
  // The blanks typed here are trimmed before the question is asked, as the expected text shows.
  type(f, " 交換部品 ");
  EXPECT_FALSE(f.Text2.visible);
  EXPECT_EQ(f.Label31.caption, "予備品");
  EXPECT_EQ(state().historyColumnTitles[62], "予備品");
  EXPECT_EQ(state().sharedSettings[sh::sparePartsCaption], "予備品") << "nothing enters the table on No";
  EXPECT_EQ(rawSharedEntry(sh::sparePartsCaption), "予備品");
  EXPECT_EQ(state().historyEntry[hf::sparePart1], "Vベルト") << "no spare part was touched";

  f.Label31.click();
  // After the No the editor offers the old caption again, not the refused one.
  EXPECT_EQ(f.Text2.text(), "予備品");
  messages.expect(kConfirm, "交換部品　項目名称を変更しますか？　", screen::vbYes);
  type(f, "交換部品");
  EXPECT_EQ(f.Label31.caption, "交換部品");
  EXPECT_EQ(state().historyColumnTitles[62], "交換部品");
  // Only title 62 follows the caption; 63 and 64 keep the old name.
  EXPECT_EQ(state().historyColumnTitles[63], "予備品");
  EXPECT_EQ(state().historyColumnTitles[64], "予備品");
  EXPECT_EQ(rawSharedEntry(sh::sparePartsCaption), "交換部品");
  EXPECT_EQ(state().historyEntry[hf::sparePart1], "Vベルト");
  EXPECT_EQ(state().modifiedFlag, 0) << "a caption is no edit of the entry";
}

TEST_F(SpareParts, WithoutTheNamingSwitchTheCaptionOpensNothing) {
  HistoryEntryScreen& f = openWith({{sh::userSpecialNaming, "0"}});
  // The list is shown first so that the reset caused by the click has something to hide.
  run([](HistoryEntryScreen& s) { s.Picture1.visible = true; });
  f.Label31.click();
  EXPECT_FALSE(f.Text2.visible);
  EXPECT_FALSE(f.Picture1.visible) << "the screen was reset";
}

}  // namespace
}  // namespace history::testing
