#pragma once
// Where a history job stands in the history file now, for a page whose correction another PC's
// write refused: a sort renumbers the records, a row delete takes one away.
#include <string_view>

#include "platform/record_file.h"

namespace store {

// The page of file that holds the job of recordAsRead (the record as the page read it): `page`
// while that record still holds the job (another PC corrected it there), else the lowest record
// that holds it, 0 when none does. A job is known by its report number; one without a number by
// its machine number and occurrence date and time, among the records without a number. Read
// through the file as it is open. platform::FileError when it cannot be read.
long long historyPageOfJobNow(const platform::RecordFile& file, std::string_view recordAsRead,
                              long long page);

}  // namespace store
