// The history workbook's output options: the period combos from the first and last record, read
// without touching the page; the date choice and cell format saved at the click; the previous
// start date; and "開 始" handing the day numbers to the output-information window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history_fixture.h"
#include "menu/output_info_window.h"

namespace history::testing {
namespace {

// Opens the output panel (Picture29) with Command11 and checks the period it offers, the options
// it saves and what its start button hands on. Combo11 to Combo13 hold the start year, month and
// day, Combo14 to Combo16 the end, and both reach the output window as day numbers in state(). The
// date choice is kept in the shared settings, the cell format and the previous start date in this
// PC's own. Tests that loop end the program with app.reset() before deleting the history file,
// then start again on new records.
class WorkbookOutput : public HistoryScreenTest {
 protected:
  // The order of the dates is the order of the records, which matters because the panel goes by
  // the first and last record, not by the earliest and latest date. With no dates, record number 0
  // is passed.
  HistoryEntryScreen& openWithDates(const std::vector<std::string>& dates,
                                    std::map<int, std::string> client = {}) {
    for (const std::string& d : dates) addHistory({{hf::subject, "件名"}, {hf::occurrenceDate, d}});
    writeShared({});
    start(std::move(client));
    return open(81, dates.empty() ? 0 : 1);
  }
  static std::vector<std::string> items(const screen::ComboBox& c) { return c.items(); }
  static std::vector<std::string> numbers(int from, int to) {
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.push_back(std::to_string(n));
    return out;
  }
};

// The years run from the first record's to one past the last's: 2019 and 2024 give 2019 to 2025.
// When the first record is from 2024 and the last from 2019, the range would end at 2020 before it
// starts, so the lists stay empty, yet the combos still show both dates as text.
TEST_F(WorkbookOutput, PeriodCombosRunFromTheFirstRecordsYearToTheYearAfterTheLast) {
  struct Case {
    std::vector<std::string> dates;
    std::vector<std::string> years;
  };
  const Case cases[] = {
      {{"2019/04/10", "2022/01/01", "2024/12/31"}, numbers(2019, 2025)},
      {{"2024/04/10", "2019/12/31"}, {}},
      {{"2024/04/10"}, numbers(2024, 2025)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dates.front());
    HistoryEntryScreen& f = openWithDates(c.dates);
    // An edit not yet registered: reading the first and last record for the panel must not
    // overwrite it.
    run([&](HistoryEntryScreen&) { state().historyEntry[hf::subject] = "編集中"; });
    const store::HistoryEntry page = state().historyEntry;
    // The second opening shows that the lists are refilled and not added to; otherwise the months
    // would count 24.
    for (int twice = 0; twice < 2; ++twice) {
      f.Command11.click();
      ASSERT_TRUE(f.Picture29.visible);
      EXPECT_EQ(items(f.Combo11), c.years);
      EXPECT_EQ(items(f.Combo14), c.years);
      EXPECT_EQ(f.Combo12.listCount(), 12);
      EXPECT_EQ(f.Combo16.listCount(), 31);
      EXPECT_EQ(f.Combo13.list(0), "01");
      EXPECT_EQ(f.Combo13.list(30), "31");
    }
    const std::string& first = c.dates.front();
    const std::string& last = c.dates.back();
    EXPECT_EQ(f.Combo11.text() + "/" + f.Combo12.text() + "/" + f.Combo13.text(), first);
    EXPECT_EQ(f.Combo14.text() + "/" + f.Combo15.text() + "/" + f.Combo16.text(), last);
    EXPECT_EQ(state().historyOutputPeriodStart,
              HistoryEntryScreen::dayNumberOf(first.substr(0, 4), first.substr(5, 2), first.substr(8, 2)));
    EXPECT_EQ(state().historyEntry.field, page.field);
    app.reset();
    std::remove(historyPath().c_str());
  }
}

TEST_F(WorkbookOutput, AnEmptyHistoryOpensThePanelWithTheCombosAsTheyWere) {
  HistoryEntryScreen& f = openWithDates({});
  f.Command11.click();
  EXPECT_TRUE(f.Picture29.visible);
  EXPECT_EQ(f.Combo11.listCount(), 0);
  EXPECT_EQ(state().historyOutputPeriodStart, 0);
  EXPECT_EQ(f.Label47.caption, ".xls");
}

// Day numbers serve for ordering, not for counting days: January 31 to February 1 is 0.4375 and
// not 1, which fits a month of 30.4375 days less the 30 days the day number goes back. Text
// without digits gives 0.
TEST_F(WorkbookOutput, DayNumbersOrderDatesAndStepAtLeastAQuarterDayAtAMonthEnd) {
  EXPECT_DOUBLE_EQ(HistoryEntryScreen::dayNumberOf("2024", "02", "01") -
                       HistoryEntryScreen::dayNumberOf("2024", "01", "31"),
                   0.4375);
  EXPECT_LT(HistoryEntryScreen::dayNumberOf("2023", "12", "31"),
            HistoryEntryScreen::dayNumberOf("2024", "01", "01"));
  EXPECT_EQ(HistoryEntryScreen::dayNumberOf("", "x", ""), 0);
}

TEST_F(WorkbookOutput, TheDateChoiceIsSavedForEveryPcAtTheClick) {
  HistoryEntryScreen& f = openWithDates({"2024/04/10"});
  f.Command11.click();
  struct Case {
    screen::Label* square;
    int entry;
  };
  const Case cases[] = {{&f.Label76, sh::excelPeriodByWorkEnd},
                        {&f.Label80, sh::excelPeriodByCompletion},
                        {&f.Label79, sh::excelPeriodByOccurrence}};
  // The three squares exclude each other: a click must write "1" to its own entry and "0" to the
  // other two. The entries are read back while the panel is still open, so the saving cannot wait
  // for it to close.
  for (const Case& c : cases) {
    c.square->click();
    for (const Case& other : cases) {
      const bool chosen = other.entry == c.entry;
      EXPECT_EQ(rawSharedEntry(other.entry), chosen ? "1" : "0") << other.entry;
      EXPECT_EQ(other.square->backColor, chosen ? kSwitchOn : kPlain) << other.entry;
    }
    EXPECT_EQ(rawSharedEntry(sh::excelPeriodByWorkStart), "0");
  }
}

// A previous date is recalled only in the full yyyy/mm/dd form. An empty one, or "2021/7/5"
// without its zeros, falls back to the first record's 2019/04/10.
TEST_F(WorkbookOutput, StartDateFormatAndPreviousDateAreKeptPerPc) {
  struct Case {
    const char* stored;
    const char* recalled;
  };
  const Case cases[] = {{"2021/07/05", "2021/07/05"}, {"", "2019/04/10"}, {"2021/7/5", "2019/04/10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    HistoryEntryScreen& f =
        openWithDates({"2019/04/10", "2024/12/31"}, {{cl::lastHistoryExcelStartDate, c.stored}});
    f.Command11.click();
    // The years start at 2019, so index 2 is 2021. The pick saves the new start date at once, with
    // the month and day left from the first record.
    f.Combo11.pick(2);  // 2021
    EXPECT_EQ(state().clientSettings[cl::lastHistoryExcelStartDate], "2021/04/10");
    // The pick has just overwritten the setting, so the case's value is put back before Command81
    // recalls it.
    state().clientSettings[cl::lastHistoryExcelStartDate] = c.stored;
    f.Command81.click();
    EXPECT_EQ(f.Combo11.text() + "/" + f.Combo12.text() + "/" + f.Combo13.text(), c.recalled);

    const std::string before = f.Command82.caption;
    const screen::Color colourBefore = f.Command82.backColor;
    f.Command82.click();
    EXPECT_EQ(f.Command82.caption, "G/標準");
    EXPECT_EQ(f.Command82.backColor, 0xC1B6FFu);
    EXPECT_EQ(state().clientSettings[cl::excelGeneralFormat], "1");
    f.Command82.click();
    EXPECT_EQ(f.Command82.caption, before);
    EXPECT_EQ(f.Command82.backColor, colourBefore);
    EXPECT_EQ(state().clientSettings[cl::excelGeneralFormat], "0");
    app.reset();
    std::remove(historyPath().c_str());
  }
}

// Only the start year and the end day are changed; the rest comes from the first and last record.
// So 2019/04/10 becomes 2020/04/10 and 2024/12/31 becomes 2024/12/15. The history screen stays
// loaded beside the output window.
TEST_F(WorkbookOutput, StartHandsTheDayNumbersToTheOutputInformationWindow) {
  HistoryEntryScreen& f = openWithDates({"2019/04/10", "2024/12/31"});
  f.Command11.click();
  f.Combo11.setText("2020");
  f.Combo16.setText("15");
  f.Command44.click();
  EXPECT_FALSE(f.Picture29.visible);
  EXPECT_TRUE(app->screens().isLoaded("form5"));
  EXPECT_TRUE(app->screens().isLoaded("Form20"));
  EXPECT_EQ(state().callerMode, menu::outputCode::historyList);
  EXPECT_EQ(state().historyOutputPeriodStart, HistoryEntryScreen::dayNumberOf("2020", "04", "10"));
  EXPECT_EQ(state().historyOutputPeriodEnd, HistoryEntryScreen::dayNumberOf("2024", "12", "15"));
}

}  // namespace
}  // namespace history::testing
