#pragma once
// The computed time and money fields of the history entry being edited: elapsed time, stop
// minutes, work time and minutes, labour cost and the two loss amounts. They read and write
// historyEntry and paint the value column (1) of two grids of the history entry screen, which
// the caller hands in: MSFlexGrid2 (row 0 elapsed time, 1 opportunity loss, 2 actual loss) and
// sf5Grid7 (row 2 work time, row 3 labour cost). None of them touches a file.
#include <optional>
#include <string>
#include <string_view>

#include "screen/grid.h"
#include "store/context.h"

namespace store {

// The minutes of a duration text: hours and minutes split at the colon ("1:30" 90, "100:00" 6000,
// "2:5" 125). Without a colon, the text before the last three characters is the hours and the
// last two the minutes; one or two characters are bare minutes; zero or three characters give 0.
// A text longer than 7 characters shows its message and gives 0.
double checkTimeSpan(const Context& cx, std::string_view text);

struct ElapsedTime {
  std::string text;         // "0#:##", empty when the span is not positive
  std::string minutesText;  // the minutes in decimal without blanks ("0" when not positive)
  long long minutes = 0;
};
// From a start to an end date-time text ("yyyy/mm/dd hh:mm"); unreadable texts give nothing.
ElapsedTime formatElapsedTime(std::string_view start, std::string_view end);

// Elapsed time (field 51) and stop minutes (53) from occurrence to completion (27..30); an
// entered stop time (16) wins for the minutes. Paints MSFlexGrid2 row 0. timeValue := 16 when
// the elapsed time is not computable (the caller sets it to 0 first).
void calcStopMinutes(const Context& cx, screen::Grid& msFlexGrid2);

// Work time (52) and minutes (54) from work start to work end (23..26), then the labour cost;
// when not computable, 52, 54 and 56 are emptied and timeValue := 17.
void calcWorkMinutes(const Context& cx, screen::Grid& sf5Grid7);

// Labour cost (56) := floor(rate per hour (55) x work minutes x workers (50) / 60), exactly;
// work minutes (54) from the work time (52). Paints sf5Grid7 rows 2 and 3. A cost beyond
// kMaxLabourAmount (a huge rate or count from a damaged record) is not stored: its message is
// shown, the cost is 0 and its cell empty, and the result is false.
bool calcLabourCost(const Context& cx, screen::Grid& sf5Grid7);

// The largest rate, count or labour cost the fields hold exactly (their texts are written from a
// double, exact to 15 digits).
inline constexpr long long kMaxLabourAmount = 999'999'999'999'999;
// floor(rate x minutes x workers / 60), or nothing when an input or the cost lies beyond
// kMaxLabourAmount either way.
std::optional<long long> labourCostOf(double rate, double minutes, double workers);

// The keypad's write-backs into the labour grid. The rate (trimmed) goes into field 55 and row
// clickedRow, then the cost is recomputed; the cost goes into field 56 and row 3 as it is. Both
// set modifiedFlag. A rate beyond kMaxLabourAmount, or one whose cost would be, and such a cost
// are refused with their message and change nothing; the result says whether it was stored.
bool storeLabourRate(const Context& cx, std::string_view value, screen::Grid& sf5Grid7);
bool storeLabourCost(const Context& cx, std::string_view value, screen::Grid& sf5Grid7);

// Stop minutes (53) from the stop time (16); each loss amount (47, 48) := floor(rate per hour
// (45, 46) x minutes / 60), exactly. Without stop minutes, amounts already there are erased
// only when the user says so. Paints MSFlexGrid2 rows 1 and 2.
void calcLossAmounts(const Context& cx, screen::Grid& msFlexGrid2);

// A money-per-hour text as typed or copied from the ledger, which may carry thousands
// separators ("10,000"); what follows the leading number is ignored.
double rateValue(std::string_view text);

// floor(a x b x c / 60) without the loss of a floating-point quotient taken first.
long long floorProductOver60(double a, double b, double c = 1);

}  // namespace store
