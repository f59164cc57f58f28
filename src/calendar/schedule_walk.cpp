#include "calendar/schedule_walk.h"

#include <algorithm>
#include <array>
#include <memory>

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

// A member as the readers clean it, still in CP932 (cut at NUL, blanks trimmed).
std::string_view cleanedBytes(std::string_view bytes) {
  return store::cleanedBytes(bytes);
}

std::string_view member(std::string_view record, std::size_t offset, std::size_t width) {
  return record.substr(offset, width);
}

std::string cleanedText(std::string_view bytes) {
  std::string out;
  platform::fromCp932(cleanedBytes(bytes), out);
  return out;
}

// The shown text of a mark, decoded once per distinct pair of bytes.
class MarkTexts {
 public:
  const std::string& of(std::string_view cleaned) {
    const std::size_t key = cleaned.size() == 1 ? static_cast<unsigned char>(cleaned[0])
                                                : 256 + (static_cast<unsigned char>(cleaned[0]) << 8 |
                                                         static_cast<unsigned char>(cleaned[1]));
    if (!known_[key]) {
      texts_[key] = platform::fromCp932(cleaned);
      known_[key] = true;
    }
    return texts_[key];
  }

 private:
  std::array<std::string, 256 + 65536> texts_{};
  std::array<bool, 256 + 65536> known_{};
};

}  // namespace

MarkClass classifyMark(std::string_view markBytes) {
  const std::string_view m = cleanedBytes(markBytes);
  if (m.empty()) return MarkClass::Blank;
  if (m == "\x81\x9B" || m == "\x81\xA2") return MarkClass::Planned;  // ○ △
  if (m == "\x81\x9C" || m == "\x81\xA3") return MarkClass::Actual;   // ● ▲
  return MarkClass::Other;
}

std::vector<ScheduleRow> collectScheduleRows(const platform::RecordFile& ledger, long long recordCount,
                                             const ScheduleSearch& search, long long firstMonth, int count,
                                             int calendarMonths) {
  std::vector<ScheduleRow> rows;
  auto marks = std::make_unique<MarkTexts>();
  std::string searched;
  const long long lastMonth = std::min(calendarMonths, Record::kCalendarMonths);
  ledger.forEach(1, recordCount, [&](long long n, std::string_view rec) {
    if (!search.everyMachine) {
      platform::fromCp932(cleanedBytes(member(rec, Record::fieldOffset(search.field), Record::kFieldWidth)),
                          searched);
      if (searched != search.value) return true;
    }
    bool first = true;
    for (int j = kFirstPlannedRow; j <= kLastPlannedRow; ++j) {
      const std::string_view item = cleanedBytes(member(rec, Record::workItemOffset(j), Record::kWorkItemWidth));
      if (item.empty()) continue;
      ScheduleRow& row = rows.emplace_back();
      row.recordNo = n;
      row.firstOfMachine = first;
      if (first) {
        const std::string_view no = member(rec, Record::fieldOffset(lf::machineNo), Record::kFieldWidth);
        platform::fromCp932(no.substr(0, no.find('\0')), row.machineNo);
        for (int k = 1; k <= 6; ++k)
          row.fields[k - 1] = cleanedText(member(rec, Record::fieldOffset(k), Record::kFieldWidth));
      } else {
        const ScheduleRow& machine = rows[rows.size() - 2];
        row.machineNo = machine.machineNo;
        for (int k = 0; k < 6; ++k) row.fields[k] = machine.fields[k];
      }
      first = false;
      platform::fromCp932(item, row.workItem);
      row.content = cleanedText(member(rec, Record::contentOffset(j), Record::kContentWidth));
      row.cycle = cleanedText(member(rec, Record::cycleOffset(j), Record::kCycleWidth));
      row.budgetText = cleanedText(member(rec, Record::budgetOffset(j), Record::kBudgetWidth));
      row.budget = platform::val(row.budgetText);
      row.marks.resize(static_cast<std::size_t>(count));
      row.classes.assign(static_cast<std::size_t>(count), MarkClass::Blank);
      for (int m = 0; m < count; ++m) {
        const long long k = firstMonth + m;
        if (k < 1 || k > lastMonth) continue;
        const std::string_view mark =
            cleanedBytes(member(rec, Record::markOffset(j, static_cast<int>(k)), Record::kMarkWidth));
        if (mark.empty()) continue;
        row.classes[static_cast<std::size_t>(m)] = classifyMark(mark);
        row.marks[static_cast<std::size_t>(m)] = marks->of(mark);
      }
    }
    return true;
  });
  return rows;
}

void addBudget(long long& total, double budget) {
  total = platform::roundHalfEven(static_cast<double>(total) + budget);
}

}  // namespace calendar
