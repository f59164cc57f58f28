// The equipment and specification grids: each row opens its editor with the edit code its
// completing step reads, a pick stores the word into the row's field, and the user-special
// registration locks rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "field_entry_fixture.h"

namespace history::testing {
namespace {

class EquipmentGrids : public FieldEntryTest {
 protected:
  // Opens record 1, so a test that calls this more than once has to remove the history file first.
  // Entries in more replace the defaults, and the count of 3 and the two hourly losses of 5000 and
  // 2000 are the presets the specification test expects to see.
  HistoryEntryScreen& openStored(std::map<int, std::string> shared = {}, Fields more = {}) {
    writeListsAndSettings({}, std::move(shared));
    Fields fields = {{hf::subject, "件名"},
                     {hf::machineNo, "ABCD0001"},
                     {hf::factoryName, "第一工場"},
                     {hf::workItem, "故障修理"},
                     {hf::jobType, "機械"},
                     {hf::installedCount, "3"},
                     {hf::opportunityLossPerHour, "5000"},
                     {hf::actualLossPerHour, "2000"}};
    for (const auto& [k, v] : more) fields[k] = v;
    addHistory(fields);
    start();
    return openAsTheMenuDoes(81, 1);
  }
};

// The rows share one screen and are handled one after the other, as a user would fill them in.
TEST_F(EquipmentGrids, EachLocationRowOpensItsListAndAPickStoresTheWordAndItsCode) {
  struct Row {
    int row, list;
    bool ledgerLinkButton;
    // A pointer to member lets one loop check a different label for each row.
    screen::Label HistoryEntryScreen::*codeLabel;
  } rows[] = {{2, 2, false, &HistoryEntryScreen::Label26},
              {3, 3, true, &HistoryEntryScreen::Label27},
              {4, 4, true, &HistoryEntryScreen::Label28},
              {5, 5, true, &HistoryEntryScreen::Label29}};
  HistoryEntryScreen& f = openStored();
  for (const Row& c : rows) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    // Cleared for each row, so the 1 checked after the pick comes from this row's pick and not
    // from an earlier one.
    state().modifiedFlag = 0;
    f.SF5grid1.click(c.row, 1);
    EXPECT_EQ(state().callerMode, 51);
    EXPECT_EQ(state().currentListNo, c.list);
    EXPECT_TRUE(f.Picture1.visible);
    EXPECT_EQ(f.Picture1.left, 4560);
    EXPECT_EQ(f.Command47.visible, c.ledgerLinkButton);
    EXPECT_EQ(f.SF5grid1.focusRect, 0);
    // The fixture writes three words plus an empty closing entry and sets the stored count to 4,
    // so the list shows four lines.
    ASSERT_EQ(f.List1.listCount(), 4);
    // A location row keeps its word in the field numbered row + 2, so row 3 reads and writes field
    // 5.
    EXPECT_EQ(f.Text10.text(), state().historyEntry[c.row + 2]);
    pick(1);
    EXPECT_EQ(state().historyEntry[c.row + 2], defaultWord(c.list, 2));
    EXPECT_EQ(f.SF5grid1.textMatrix(c.row, 1), defaultWord(c.list, 2));
    EXPECT_EQ((f.*c.codeLabel).caption, "C" + std::to_string(c.list) + "-2");
    EXPECT_EQ(state().modifiedFlag, 1);
    EXPECT_FALSE(f.Picture1.visible);
    EXPECT_EQ(state().callerMode, 51) << "a pick keeps the code";
  }
  EXPECT_EQ(state().historyEntry[hf::machineNo], "ABCD0001") << "a pick never changes the machine number";
  // This label shows the code of the job type, which is picked in the other grid; no location pick
  // may fill it.
  EXPECT_EQ(f.Label10.caption, "");
}

TEST_F(EquipmentGrids, TheMachineNumberRowOpensOnlyTheMachineNumberPanel) {
  HistoryEntryScreen& f = openStored();
  // Spoils only the cell and not the entry, so the check below shows that the click writes the
  // cell again from the stored field.
  run([](HistoryEntryScreen& s) { s.SF5grid1.setTextMatrix(1, 1, "stale"); });
  f.SF5grid1.click(1, 1);
  EXPECT_TRUE(f.Picture2.visible);
  EXPECT_FALSE(f.Picture1.visible);
  EXPECT_EQ(f.SF5grid1.textMatrix(1, 1), "ABCD0001");
  EXPECT_EQ(state().callerMode, 51);
  EXPECT_TRUE(f.Combo3.visible) << "the day combo comes back after a year-month entry";
}

enum class Editor { List, Keypad, YearMonth, Count };

// Only a pick closes its list; the keypad and the panels are left open between rows. The checks
// therefore also require each click to put away the editor before it: row 10 must find the keypad
// of row 9 gone, and row 11 the year-month panel hidden.
TEST_F(EquipmentGrids, EachSpecificationRowOpensItsEditorWithItsCode) {
  struct Row {
    int row;
    Editor editor;
    int codeOrList;       // list for a pick list, keypad code for the keypad
    const char* preload;  // the keypad's readout
  } rows[] = {
      {0, Editor::List, 7, ""},         {1, Editor::List, 8, ""},        {2, Editor::List, 9, ""},
      {3, Editor::List, 10, ""},        {4, Editor::List, 11, ""},       {5, Editor::List, 12, ""},
      {6, Editor::List, 13, ""},        {7, Editor::List, 14, ""},       {8, Editor::Keypad, 521, ""},
      {9, Editor::Keypad, 520, ""},     {10, Editor::YearMonth, 52, ""}, {11, Editor::Keypad, 521, ""},
      {12, Editor::YearMonth, 52, ""},  {13, Editor::Count, 52, ""},     {14, Editor::Keypad, 52, "5000"},
      {15, Editor::Keypad, 52, "2000"},
  };
  HistoryEntryScreen& f = openStored();
  for (const Row& c : rows) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    f.SF5Grid2.click(c.row, 1);
    EXPECT_EQ(state().clickedCol, 1);
    EXPECT_EQ(state().clickedRow, c.row);
    EXPECT_EQ(f.Picture1.visible, c.editor == Editor::List);
    EXPECT_EQ(f.Picture10.visible, c.editor == Editor::YearMonth);
    EXPECT_EQ(f.Picture25.visible, c.editor == Editor::Count);
    EXPECT_EQ(keypad() != nullptr, c.editor == Editor::Keypad);
    if (c.editor == Editor::List) {
      EXPECT_EQ(state().callerMode, 52);
      EXPECT_EQ(state().currentListNo, c.codeOrList);
      EXPECT_EQ(f.Command47.visible, c.row == 2 || c.row == 3);
      pick(2);
      // Specification rows start at field 31 and list 7: row 2 uses list 9 and field 33, and the
      // third word "W9-3" must reach both the field and the cell.
      EXPECT_EQ(state().historyEntry[31 + c.row], defaultWord(c.codeOrList, 3));
      EXPECT_EQ(f.SF5Grid2.textMatrix(c.row, 1), defaultWord(c.codeOrList, 3));
    } else if (c.editor == Editor::Keypad) {
      EXPECT_EQ(keypad()->openedFor().code, c.codeOrList);
      // Only the two loss rows hand their stored amount to the keypad; the other keypad rows start
      // with an empty readout.
      EXPECT_EQ(keypad()->Text1.text(), c.preload);
    } else if (c.editor == Editor::YearMonth) {
      // The year-month entry borrows the panel of the date grids, moved next to the clicked row
      // and with its day combo hidden.
      EXPECT_EQ(f.Picture10.top, c.row == 10 ? 6500 : 7000);
      EXPECT_FALSE(f.Combo3.visible) << "year and month only";
      EXPECT_TRUE(f.Command64.visible);
      EXPECT_EQ(f.Command48.visible, c.row == 12);
    } else {
      EXPECT_EQ(f.Combo6.text(), "3");
    }
  }
  // The job type's pick set its code label and the detail-specification captions.
  EXPECT_EQ(f.Label10.caption, "C7-3");
  // The picked word itself becomes a caption here, while Label10 takes its code.
  EXPECT_EQ(f.Label67.caption, defaultWord(7, 3));
}

