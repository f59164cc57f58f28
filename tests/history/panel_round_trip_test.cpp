// A field grid opens a panel and the panel's decide button stores the value: the two halves meet
// only through callerMode, the grid's current row and the combos, so each opener is walked to its
// stored field here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "field_entry_fixture.h"

namespace history::testing {
namespace {

// Each test starts from one stored record. A grid click shows Picture10 for a year-month or
// Picture9 for a time, and the combos supply the parts. The button's result is then checked in
// historyEntry, in the clicked cell and in modifiedFlag.
class PanelRoundTrip : public FieldEntryTest {
 protected:
  // The lists, settings and record are written before start(), so the screen opens with them
  // already in place.
  HistoryEntryScreen& openStored(std::map<int, std::string> shared = {}) {
    writeListsAndSettings({}, std::move(shared));
    addHistory({{hf::subject, "件名"}, {hf::workItem, "定期点検"}});
    start();
    return openAsTheMenuDoes(81, 1);
  }
  // Takes the first entry whose text matches exactly. A missing entry fails the test but does not
  // stop it, so the later checks run with the combo unchanged.
  static void choose(screen::ComboBox& box, const std::string& text) {
    for (int i = 0; i < box.listCount(); ++i)
      if (box.list(i) == text) return box.pick(i);
    ADD_FAILURE() << "no entry " << text;
  }
};

TEST_F(PanelRoundTrip, EachYearMonthRowStoresWhatThePanelDecides) {
  struct Case {
    const char* special;
    screen::Grid HistoryEntryScreen::*grid;
    int row, field;
  } cases[] = {
      {"0", &HistoryEntryScreen::SF5Grid2, 10, hf::manufactureYearMonth},
      {"0", &HistoryEntryScreen::SF5Grid2, 12, hf::installYearMonth},
      {"1", &HistoryEntryScreen::SF5Grid3, 16, hf::extraItem1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    // Each pass writes its own record through openStored, so the file of the pass before must not
    // be there to supply record 1.
    std::filesystem::remove(historyPath());
    HistoryEntryScreen& f = openStored({{sh::userSpecialRegistration, c.special},
                                        {sh::installationYearDefault, "2020"},
                                        {sh::extraHistoryListsEnabled, "1"}});
    screen::Grid& grid = f.*c.grid;
    grid.click(c.row, 1);
    ASSERT_TRUE(f.Picture10.visible);
    EXPECT_FALSE(f.Combo3.visible) << "a year-month has no day";
    // Cleared after opening, so that the 1 checked below comes from the choices or the decide
    // button.
    state().modifiedFlag = 0;
    choose(f.Combo1, "2021");
    choose(f.Combo2, "11");
    f.Command9.click();
    EXPECT_FALSE(f.Picture10.visible);
    EXPECT_EQ(state().historyEntry[c.field], "2021/11");
    EXPECT_EQ(grid.textMatrix(c.row, 1), "2021/11");
    EXPECT_EQ(state().modifiedFlag, 1);
  }
}

TEST_F(PanelRoundTrip, TheStopTimeRowStoresTheTimeAndItsMinutes) {
  HistoryEntryScreen& f = openStored();
  f.SF5Grid3.click(9, 1);
  ASSERT_TRUE(f.Picture9.visible);
  choose(f.Combo4, "02");
  choose(f.Combo5, "15");
  f.Command13.click();
  EXPECT_FALSE(f.Picture9.visible);
  EXPECT_EQ(state().historyEntry[hf::stopTime], "02:15");
  EXPECT_EQ(f.SF5Grid3.textMatrix(9, 1), "02:15");
  // 2 * 60 + 15 = 135.
  EXPECT_EQ(state().historyEntry[hf::stopMinutes], " 135");  // as the store writes numbers
  EXPECT_EQ(state().modifiedFlag, 1);
}

TEST_F(PanelRoundTrip, TheWorkTimeRowStoresTheTimeTypedByHand) {
  HistoryEntryScreen& f = openStored();
  f.sf5Grid7.click(2, 1);
  ASSERT_TRUE(f.Picture9.visible);
  // The hours go past 23 because this is a duration, not a time of day.
  choose(f.Combo4, "30");
  choose(f.Combo5, "45");
  f.Command13.click();
  EXPECT_FALSE(f.Picture9.visible);
  EXPECT_EQ(state().historyEntry[hf::workTime], "30:45");
  EXPECT_EQ(f.sf5Grid7.textMatrix(2, 1), "30:45");
  EXPECT_EQ(state().modifiedFlag, 1);
}

}  // namespace
}  // namespace history::testing
