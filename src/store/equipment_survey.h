#pragma once
// The survey of one machine's maintenance history: works, breakdowns and short stops, MTTR,
// MTBF and operating rate, and the month marks of its inspection calendar.
#include <string>

#include "store/context.h"

namespace store {

// Inputs: machineNoArg, mtbfStartTime, calendarStartDate, currentLedgerNo, calendarMonths.
// Results: workCountText, failureCountText, shortStopCountText, resultText (MTTR, minutes),
// keyWord (MTBF, hours), operatingRateText, statTotals, monthMarks and, in memory only, the
// marks of ledgerRecord (row 6 blanked first, "●" in rows 1..5, the row-6 work item).
// Opens the history and ledger files; reads the history in its own buffers, so historyEntry,
// historyRecord and workCommentText keep the page being shown. Without a ledger record for
// currentLedgerNo nothing is marked. platform::FileError when the history cannot be read.
void investigateEquipment(const Context& cx);

// One breakdown's work time into the MTTR minute sum (rounded half to even at each step).
void addRepairMinutes(const Context& cx, std::string_view workTime, long long& minuteSum);

// One interval from the previous breakdown's end to this occurrence into the MTBF hour sum;
// the previous end then becomes this breakdown's completion (or its occurrence). An interval
// whose date-times cannot be read is not counted.
void addMtbfInterval(std::string& previousEnd, std::string occurrence, std::string_view completion,
                     long long& hourSum, long long& intervals);

// num / den rounded to the nearest whole number, exact halves to the even neighbour (den > 0).
long long roundedQuotient(long long num, long long den);

}  // namespace store
