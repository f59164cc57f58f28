// The schedule face's frame: the grid layout of each period, the load step (defaults, year box,
// daily index upkeep), the period boxes stored without losing other PCs' entries, the close
// button's two states, narrowing and restore, the content width and the output button.
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "schedule_fixture.h"
#include "store/ledger_index.h"
#include "store/settings_files.h"
#include "support/pc_run.h"
#include "support/derived_files.h"

namespace calendar::testing {
namespace {

namespace cl = store::client;

// Checks what stands around the schedule on the planned-work screen: its layout, load step,
// settings and ways out. The shared settings are written before start(), because the opening reads
// them and fixes the period, the column widths and the year choices from them. The screen opens in
// schedule mode 0; Command4 opens the conditions panel and sets mode 1, which the content width
// panel depends on and which the close button ends before it leaves the screen. What a control
// stores is read back from the shared file through rawSharedEntry(), not from the program's
// memory.
TEST_F(ScheduleTest, EachPeriodLaysOutItsColumnsAndTotalHeadings) {
  struct Case {
    const char* period;
    int cols, planned;
  };
  // Twelve fixed columns come first, then one for each month or year, then the planned and actual
  // amounts: 12 + 6 + 2 = 20, 12 + 12 + 2 = 26 and 12 + 5 + 2 = 19. An empty or unreadable period
  // is laid out as the six months of "0".
  const Case cases[] = {{"0", 20, 18}, {"1", 26, 24}, {"2", 19, 17}, {"", 20, 18}, {"abc", 20, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    writeShared(scheduleSettings({{sh::schedulePeriod, c.period}}));
    start();
    PlannedWorkScreen& f = openSchedule();
    const screen::Grid& g = f.f4Grid1;
    ASSERT_EQ(g.cols(), c.cols);
    EXPECT_EQ(g.textMatrix(0, c.planned), "計画予算");
    EXPECT_EQ(g.textMatrix(0, c.planned + 1), "実施予算");
    EXPECT_EQ(g.colWidth(c.planned), 1100);
    // A year column is wider than a month column because it lists several months with their marks
    // in one cell.
    EXPECT_EQ(g.colWidth(12), c.cols == 19 ? 3650 : 1000);
    EXPECT_EQ(g.colWidth(8), 2400);
    EXPECT_EQ(g.textMatrix(0, 8), "点検・整備内容");
    EXPECT_EQ(g.textMatrix(0, 11), "周期(ヶ月)");
    EXPECT_EQ(g.rows(), 50);
    if (c.cols == 19) {
      // Until a five-year run the year headings count from this year.
      EXPECT_EQ(g.textMatrix(0, 12), " 2026年");
      EXPECT_EQ(g.textMatrix(0, 16), " 2030年");
    }
    // The stored period's box, and which run button and icons are offered.
    const int chosen = c.cols == 26 ? 1 : c.cols == 19 ? 2 : 0;
    // In the order of the stored period values 0, 1 and 2, so that the index can be compared with
    // the chosen period.
    const screen::Label* boxes[] = {&f.Label33, &f.Label34, &f.Label35};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(boxes[i]->backColor, i == chosen ? 0xC0C0FFu : 0xFFFFFFu) << i;
    // Command9 runs the two month periods and Command16 the five years; only one of them is
    // offered at a time.
    EXPECT_EQ(f.Command9.visible, chosen != 2);
    EXPECT_EQ(f.Command16.visible, chosen == 2);
    EXPECT_EQ(f.Picture2.visible, chosen != 0);
  }
}

TEST_F(ScheduleTest, TheLoadSetsDefaultsTheYearBoxAndTheSearchMonth) {
  writeShared(scheduleSettings({{sh::calendarStartYearMonth, "2015/04"},
                                {sh::scheduleContentColumnWidth, ""},
                                {sh::schedulePeriod, ""}}));
  start({{cl::elapsedTimeDisplay, "1"}});
  PlannedWorkScreen& f = openSchedule();
  EXPECT_EQ(f.caption, "点検・整備予定確認 " + state().editionText);
  // The empty stored width is replaced by the default in the program's settings, where the layout
  // finds it.
  EXPECT_EQ(state().sharedSettings[sh::scheduleContentColumnWidth], "2400");
  EXPECT_EQ(f.Label3.caption, "2015/04");
  // Twenty years from 2015/04 end in 2035/03, so the calendar touches 21 calendar years, 2015 to
  // 2035.
  ASSERT_EQ(f.Combo1.listCount(), 21);
  EXPECT_EQ(f.Combo1.list(0), "2015");
  EXPECT_EQ(f.Combo1.list(20), "2035");
  ASSERT_EQ(f.Combo2.listCount(), 12);
  EXPECT_EQ(f.Combo2.list(0), "01");
  // The search month starts at the current month of the test's clock, not at the start of the
  // calendar.
  EXPECT_EQ(f.Label2.caption, "2026/04");
  EXPECT_EQ(f.Combo1.text(), "2026");
  EXPECT_EQ(f.Combo2.text(), "04");
  EXPECT_EQ(f.Command1.caption, "終　了");
  EXPECT_EQ(f.Command3.caption, "全体集計");
  EXPECT_EQ(f.scheduleMode(), 0);
  EXPECT_FALSE(f.Picture14.visible);
  EXPECT_FALSE(f.Command5.visible);
  EXPECT_EQ(f.Label9.caption, "計画予算");
  EXPECT_TRUE(f.Label30.visible);
  EXPECT_EQ(f.Label30.caption, " 0s");
  EXPECT_EQ(f.Label30.foreColor, 0xFFFFFFu);
}

TEST_F(ScheduleTest, AMalformedCalendarStartIsToldOnceARunAndTheYearBoxStartsThisYear) {
  writeShared(scheduleSettings({{sh::calendarStartYearMonth, "abc"}}));
  start();
  // Queued once although the screen is opened twice below; the second opening must not raise the
  // box again.
  messages.expect("確認",
                  "カレンダー開始年月「abc」が年月（yyyy/mm）になっていません。\r"
                  "　年の選択は今年からの21年を表示します。初期設定で開始年月を設定してください。");
  PlannedWorkScreen& f = openSchedule();
  ASSERT_EQ(f.Combo1.listCount(), 21);
  EXPECT_EQ(f.Combo1.list(0), "2026");
  EXPECT_EQ(f.Combo1.list(20), "2046");
  openSchedule();  // not told again in this run
}

// Rebuilt at the opening unless the stored date is today, or the stored index's proof still stands
// for the ledger (the rebuild would write it again: only the date is stored).
TEST_F(ScheduleTest, TheLedgerIndexIsRebuiltUnlessTheStoredDateIsTodayOrTheLedgerUnchanged) {
  struct Case {
    const char* stored;
    bool ledgerChanged;
    bool rebuilt;
  };
  // Today is 2026/04/07 in these tests. A later date and an unreadable one count as not today,
  // just like an earlier one, and lead to a rebuild if the ledger changed. The last case has an
  // old date but an unchanged ledger, so its index is kept.
  const Case cases[] = {{"", true, true},           {"2026/04/06", true, true}, {"2026/04/07", true, false},
                        {"2026/04/08", true, true}, {"abc", true, true},        {"2026/04/06", false, false}};
  addMachine("M-1", "第一工場", {});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + (c.ledgerChanged ? ", the ledger changed since" : ""));
    // The ledger's machine, its other columns as no rebuild fills them: a reading tells itself.
    testsupport::writeProvenLedgerIndex(dataFolder, "\"M-1\",\"OLD-1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    // Has to come after the index and its proof are written; the proof then no longer stands for
    // the ledger.
    if (c.ledgerChanged) testsupport::rewrittenAsItWas(ledgerPath(), store::LedgerRecord::kLength);
    writeShared(scheduleSettings({{sh::lastIndexRebuildDate, c.stored}}));
    start();
    openSchedule();
    // Not rebuilt: the opening reads none of the stored index; the first reader that asks does.
    EXPECT_EQ(state().ledgerIndexProof.known(), c.rebuilt);
    // Stands for the first reader of the index. With today's date stored, the opening skipped the
    // rebuild although the ledger had changed, and it is this call that notices and brings the
    // index up to date.
    app->screens().dispatch([&] { store::ensureLedgerIndex(app->context()); });
    // "OLD-1" is found only in the prepared index, so it shows that the stored index was read,
    // while the factory name shows that the index was built from the ledger.
    EXPECT_EQ(state().ledgerIndex.at(1, 2), c.ledgerChanged ? "第一工場" : "OLD-1");
    // Today's date is stored in the end in each case, also in the last one, where nothing was
    // rebuilt.
    EXPECT_EQ(rawSharedEntry(sh::lastIndexRebuildDate),
              std::string(c.stored) == "2026/04/07" ? c.stored : "2026/04/07");
  }
}

TEST_F(ScheduleTest, APeriodBoxStoresItsPeriodAndKeepsWhatAnotherPcSavedMeanwhile) {
  writeShared(scheduleSettings({{sh::schedulePeriod, "0"}}));
  start();
  PlannedWorkScreen& f = openSchedule();
  {
    // The other PC saves after this screen has loaded its settings, so the copy in this program's
    // memory is out of date. If the click on the period box wrote that whole copy back, the new
    // caption would be lost.
    testsupport::PcRun other(root.path(), 2, dataFolder, clock);
    ASSERT_TRUE(store::updateSharedSettings(
        other.app().context(), [](store::SharedSettings& t) { t[sh::plannedBudgetCaption] = "予定額"; }));
  }
  f.Command4.click();
  f.Label35.click();
  EXPECT_EQ(rawSharedEntry(sh::schedulePeriod), "2");
  EXPECT_EQ(rawSharedEntry(sh::plannedBudgetCaption), "予定額");
  // A box picked by hand gets a stronger colour than the one shown for the stored period at the
  // opening, 0xC0C0FF.
  EXPECT_EQ(f.Label35.backColor, 0x8080FFu);
  EXPECT_EQ(f.Label33.backColor, 0xFFFFFFu);
  EXPECT_FALSE(f.Command9.visible);
  EXPECT_TRUE(f.Command16.visible);
  EXPECT_EQ(f.Command16.left, 360);
  EXPECT_TRUE(f.Picture2.visible);
  f.Label33.click();
  EXPECT_EQ(rawSharedEntry(sh::schedulePeriod), "0");
  EXPECT_FALSE(f.Picture2.visible);
  EXPECT_TRUE(f.Command9.visible);
}

TEST_F(ScheduleTest, TheCloseButtonResetsAShownScheduleThenGoesBackToTheMenu) {
  writeShared(scheduleSettings());
  // Month 73 counted from 2020/04 is 2026/04, the month chosen for the run below.
  addMachine("M-1", "第一工場", {{1, "点検", "定期点検", "500", "6", {{73, "○"}}}});
  start();
  PlannedWorkScreen& f = openSchedule();
  f.Command4.click();
  EXPECT_EQ(f.Command1.caption, "閉じる");
  EXPECT_EQ(f.scheduleMode(), 1);
  f.Command3.click();
  EXPECT_EQ(f.Label20.caption, "全体集計");
  f.Command8.click();  // the panel closes, the search value stays
  EXPECT_FALSE(f.Picture14.visible);
  EXPECT_EQ(f.Label20.caption, "全体集計");
  f.Command4.click();  // opening it again empties the search value
  EXPECT_EQ(f.Label20.caption, "");
  // The panel is already open here, so choose() does not press Command4, which would empty the
  // search value again.
  choose(f, "2026", "04", "全体集計");
  f.Command9.click();
  // Only the start is compared, because the grid pads the machine number with blanks.
  ASSERT_EQ(f.f4Grid1.textMatrix(1, 1).substr(0, 3), "M-1");
  EXPECT_TRUE(f.Command5.visible);

  // While a schedule mode is on, the button clears the schedule and returns to mode 0 with the
  // window still loaded. Only the second press, in mode 0, goes back to the menu.
  f.Command1.click();
  EXPECT_TRUE(app->screens().isLoaded("Form4"));
  EXPECT_EQ(f.f4Grid1.textMatrix(1, 1), "");
  EXPECT_EQ(f.f4Grid1.textMatrix(0, 1), state().ledgerColumnTitles[1]);
  EXPECT_EQ(f.Label10.caption, "");
  EXPECT_FALSE(f.Command5.visible);
  EXPECT_EQ(f.Command1.caption, "終　了");
  EXPECT_EQ(f.scheduleMode(), 0);

  f.Command1.click();
  EXPECT_FALSE(app->screens().isLoaded("Form4"));
  EXPECT_TRUE(app->screens().isLoaded("ORVAmenu"));
}

TEST_F(ScheduleTest, NarrowAndRestoreGiveTheLayoutWidthsBack) {
  struct Case {
    const char* period;
    const char* special;
    int col5, col12;
  };
  // With the special registration on, column 5 has width 0 in the layout itself, so a restore must
  // bring back 0 and not 1600. Column 12 is a month in the first two cases and a year in the
  // third.
  const Case cases[] = {{"1", "0", 1600, 1000}, {"1", "1", 0, 1000}, {"2", "0", 1600, 3650}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.period) + "/" + c.special);
    writeShared(scheduleSettings({{sh::schedulePeriod, c.period}, {sh::userSpecialRegistration, c.special}}));
    start();
    PlannedWorkScreen& f = openSchedule();
    for (int col : {5, 12, f.f4Grid1.cols() - 1}) {
      // The narrowing works on the current column, so each column is clicked first. The three are
      // a fixed column, the first period column and the actual amount at the end.
      f.f4Grid1.click(1, col);
      // The mark drawn on the picture button answers as the button does.
      if (col == 5) f.Picture15.click(); else f.narrowMark.click();
      EXPECT_EQ(f.f4Grid1.colWidth(col), 0);
    }
    EXPECT_EQ(f.narrowMark.container, &f.Picture15);
    EXPECT_EQ(f.restoreMark.caption, "＞");
    f.restoreMark.click();
    EXPECT_EQ(f.f4Grid1.colWidth(3), 1000);
    EXPECT_EQ(f.f4Grid1.colWidth(4), 1400);
    EXPECT_EQ(f.f4Grid1.colWidth(5), c.col5);
    EXPECT_EQ(f.f4Grid1.colWidth(12), c.col12);
    EXPECT_EQ(f.f4Grid1.colWidth(f.f4Grid1.cols() - 1), 1100);
  }
}

