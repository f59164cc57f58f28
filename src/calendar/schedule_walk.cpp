#include "calendar/schedule_walk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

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
// What the listing keeps of a record: fields 0..6 for the machine, and per row its content, work
// item and cycle one after the other.
constexpr std::size_t kMachineBytes = Record::fieldOffset(7);
constexpr std::size_t kContentAt = 0, kWorkItemAt = Record::kContentWidth,
                      kCycleAt = kWorkItemAt + Record::kWorkItemWidth,
                      kRowBytes = kCycleAt + Record::kCycleWidth;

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

// Whether a member holds text as its readers take it (cut at NUL, trimmed); mostly told by its
// first byte.
bool hasText(std::string_view stored) {
  const char b0 = stored[0];
  if (b0 != ' ' && b0 != '\0') return true;
  return !store::cleanedBytes(stored).empty();
}

// The budget's leading number; a plain run of digits, as budgets mostly are, is read directly.
double budgetValue(std::string_view stored) {
  const std::string_view text = store::cleanedBytes(stored);
  long long v = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return platform::val(text);
    v = 10 * v + (ch - '0');
  }
  return text.empty() ? platform::val(text) : static_cast<double>(v);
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

std::string ScheduleListing::decoded(std::size_t at, std::size_t width) const {
  std::string out;
  decodeCleaned(std::string_view(bytes_).substr(at, width), out);
  return out;
}

std::string ScheduleListing::machineNo(const ScheduleMachine& m) const {
  const std::string_view no =
      std::string_view(bytes_).substr(m.at + Record::fieldOffset(lf::machineNo), Record::kFieldWidth);
  return platform::fromCp932(no.substr(0, no.find('\0')));
}

std::string ScheduleListing::machineField(const ScheduleMachine& m, int k) const {
  return decoded(m.at + Record::fieldOffset(k), Record::kFieldWidth);
}

std::string ScheduleListing::content(const ScheduleRow& r) const {
  return decoded(r.at + kContentAt, Record::kContentWidth);
}

std::string ScheduleListing::workItem(const ScheduleRow& r) const {
  return decoded(r.at + kWorkItemAt, Record::kWorkItemWidth);
}

std::string ScheduleListing::cycle(const ScheduleRow& r) const {
  return decoded(r.at + kCycleAt, Record::kCycleWidth);
}

ScheduleListing collectScheduleRows(const platform::RecordFile& ledger, long long recordCount,
                                    const ScheduleSearch& search, long long firstMonth, int count,
                                    int calendarMonths) {
  ScheduleListing out;
  if (count < 0 || count > 64) throw std::out_of_range("schedule window of more than 64 months");
  out.months_ = count;
  const std::size_t records = static_cast<std::size_t>(std::max(0LL, recordCount));
  const std::size_t rowsAtMost = records * (kLastPlannedRow - kFirstPlannedRow + 1);
  out.machines.reserve(records);
  out.rows.reserve(rowsAtMost);
  out.codes_.reserve(rowsAtMost * static_cast<std::size_t>(count));
  out.bytes_.reserve(records * kMachineBytes + rowsAtMost * kRowBytes);
  const long long lastMonth = std::min(calendarMonths, Record::kCalendarMonths);
  // The calendar months of the window that exist, as window indexes from..monthsTo - 1; the others
  // stay blank.
  const int from = static_cast<int>(std::clamp<long long>(1 - firstMonth, 0, count));
  const int monthsTo = static_cast<int>(std::clamp<long long>(lastMonth - firstMonth + 1, from, count));
  std::string searched;
  ledger.forEach(1, recordCount, [&](long long n, std::string_view rec) {
    if (!search.everyMachine) {
      decodeCleaned(member(rec, Record::fieldOffset(search.field), Record::kFieldWidth), searched);
      if (searched != search.value) return true;
    }
    bool first = true;
    for (int j = kFirstPlannedRow; j <= kLastPlannedRow; ++j) {
      if (!hasText(member(rec, Record::workItemOffset(j), Record::kWorkItemWidth))) continue;
      // The row's bytes in one step: appending member by member costs more than the copies.
      const std::size_t machineAt = out.bytes_.size();
      const std::size_t at = first ? machineAt + kMachineBytes : machineAt;
      out.bytes_.resize(at + kRowBytes);
      char* const to = out.bytes_.data();
      if (first) {
        out.machines.push_back({n, machineAt});
        std::memcpy(to + machineAt, rec.data(), kMachineBytes);
      }
      std::memcpy(to + at + kContentAt, rec.data() + Record::contentOffset(j), Record::kContentWidth);
      std::memcpy(to + at + kWorkItemAt, rec.data() + Record::workItemOffset(j), Record::kWorkItemWidth);
      std::memcpy(to + at + kCycleAt, rec.data() + Record::cycleOffset(j), Record::kCycleWidth);
      out.rows.push_back({static_cast<int>(out.machines.size()) - 1, first, at,
                          budgetValue(member(rec, Record::budgetOffset(j), Record::kBudgetWidth))});
      first = false;
      ScheduleRow& row = out.rows.back();
      std::array<std::uint16_t, 64> codes{};
      for (int m = from; m < monthsTo; ++m) {
        const std::uint16_t c =
            markCode(rec.substr(Record::markOffset(j, static_cast<int>(firstMonth + m)), 2));
        codes[static_cast<std::size_t>(m)] = c;
        const MarkClass cls = ScheduleListing::classOf(c);
        if (cls == MarkClass::Planned) row.planned |= std::uint64_t{1} << m;
        if (cls == MarkClass::Actual) row.actual |= std::uint64_t{1} << m;
      }
      out.codes_.insert(out.codes_.end(), codes.begin(), codes.begin() + count);
    }
    return true;
  });
  return out;
}

void addBudget(long long& total, double budget) {
  total = platform::roundHalfEven(static_cast<double>(total) + budget);
}

void addBudgetSteps(long long& total, double budget, int times) {
  for (int k = 0; k < times; ++k) addBudget(total, budget);
}

}  // namespace calendar
