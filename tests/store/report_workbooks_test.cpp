// Report numbers and the names of report workbooks: the kind of an entry, the path of a number
// (never outside its folder), the date part, the free-number search across midnight and the
// workbooks that already hold a number, and the backup copy of the history file.
#include "store/report_workbooks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/record_file.h"
#include "store/history_backup.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store_fixture.h"

namespace store {
namespace {

using testing::StoreTest;
namespace hf = historyField;

// Each test works on two independent places where a report number can be in use: workbook names in
// the report folder and records in the history file. putWorkbook fills only the first and
// addRecord only the second, so a test can make a number taken in one and free in the other.
class ReportWorkbooksTest : public StoreTest {
 protected:
  void putWorkbook(const std::string& name, std::size_t bytes = 1) {
    platform::makeFolder(dataFolder + "M報告書/");
    platform::writeWholeFile(dataFolder + "M報告書/" + name, std::string(bytes, 'x'));
  }
  // Everything but the report number comes from an empty entry. Each call opens the history file
  // and appends one record, so earlier ones stay.
  void addRecord(const std::string& reportNo) {
    HistoryEntry e;
    e[hf::reportNo] = reportNo;
    HistoryRecord r;
    packHistoryRecord(e, "", r);
    platform::RecordFile f;
    std::string path;
    f.open(historyFilePath(state, path), HistoryRecord::kLength);
    f.append(r.bytes());
  }
  // Opens the file into the fixture's member, so the returned reference stays valid until the test
  // ends.
  platform::RecordFile& history() {
    std::string path;
    file.open(historyFilePath(state, path), HistoryRecord::kLength);
    return file;
  }
  platform::RecordFile file;
};

struct KindCase {
  const char* completion;
  const char* workItem;
  ReportKind kind;
};

// Completion state 2 decides alone, even against the work item 故障修理. Otherwise 故障修理 or ちょこ停 makes
// a breakdown repair, and the rest falls to maintenance work. Blanks around either value don't
// count.
TEST_F(ReportWorkbooksTest, TheKindFollowsTheCompletionStateThenTheWorkItem) {
  const KindCase cases[] = {
      {"2", "故障修理", ReportKind::WorkRequest},       {" 2", "", ReportKind::WorkRequest},
      {"1", " ちょこ停 ", ReportKind::BreakdownRepair}, {"", "故障修理", ReportKind::BreakdownRepair},
      {"0", "定期点検", ReportKind::MaintenanceWork},   {"", "", ReportKind::MaintenanceWork},
  };
  for (const KindCase& c : cases) {
    HistoryEntry e;
    e[hf::completionState] = c.completion;
    e[hf::workItem] = c.workItem;
    EXPECT_EQ(reportKindOfEntry(e), c.kind) << c.completion << "/" << c.workItem;
  }
}

TEST_F(ReportWorkbooksTest, ANumberNamesAWorkbookOnlyInsideTheReportFolder) {
  state.excelExt = ".xlsx";
  EXPECT_EQ(reportWorkbookPath(state, ReportKind::BreakdownRepair, " 20260407093000 "),
            dataFolder + "M報告書/故障修理報告書20260407093000.xlsx");
  // A blank number or one with a separator or dot-dot gives an empty path, which callers must take
  // as no workbook.
  for (const char* bad : {"", "   ", "../../etc/x", "a/b", "a\\b", ".."})
    EXPECT_EQ(reportWorkbookPath(state, ReportKind::WorkRequest, bad), "") << bad;
}

// Characters 1-4, 6-7 and 9-10 are taken unchecked. In "2026/4/7" these are "2026", "4/" and
// nothing, hence "20264/".
TEST_F(ReportWorkbooksTest, TheDatePartIsTakenByPosition) {
  EXPECT_EQ(reportDatePart("2026/04/07"), "20260407");
  EXPECT_EQ(reportDatePart(""), "");
  EXPECT_EQ(reportDatePart("2026/4/7"), "20264/");
  // The date comes from the text and only the time from the clock: 1 May is ignored, and 7:05:09
  // is padded to 070509.
  EXPECT_EQ(makeReportNumber("2026/04/07", {2026, 5, 1, 7, 5, 9}), "20260407070509");
}

// From 23:59:59 the search meets the workbook's number, wraps to 000000, which the record holds,
// and stops at 000001. The date part stays 20260407 across the wrap. At 12:00:00 nothing is in the
// way, so the clock's own time is used.
TEST_F(ReportWorkbooksTest, TheFreeNumberSkipsRecordsAndWorkbooksOfEveryKindAndWrapsAtMidnight) {
  putWorkbook("保全作業依頼書20260407235959.xls");
  addRecord("20260407000000");
  addRecord("20260408000001");  // another date: no obstacle
  const std::set<std::string> taken = reportNumbersWithDatePart(history(), "20260407");
  EXPECT_EQ(taken, std::set<std::string>{"20260407000000"});
  EXPECT_EQ(freeReportNumber(state, "2026/04/07", {2026, 4, 7, 23, 59, 59}, taken), "20260407000001");
  EXPECT_EQ(freeReportNumber(state, "2026/04/07", {2026, 4, 7, 12, 0, 0}, taken), "20260407120000");
}

// All 86,400 seconds of the date are taken, so the search must end after one round with nullopt
// instead of circling on.
TEST_F(ReportWorkbooksTest, AWholeDayTakenGivesNoNumber) {
  std::set<std::string> taken;
  for (int h = 0; h < 24; ++h)
    for (int m = 0; m < 60; ++m)
      for (int sec = 0; sec < 60; ++sec)
        taken.insert("20260407" + platform::formatHms({2026, 4, 7, h, m, sec}));
  EXPECT_EQ(freeReportNumber(state, "2026/04/07", {2026, 4, 7, 9, 0, 0}, taken), std::nullopt);
}

// A copy prefers the breakdown report, then the maintenance report, ahead of the work request.
// Deletion lists them in another order: maintenance, breakdown, request. Adding the files from
// least to most preferred shows each one displacing the last.
TEST_F(ReportWorkbooksTest, TheCopySourceIsSearchedInItsOrder) {
  EXPECT_EQ(existingReportForCopy(state, "20260101000000"), "");
  putWorkbook("保全作業依頼書20260101000000.xls");
  putWorkbook("保全作業報告書20260101000000.xls");
  EXPECT_EQ(existingReportForCopy(state, "20260101000000"),
            dataFolder + "M報告書/保全作業報告書20260101000000.xls");
  putWorkbook("故障修理報告書20260101000000.xls");
  EXPECT_EQ(existingReportForCopy(state, "20260101000000"),
            dataFolder + "M報告書/故障修理報告書20260101000000.xls");
  const std::string folder = dataFolder + "M報告書/";
  EXPECT_EQ(reportWorkbooksOf(state, "20260101000000"),
            (std::vector<std::string>{folder + "保全作業報告書20260101000000.xls", folder + "故障修理報告書20260101000000.xls",
                                      folder + "保全作業依頼書20260101000000.xls"}))
      << "the delete button's order";
  std::vector<std::string> deleted;
  deleteReportWorkbooks(state, "20260101000000", deleted);
  EXPECT_EQ(deleted.size(), 3u);
  EXPECT_EQ(reportWorkbooksOf(state, "20260101000000"), std::vector<std::string>{});
}

struct ManualCase {
  const char* text;
  ManualReportNumber result;
};

// The date part is checked first, so the short "2026" fails there, while "20260407" passes it and
// fails for its missing rest. 日本 is six bytes in UTF-8, so a check of byte length alone would let
// it through.
TEST_F(ReportWorkbooksTest, ATypedNumberMustBeTheDateAndSixAsciiLettersOrDigits) {
  const ManualCase cases[] = {
      {"", ManualReportNumber::Empty},
      {"20260407000000", ManualReportNumber::Accepted},
      {"20260407zZ09aA", ManualReportNumber::Accepted},
      {"20260406000000", ManualReportNumber::WrongDatePart},
      {"2026", ManualReportNumber::WrongDatePart},
      {"20260407", ManualReportNumber::WrongRest},
      {"20260407000000X", ManualReportNumber::WrongRest},
      {"20260407..%2F.", ManualReportNumber::WrongRest},
      {"20260407\\a\\b\\", ManualReportNumber::WrongRest},
      {"20260407日本", ManualReportNumber::WrongRest},
  };
  for (const ManualCase& c : cases)
    EXPECT_EQ(checkManualReportNumber(c.text, "20260407"), c.result) << c.text;
  // The text does begin with the given date part, yet it is refused because that part is not eight
  // digits.
  EXPECT_EQ(checkManualReportNumber("20264/000000", "20264/"), ManualReportNumber::WrongDatePart)
      << "a date that is no yyyy/mm/dd admits no number";
}

struct LimitCase {
  const char* entry;
  long long bytes;
};

// Negative or unreadable entries give 0, and 1e300 is held at 10^15 instead of overflowing the
// integer.
TEST_F(ReportWorkbooksTest, TheSizeEntryIsKilobytesOfAThousandBytes) {
  const LimitCase cases[] = {{"", 0},   {"5", 5000}, {" 12 ", 12000},
                             {"-3", 0}, {"abc", 0},  {"1e300", 1000000000000000}};
  for (const LimitCase& c : cases) EXPECT_EQ(reportSizeLimitBytes(c.entry), c.bytes) << c.entry;
}

TEST_F(ReportWorkbooksTest, TheBackupReplacesThePreviousCopyWholeOrNotAtAll) {
  addRecord("20260101000000");
  backupHistoryFile(state);
  const std::string backup = clientFolder + "原本Excel/Backup/Ma保全履歴.dat";
  std::string path;
  EXPECT_EQ(readFile(backup), readFile(historyFilePath(state, path)));

  // The second record makes the history differ from its backup; without it, an unchanged backup
  // would prove nothing.
  addRecord("20260101000001");
  const std::string previous = readFile(backup);
  // Armed only after the setup's own file work, so the fault hits the rename within the backup.
  platform::testing::failNth(platform::testing::FaultOp::Rename, 1, EIO);
  EXPECT_THROW(backupHistoryFile(state), platform::FileError);
  platform::testing::clearFaults();
  EXPECT_EQ(readFile(backup), previous) << "a failed copy leaves the previous backup";
  // One entry in the folder means the failed copy left no temporary file beside the backup.
  EXPECT_EQ(platform::listFolder(clientFolder + "原本Excel/Backup/", "*").size(), 1u);
}

}  // namespace
}  // namespace store
