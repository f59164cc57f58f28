// A history job found again by what it is known by: its report number, or without one its machine
// and occurrence, and never a numbered job for a numberless one that shares those.
#include "store/history_whereabouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/record_file.h"
#include "store/history_record.h"
#include "support/temp_folder.h"

namespace store {
namespace {

namespace hwf = historyField;

std::string jobRecord(const char* reportNo, const char* machineNo, const char* date, const char* time) {
  HistoryEntry e;
  e[hwf::reportNo] = reportNo;
  e[hwf::machineNo] = machineNo;
  e[hwf::occurrenceDate] = date;
  e[hwf::occurrenceTime] = time;
  e[hwf::subject] = "件名";
  HistoryRecord r;
  packHistoryRecord(e, "", r);
  return std::string(r.bytes());
}

TEST(HistoryWhereabouts, AJobIsFoundByItsReportNumberElseByItsMachineAndOccurrence) {
  testsupport::TempFolder folder;
  const std::vector<std::string> records = {
      jobRecord("R-1", "M-1", "2024/05/01", "10:00"),
      jobRecord("", "M-1", "2024/05/01", "10:00"),  // numberless, else as record 1
      jobRecord("", "M-2", "2024/05/02", "11:00"),
      jobRecord("R-1", "M-9", "2024/06/01", "09:00"),  // the same number again, corrected elsewhere
  };
  platform::RecordFile file;
  file.open(folder.file("h.dat"), HistoryRecord::kLength);
  for (std::size_t i = 0; i < records.size(); ++i) file.write(static_cast<long long>(i) + 1, records[i]);

  const struct {
    const char* what;
    std::string job;
    long long page, now;
  } cases[] = {
      {"a numbered job at its page", historyJobKey(records[0]), 1, 1},
      {"a numbered job moved", historyJobKey(records[0]), 3, 1},
      {"a numbered job retitled and moved, at its page", historyJobKey(jobRecord("R-1", "M-5", "", "")), 4,
       4},
      {"a numberless job moved, past the numbered one like it", historyJobKey(records[1]), 1, 2},
      {"a numberless job at its page", historyJobKey(records[2]), 3, 3},
      {"a numberless job with another time", historyJobKey(jobRecord("", "M-2", "2024/05/02", "11:01")), 3,
       0},
      {"a number no record holds", historyJobKey(jobRecord("R-9", "M-1", "2024/05/01", "10:00")), 1, 0},
      {"a page past the file", historyJobKey(records[2]), 99, 3},
      {"bytes too short for a record", historyJobKey("R-1"), 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(historyPageOfJobNow(file, c.job, c.page), c.now);
  }
}

}  // namespace
}  // namespace store