// The same setting locks rows in both grids, so an open editor in either one counts.
TEST_F(EquipmentGrids, TheUserSpecialRegistrationLocksItsRows) {
  HistoryEntryScreen& f = openStored({{sh::userSpecialRegistration, "1"}});
  auto anythingOpen = [&] {
    return f.Picture1.isShown() || f.Picture2.visible || f.Picture10.visible || f.Picture25.visible ||
           keypad() != nullptr;
  };
  // Clicked first, while nothing is open yet, so the check cannot be met by an editor being
  // closed.
  f.SF5grid1.click(5, 1);
  EXPECT_FALSE(anythingOpen()) << "machine name";
  f.SF5grid1.click(4, 1);
  EXPECT_TRUE(anythingOpen()) << "device name";
  // The list opened by the device name row is still showing when the loop begins with locked row
  // 0. A locked row must therefore close whatever was open as well as open nothing: row 10 follows
  // the keypad of row 9, and row 13 the year-month panel of row 12.
  for (int row = 0; row <= 15; ++row) {
    const bool locked = row == 0 || row == 4 || row == 10 || row == 11 || row == 13 || row == 14 || row == 15;
    f.SF5Grid2.click(row, 1);
    EXPECT_EQ(anythingOpen(), !locked) << "specification row " << row;
  }
}

