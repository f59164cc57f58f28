#pragma once
// Where a history job stands in the history file now, for a page or a list row that showed it
// before another PC's write: a sort renumbers the records, a row delete takes one away.
#include <string>
#include <string_view>

#include "platform/record_file.h"

namespace store {

// What a job is known by, from its record's bytes (CP932, members as every reader cleans them):
// its report number; for a job without one a NUL, then its machine number, occurrence date and
// occurrence time, each after a NUL. No cleaned member holds a NUL, so the two forms never meet
// and two records hold the same job exactly when their keys are equal.
std::string historyJobKey(std::string_view record);
// historyJobKey into out, whose memory a walk keeps from record to record.
void historyJobKeyInto(std::string_view record, std::string& out);

// The record of file that holds the job known by jobKey: `page` while that record still holds it
// (another PC corrected it there), else the lowest record that holds it, 0 when none does. Read
// through the file as it is open. platform::FileError when it cannot be read.
long long historyPageOfJobNow(const platform::RecordFile& file, std::string_view jobKey, long long page);

}  // namespace store
