#pragma once
// The walk of the planned-work schedule over the ledger file: the machines whose location field
// holds the search value (or every machine), each calendar row 1..5 that names a work item, with
// its marks over a window of calendar months, and the budget totals. Both schedule runs and their
// benchmarks use it; it reads the file in large blocks and writes nothing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_file.h"

namespace calendar {

// What a calendar mark adds to: "○" and "△" the planned totals, "●" and "▲" the actual ones;
// every other non-blank mark ("〇", "⇒", ...) is shown and added nowhere.
enum class MarkClass : unsigned char { Blank, Planned, Actual, Other };

// The class of a stored 2-byte mark (cut at NUL and trimmed).
MarkClass classifyMark(std::string_view markBytes);

struct ScheduleSearch {
  int field = 1;           // ledger field 1..4 compared with value
  std::string value;       // exact text, trimmed
  bool everyMachine = false;  // the all-word was chosen
};

// One listed calendar row.
struct ScheduleRow {
  long long recordNo = 0;
  bool firstOfMachine = false;
  std::string machineNo;        // as stored, trailing blanks kept
  std::string fields[6];        // ledger fields 1..6, trimmed
  std::string content, workItem, cycle, budgetText;
  double budget = 0;            // the budget's leading number
  // Mark of each month of the window (index 0 = first month): the trimmed text, empty when
  // blank or when the month lies outside the calendar.
  std::vector<std::string> marks;
  std::vector<MarkClass> classes;
};

// The calendar months first..first + count - 1 of rows 1..5 of records 1..recordCount of an open
// ledger file, matched by search. Months outside 1..calendarMonths stay blank. File errors reach
// the caller.
std::vector<ScheduleRow> collectScheduleRows(const platform::RecordFile& ledger, long long recordCount,
                                             const ScheduleSearch& search, long long firstMonth, int count,
                                             int calendarMonths);

// A budget added to a total, stored as the nearest whole number with halves to the even one.
// 64-bit, so ten-digit budgets over thousands of rows never wrap.
void addBudget(long long& total, double budget);

}  // namespace calendar
