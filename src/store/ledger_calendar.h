#pragma once
// The inspection calendar of the ledger buffer as several screens use it (ledger, history, the
// calendar results), the clear of a new ledger page with its defaults, and the two texts a user
// gives the calendar: its start year-month and a row's cycle.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/ledger_record.h"
#include "store/program_state.h"

namespace store {

inline constexpr int kMaxCalendarCycleMonths = 240;

// Contents, work items, budgets, cycles and marks of every row and month become NUL and
// calendarFlag "0"; the row tags stay.
void clearLedgerCalendar(LedgerRecord& record);

// Row r's tag, content, work item, budget and cycle become a blank member and its marks of
// months 1..240 blank; month 0 and calendarFlag stay.
void blankCalendarRow(LedgerRecord& record, int row);

// The whole inspection calendar (row tags, contents, work items, budgets, cycles, marks) of `from`
// over that of `to`; the fields, calendarFlag among them, stay.
void copyCalendar(const LedgerRecord& from, LedgerRecord& to);

// A window's calendar edits put onto the record as stored now. A member (a row's tag, content,
// work item, budget or cycle, or one month's mark) counts as edited when `edited` holds other
// bytes than `asRead`, the record as the window read or last wrote it; each edited member goes
// onto `stored`, every other member keeps what `stored` holds. Refused (false, `stored` as it
// was) when another writer changed an edited member meanwhile to other bytes, or when both
// changed one row and no longer agree on its work item, which says what the row's marks mean.
bool mergeCalendarEdits(const LedgerRecord& asRead, const LedgerRecord& edited, LedgerRecord& stored);

// lookupStatus := 2 when keyWord equals the work item of one of the planned rows 1..5 (row 6 is
// not searched); otherwise it keeps its value. resultText and workArray[1] end up holding the
// work item of row 5.
void findCalendarRowByWorkItem(ProgramState& s);
// The same among the planned rows of `record` (a window's own record).
void findCalendarRowByWorkItem(ProgramState& s, const LedgerRecord& record);

// The calendar flag a ledger record ought to carry, from the bytes of the whole record: "1" when
// a planned row 1..5 has a work item, else "0". The index takes it from here rather than from
// the stored field 23, which an old save may have left wrong.
std::string_view calendarFlagOf(std::string_view recordBytes);

// The buffer part of a new ledger page: machineNoComposedFlag 0, every member but the reserved
// text NUL, then the install (or, with ledgerSpecHeadingSet 1, the blank manufacture) year-month
// and the shared labour rate.
void clearLedgerPageDefaults(ProgramState& s);

// "yyyy/mm" (or "yyyy/m") with a month 1..12, trimmed: the year and month; nothing otherwise.
struct YearMonth {
  int year = 0, month = 0;
};
std::optional<YearMonth> parseCalendarStart(std::string_view text);

// The headings of months 1..months from the start ("2020/4月", ...); empty when the start is not
// a year-month.
std::vector<std::string> calendarMonthHeadings(std::string_view startYearMonth, int months);

// A cycle typed by the user: a whole number of months 1..240 written in digits (blanks around
// it allowed); nothing for anything else, so a cycle that a plan fill would loop on or divide by
// never reaches the record.
std::optional<int> parseCalendarCycle(std::string_view text);

// The texts of a month click that both calendar editors show (all "登録確認").
inline constexpr std::string_view kDoneOverPlanQuestion =
    "  既に計画○が登録されてますが、実施●変更しますか？";
inline constexpr std::string_view kPlanFillQuestion = "  次回計画を設定周期により○を登録しますか？        ";
inline constexpr std::string_view kCycleMissing = "　周期が入力されてません。　";

// The mark options of the calendar editors, in the order of their buttons Option1..Option6.
enum class MarkOption { Plan, Done, Unplanned, Cancel, UnplannedDone, Postponed };

// The window's part of a month click on a planned row; the rules of which part runs when are
// applyMonthClick's.
class MonthClickSteps {
 public:
  virtual ~MonthClickSteps() = default;
  // "既に計画○が登録されてますが、実施●変更しますか？": true on Yes.
  virtual bool confirmDoneOverPlan() = 0;
  // The clicked cell and its stored mark get the mark.
  virtual void writeMark(CalendarMark mark) = 0;
  virtual void selectOption(MarkOption option) = 0;
  // Plans by cycle from the clicked month with this first mark (Done or Planned) when the row
  // has a cycle, else the missing-cycle report.
  virtual void planFrom(CalendarMark first) = 0;
  // The page counts as edited.
  virtual void markEdited() = 0;
};

// A month click with option `on` on a cell showing `cellText` (trimmed). With ○ or ● on, a
// cell holding any other mark is left alone. "〇" is never rewritten: it already holds itself.
void applyMonthClick(MarkOption on, std::string_view cellText, MonthClickSteps& steps);

// Plans by cycle on the record: the row's marks of months fromMonth..240 are cleared, then
// fromMonth gets `first` and every `step` months after it "○" (step 0 or less: cleared only);
// calendarFlag becomes "1". Returns the last month marked, 0 when none.
int fillPlansByCycle(LedgerRecord& record, int row, int fromMonth, int step, CalendarMark first);

}  // namespace store
