// The work grid: each row opens its editor under the work-item rules, the refusals show their
// exact messages, the hour inputs preset their combos and the call-out toggles store the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "field_entry_fixture.h"

namespace history::testing {
namespace {

// Clicks rows of the work grid SF5Grid3 and checks which editor opens: the word list (Picture1),
// the hour combos (Picture9), the call-out squares (Picture15), the year and month combos
// (Picture10) or the keypad. Each test stores a record through openStored, opens it and clicks,
// then reads the controls and state(), where callerMode and currentListNo tell what the editor was
// opened for. A refusal's message has to be announced with messages.expect before the click that
// shows it. Tests that loop over stored values delete the history file first, so that the record
// opened is the one just added.
class WorkGrid : public FieldEntryTest {
 protected:
  // Settings and record are written before start(). The emplace keeps a value the caller gave for
  // extraHistoryListsEnabled, whereas the loop over more overwrites the default fields.
  HistoryEntryScreen& openStored(std::map<int, std::string> shared, Fields more = {}) {
    shared.emplace(sh::extraHistoryListsEnabled, "1");
    writeListsAndSettings({}, std::move(shared));
    // The defaults are values the tests rely on: the cost 12345 is shown as "12,345" in row 14,
    // the short-stop count 3 is what a refused row 15 erases, and 2024/07 presets the year and
    // month combos.
    Fields fields = {{hf::subject, "件名"}, {hf::workItem, "故障修理"}, {hf::actualCost, "12345"},
                     {hf::shortStops, "3"}, {hf::stopTime, "125:30"},   {hf::extraItem1, "2024/07"}};
    for (const auto& [k, v] : more) fields[k] = v;
    addHistory(fields);
    start();
    return openAsTheMenuDoes(81, 1);
  }
  std::string failureOnly() { return " 当枠は故障修理、ちょこ停以外は入力不必要です　　　　"; }
};

enum class WorkEditor { None, List, Hours, CallOut, Keypad };

// The work item 故障修理 lets the listed rows open even with the restriction on. One screen serves the
// whole table, so each click must also put away the editor of the row before it; the four checks
// after the click fail if two are open together.
TEST_F(WorkGrid, EachRowOpensItsEditorAndAPickStoresTheRowsField) {
  struct Row {
    int row;
    WorkEditor editor;
    // For a List row this is the number expected in currentListNo; for the other editors it is the
    // code the editor is opened with.
    int listOrCode;
    // Index into historyEntry, compared for List rows after the pick.
    int field;
  } rows[] = {
      {2, WorkEditor::List, 17, 9},     {3, WorkEditor::List, 18, 10},     {4, WorkEditor::List, 19, 11},
      {5, WorkEditor::List, 20, 12},    {6, WorkEditor::List, 21, 13},     {7, WorkEditor::List, 22, 14},
      {8, WorkEditor::List, 23, 15},    {9, WorkEditor::Hours, 59, 16},    {10, WorkEditor::List, 25, 17},
      {11, WorkEditor::List, 26, 18},   {12, WorkEditor::CallOut, 53, 19}, {13, WorkEditor::List, 24, 20},
      {14, WorkEditor::Keypad, 53, 21}, {16, WorkEditor::List, 28, 67},    {17, WorkEditor::List, 29, 88},
  };
  HistoryEntryScreen& f = openStored({{sh::workItemRestriction, "1"}});
  for (const Row& c : rows) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    f.SF5Grid3.click(c.row, 1);
    EXPECT_EQ(f.Picture1.visible, c.editor == WorkEditor::List);
    EXPECT_EQ(f.Picture9.visible, c.editor == WorkEditor::Hours);
    EXPECT_EQ(f.Picture15.visible, c.editor == WorkEditor::CallOut);
    EXPECT_EQ(keypad() != nullptr, c.editor == WorkEditor::Keypad);
    // Every list row shares callerMode 53, so currentListNo is what tells them apart. pick counts
    // from 0 and defaultWord from 1: row 2 opens list 17, and its first word must land in field 9
    // and in the grid cell.
    if (c.editor == WorkEditor::List) {
      EXPECT_EQ(state().callerMode, 53);
      EXPECT_EQ(state().currentListNo, c.listOrCode);
      EXPECT_EQ(f.Picture1.left, 13340);
      EXPECT_TRUE(f.Command70.visible);
      pick(0);
      EXPECT_EQ(state().historyEntry[c.field], defaultWord(c.listOrCode, 1));
      EXPECT_EQ(f.SF5Grid3.textMatrix(c.row, 1), defaultWord(c.listOrCode, 1));
    } else if (c.editor == WorkEditor::Keypad) {
      EXPECT_EQ(keypad()->openedFor().code, 53);
      EXPECT_EQ(keypad()->Text1.text(), "12345") << "the unformatted cost";
      EXPECT_EQ(f.SF5Grid3.textMatrix(14, 1), "12,345");
    } else {
      EXPECT_EQ(state().callerMode, c.listOrCode);
    }
  }
}

TEST_F(WorkGrid, RowsRefuseWithTheirMessagesByTheWorkItem) {
  struct Case {
    const char* workItem;
    const char* restriction;
    int row;
    const char* title;  // "" when the row opens
    std::string text;
    bool opens;
  };
  // Three rules meet here. Without a work item row 2 is refused but row 1, where the item is set,
  // opens. With restriction "1" and 定期点検, rows 4, 8, 9 and 12 are refused while 3 and 10 open;
  // with "0", row 9 opens too. Row 15 opens for ちょこ停 and is refused for the other two items,
  // whatever the restriction.
  const Case cases[] = {
      {"", "0", 2, "登録確認", " 作業項目が設定されてません。　", false},
      {"", "0", 1, "", "", true},
      {"定期点検", "1", 4, "保全履歴管理確認", failureOnly(), false},
      {"定期点検", "1", 8, "保全履歴管理確認", failureOnly(), false},
      {"定期点検", "1", 9, "保全履歴管理確認", failureOnly(), false},
      {"定期点検", "1", 12, "保全履歴管理確認", failureOnly(), false},
      {"定期点検", "1", 3, "", "", true},
      {"定期点検", "1", 10, "", "", true},
      {"定期点検", "0", 5, "", "", true},
      {"定期点検", "0", 9, "", "", true},
      {"定期点検", "0", 15, "保全履歴管理確認", " 当枠はちょこ停のみの入力枠です。　　　　", false},
      {"故障修理", "1", 15, "保全履歴管理確認", " 当枠はちょこ停のみの入力枠です。　　　　", false},
      {"ちょこ停", "1", 15, "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.workItem) + " restriction " + c.restriction + " row " + std::to_string(c.row));
    std::filesystem::remove(historyPath());
    HistoryEntryScreen& f =
        openStored({{sh::workItemRestriction, c.restriction}}, {{hf::workItem, c.workItem}});
    // No message is announced for a row that should open, so a box shown there counts as a
    // mismatch.
    if (*c.title) messages.expect(c.title, c.text);
    f.SF5Grid3.click(c.row, 1);
    const bool opened =
        f.Picture1.visible || f.Picture9.visible || f.Picture15.visible || keypad() != nullptr;
    EXPECT_EQ(opened, c.opens);
    if (c.row == 2 && !c.opens) {
      EXPECT_EQ(f.SF5Grid3.row(), 1) << "the selection moves to the work item";
      EXPECT_EQ(state().lookupStatus, 1);
    }
    // The record was opened with the count 3 from openStored, so the refusal itself has to clear
    // both the field and the cell.
    if (c.row == 15 && !c.opens) {
      EXPECT_EQ(state().historyEntry[hf::shortStops], "") << "the stray count is erased";
      EXPECT_EQ(f.SF5Grid3.textMatrix(15, 1), "");
      EXPECT_EQ(state().modifiedFlag, 1) << "so the erase is registered or asked about";
    }
  }
}

// The stored time is split at the colon: "125:30" gives 125 and 30. An empty value, or "5" with no
// colon, presets 00 and 00. The hour is taken as stored, so "1:05" shows "1" although the list
// writes its low hours with two digits, such as "09".
TEST_F(WorkGrid, HourInputsPresetTheirCombosFromTheStoredTime) {
  struct Case {
    const char* special;
    int row, field;
    const char* stored;
    int code, top, hours;  // hours: entries of the hour combo
    const char* hh;
    const char* mm;
  } cases[] = {
      {"0", 9, hf::stopTime, "125:30", 59, 5400, 169, "125", "30"},
      {"0", 9, hf::stopTime, "", 59, 5400, 169, "00", "00"},
      {"1", 7, hf::causeSoft, "1:05", 66, 4500, 169, "1", "05"},
      {"1", 8, hf::countermeasure, "", 65, 5000, 201, "00", "00"},
      {"1", 10, hf::personInCharge, "5", 67, 5500, 201, "00", "00"},  // no ":mm" to cut at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " '" + c.stored + "'");
    std::filesystem::remove(historyPath());
    HistoryEntryScreen& f = openStored({{sh::userSpecialRegistration, c.special}}, {{c.field, c.stored}});
    f.SF5Grid3.click(c.row, 1);
    EXPECT_TRUE(f.Picture9.visible);
    EXPECT_FALSE(f.Picture1.visible);
    EXPECT_EQ(state().callerMode, c.code);
    EXPECT_EQ(f.Picture9.left, 13000);
    EXPECT_EQ(f.Picture9.top, c.top);
    ASSERT_EQ(f.Combo4.listCount(), c.hours);
    EXPECT_EQ(f.Combo4.list(9), "09");
    // The entries start at hour 0, so 169 of them end at "168" and 201 at "200".
    EXPECT_EQ(f.Combo4.list(c.hours - 1), std::to_string(c.hours - 1));
    EXPECT_EQ(f.Combo4.text(), c.hh);
    EXPECT_EQ(f.Combo5.text(), c.mm);
  }
}

// The work item is ちょこ停 because row 15 would open for it in the ordinary layout; that nothing
// opens here is therefore due to the special layout. Combo3 stays hidden since the value has only
// a year and a month.
TEST_F(WorkGrid, TheUserSpecialLayoutTakesAYearMonthInRow16AndLocksThreeRows) {
  HistoryEntryScreen& f = openStored({{sh::userSpecialRegistration, "1"}}, {{hf::workItem, "ちょこ停"}});
  f.SF5Grid3.click(16, 1);
  EXPECT_TRUE(f.Picture10.visible);
  EXPECT_EQ(f.Picture10.top, 6020);
  EXPECT_EQ(state().callerMode, 66);
  EXPECT_FALSE(f.Combo3.visible);
  EXPECT_EQ(f.Combo1.text(), "2024");
  EXPECT_EQ(f.Combo2.text(), "07");
  for (int row : {12, 14, 15}) {
    f.SF5Grid3.click(row, 1);
    EXPECT_FALSE(f.Picture15.visible || f.Picture10.visible || keypad() != nullptr) << row;
  }
}

// The steps depend on their order, each starting from what the last one stored: 有 to 無 is a
// change, 無 again is none, and back to 有 is a change.
TEST_F(WorkGrid, TheCallOutTogglesStoreTheFieldAndMarkOnlyAChange) {
  HistoryEntryScreen& f = openStored({}, {{hf::callOut, "有"}});
  struct Step {
    screen::Label HistoryEntryScreen::*square;
    const char* stored;
    int modified;
  } steps[] = {{&HistoryEntryScreen::Label60, "無", 1},
               {&HistoryEntryScreen::Label60, "無", 0},
               {&HistoryEntryScreen::Label61, "有", 1}};
  for (const Step& st : steps) {
    // Cleared before each click so that the flag read afterwards comes from this step alone.
    state().modifiedFlag = 0;
    f.SF5Grid3.click(12, 1);
    ASSERT_TRUE(f.Picture15.visible);
    (f.*st.square).click();
    EXPECT_EQ(state().historyEntry[hf::callOut], st.stored);
    EXPECT_EQ(f.SF5Grid3.textMatrix(12, 1), st.stored);
    EXPECT_EQ(state().modifiedFlag, st.modified);
    EXPECT_FALSE(f.Picture15.visible);
    EXPECT_EQ((f.*st.square).backColor, kSwitchOn);
    EXPECT_EQ((st.square == &HistoryEntryScreen::Label60 ? f.Label61 : f.Label60).backColor,
              screen::kButtonFace);
  }
}

}  // namespace
}  // namespace history::testing
