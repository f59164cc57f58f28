#include "calendar/schedule_rows.h"

#include <utility>

#include "platform/datetime.h"
#include "platform/numbers.h"

namespace calendar {

namespace {
constexpr int kKeyColumns = 12;  // record number, machine columns, content, work item, budget, cycle
constexpr int kYears = 5;
}  // namespace

ScheduleRowTexts::ScheduleRowTexts(ScheduleListing listing, Layout layout, int firstMonthNumber,
                                   bool machineOnEveryRow)
    : listing_(std::move(listing)),
      layout_(layout),
      firstMonthNumber_(firstMonthNumber),
      machineOnEveryRow_(machineOnEveryRow) {}

void ScheduleRowTexts::rowTexts(std::size_t i, std::vector<std::string>& cells) const {
  const ScheduleRow& row = listing_.row(i);
  const ScheduleMachine& machine = listing_.machineOf(i);
  const int periods = layout_ == Layout::Months ? listing_.months() : kYears;
  cells.assign(static_cast<std::size_t>(kKeyColumns + periods + 2), std::string());
  // The record number on the machine's first row only; the machine columns there, or on every
  // row of the machine when the alternative output is on.
  if (row.firstOfMachine) cells[0] = platform::numberText(static_cast<double>(machine.recordNo));
  if (row.firstOfMachine || machineOnEveryRow_) {
    cells[1] = listing_.machineNo(i);
    for (int k = 1; k <= 6; ++k) cells[static_cast<std::size_t>(1 + k)] = listing_.machineField(i, k);
  }
  cells[8] = listing_.content(i);
  cells[9] = listing_.workItem(i);
  cells[10] = platform::amountText(platform::roundHalfEven(row.budget));
  cells[11] = listing_.cycle(i);
  if (layout_ == Layout::Months) {
    for (int m = 0; m < periods; ++m)
      cells[static_cast<std::size_t>(kKeyColumns + m)] = listing_.markText(i, m);
  } else {
    // Month numbers count from the chosen month; a year cut short by the calendar's end shows the
    // marks of the months it has.
    for (int y = 0; y < kYears; ++y) {
      std::string& text = cells[static_cast<std::size_t>(kKeyColumns + y)];
      for (int c = 0; c < 12; ++c) {
        const int m = 12 * y + c;
        if (listing_.markClass(i, m) == MarkClass::Blank) continue;
        text += std::to_string((firstMonthNumber_ - 1 + c) % 12 + 1);
        text += listing_.markText(i, m);
      }
    }
  }
  const store::BudgetSteps budget(row.budget);
  cells[static_cast<std::size_t>(kKeyColumns + periods)] =
      platform::amountText(rowBudgetTotal(budget, row.planned));
  cells[static_cast<std::size_t>(kKeyColumns + periods + 1)] =
      platform::amountText(rowBudgetTotal(budget, row.actual));
}

}  // namespace calendar
