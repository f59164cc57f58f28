// The inspection-sheet labels (tinted by their workbook, opening the output-information window),
// the narrowing and restoring of the month columns, the panel close, the help, and "閉じる" with its
// question.
#include <gtest/gtest.h>

#include <string>

#include "calendar/calendar_results_texts.h"
#include "calendar_results_fixture.h"
#include "store/shared_messages.h"

namespace calendar::testing {
namespace {

// Drives the calendar results screen with one machine whose calendar row 1 carries the work item
// the screen is opened for. Each test calls openMachine(), which stores the settings and the
// machine before the program starts, then works the controls as a user would. Message boxes are
// queued with messages.expect() before the click that raises them, in the order they appear.
// Results are read back from the controls, from state(), from the loaded windows and, where
// nothing may be written, from the bytes of the ledger.
class Sheets : public CalendarResultsTest {
 protected:
  CalendarResultsScreen& openMachine(const Fields& shared = {}, std::map<int, std::string> client = {}) {
    writeCalendarShared(shared);
    addMachine("M-1", [](store::LedgerRecord& r) { r.setCalendarWorkItem(1, "定期点検"); });
    start(std::move(client));
    return open({.workItem = "定期点検", .year = 2040, .month = 5});
  }
  // The name ends in the machine number and the calendar row, so sheetPath(2) ends in "M-1-2.xls",
  // the workbook behind the second label.
  std::string sheetPath(int row) {
    return dataFolder + "M点検表/設備点検表 第一工場 プレス工程 油圧プレス 200tプレス M-1-" +
           std::to_string(row) + ".xls";
  }
};

TEST_F(Sheets, LabelsShowWhetherTheSheetExistsAndOpenItsExplanation) {
  platform::makeFolder(dataFolder + "M点検表/");
  // The workbook has to be there before the screen opens, because the tints are checked straight
  // after opening. Three bytes are enough: the tint needs a file of that name, not a readable
  // workbook.
  platform::writeWholeFile(sheetPath(2), "xls");
  CalendarResultsScreen& f = openMachine({{sh::inspectionSheetOutput, "1"}});
  EXPECT_TRUE(f.Picture2.visible);
  EXPECT_EQ(f.f3Grid1.left, 450);
  EXPECT_EQ(f.f3Grid1.width, 17655);
  screen::Label* labels[] = {&f.Label30, &f.Label31, &f.Label32, &f.Label33, &f.Label34};
  for (int r = 1; r <= 5; ++r)
    EXPECT_EQ(labels[r - 1]->backColor, r == 2 ? kSheetPresent : kSheetAbsent) << r;

  messages.expect(kConfirm, "※点検表Excelが登録されていれば\r　コマンドSwの色が濃ピンクに変化します。");
  f.Label31.click();
  EXPECT_EQ(f.Label31.backColor, kSheetAbsent) << "light after the message even though the sheet exists";
  // The number kept is the label's calendar row counted from 1: Label31 is the second label and
  // gives 2, Label33 the fourth and gives 4.
  EXPECT_EQ(state().inspectionSheetNo, 2);
  messages.expect(kConfirm, "※点検表Excelが登録されていれば\r　コマンドSwの色が濃ピンクに変化します。");
  f.Label33.click();
  EXPECT_EQ(f.Label33.backColor, kSheetAbsent);
  EXPECT_EQ(state().inspectionSheetNo, 4);
  EXPECT_EQ(state().callerMode, 102);
  EXPECT_NE(app->screens().loadedWindow(store::window::outputInfo), nullptr);

  f.f3Grid1.click(1, 1);
  EXPECT_EQ(f.Text1.left, 800) << "beside the labels";
}

TEST_F(Sheets, NarrowUpToAMonthHeadingAndRestore) {
  CalendarResultsScreen& f = openMachine();
  messages.expect(kConfirm, store::msg::calendarShrinkHelp());
  f.Picture10.click();  // row 1 is current: only the help
  for (int m = 1; m <= 240; ++m) ASSERT_EQ(monthWidth(m), 1100);

  f.f3Grid1.click(0, 3);
  f.Picture10.click();  // not a month heading: nothing
  for (int m = 1; m <= 240; ++m) ASSERT_EQ(monthWidth(m), 1100);

  // Month m stands in grid column m + 4, so column 34 is month 30 and the first month is in column
  // 5. Column 3, clicked above, lies before the months and therefore narrows nothing.
  f.f3Grid1.click(0, 34);  // month 30
  f.narrowArrow.click();
  for (int m = 1; m <= 30; ++m) ASSERT_EQ(monthWidth(m), 0) << m;
  EXPECT_EQ(monthWidth(31), 1100);
  // The page top is the clicked grid column, 34, not the month number 30.
  EXPECT_EQ(state().pageTop, 34);
  // Column 4 is no month column; it is hidden by hand to show that the restore also gives back the
  // width of a column before the months.
  f.f3Grid1.setColWidth(4, 0);
  f.Picture3.click();
  for (int m = 1; m <= 240; ++m) ASSERT_EQ(monthWidth(m), 1100);
  EXPECT_EQ(f.f3Grid1.colWidth(4), 1100);
  EXPECT_EQ(state().pageTop, 0);
}

TEST_F(Sheets, PanelCloseHelpAndHiddenHelp) {
  CalendarResultsScreen& f = openMachine();
  f.f3Grid1.click(1, 2);
  EXPECT_TRUE(f.Picture1.visible);
  f.Picture7.click();
  EXPECT_FALSE(f.Picture1.visible);
  EXPECT_FALSE(f.Picture8.visible);
  f.f3Grid1.click(1, 2);
  ASSERT_TRUE(f.Picture1.visible);
  EXPECT_EQ(f.closeMark.container, &f.Picture7);
  f.closeMark.click();  // the mark drawn on the button answers as the button does
  EXPECT_FALSE(f.Picture1.visible);
  for (const store::msg::Box& b : store::msg::calendarHelp()) messages.expect(std::string(b.title), b.text);
  f.Command1.click();
  EXPECT_TRUE(f.Command1.visible);
  // Ends the first run, as the client setting that hides the help button is handed to start(). The
  // screen behind f belongs to that run, so the second one gets its own reference.
  app.reset();
  CalendarResultsScreen& hidden = openMachine({}, {{store::client::helpButtonsHidden, "1"}});
  EXPECT_FALSE(hidden.Command1.visible);
}

// "閉じる" and the title bar's close with marks not registered ask first: "はい" keeps the window
// with its marks, "いいえ" closes it and writes nothing; after a registration nothing is asked.
TEST_F(Sheets, CloseAsksBeforeUnregisteredMarksGo) {
  const std::string question = text::dropEditsQuestion();
  for (const bool titleBar : {false, true}) {
    SCOPED_TRACE(titleBar);
    app.reset();
    CalendarResultsScreen& f = openMachine();
    // Taken after openMachine(), which itself adds a record to the ledger; a later difference
    // could then come only from the mark or the close.
    const std::string before = ledgerBytes();
    f.Option4.pick();
    f.f3Grid1.click(1, 20);
    // Read back from the grid, so the test does not depend on which mark Option4 stands for.
    const std::string mark = cell(1, 20);
    const auto close = [&] {
      if (titleBar)
        app->screens().dispatch([&] { f.titleBarClose()->click(); });
      else
        f.Command11.click();
    };
    messages.expect(kConfirm, question, screen::vbYes);
    close();
    ASSERT_NE(app->screens().loadedWindow(store::window::calendarResults), nullptr);
    EXPECT_EQ(cell(1, 20), mark);
    EXPECT_TRUE(f.hasPendingEdits());
    EXPECT_EQ(ledgerBytes(), before);

    // A value other than 0, so that the 0 found after the close shows that closing reset it.
    state().callerMode = 301;
    messages.expect(kConfirm, question, screen::vbNo);
    close();
    EXPECT_EQ(app->screens().loadedWindow(store::window::calendarResults), nullptr);
    EXPECT_EQ(state().callerMode, 0);
    EXPECT_EQ(ledgerBytes(), before);
  }

  CalendarResultsScreen& f = openMachine();
  f.Command10.click();
  // Taken after the registration, so that the comparison below covers the close alone. No question
  // is queued for this close.
  const std::string registered = ledgerBytes();
  f.Command11.click();
  EXPECT_EQ(app->screens().loadedWindow(store::window::calendarResults), nullptr);
  EXPECT_EQ(ledgerBytes(), registered);
}

}  // namespace
}  // namespace calendar::testing
