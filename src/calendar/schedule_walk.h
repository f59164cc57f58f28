#pragma once
// The walk of the planned-work schedule over the ledger file: the machines whose location field
// holds the search value (or every machine), each calendar row 1..5 that names a work item, with
// its marks over a window of calendar months, and the budget totals. Both schedule runs and their
// benchmarks use it; it reads the file in blocks it keeps for the next walk and writes nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_file.h"
#include "store/budget_totals.h"

namespace calendar {

// What a calendar mark adds to: "○" and "△" the planned totals, "●" and "▲" the actual ones;
// every other non-blank mark ("〇", "⇒", ...) is shown and added nowhere.
enum class MarkClass : unsigned char { Blank, Planned, Actual, Other };

struct ScheduleSearch {
  int field = 1;              // ledger field 1..4 compared with value
  std::string value;          // compared as exact text
  bool everyMachine = false;  // the all-word was chosen
};

// A machine with at least one listed row: its record number and where the stored bytes of its
// machine columns lie in the bytes of its part.
struct ScheduleMachine {
  long long recordNo = 0;
  std::size_t at = 0;  // ledger fields 0..6 as stored
};

// One listed calendar row.
struct ScheduleRow {
  int machine = 0;  // index into the machines of its part
  bool firstOfMachine = false;
  std::size_t at = 0;  // content, work item and cycle as stored, one after the other, in its part
  double budget = 0;   // the budget's leading number
  // The window months (bit m = month index m) whose marks add to the planned and actual totals.
  std::uint64_t planned = 0, actual = 0;
};

// The budget totals of a listing, planned and actual: per period of monthsPerPeriod window months
// (periods of them, from month 0, at most 64 months in all) and the sum of the rows' own totals,
// each adding the rows in record order as store::addBudget adds (halves to even at every step,
// stopped at the end of the range).
struct SchedulePeriods {
  int monthsPerPeriod = 1;
  int periods = 0;
};
struct ScheduleTotals {
  std::vector<long long> periodPlanned, periodActual;
  long long rowsPlanned = 0, rowsActual = 0;
};

// The rows of one walk, their marks over a window of months (index 0 = first month) and their
// totals. The texts are kept as the record's bytes and decoded when a row is shown, so a walk over
// 250,000 rows allocates nothing per row. A row's marks are kept as bits, a month a bit: planned
// and actual in the row, and beside it the months whose mark is the second of its class ("△"
// rather than "○", "▲" rather than "●") or of the other class; only an other mark keeps its
// cleaned bytes (as one number), so that the memory a walk fills does not grow with the months of
// its window. A mark's text is decoded once per distinct mark. A walk in parts keeps each part's
// rows, bytes and marks where the part wrote them; the totals are added after the parts, row by
// row in record order.
class ScheduleListing {
 public:
  ScheduleListing();
  ~ScheduleListing();
  ScheduleListing(ScheduleListing&&) noexcept;
  ScheduleListing& operator=(ScheduleListing&&) noexcept;

  int months() const { return months_; }
  std::size_t rowCount() const { return rowCount_; }
  const ScheduleRow& row(std::size_t i) const;
  const ScheduleMachine& machineOf(std::size_t i) const;
  const ScheduleTotals& totals() const { return totals_; }

  MarkClass markClass(std::size_t row, int month) const;
  // The trimmed mark, empty when blank or outside the calendar.
  const std::string& markText(std::size_t row, int month) const;
  // The class of a mark's cleaned bytes held as one number (0 blank, b, or 256 * lead + trail).
  static MarkClass classOf(std::uint16_t code);

  // Row i's machine number as stored (cut at NUL, trailing blanks kept) and ledger field k (1..6)
  // trimmed, as the grid shows them.
  std::string machineNo(std::size_t i) const;
  std::string machineField(std::size_t i, int k) const;
  // Row i's content, work item and cycle, trimmed.
  std::string content(std::size_t i) const;
  std::string workItem(std::size_t i) const;
  std::string cycle(std::size_t i) const;

  struct Part;  // what one part of a walk wrote

 private:
  friend ScheduleListing collectScheduleRows(const platform::RecordFile&, long long, const ScheduleSearch&,
                                             long long, int, int, SchedulePeriods, ScheduleListing);
  const Part& partOfRow(std::size_t row) const;
  std::uint16_t code(std::size_t row, int month) const;
  std::string decoded(std::size_t row, std::size_t at, std::size_t width) const;
  int months_ = 0;
  std::size_t rowCount_ = 0;
  std::vector<Part> parts_;  // in row order
  ScheduleTotals totals_;
  mutable std::vector<std::string> texts_;  // by code, filled as marks are met
};

// The calendar months first..first + count - 1 of rows 1..5 of records 1..recordCount of an open
// ledger file, matched by search, and their totals over the periods. Months outside
// 1..calendarMonths stay blank. A large file is walked in parts side by side; the rows come in
// record order all the same. File errors reach the caller, and nothing is listed. A window has at
// most 64 months. The memory of `spare`, the listing of an earlier walk that is no longer shown,
// is filled again where it has the room: on a virtual machine the first touch of fresh memory
// costs more than the walk that fills it.
ScheduleListing collectScheduleRows(const platform::RecordFile& ledger, long long recordCount,
                                    const ScheduleSearch& search, long long firstMonth, int count,
                                    int calendarMonths, SchedulePeriods periods, ScheduleListing spare = {});

// The marks among a row's months (bit m = window month m). Counted here: the program is built for
// processors without a counting instruction, where std::popcount calls a library function.
constexpr int markCount(std::uint64_t months) {
  months -= (months >> 1) & 0x5555555555555555;
  months = (months & 0x3333333333333333) + ((months >> 2) & 0x3333333333333333);
  months = (months + (months >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int>((months * 0x0101010101010101) >> 56);
}

// A row's budget added once for each of the marks (bit m = window month m), from 0.
inline long long rowBudgetTotal(const store::BudgetSteps& budget, std::uint64_t marks) {
  return store::addBudgetTimes(0, budget, markCount(marks));
}

}  // namespace calendar
