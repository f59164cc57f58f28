// The labour grid: every row asks for a work item first, then opens its own input (the count
// combo, the keypad with its code, the hour panel) behind the questions its value calls for;
// the survey grid beside it changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "history_fixture.h"
#include "keypad/keypad_window.h"
#include "store/messages.h"
#include "store/text_routines.h"

namespace history::testing {
namespace {

// Clicks the labour grid sf5Grid7, whose rows 0 to 3 are the worker count, the hourly rate, the
// work time and the cost, and checks which input opens and with which code in callerMode or the
// keypad. Questions are answered by script: messages.expect must name the text and the answer
// before the click that raises it. The work item is the gate for all four rows, so the tests of a
// single row store one. The last test clicks the survey grid sf5grid5, which must leave the record
// as it was.
constexpr int kYes = screen::vbYes, kNo = screen::vbNo;

class WorkTimeGrid : public HistoryScreenTest {
 protected:
  // The record is on file before the program starts. A test that calls this in a loop deletes the
  // history file first, or the earlier record would still be there.
  HistoryEntryScreen& openWith(const Fields& fields) {
    writeShared({});
    addHistory(fields);
    start();
    return open(0);
  }
  // The code the keypad was opened with, or -1 when it is not open.
  int keypadCode() {
    // The cast also gives null for a loaded window of another type, so -1 means that no real
    // KeypadWindow is open.
    auto* keypad = dynamic_cast<keypad::KeypadWindow*>(app->screens().loadedWindow(store::window::keypad));
    return keypad ? keypad->openedFor().code : -1;
  }
};

// The work item gets the clicks past the gate, and 3500 is the rate the keypad tests expect to
// find preloaded.
const Fields kWork = {{hf::workItem, "定期点検"}, {hf::workerCount, "3"}, {hf::labourRatePerHour, "3500"}};

// Count and time are filled in so that the missing work item is the only reason to refuse. Each
// click shows the message once and moves the selection of SF5Grid3 to its row 1, while callerMode
// stays 0 and no input opens.
TEST_F(WorkTimeGrid, WithoutAWorkItemEveryRowOnlyPointsToTheWorkItem) {
  HistoryEntryScreen& f = openWith({{hf::workerCount, "3"}, {hf::workTime, "01:00"}});
  for (int row = 0; row <= 3; ++row) {
    SCOPED_TRACE(row);
    messages.expect(kConfirm, " 作業項目が入力されてません。　");
    f.sf5Grid7.click(row, 1);
    EXPECT_EQ(f.SF5Grid3.row(), 1);
    EXPECT_EQ(f.SF5Grid3.col(), 1);
    EXPECT_EQ(f.SF5Grid3.focusRect, 0);
    EXPECT_EQ(state().callerMode, 0);
    EXPECT_EQ(keypadCode(), -1);
    EXPECT_FALSE(f.Picture9.visible);
    EXPECT_EQ(f.Combo7.backColor, kPlain);
  }
}

// Only a positive number is taken over: "3" and "12" appear as they are, while "0" and "abc" fall
// back to "1".
TEST_F(WorkTimeGrid, TheCountRowPresetsTheComboOnlyFromACount) {
  const std::pair<const char*, const char*> cases[] = {{"3", "3"}, {"12", "12"}, {"0", "1"}, {"abc", "1"}};
  for (const auto& [count, combo] : cases) {
    SCOPED_TRACE(count);
    std::filesystem::remove(historyPath());
    HistoryEntryScreen& f = openWith({{hf::workItem, "定期点検"}, {hf::workerCount, count}});
    state().historyEntry[hf::workerCount] = count;  // as stored, before the painter's default
    f.sf5Grid7.click(0, 1);
    EXPECT_EQ(f.Combo7.text(), combo);
    EXPECT_EQ(f.Combo7.backColor, kRequired);
    EXPECT_EQ(f.sf5Grid7.focusRect, 0);
    EXPECT_EQ(state().callerMode, 60);
    EXPECT_EQ(state().clickedRow, 0);
    EXPECT_EQ(state().clickedCol, 1);
  }
}

// The first click goes to column 0 yet the selection must end in column 1, where the value stands.
// Picture1 is shown beforehand so that the check for its hiding can fail.
TEST_F(WorkTimeGrid, TheRateRowOpensTheKeypadWithCode60AndTheRatePreloaded) {
  HistoryEntryScreen& f = openWith(kWork);
  run([](HistoryEntryScreen& s) { s.Picture1.visible = true; });
  f.sf5Grid7.click(1, 0);
  EXPECT_EQ(keypadCode(), 60);
  EXPECT_FALSE(f.Picture1.visible);
  EXPECT_EQ(f.sf5Grid7.row(), 1);
  EXPECT_EQ(f.sf5Grid7.col(), 1);
  EXPECT_EQ(f.sf5Grid7.focusRect, 0);

  // A keypad with its text box gets the rate to start from.
  struct Keypad : screen::Form {
    Keypad() : Form("Form12") {}
    screen::TextBox Text1{*this, "Text1"};
  };
  // The next click must build its window through this factory: the cast below succeeds only if the
  // loaded window is this struct and not the keypad that the first click opened.
  app->screens().registerWindow("Form12", [] { return std::make_unique<Keypad>(); });
  f.sf5Grid7.click(1, 1);
  auto* keypad = dynamic_cast<Keypad*>(app->screens().loadedWindow(store::window::keypad));
  ASSERT_NE(keypad, nullptr);
  EXPECT_EQ(keypad->Text1.text(), "3500");
}

// The keypad shows the page's rate selected: a rate typed into its box replaces it, and the page
// registers the rate as typed.
TEST_F(WorkTimeGrid, ARateTypedOnTheKeypadReplacesThePagesRate) {
  Fields page = kWork;
  // insert leaves the fields already in kWork alone. The added fields and the ledger entry for
  // M-100 complete the page for the registration by Command5 at the end.
  page.insert({{hf::subject, "油漏れ修理"},
               {hf::machineNo, "M-100"},
               {hf::occurrenceDate, "2026/04/07"},
               {hf::personInCharge, "山田太郎"}});
  addLedger("M-100");
  HistoryEntryScreen& f = openWith(page);
  f.sf5Grid7.click(1, 1);
  auto& keypad = app->screens().window<keypad::KeypadWindow>(store::window::keypad);
  ASSERT_EQ(keypad.Text1.text(), "3500");
  keypad.Text1.click();
  // The box holds "3500" selected, so the typing replaces it instead of being joined to it. Enter
  // (key 13) hands the value over: the field gets "2500" without the comma, and the grid shows
  // "2,500".
  keypad.Text1.typeText("2,500");
  keypad.Text1.typeKey(13);
  EXPECT_EQ(state().historyEntry[hf::labourRatePerHour], "2500");
  EXPECT_EQ(f.sf5Grid7.textMatrix(1, 1), "2,500");
  f.Command5.click();
  EXPECT_EQ(store::cutAtNulAndTrim(historyAt(1)[hf::labourRatePerHour]), "2500");
}

// The question comes before the keypad. After a No the keypad stays closed and callerMode is 60;
// the same click answered Yes opens it with code 61.
TEST_F(WorkTimeGrid, TheCostRowOpensTheKeypadWithCode61OnlyAfterAYes) {
  HistoryEntryScreen& f = openWith(kWork);
  messages.expect(kConfirm, "自動計算された値をを変更しますか？　", kNo);
  f.sf5Grid7.click(3, 1);
  EXPECT_EQ(keypadCode(), -1);
  EXPECT_EQ(state().callerMode, 60);

  messages.expect(kConfirm, "自動計算された値をを変更しますか？　", kYes);
  f.sf5Grid7.click(3, 1);
  EXPECT_EQ(keypadCode(), 61);
  EXPECT_EQ(f.sf5Grid7.row(), 3);
  EXPECT_EQ(f.sf5Grid7.focusRect, 0);
}

// The members after panel are compared only when panel is true, so the cases answered No hold
// zeros and empty strings there.
struct WorkTimeCase {
  const char* name;
  Fields dates;          // work start and end dates and times
  const char* workTime;  // field 52
  const char* question;  // nullptr: none
  int answer;
  bool panel;
  int left, top;
  bool cancelButton;
  const char *hours, *minutes;
};

// A stored time counts as computed when all four start and end values are present: 2026/04/01
// 08:00 to 2026/04/06 11:45 is five days and 3:45, that is 123:45. With the clock times missing it
// counts as entered by hand and gets the other question. An empty time opens the panel without
// asking. Only the computed case moves the panel to 12300/4300 and shows Command80.
TEST_F(WorkTimeGrid, TheWorkTimeRowAsksByHowTheTimeCameAndPresetsThePanel) {
  const Fields all = {{hf::workStartDate, "2026/04/01"},
                      {hf::workStartTime, "08:00"},
                      {hf::workEndDate, "2026/04/06"},
                      {hf::workEndTime, "11:45"}};
  const Fields someMissing = {{hf::workStartDate, "2026/04/01"}, {hf::workEndDate, "2026/04/01"}};
  // The cases keep pointers into this string, so it has to outlive the table.
  const std::string computed = std::string("既に計算値の作業時間が登録されてますが\r　変更しますか？");
  const WorkTimeCase cases[] = {
      {"computed, Yes", all, "123:45", computed.c_str(), kYes, true, 12300, 4300, true, "123", "45"},
      {"computed, No", all, "123:45", computed.c_str(), kNo, false, 0, 0, false, "", ""},
      {"by hand, Yes", someMissing, "05:30", "　作業時間を登録しますか？", kYes, true, 13000, 5000, false,
       "05", "30"},
      {"by hand, No", someMissing, "05:30", "　作業時間を登録しますか？", kNo, false, 0, 0, false, "", ""},
      {"empty", all, "", nullptr, 0, true, 13000, 5000, false, "00", "00"},
  };
  for (const WorkTimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(historyPath());
    Fields fields = kWork;
    fields.insert(c.dates.begin(), c.dates.end());
    fields[hf::workTime] = c.workTime;
    HistoryEntryScreen& f = openWith(fields);
    // Both are made visible first, so that the click has to hide Picture1, and Command80 too where
    // no cancel button is expected.
    run([](HistoryEntryScreen& s) {
      s.Picture1.visible = true;
      s.Command80.visible = true;
    });
    if (c.question) messages.expect(kConfirm, c.question, c.answer);
    f.sf5Grid7.click(2, 1);
    // These checks stand before the branch on panel because they hold after a No as well: the
    // code, the filled hour list and the move in MSFlexGrid1 do not wait for the answer.
    EXPECT_EQ(state().callerMode, 63);
    EXPECT_EQ(f.Combo4.listCount(), 169);
    EXPECT_EQ(f.Combo4.list(9), "09");
    EXPECT_EQ(f.Combo4.list(168), "168");
    EXPECT_EQ(f.MSFlexGrid1.row(), 3) << "the work end time is made current";
    EXPECT_EQ(f.MSFlexGrid1.focusRect, 2);
    EXPECT_EQ(f.sf5Grid7.row(), 2);
    EXPECT_EQ(f.Picture9.visible, c.panel);
    if (!c.panel) {
      // This compares text, not addresses, and needs a question that is not null; the one case
      // without a question opens the panel and never gets here. A No leaves the focus frame at 2
      // for a computed time and at 0 for one entered by hand.
      EXPECT_EQ(f.sf5Grid7.focusRect, c.question == computed ? 2 : 0);
      continue;
    }
    EXPECT_EQ(f.sf5Grid7.focusRect, 0);
    EXPECT_EQ(f.Picture9.left, c.left);
    EXPECT_EQ(f.Picture9.top, c.top);
    EXPECT_EQ(f.Command80.visible, c.cancelButton);
    EXPECT_FALSE(f.Picture1.visible);
    EXPECT_EQ(f.Combo4.text(), c.hours);
    EXPECT_EQ(f.Combo5.text(), c.minutes);
    EXPECT_EQ(state().historyEntry[hf::workTime], c.workTime) << "opening changes nothing";
  }
}

TEST_F(WorkTimeGrid, TheSurveyGridOnlySaysItsValuesAreComputed) {
  HistoryEntryScreen& f =
      openWith({{hf::workItem, "故障修理"}, {hf::mtbfHours, "120"}, {hf::failureCount, "4"}});
  const store::HistoryEntry before = state().historyEntry;
  // Text2 is shown first so that its disappearance proves the reset.
  run([](HistoryEntryScreen& s) { s.Text2.visible = true; });
  for (int row = 0; row <= 5; ++row) {
    messages.expect(kConfirm, "　自動計算枠または自動集計枠です！");
    f.sf5grid5.click(row, 1);
  }
  EXPECT_FALSE(f.Text2.visible) << "the screen was reset";
  EXPECT_EQ(state().historyEntry.field, before.field);
  EXPECT_EQ(state().modifiedFlag, 0);
  EXPECT_EQ(f.sf5grid5.textMatrix(0, 1), "120");
}

}  // namespace
}  // namespace history::testing
