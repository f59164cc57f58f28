// The daily face: its opening (cache, date list, boxes, stored start time), the 24-hour window and
// its edges, short times and dates, dates that are no real ones, the two date bases, the special
// registration, the start time stored without losing other PCs' entries, and closing.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "history/history_entry_screen.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/record_parts.h"
#include "schedule_fixture.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/paths.h"
#include "support/file_times.h"
#include "support/pc_run.h"
#include "support/walk_faults.h"

namespace calendar::testing {
namespace {

namespace hf = store::historyField;

class DailyReport : public ScheduleTest {
 protected:
  void addAt(const std::string& date, const std::string& time, const std::string& subject,
             testsupport::Fields more = {}) {
    more.emplace(hf::occurrenceDate, date);
    more.emplace(hf::occurrenceTime, time);
    more.emplace(hf::subject, subject);
    more.emplace(hf::machineNo, "M-1");
    more.emplace(hf::personInCharge, "田中");
    more.emplace(hf::contractor, "山田工業");
    addHistory(more);
  }
  // The face as the history screen's "日報作成" opens it.
  PlannedWorkScreen& openDaily() {
    return openWindow<PlannedWorkScreen>("Form4", [this](store::ProgramState& s) {
      store::loadSharedSettingsWithRetry(app->context());
      s.callerMode = 61;
    });
  }
  // The date and time panel, a date and start time chosen, "日報表示".
  void report(PlannedWorkScreen& f, const std::string& date, const std::string& hour,
              const std::string& minute) {
    f.Command2.click();
    f.Combo3.setText(date.substr(0, 4));
    f.Combo4.setText(date.substr(5, 2));
    f.Combo5.setText(date.substr(8, 2));
    f.Combo7.setText(hour);
    f.Combo8.setText(minute);
    f.Command10.click();
  }
  static std::vector<std::string> subjects(const screen::Grid& g) {
    std::vector<std::string> out;
    for (int r = 1; r < g.rows(); ++r) out.push_back(g.textMatrix(r, 3));
    return out;
  }
};

TEST_F(DailyReport, TheFaceOpensWithTheDatesTheCountAndTheStoredStartTime) {
  writeShared(scheduleSettings({{sh::dailyReportStartTime, ""}, {sh::dailyReportDateBasis, "1"}}));
  addAt("2019/05/01", "08:00", "一件目");
  addAt("2023/04/05", "09:00", "二件目");
  addAt("2019/05/01", "10:00", "三件目");
  addAt("", "", "日付なし");
  start({{store::client::elapsedTimeDisplay, "1"}});
  PlannedWorkScreen& f = openDaily();
  EXPECT_EQ(f.caption, "日報出力 " + state().editionText);
  EXPECT_TRUE(f.Picture6.visible);
  EXPECT_TRUE(f.Picture8.visible);
  EXPECT_FALSE(f.Picture4.visible);
  EXPECT_FALSE(f.Picture7.visible);
  EXPECT_FALSE(f.Command14.visible);
  EXPECT_EQ(f.Label37.caption, " 総数  4 件");
  ASSERT_EQ(f.Combo6.listCount(), 2);
  EXPECT_EQ(f.Combo6.list(0), "2019/05/01");  // its latest record is the newest
  EXPECT_EQ(f.Combo6.list(1), "2023/04/05");
  EXPECT_EQ(f.Combo6.text(), "2026/04/07");
  EXPECT_EQ(f.Combo3.list(0), "2019");
  EXPECT_EQ(f.Combo3.listCount(), 21);
  EXPECT_EQ(f.Label12.caption, "発生年月日");
  EXPECT_EQ(rawSharedEntry(sh::dailyReportStartTime), "00:00");
  EXPECT_EQ(f.Label13.caption, "2026/04/07 00:00");
  EXPECT_EQ(f.Combo5.text(), "07");
  EXPECT_EQ(f.f4Grid1.cols(), 13);
  EXPECT_EQ(f.f4Grid1.textMatrix(0, 1), "発生年月日");
  EXPECT_EQ(f.f4Grid1.textMatrix(0, 2), "発生時刻");
  EXPECT_EQ(f.Label29.caption, " 0s");

  f.Command2.click();
  f.Combo6.pick(1);
  EXPECT_EQ(f.Combo3.text(), "2023");
  EXPECT_EQ(f.Combo4.text(), "04");
  EXPECT_EQ(f.Combo5.text(), "05");
}

TEST_F(DailyReport, AFirstRecordYearOutOfRangeStartsTheYearBoxAtThisYear) {
  for (const char* date : {"9E99/01/01", "1E300/01/01", "-5/01/01", "-9E99/01/01", "0000/01/01"}) {
    SCOPED_TRACE(date);
    std::filesystem::remove(historyPath());
    writeShared(scheduleSettings());
    addAt(date, "08:00", "一件目");
    start();
    PlannedWorkScreen& f = openDaily();
    ASSERT_GT(f.Combo3.listCount(), 0);
    EXPECT_EQ(f.Combo3.list(0), "2026");
  }
}

// An opening walks the history and writes the cache only when the history changed since the cache
// in memory was built from it: a second opening finds it current, one after another PC's page
// walks again and lists its date.
TEST_F(DailyReport, TheCacheIsRebuiltOnlyWhenTheHistoryChangedSinceItWasBuilt) {
  writeShared(scheduleSettings({{sh::dailyReportDateBasis, "1"}}));
  addAt("2019/05/01", "08:00", "一件目");
  testsupport::ageFile(historyPath());  // its stamp then tells a later change
  start();
  const std::string cache = dataFolder + std::string(store::fileName::simpleHistoryCache);
  openDaily();
  const platform::FileStamp built = platform::fileStamp(cache);
  ASSERT_TRUE(built.exists);

  PlannedWorkScreen& again = openDaily();
  EXPECT_EQ(platform::fileStamp(cache), built) << "nothing changed: no walk, no write";
  EXPECT_EQ(again.Combo6.listCount(), 1);

  addAt("2023/04/05", "09:00", "他のPCの一件");
  PlannedWorkScreen& after = openDaily();
  EXPECT_NE(platform::fileStamp(cache), built);
  ASSERT_EQ(after.Combo6.listCount(), 2);
  EXPECT_EQ(after.Combo6.list(0), "2023/04/05");
  EXPECT_EQ(after.Label37.caption, " 総数  2 件");
}

// A new program run reads a current cache file (written a tick after the history's last change,
// a line for each record) instead of walking the history: the shared file keeps its bytes and its
// time. A cache file that cannot be made is told, and the dates still come from every record.
TEST_F(DailyReport, ANewRunReadsACurrentCacheFileAndACacheThatCannotBeMadeIsTold) {
  writeShared(scheduleSettings({{sh::dailyReportDateBasis, "1"}}));
  addAt("2019/05/01", "08:00", "一件目");
  addAt("2023/04/05", "09:00", "二件目");
  testsupport::ageFile(historyPath());
  start();
  openDaily();
  const std::string cache = dataFolder + std::string(store::fileName::simpleHistoryCache);
  const std::string bytes = platform::readWholeFile(cache);
  const platform::FileStamp written = platform::fileStamp(cache);

  start();
  PlannedWorkScreen& read = openDaily();
  EXPECT_EQ(platform::fileStamp(cache), written);
  EXPECT_EQ(platform::readWholeFile(cache), bytes);
  ASSERT_EQ(read.Combo6.listCount(), 2);
  EXPECT_EQ(read.Combo6.list(0), "2023/04/05");

  // Another PC's record, and a cache name that leads to a name in the folder so long that no
  // new file can be made beside it.
  addAt("2024/06/01", "10:00", "三件目");
  std::filesystem::remove(cache);
  std::filesystem::create_symlink(std::string(250, 'x'), cache);
  start();
  messages.expect(std::string(store::title::historyCheck),
                  store::msg::lines({text::cacheNotRebuilt1, text::cacheNotRebuilt2}));
  PlannedWorkScreen& unsaved = openDaily();
  ASSERT_EQ(unsaved.Combo6.listCount(), 3);
  EXPECT_EQ(unsaved.Combo6.list(0), "2024/06/01");
  EXPECT_EQ(unsaved.Label37.caption, " 総数  3 件");
}

TEST_F(DailyReport, TheWindowIsTheTwentyFourHoursFromTheStart) {
  struct Case {
    const char* hour;
    const char* minute;
    std::vector<std::string> listed;
  };
  writeShared(scheduleSettings({{sh::dailyReportDateBasis, "1"}}));
  addAt("2023/04/05", "00:00", "当日0時");
  addAt("2023/04/05", "22:29", "当日22:29");
  addAt("2023/04/05", "22:30", "当日22:30");
  addAt("2023/04/05", "23:59", "当日23:59");
  addAt("2023/04/06", "00:00", "翌日0時");
  addAt("2023/04/06", "22:29", "翌日22:29");
  addAt("2023/04/06", "22:30", "翌日22:30");
  start();
  PlannedWorkScreen& f = openDaily();
  const Case cases[] = {{"00", "00", {"当日0時", "当日22:29", "当日22:30", "当日23:59"}},
                        {"22", "30", {"当日22:30", "当日23:59", "翌日0時", "翌日22:29"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hour);
    report(f, "2023/04/05", c.hour, c.minute);
    EXPECT_EQ(subjects(f.f4Grid1), c.listed);
    EXPECT_EQ(f.Label13.caption, std::string("2023/04/05 ") + c.hour + ":" + c.minute);
    EXPECT_EQ(f.Label19.caption, " 対象件数  4 件");
    EXPECT_TRUE(f.Command14.visible);
    EXPECT_FALSE(f.Picture7.visible);
    EXPECT_TRUE(f.reportShown());
  }
  const screen::Grid& g = f.f4Grid1;
  EXPECT_EQ(g.textMatrix(1, 0), " 1");
  EXPECT_EQ(g.textMatrix(1, 4), "M-1");
  EXPECT_EQ(g.textMatrix(1, 11), "田中");
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(g.cellBackColorAt(r, 1).has_value(), r % 2 == 0) << r;
    EXPECT_EQ(g.cellBackColorAt(r, 12).has_value(), r % 2 == 0) << r;
    EXPECT_FALSE(g.cellBackColorAt(r, 0).has_value());
  }
}

TEST_F(DailyReport, ShortTimesCountAsMidnightAndDatesThatAreNoneAreSkippedAndCounted) {
  writeShared(scheduleSettings({{sh::dailyReportDateBasis, "1"}}));
  addAt("2023/04/05", "", "時刻なし");
  addAt("2023/04/05", "9:05", "4文字");
  addAt("2023/4/05", "10:00", "9文字の日付");
  addAt("2023/04/05", "25:70", "時刻が不正");
  addAt("2023/04/05", "12:00", "正常");
  addAt("2023/02/30", "10:00", "日付が不正");
  start();
  PlannedWorkScreen& f = openDaily();
  messages.expect("確認", "日付または時刻が正しくない保全履歴  2 件は日報に含めていません。");
  report(f, "2023/04/05", "00", "00");
  EXPECT_EQ(subjects(f.f4Grid1), (std::vector<std::string>{"時刻なし", "4文字", "正常"}));
  EXPECT_EQ(f.f4Grid1.textMatrix(1, 2), "00:00");
  EXPECT_EQ(f.f4Grid1.textMatrix(2, 2), "00:00");
}

// A large history is walked in parts side by side. A few records walked in parts list what one
// walk lists, in record order, and count the same bad records; a part that cannot read ends the
// listing where one walk ends it: nothing after the failure is listed or counted.
TEST_F(DailyReport, AHistoryWalkedInPartsListsWhatOneWalkLists) {
  writeShared(scheduleSettings({{sh::dailyReportDateBasis, "1"}}));
  addAt("2023/04/05", "09:00", "一");
  addAt("2023/04/04", "09:00", "前日");
  addAt("2023/04/05", "", "時刻なし");
  addAt("2023/02/30", "10:00", "日付が不正");
  addAt("2023/04/05", "23:00", "二");
  addAt("2023/04/06", "01:00", "翌日");
  addAt("2023/04/05", "25:70", "時刻が不正");
  addAt("2023/04/05", "12:00", "三");
  start();
  PlannedWorkScreen& f = openDaily();
  const std::string badTwo = "日付または時刻が正しくない保全履歴  2 件は日報に含めていません。";
  // Every cell and its colour, listed in parts of recordsPerPart records (0: one walk).
  const auto listed = [&](long long recordsPerPart) {
    messages.expect("確認", badTwo);
    testsupport::setRecordsPerPart(recordsPerPart);
    report(f, "2023/04/05", "00", "00");
    testsupport::setRecordsPerPart(0);
    std::vector<std::string> cells{f.Label19.caption};
    for (int r = 0; r < f.f4Grid1.rows(); ++r)
      for (int c = 0; c < f.f4Grid1.cols(); ++c)
        cells.push_back(f.f4Grid1.textMatrix(r, c) + "/" +
                        std::to_string(f.f4Grid1.effectiveBackColor(r, c)));
    return cells;
  };
  const std::vector<std::string> whole = listed(0);
  EXPECT_EQ(subjects(f.f4Grid1), (std::vector<std::string>{"一", "時刻なし", "二", "三"}));
  for (long long perPart : {1, 2, 3}) EXPECT_EQ(listed(perPart), whole) << perPart << " records a part";

  // A read fault planned on the calling thread fires in the first of the parts: one walk
  // would have read nothing, so the bad records of the later parts are not told either.
  messages.expect(std::string(store::title::notice),
                  store::msg::readFailed(text::dailyCaption, store::fileName::history));
  messages.expect("保全履歴管理確認",
                  "2023/04/05　00:00 期日時刻から24時間以内の\r　保全履歴データはありません。");
  testsupport::setRecordsPerPart(3);
  platform::testing::failNth(platform::testing::FaultOp::Read, 1, EIO);
  report(f, "2023/04/05", "00", "00");
  platform::testing::clearFaults();
  testsupport::setRecordsPerPart(0);
  EXPECT_EQ(f.f4Grid1.textMatrix(1, 3), "");
  EXPECT_FALSE(f.reportShown());
}

TEST_F(DailyReport, NothingFoundIsToldAndThePanelComesBack) {
  writeShared(scheduleSettings({{sh::dailyReportDateBasis, "1"}}));
  addAt("2023/04/05", "10:00", "一件");
  start();
  PlannedWorkScreen& f = openDaily();
  report(f, "2023/04/05", "00", "00");
  messages.expect("保全履歴管理確認",
                  "2023/04/06　00:00 期日時刻から24時間以内の\r　保全履歴データはありません。");
  report(f, "2023/04/06", "00", "00");
  EXPECT_TRUE(f.Picture7.visible);
  EXPECT_EQ(f.f4Grid1.textMatrix(1, 3), "");
  EXPECT_EQ(f.Label19.caption, "") << "no count of rows the grid no longer shows";
}

// A start that is no real date and time is refused before anything is listed: the captions keep
// telling the last report's start, and no count stands over the emptied grid.
TEST_F(DailyReport, ARefusedStartLeavesNeitherItsDateNorTheOldCountOnTheFace) {
  writeShared(scheduleSettings({{sh::dailyReportDateBasis, "1"}}));
  addAt("2023/04/05", "10:00", "一件");
  start();
  PlannedWorkScreen& f = openDaily();
  report(f, "2023/04/05", "00", "00");
  ASSERT_EQ(f.Label19.caption, " 対象件数  1 件");
  messages.expect("確認",
                  "※日報の期日時刻「2023/02/31 00:00」は正しい年月日と時刻になっていません。\r"
                  "　年月日と時刻を選び直してください。");
  report(f, "2023/02/31", "00", "00");
  EXPECT_TRUE(f.Picture7.visible);
  EXPECT_EQ(f.Label13.caption, "2023/04/05 00:00");
  EXPECT_EQ(f.f4Grid1.textMatrix(1, 3), "");
  EXPECT_EQ(f.Label19.caption, "");
  EXPECT_FALSE(f.Command14.visible);
}

TEST_F(DailyReport, TheDateBasisAndTheSpecialRegistrationChooseColumns) {
  writeShared(scheduleSettings({{sh::dailyReportDateBasis, "0"}, {sh::userSpecialRegistration, "1"}}));
  addAt("2023/04/05", "10:00", "発生で当日",
        {{hf::workStartDate, "2023/04/06"}, {hf::workStartTime, "08:00"}, {hf::machineName, "プレス"}});
  addAt("2023/04/04", "10:00", "開始で当日",
        {{hf::workStartDate, "2023/04/05"}, {hf::workStartTime, "08:00"}});
  start();
  PlannedWorkScreen& f = openDaily();
  EXPECT_EQ(f.Label12.caption, "作業開始年月日");
  const screen::Grid& g = f.f4Grid1;
  EXPECT_EQ(g.textMatrix(0, 1), state().historyColumnTitles[23]);
  EXPECT_EQ(g.textMatrix(0, 2), "開始時刻");
  EXPECT_EQ(g.textMatrix(0, 11), state().historyColumnTitles[18]);
  EXPECT_EQ(g.colWidth(8), 0);
  report(f, "2023/04/05", "00", "00");
  EXPECT_EQ(subjects(g), std::vector<std::string>{"開始で当日"});
  EXPECT_EQ(g.textMatrix(1, 1), "2023/04/05");
  EXPECT_EQ(g.textMatrix(1, 2), "08:00");
  EXPECT_EQ(g.textMatrix(1, 11), "山田工業");
  f.compactMark.click();  // the mark on the picture button answers as the button does
  EXPECT_EQ(g.colWidth(1), 1);
  f.fullMark.click();
  EXPECT_EQ(g.colWidth(6), 1800);
  EXPECT_EQ(g.colWidth(8), 2000);
}

TEST_F(DailyReport, TheStartTimeIsStoredAtOnceAndKeepsWhatAnotherPcSaved) {
  writeShared(scheduleSettings({{sh::dailyReportStartTime, "08:00"}}));
  addAt("2023/04/05", "10:00", "一件");
  start();
  PlannedWorkScreen& f = openDaily();
  EXPECT_EQ(f.Combo7.text(), "08");
  {
    testsupport::PcRun other(root.path(), 2, dataFolder, clock);
    ASSERT_TRUE(store::updateSharedSettings(
        other.app().context(), [](store::SharedSettings& t) { t[sh::plannedBudgetCaption] = "予定額"; }));
  }
  f.Command2.click();
  f.Combo8.pick(30);
  EXPECT_EQ(rawSharedEntry(sh::dailyReportStartTime), "08:30");
  EXPECT_EQ(rawSharedEntry(sh::plannedBudgetCaption), "予定額");
  PlannedWorkScreen& again = openDaily();
  EXPECT_EQ(again.Combo7.text(), "08");
  EXPECT_EQ(again.Combo8.text(), "30");
}

TEST_F(DailyReport, CloseClearsAShownReportFirstThenGoesBackToTheHistoryScreen) {
  writeShared(scheduleSettings({{sh::dailyReportDateBasis, "1"}}));
  addAt("2023/04/05", "10:00", "一件");
  start();
  PlannedWorkScreen& f = openDaily();
  report(f, "2023/04/05", "00", "00");
  messages.expect("確認", "Excel日報出力はこのシステムでは行いません。\r　画面の日報をご利用ください。");
  f.Command14.click();
  f.Command12.click();
  EXPECT_TRUE(app->screens().isLoaded("Form4"));
  EXPECT_EQ(f.f4Grid1.textMatrix(1, 3), "");
  EXPECT_FALSE(f.Command14.visible);
  EXPECT_FALSE(f.reportShown());

  messages.expect("登録確認", dailyHelp1());
  messages.expect("登録確認", dailyHelp2());
  messages.expect("登録確認", dailyHelp3());
  f.Command7.click();

  f.Command12.click();
  EXPECT_FALSE(app->screens().isLoaded("Form4"));
  EXPECT_TRUE(app->screens().isLoaded("form5"));
  EXPECT_EQ(state().callerMode, 0) << "the history screen's load step took 61 as its default";
}

}  // namespace
}  // namespace calendar::testing