TEST_F(ScheduleTest, TheContentWidthPanelOpensOnlyWithAScheduleModeAndStoresTheWidth) {
  writeShared(scheduleSettings());
  start();
  PlannedWorkScreen& f = openSchedule();
  // Still in schedule mode 0, so the click opens nothing. Command4 below sets mode 1, and the same
  // click then opens the panel.
  f.Label1.click();
  EXPECT_FALSE(f.Picture25.visible);
  f.Command4.click();
  f.Label1.click();
  ASSERT_TRUE(f.Picture25.visible);
  EXPECT_EQ(f.Combo9.text(), "2400");
  ASSERT_EQ(f.Combo9.listCount(), 281);
  EXPECT_EQ(f.Combo9.list(280), "3800");
  // The widths go from 1000 in steps of 10: entry 50 is 1000 + 50 × 10 = 1500, and the last one,
  // entry 280, is 3800.
  f.Combo9.pick(50);  // 1500
  // Stores the width and applies it to column 8 at once, but leaves the panel open; Command49
  // closes it.
  f.Command56.click();
  EXPECT_EQ(rawSharedEntry(sh::scheduleContentColumnWidth), "1500");
  EXPECT_EQ(f.f4Grid1.colWidth(8), 1500);
  EXPECT_TRUE(f.Picture25.visible);
  f.Command49.click();
  EXPECT_FALSE(f.Picture25.visible);
}

TEST_F(ScheduleTest, HelpBoxesAndTheOutputButton) {
  writeShared(scheduleSettings());
  addMachine("M-1", "第一工場", {{1, "点検", "定期点検", "500", "6", {}}});
  start();
  PlannedWorkScreen& f = openSchedule();
  // One press of the help button raises both boxes, so they are queued in the order they appear.
  messages.expect("登録確認",
                  "カレンダー開始年から20年間設定\r予算策定、点検実施計画策定、実施状況確認等を行えます。\r"
                  "※出力種類\r　①予定・実績6ケ月間出力\r　②予定・実績12ケ月間出力\r　③予定・実績　5年間出力");
  messages.expect("登録確認", scheduleHelp2());
  f.Command6.click();
  f.Command4.click();
  choose(f, "2026", "04", "全体集計");
  // Command5 is hidden until a schedule has been run, so the run comes before the output button is
  // pressed.
  f.Command9.click();
  f.Command5.click();
  // The output button passes 107 on in callerMode to the window it opens.
  EXPECT_EQ(state().callerMode, 107);
  EXPECT_TRUE(app->screens().isLoaded("Form20"));
}

}  // namespace
}  // namespace calendar::testing
