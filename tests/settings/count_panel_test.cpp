// The item count and caption panel: every row of its three grids (caption, count, picker top,
// colour, rename rule), the limits, the rename messages, the default names, a caption with a
// double quote, the registration beside another PC's writes, the close and a lowered count.
#include <gtest/gtest.h>

#include <string>

#include "settings/settings_texts.h"
#include "settings_fixture.h"
#include "store/text_routines.h"
#include "support/pc_run.h"

namespace settings::testing {
namespace {

// The colour expected on the 'B' captions, on the 'S' captions under the standard naming, and on
// the count cell of a row that has no list.
constexpr screen::Color kBlue = 0xE6D8AD;

// Opens the count panel on prepared shared settings. The helpers turn the grid numbers 1 to 3 used
// in kRows into the matching grid and combo box, so one loop can walk all three grids.
class CountPanelTest : public SettingsTest {
 protected:
  // The map is taken by value because emplace adds to it. emplace leaves an existing key alone, so
  // a test's own location limit stands, and otherwise 120 goes in, the top that kRows expects for
  // the first grid.
  InitialSettingsScreen& openCounts(std::map<int, std::string> shared = {}) {
    shared.emplace(sh::locationListMax, "120");
    prepare(shared);
    InitialSettingsScreen& w = open();
    w.Command12.click();
    return w;
  }
  // Numbers other than 1 and 2 fall through to the third grid, so a wrong number in a row would
  // test that grid instead of failing here.
  screen::Grid& grid(InitialSettingsScreen& w, int g) {
    return g == 1 ? w.MS1Grid1 : g == 2 ? w.MS2Grid2 : w.MS2Grid3;
  }
  // Must pair the numbers as grid() does: a click in a count cell of grid g is expected to open
  // picker g.
  screen::ComboBox& picker(InitialSettingsScreen& w, int g) {
    return g == 1 ? w.Combo1 : g == 2 ? w.Combo2 : w.Combo3;
  }
  // Looks for the exact text and picks the first match by its index. A missing item is a non-fatal
  // failure, so the test goes on with nothing picked.
  void pick(screen::ComboBox& box, const std::string& item) {
    for (int i = 0; i < box.listCount(); ++i)
      if (box.list(i) == item) return box.pick(i);
    ADD_FAILURE() << item << " not offered";
  }
};

// Caption colour: P pink, B light blue, S pink only with the special naming. Rename: A always,
// N never, S with the special naming, E with the extra lists.
struct Row {
  // row counts from 0. entry and list are indexes into sharedSettings, for the caption and for the
  // count. list 0 means that the row has no count, and top is then 0 too, else the number of items
  // its picker offers.
  int grid, row, entry, list, top;
  char colour, rename;
  // An index into kNotices, 0 for none. The notice is expected only when the rename really opens.
  int notice;
};
// Example: {2, 0, 152, 7, 10, 'B', 'S', 1} is the first row of the second grid. It shows entry 152
// in light blue and the count in entry 7, offers 10 counts, and opens a rename only under the
// special naming, after notice 1.
const Row kRows[] = {
    {1, 0, 30, 2, 120, 'P', 'A', 0},   {1, 1, 31, 3, 120, 'P', 'A', 0},   {1, 2, 32, 4, 120, 'P', 'A', 0},
    {1, 3, 33, 5, 120, 'P', 'A', 0},   {2, 0, 152, 7, 10, 'B', 'S', 1},   {2, 1, 59, 8, 500, 'P', 'A', 0},
    {2, 2, 60, 9, 500, 'P', 'A', 0},   {2, 3, 61, 10, 500, 'P', 'A', 0},  {2, 4, 36, 11, 500, 'P', 'A', 0},
    {2, 5, 156, 12, 500, 'P', 'A', 0}, {2, 6, 64, 13, 500, 'P', 'A', 0},  {2, 7, 94, 14, 500, 'P', 'A', 0},
    {2, 8, 75, 0, 0, 'S', 'S', 2},     {2, 9, 71, 0, 0, 'S', 'S', 2},     {2, 10, 72, 0, 0, 'S', 'S', 3},
    {2, 11, 73, 0, 0, 'S', 'S', 2},    {2, 12, 88, 0, 0, 'S', 'S', 4},    {3, 0, 139, 16, 50, 'B', 'N', 0},
    {3, 1, 140, 17, 50, 'S', 'S', 0},  {3, 2, 129, 18, 50, 'S', 'S', 0},  {3, 3, 141, 19, 50, 'S', 'S', 0},
    {3, 4, 142, 20, 100, 'S', 'S', 0}, {3, 5, 68, 21, 100, 'P', 'A', 0},  {3, 6, 69, 22, 100, 'P', 'A', 0},
    {3, 7, 143, 23, 500, 'S', 'S', 0}, {3, 8, 154, 25, 100, 'S', 'S', 0}, {3, 9, 155, 26, 500, 'S', 'A', 0},
    {3, 10, 153, 24, 50, 'S', 'A', 0}, {3, 11, 86, 27, 500, 'P', 'A', 0}, {3, 12, 164, 0, 0, 'P', 'A', 5},
    {3, 13, 165, 0, 0, 'P', 'A', 6},   {3, 14, 45, 28, 500, 'P', 'E', 0}, {3, 15, 136, 29, 500, 'P', 'A', 0},
};

// The rename notices M1 to M6 by their number.
const std::span<const std::string_view> kNotices[] = {
    {}, text::renameM1, text::renameM2, text::renameM3, text::renameM4, text::renameM5, text::renameM6};

// Walks kRows once for each naming. In each row the count cell is clicked before the caption cell,
// so the caption click also has to close a picker that is still open.
TEST_F(CountPanelTest, EveryRowShowsItsCaptionCountColourPickerAndRenameRule) {
  for (const bool special : {false, true}) {
    SCOPED_TRACE(special ? "special naming" : "standard naming");
    // The extra lists are switched on for both rounds. Without them the third grid is one row
    // shorter and the 'E' row has no caption to check.
    InitialSettingsScreen& w = openCounts({{sh::userSpecialNaming, special ? "1" : "0"},
                                           {sh::extraHistoryListsEnabled, "1"},
                                           {sh::plannedBudgetCaption, "計画予算"},
                                           {sh::extraWorkItem1Caption, "追加作業"}});
    EXPECT_EQ(w.MS2Grid3.rows(), 16);
    for (const Row& r : kRows) {
      SCOPED_TRACE(std::to_string(r.grid) + "/" + std::to_string(r.row));
      screen::Grid& g = grid(w, r.grid);
      EXPECT_EQ(g.textMatrix(r.row, 0), state().sharedSettings[r.entry]);
      // Only 'S' depends on the round: pink when special is true, light blue when it is false.
      const screen::Color colour = r.colour == 'P'   ? kPink
                                   : r.colour == 'B' ? kBlue
                                   : special         ? kPink
                                                     : kBlue;
      EXPECT_EQ(g.effectiveBackColor(r.row, 0), colour);
      g.click(r.row, 1);
      EXPECT_EQ(picker(w, r.grid).visible, r.list != 0);
      if (r.list != 0) {
        // A stored count may carry blanks which the cell does not show, so both sides are compared
        // without them.
        EXPECT_EQ(g.textMatrix(r.row, 1), store::trimBlanks(state().sharedSettings[r.list]));
        EXPECT_EQ(picker(w, r.grid).listCount(), r.top);
      } else {
        // A row without a list opens no picker, and its count cell is told apart by the colour.
        EXPECT_EQ(g.effectiveBackColor(r.row, 1), kBlue);
      }
      // 'E' can count as renamable without a further test because both rounds have the extra lists
      // enabled.
      const bool renames = r.rename == 'A' || r.rename == 'E' || (r.rename == 'S' && special);
      // The box comes up during the click below, so it has to be scripted first.
      if (renames && r.notice != 0) messages.expect("管理確認", joinLines(kNotices[r.notice]));
      g.click(r.row, 0);
      EXPECT_FALSE(picker(w, r.grid).visible);
      EXPECT_EQ(w.Text2.visible, renames);
      if (renames) {
        EXPECT_EQ(w.Text2.text(), state().sharedSettings[r.entry]);
      }
    }
  }
  // Without the extra lists, row 14 is empty and does nothing.
  InitialSettingsScreen& w = openCounts();
  // Rows count from 0, so row 14 is still inside the grid and the clicks below reach an existing
  // but empty row.
  EXPECT_EQ(w.MS2Grid3.rows(), 15);
  EXPECT_EQ(w.MS2Grid3.textMatrix(14, 0), "");
  w.MS2Grid3.click(14, 0);
  w.MS2Grid3.click(14, 1);
  EXPECT_FALSE(w.Text2.visible);
  EXPECT_FALSE(w.Combo3.visible);
}

// Covers both sources of a top: the device class limit, which counts only while its switch is "1",
// and the location limit, which can be changed on the panel itself.
TEST_F(CountPanelTest, TheLimitsSetThePickerTops) {
  InitialSettingsScreen& w =
      openCounts({{sh::deviceClassListMaxEnabled, "1"}, {sh::deviceClassListMax, "700"}});
  EXPECT_TRUE(w.Combo12.visible);
  w.MS2Grid2.click(2, 1);
  // Row 2 offers 500 in kRows. The stored limit of 700 takes its place here.
  EXPECT_EQ(w.Combo2.listCount(), 700);
  EXPECT_TRUE(w.Combo12.visible);
  // Changes the location limit in memory from 120 to 300. The picker opened next must already
  // follow it, without a registration in between.
  pick(w.Combo10, "300");
  w.MS1Grid1.click(0, 1);
  EXPECT_EQ(w.Combo1.listCount(), 300);
  EXPECT_EQ(state().sharedSettings[sh::locationListMax], "300");

  // With the switch off, the stored 700 is replaced by "0" as the panel opens, and the rows go
  // back to 500. The file gets the "0" only through Command2 below.
  InitialSettingsScreen& off =
      openCounts({{sh::deviceClassListMaxEnabled, "0"}, {sh::deviceClassListMax, "700"}});
  EXPECT_FALSE(off.Combo12.visible);
  EXPECT_EQ(state().sharedSettings[sh::deviceClassListMax], "0");
  off.MS2Grid2.click(1, 1);
  EXPECT_EQ(off.Combo2.listCount(), 500);
  off.Command2.click();
  EXPECT_EQ(rawSharedEntry(sh::deviceClassListMax), "0");
}

// Anything above 2600 is cut to 2600, and a negative limit gives the standard 500. The values 2601
// and 2600 stand on both sides of the edge, and 9E99 is far beyond what an int can hold.
TEST_F(CountPanelTest, StoredLimitsAndCountsOutOfRangeOfferNoMoreThanTheListTableHolds) {
  struct Case {
    const char* stored;
    int top;
  };
  for (const Case c :
       {Case{"9E99", 2600}, Case{"1E300", 2600}, Case{"5000000", 2600}, Case{"2000000000", 2600},
        Case{"2601", 2600}, Case{"2600", 2600}, Case{"-5", 500}, Case{"-9E99", 500}}) {
    SCOPED_TRACE(c.stored);
    // Both limits get the same text, so the second grid's picker and the first grid's picker are
    // held to the same range.
    InitialSettingsScreen& w = openCounts({{sh::deviceClassListMaxEnabled, "1"},
                                           {sh::deviceClassListMax, c.stored},
                                           {sh::locationListMax, c.stored}});
    w.MS2Grid2.click(2, 1);
    EXPECT_EQ(w.Combo2.listCount(), c.top);
    w.MS1Grid1.click(1, 1);
    EXPECT_EQ(w.Combo1.listCount(), c.top);
    // A list count read from the shared table as it stands.
    state().sharedSettings[sh::itemListCount(3)] = c.stored;
    // The row's old count is now as far out of range as the limit. The pick must still store 25,
    // and no question is scripted for it.
    pick(w.Combo1, "25");
    EXPECT_EQ(state().sharedSettings[sh::itemListCount(3)], "25");
  }
}

// Empty, zero and non-numeric limits all count as unset and give 500. Opening the panel or picking
// a count must not write that 500 back as the limit.
TEST_F(CountPanelTest, AnUnsetLocationLimitOffersTheStandardTop) {
  for (const char* unset : {"", "0", "x"}) {
    SCOPED_TRACE(unset);
    // Naming the key, even with an empty text, keeps openCounts from filling in its 120.
    InitialSettingsScreen& w = openCounts({{sh::locationListMax, unset}});
    w.MS1Grid1.click(1, 1);
    // The checks below would say nothing about a picker that never opened, so the test stops here.
    ASSERT_TRUE(w.Combo1.visible);
    EXPECT_EQ(w.Combo1.listCount(), 500);
    pick(w.Combo1, "25");
    EXPECT_EQ(state().sharedSettings[sh::itemListCount(3)], "25");
    EXPECT_EQ(state().sharedSettings[sh::locationListMax], unset) << "the limit itself is left as it is";
  }
}

// The lists of these rows do not follow the row order. Rows 0 to 7 hold lists 16 to 23, so adding
// 16 would send row 8 to list 24, while its count belongs to 25.
TEST_F(CountPanelTest, APickedCountGoesToTheListOfItsRow) {
  InitialSettingsScreen& w = openCounts();
  for (const auto& [row, list] : std::vector<std::pair<int, int>>{{8, 25}, {9, 26}, {10, 24}}) {
    w.MS2Grid3.click(row, 1);
    pick(w.Combo3, "40");
    EXPECT_EQ(state().sharedSettings[list], "40") << row;
    EXPECT_EQ(w.MS2Grid3.textMatrix(row, 1), "40");
  }
  EXPECT_EQ(state().modifiedFlag, 1);
}

// This PC changes three entries in memory, another PC then writes two others to the file, and the
// registration must leave all five in place.
TEST_F(CountPanelTest, RenamesAndCountsAreRegisteredBesideAnotherPcsEntries) {
  InitialSettingsScreen& w = openCounts();
  w.MS1Grid1.click(1, 0);
  w.Text2.userEdit("工程");
  // Key 13 is Enter, which takes the typed name over into the table and the grid and closes the
  // text box.
  w.Text2.typeKey(13);
  EXPECT_EQ(state().sharedSettings[sh::locationLevel2Caption], "工程");
  EXPECT_EQ(w.MS1Grid1.textMatrix(1, 0), "工程");
  EXPECT_FALSE(w.Text2.visible);
  w.MS2Grid3.click(5, 0);
  // The outer blanks are expected to go and the inner quotes to stay, as the read through
  // readSharedSettingsFile further down shows.
  w.Text2.userEdit(" 原因\"ハード\" ");
  w.Text2.typeKey(13);
  w.MS1Grid1.click(0, 1);
  pick(w.Combo1, "60");

  // A second program run on the same data folder. It writes after this panel has loaded its table,
  // so a registration that wrote the whole table from memory would undo its entries.
  testsupport::PcRun other(root.path(), 2, dataFolder, clock);
  ASSERT_TRUE(store::updateSharedSettings(other.app().context(), [](store::SharedSettings& t) {
    t[sh::stopAllClients] = "1";
    t[sh::locationLevel3Caption] = "設備名";
  }));

  // The help text is built from the captions in memory, so the new name of the second level
  // already stands in it before anything is registered.
  messages.expect("登録確認",
                  "①項目登録数設定画面です、項目数は枠をクリックすると\r　リストボックスが開くので、項目数を"
                  "設定します。\r"
                  "　設備情報" +
                      state().sharedSettings[30] + ",工程," + state().sharedSettings[32] + "," +
                      state().sharedSettings[33] +
                      "の数は\r　初期設定でMax1000台(標準500台）迄変更できます。\r"
                      "②設備設置位置情報　" +
                      state().sharedSettings[30] + ",工程," + state().sharedSettings[32] + "," +
                      state().sharedSettings[33] + "\r" + joinLines(text::countHelpTail));
  w.Command43.click();
  w.Command2.click();
  EXPECT_EQ(w.noticeNumber(), 1u);  // said on the window, without a box
  EXPECT_EQ(rawSharedEntry(sh::locationLevel2Caption), "工程");
  store::ProgramState read;  // as every PC reads the file: the value runs to the last quote of its line
  read.dataFolder = dataFolder;
  store::readSharedSettingsFile(read);
  EXPECT_EQ(read.sharedSettings[sh::causeHardCaption], "原因\"ハード\"");
  EXPECT_EQ(rawSharedEntry(sh::itemListCount(2)), "60");
  EXPECT_EQ(rawSharedEntry(sh::stopAllClients), "1");
  EXPECT_EQ(rawSharedEntry(sh::locationLevel3Caption), "設備名");
  EXPECT_EQ(state().modifiedFlag, 0);
  w.Command6.click();  // nothing left to register: no question
  EXPECT_FALSE(w.Picture9.visible);
  EXPECT_TRUE(w.Picture8.visible);
}

// No must take the rename back in memory as well as keep it out of the file. Yes must leave the
// new name in both.
TEST_F(CountPanelTest, TheCloseAsksForItsOwnChanges) {
  for (const int answer : {screen::vbNo, screen::vbYes}) {
    InitialSettingsScreen& w = openCounts();
    // Read after the panel opened and before the rename, so it is the value that a No has to bring
    // back.
    const std::string before = state().sharedSettings[sh::locationLevel1Caption];
    w.MS1Grid1.click(0, 0);
    w.Text2.userEdit("本社工場");
    w.Text2.typeKey(13);
    messages.expect("登録確認", "データ変更を登録しますか？", answer);
    w.Command6.click();
    EXPECT_FALSE(w.Picture9.visible);
    EXPECT_EQ(rawSharedEntry(sh::locationLevel1Caption), answer == screen::vbYes ? "本社工場" : before);
    EXPECT_EQ(state().sharedSettings[sh::locationLevel1Caption],
              answer == screen::vbYes ? "本社工場" : before);
    // Closes the window as well, so that the next round opens a fresh one.
    w.Command5.click();  // nothing unwritten is left to ask about
    EXPECT_FALSE(app->screens().isLoaded(store::window::initialSettings));
  }
}

// No keeps the captions, a rename not yet registered included, but still refills the grid and
// turns Label8 red. Yes puts the default names in memory.
TEST_F(CountPanelTest, DefaultNamesAnsweredNoChangeNothingButRefillAndMark) {
  InitialSettingsScreen& w = openCounts({{sh::locationLevel1Caption, "本社"}});
  w.MS2Grid2.click(1, 0);
  w.Text2.userEdit("大分類");
  w.Text2.typeKey(13);
  messages.expect("登録確認",
                  "ORVA設備管理システムの\r　項目名称を初期名称に戻します。\r　はい（初期名称書き換え）　　い"
                  "いえ（現状維持）",
                  screen::vbNo);
  w.Label77.click();
  EXPECT_EQ(state().sharedSettings[sh::locationLevel1Caption], "本社");
  EXPECT_EQ(w.MS2Grid2.textMatrix(1, 0), "大分類");
  EXPECT_EQ(w.Label8.backColor, 0xFFu);

  messages.expect("登録確認",
                  "ORVA設備管理システムの\r　項目名称を初期名称に戻します。\r　はい（初期名称書き換え）　　い"
                  "いえ（現状維持）",
                  screen::vbYes);
  w.Label77.click();
  const store::SharedSettings defaults = store::defaultSharedSettings();
  EXPECT_EQ(w.MS2Grid2.textMatrix(1, 0), defaults[sh::majorClassCaption]);
  w.Command6.click();  // the rename gave way to the defaults: nothing to ask
  EXPECT_EQ(rawSharedEntry(sh::majorClassCaption), defaults[sh::majorClassCaption]);
}

TEST_F(CountPanelTest, ACountLoweredBelowTheWordsIsStoredOnlyOnYes) {
  prepare();
  // Three words and the closing empty entry make the count of 4 seen below. They are written
  // before the screen opens, so it starts with them.
  writeList(20, {{"", "異音"}, {"", "振動"}, {"", "発熱"}});
  InitialSettingsScreen& w = open();
  w.Command12.click();
  w.MS2Grid3.click(4, 1);
  EXPECT_EQ(w.Combo3.text(), "4");
  // At 2 only two of the three words fit, so one drops out. The sum is the same from 4 and from 3,
  // so the same text serves both questions.
  const std::string question =
      " 項目数を2にすると、登録されている語句のうち1件がリストから外れます。\r　このまま変更しますか？";
  messages.expect("登録確認", question, screen::vbNo);
  pick(w.Combo3, "2");
  EXPECT_EQ(state().sharedSettings[sh::itemListCount(20)], "4");
  EXPECT_EQ(w.MS2Grid3.textMatrix(4, 1), "4");
  pick(w.Combo3, "3");  // the closing entry only: no word lost, no question
  EXPECT_EQ(state().sharedSettings[sh::itemListCount(20)], "3");
  messages.expect("登録確認", question, screen::vbYes);
  pick(w.Combo3, "2");
  EXPECT_EQ(state().sharedSettings[sh::itemListCount(20)], "2");
}

}  // namespace
}  // namespace settings::testing
