#include "calendar/schedule_walk.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/numbers.h"
#include "store/history_record.h"
#include "store/ledger_record.h"

namespace calendar {

namespace {

using Record = store::LedgerRecord;
namespace lf = store::ledgerField;

constexpr int kFirstPlannedRow = 1;
constexpr int kLastPlannedRow = 5;
constexpr std::size_t kCodes = 1 << 16;

std::string_view member(std::string_view record, std::size_t offset, std::size_t width) {
  return record.substr(offset, width);
}

// A member as its readers take it (cut at NUL, trimmed), decoded into out.
void decodeCleaned(std::string_view bytes, std::string& out) {
  platform::fromCp932(store::cleanedBytes(bytes), out);
}

// A stored 2-byte mark, cut at NUL and trimmed, as one number; 0 is blank. One byte b is b, two
// bytes are 256 * first + second (a lead byte is 0x81 or more, so the two never meet). Worked
// out on the two bytes directly: the walk meets up to 60 marks a row.
std::uint16_t markCode(std::string_view stored) {
  const auto b0 = static_cast<unsigned char>(stored[0]);
  const auto b1 = static_cast<unsigned char>(stored[1]);
  if (b0 == 0) return 0;
  if (b0 == ' ') return b1 == 0 || b1 == ' ' ? 0 : b1;
  if (b1 == 0 || b1 == ' ') return b0;
  return static_cast<std::uint16_t>(b0 << 8 | b1);
}

std::string markBytes(std::uint16_t code) {
  if (code < 256) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

}  // namespace

MarkClass ScheduleListing::classOf(std::uint16_t code) {
  switch (code) {
    case 0:
      return MarkClass::Blank;
    case 0x819B:  // ○
    case 0x81A2:  // △
      return MarkClass::Planned;
    case 0x819C:  // ●
    case 0x81A3:  // ▲
      return MarkClass::Actual;
    default:
      return MarkClass::Other;
  }
}

const std::string& ScheduleListing::markText(std::size_t row, int month) const {
  const std::uint16_t c = code(row, month);
  if (texts_.empty()) texts_.resize(kCodes);
  if (c != 0 && texts_[c].empty()) texts_[c] = platform::fromCp932(markBytes(c));
  return texts_[c];
}

ScheduleListing collectScheduleRows(const platform::RecordFile& ledger, long long recordCount,
                                    const ScheduleSearch& search, long long firstMonth, int count,
                                    int calendarMonths) {
  ScheduleListing out;
  out.months_ = count;
  const std::size_t reserve = static_cast<std::size_t>(std::max(0LL, recordCount));
  out.rows.reserve(reserve);
  out.codes_.reserve(reserve * static_cast<std::size_t>(count));
  const long long lastMonth = std::min(calendarMonths, Record::kCalendarMonths);
  std::string searched;
  ledger.forEach(1, recordCount, [&](long long n, std::string_view rec) {
    if (!search.everyMachine) {
      decodeCleaned(member(rec, Record::fieldOffset(search.field), Record::kFieldWidth), searched);
      if (searched != search.value) return true;
    }
    bool first = true;
    for (int j = kFirstPlannedRow; j <= kLastPlannedRow; ++j) {
      const std::string_view item =
          store::cleanedBytes(member(rec, Record::workItemOffset(j), Record::kWorkItemWidth));
      if (item.empty()) continue;
      if (first) {
        ScheduleMachine& machine = out.machines.emplace_back();
        machine.recordNo = n;
        const std::string_view no = member(rec, Record::fieldOffset(lf::machineNo), Record::kFieldWidth);
        platform::fromCp932(no.substr(0, no.find('\0')), machine.machineNo);
        for (int k = 1; k <= 6; ++k)
          decodeCleaned(member(rec, Record::fieldOffset(k), Record::kFieldWidth), machine.fields[k - 1]);
      }
      ScheduleRow& row = out.rows.emplace_back();
      row.machine = static_cast<int>(out.machines.size()) - 1;
      row.firstOfMachine = first;
      first = false;
      platform::fromCp932(item, row.workItem);
      decodeCleaned(member(rec, Record::contentOffset(j), Record::kContentWidth), row.content);
      decodeCleaned(member(rec, Record::cycleOffset(j), Record::kCycleWidth), row.cycle);
      row.budget =
          platform::val(store::cleanedBytes(member(rec, Record::budgetOffset(j), Record::kBudgetWidth)));
      for (int m = 0; m < count; ++m) {
        const long long k = firstMonth + m;
        out.codes_.push_back(
            k < 1 || k > lastMonth ? 0 : markCode(rec.substr(Record::markOffset(j, static_cast<int>(k)))));
      }
    }
    return true;
  });
  return out;
}

void addBudget(long long& total, double budget) {
  total = platform::roundHalfEven(static_cast<double>(total) + budget);
}

}  // namespace calendar