// A usable default year fills an empty field with April of that year, so "2010" gives "2010/04". A
// stored value is never replaced, though the combo still shows the default year. With no default,
// or one that is not a year, the field stays empty and the combo shows the clock's year.
TEST_F(EquipmentGrids, AYearMonthRowFillsAnEmptyCellFromAUsableDefaultYearOnly) {
  struct Case {
    const char* defaultYear;
    const char* stored;  // field 41
    const char* cell;    // row 10 afterwards, also the field
    const char* yearShown;
    int modified;
  } cases[] = {
      {"2010", "", "2010/04", "2010", 1},
      {"2010", "2001/03", "2001/03", "2010", 0},
      {"", "", "", "2026", 0},
      {"abcd", "", "", "2026", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("default '") + c.defaultYear + "' stored '" + c.stored + "'");
    // Without this the new record would be added behind the previous case's, and opening record 1
    // would show the old values.
    std::filesystem::remove(historyPath());
    HistoryEntryScreen& f =
        openStored({{sh::installationYearDefault, c.defaultYear}}, {{hf::manufactureYearMonth, c.stored}});
    f.SF5Grid2.click(10, 1);
    EXPECT_EQ(f.SF5Grid2.textMatrix(10, 1), c.cell);
    EXPECT_EQ(state().historyEntry[hf::manufactureYearMonth], c.cell);
    EXPECT_EQ(f.Combo1.text(), c.yearShown);
    EXPECT_EQ(state().modifiedFlag, c.modified) << "a filled-in field is a change of the entry";
  }
}

TEST_F(EquipmentGrids, TheInstalledCountPanelOffersOneToFiveHundredOnceEachTime) {
  HistoryEntryScreen& f = openStored({}, {{hf::installedCount, ""}});
  // The second click must find 500 lines again and not 1000, so the combo is either refilled or
  // left as filled.
  for (int click = 0; click < 2; ++click) {
    f.SF5Grid2.click(13, 1);
    ASSERT_EQ(f.Combo6.listCount(), 500);
    EXPECT_EQ(f.Combo6.list(0), "1");
    EXPECT_EQ(f.Combo6.list(499), "500");
    EXPECT_EQ(f.Combo6.text(), "1") << "an empty count presets 1";
    EXPECT_EQ(f.Picture25.left, 3800);
    EXPECT_EQ(f.Picture25.top, 7100);
  }
}

TEST_F(EquipmentGrids, TheInstallDateHelpExplainsTheMtbfBase) {
  HistoryEntryScreen& f = openStored();
  // The help button is shown for this row only, not for the other year-month row 10.
  f.SF5Grid2.click(12, 1);
  messages.expect(
      "登録確認",
      "機器の設置年月値はMTBF基礎係数です。\r　MTBFに、この設置年月が空欄時は初期設定に設定した\r"
      "　MTBF開始年月を使用し計算が行われます.\r　※個々設備の設置年月は推定値でも登録を推奨します。");
  f.Command48.click();
}

}  // namespace
}  // namespace history::testing
