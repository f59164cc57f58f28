#include "calendar/schedule_walk.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>

#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/record_parts.h"
#include "store/history_record.h"
#include "store/ledger_record.h"

namespace calendar {

namespace {

using Record = store::LedgerRecord;
namespace lf = store::ledgerField;

constexpr int kFirstPlannedRow = 1;
constexpr int kLastPlannedRow = 5;
constexpr std::size_t kCodes = 1 << 16;
constexpr int kMaxMonths = 64;
// What the listing keeps of a record: fields 0..6 for the machine, and per row its content, work
// item and cycle one after the other.
constexpr std::size_t kMachineBytes = Record::fieldOffset(7);
constexpr std::size_t kContentAt = 0, kWorkItemAt = Record::kContentWidth,
                      kCycleAt = kWorkItemAt + Record::kWorkItemWidth,
                      kRowBytes = kCycleAt + Record::kCycleWidth;
// A part reads this many records at a time: a block that stays in the processor's cache while it
// is walked.
constexpr long long kRecordsPerRead = 128;

std::string_view member(std::string_view record, std::size_t offset, std::size_t width) {
  return record.substr(offset, width);
}

// A member as its readers take it (cut at NUL, trimmed), decoded into out.
void decodeCleaned(std::string_view bytes, std::string& out) {
  platform::fromCp932(store::cleanedBytes(bytes), out);
}

// A stored 2-byte mark, cut at NUL and trimmed, as one number; 0 is blank. One byte b is b, two
// bytes are 256 * first + second (a lead byte is 0x81 or more, so the two never meet).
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

// The budget's leading number. Blanks, a plain run of digits and blanks up to the member's end or
// a NUL, as budgets mostly are stored, is read directly; anything else as its readers read it.
double budgetValue(std::string_view stored) {
  std::size_t i = 0;
  while (i < stored.size() && stored[i] == ' ') ++i;
  const std::size_t digits = i;
  long long v = 0;
  for (; i < stored.size() && stored[i] >= '0' && stored[i] <= '9'; ++i) v = 10 * v + (stored[i] - '0');
  const bool plain = i > digits;
  while (i < stored.size() && stored[i] == ' ') ++i;
  if (plain && (i == stored.size() || stored[i] == '\0')) return static_cast<double>(v);
  return platform::val(store::cleanedBytes(stored));
}

// The marks of the planned and actual classes: the first and the second of each.
constexpr std::uint16_t kPlannedFirst = 0x819B, kPlannedSecond = 0x81A2;  // ○ △
constexpr std::uint16_t kActualFirst = 0x819C, kActualSecond = 0x81A3;    // ● ▲

std::string markBytes(std::uint16_t code) {
  if (code < 256) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

}  // namespace

// What one part of a walk wrote: its machines and rows, the stored bytes of both, per row the
// months of its marks that are the second of their class or of the other class and where its
// other marks' codes start, the
// other marks' codes (cleaned bytes as one number) in row and month order. A later walk fills it
// again where it has the room.
struct ScheduleListing::Part {
  std::vector<ScheduleMachine> machines;
  std::vector<ScheduleRow> rows;
  std::unique_ptr<char[]> bytes;
  std::unique_ptr<std::uint64_t[]> secondOrOther;
  std::unique_ptr<std::uint32_t[]> firstOther;
  std::vector<std::uint16_t> otherCodes;
  std::size_t byteRoom = 0, rowRoom = 0;  // what bytes and the arrays per row have room for
  std::size_t firstRow = 0;               // of the whole listing
  std::vector<char> readBlock;
};

ScheduleListing::ScheduleListing() = default;
ScheduleListing::~ScheduleListing() = default;
ScheduleListing::ScheduleListing(ScheduleListing&&) noexcept = default;
ScheduleListing& ScheduleListing::operator=(ScheduleListing&&) noexcept = default;

MarkClass ScheduleListing::classOf(std::uint16_t code) {
  switch (code) {
    case 0:
      return MarkClass::Blank;
    case kPlannedFirst:
    case kPlannedSecond:
      return MarkClass::Planned;
    case kActualFirst:
    case kActualSecond:
      return MarkClass::Actual;
    default:
      return MarkClass::Other;
  }
}

const ScheduleListing::Part& ScheduleListing::partOfRow(std::size_t row) const {
  auto p = parts_.end() - 1;
  while (p->firstRow > row || p->rows.empty()) --p;
  return *p;
}

const ScheduleRow& ScheduleListing::row(std::size_t i) const {
  const Part& p = partOfRow(i);
  return p.rows[i - p.firstRow];
}

const ScheduleMachine& ScheduleListing::machineOf(std::size_t i) const {
  const Part& p = partOfRow(i);
  return p.machines[static_cast<std::size_t>(p.rows[i - p.firstRow].machine)];
}

MarkClass ScheduleListing::markClass(std::size_t row, int month) const {
  const Part& p = partOfRow(row);
  const std::size_t inPart = row - p.firstRow;
  const ScheduleRow& r = p.rows[inPart];
  const std::uint64_t bit = std::uint64_t{1} << month;
  if (r.planned & bit) return MarkClass::Planned;
  if (r.actual & bit) return MarkClass::Actual;
  return p.secondOrOther[inPart] & bit ? MarkClass::Other : MarkClass::Blank;
}

std::uint16_t ScheduleListing::code(std::size_t row, int month) const {
  const MarkClass cls = markClass(row, month);
  if (cls == MarkClass::Blank) return 0;
  const Part& p = partOfRow(row);
  const std::size_t inPart = row - p.firstRow;
  const std::uint64_t secondOrOther = p.secondOrOther[inPart];
  const bool second = (secondOrOther >> month) & 1;
  if (cls == MarkClass::Planned) return second ? kPlannedSecond : kPlannedFirst;
  if (cls == MarkClass::Actual) return second ? kActualSecond : kActualFirst;
  // The row's other marks before this month come first.
  const ScheduleRow& r = p.rows[inPart];
  const std::uint64_t before = secondOrOther & ~(r.planned | r.actual) & ((std::uint64_t{1} << month) - 1);
  return p.otherCodes[p.firstOther[inPart] + static_cast<std::size_t>(markCount(before))];
}

const std::string& ScheduleListing::markText(std::size_t row, int month) const {
  const std::uint16_t c = code(row, month);
  if (texts_.empty()) texts_.resize(kCodes);
  if (c != 0 && texts_[c].empty()) texts_[c] = platform::fromCp932(markBytes(c));
  return texts_[c];
}

std::string ScheduleListing::decoded(std::size_t row, std::size_t at, std::size_t width) const {
  std::string out;
  decodeCleaned({partOfRow(row).bytes.get() + at, width}, out);
  return out;
}

std::string ScheduleListing::machineNo(std::size_t i) const {
  const std::string_view no(partOfRow(i).bytes.get() + machineOf(i).at + Record::fieldOffset(lf::machineNo),
                            Record::kFieldWidth);
  return platform::fromCp932(no.substr(0, no.find('\0')));
}

std::string ScheduleListing::machineField(std::size_t i, int k) const {
  return decoded(i, machineOf(i).at + Record::fieldOffset(k), Record::kFieldWidth);
}

std::string ScheduleListing::content(std::size_t i) const {
  return decoded(i, row(i).at + kContentAt, Record::kContentWidth);
}

std::string ScheduleListing::workItem(std::size_t i) const {
  return decoded(i, row(i).at + kWorkItemAt, Record::kWorkItemWidth);
}

std::string ScheduleListing::cycle(std::size_t i) const {
  return decoded(i, row(i).at + kCycleAt, Record::kCycleWidth);
}

namespace {

using Part = ScheduleListing::Part;

// The months of one walk: count window months from calendar month first, of which the indexes
// from..to - 1 lie in the calendar; and the periods its totals add, as the period of each window
// month and the months that lie in a period.
struct Window {
  long long first = 0;
  int count = 0, from = 0, to = 0;
  std::array<std::uint8_t, kMaxMonths> periodOf{};
  std::uint64_t inPeriods = 0;
};

Window windowOf(long long firstMonth, int count, int calendarMonths, SchedulePeriods periods) {
  Window w;
  const long long lastMonth = std::min(calendarMonths, Record::kCalendarMonths);
  w.first = firstMonth;
  w.count = count;
  w.from = static_cast<int>(std::clamp<long long>(1 - firstMonth, 0, count));
  w.to = static_cast<int>(std::clamp<long long>(lastMonth - firstMonth + 1, w.from, count));
  const int months = periods.monthsPerPeriod * periods.periods;
  for (int m = 0; m < months; ++m)
    w.periodOf[static_cast<std::size_t>(m)] = static_cast<std::uint8_t>(m / periods.monthsPerPeriod);
  w.inPeriods = months == kMaxMonths ? ~std::uint64_t{0} : (std::uint64_t{1} << months) - 1;
  return w;
}

// The walk of one part: each record of it matched and its rows listed into the part, the part's
// earlier memory filled again where it has the room.
class PartWalk {
 public:
  PartWalk(const ScheduleSearch& search, const Window& w, long long records, Part& part)
      : search_(search), w_(w), part_(part) {
    makeRoom(records);
  }

  void walk(const platform::RecordFile& ledger, long long from, long long to) {
    ledger.forEach(from, to, kRecordsPerRead, part_.readBlock, [this](long long n, std::string_view rec) {
      if (rec.size() >= Record::kLength && matches(rec)) listRecord(n, rec.data());
      return true;
    });
  }

 private:
  void makeRoom(long long records);
  bool matches(std::string_view rec);
  void listRecord(long long n, const char* r);
  void listRow(int j, bool first, const char* r);
  void classifyMarks(const char* r, int j, ScheduleRow& row, std::uint32_t inPart);

  const ScheduleSearch& search_;
  const Window& w_;
  Part& part_;
  std::size_t used_ = 0;
  std::string searched_;
};

void PartWalk::makeRoom(long long records) {
  // New room is written once, straight after it is taken: no byte is cleared before its copy
  // lands.
  const std::size_t n = static_cast<std::size_t>(std::max(0LL, records));
  const std::size_t rowsAtMost = n * (kLastPlannedRow - kFirstPlannedRow + 1);
  part_.machines.clear();
  part_.rows.clear();
  part_.machines.reserve(n);
  part_.rows.reserve(rowsAtMost);
  const std::size_t byteRoom = n * kMachineBytes + rowsAtMost * kRowBytes;
  if (part_.byteRoom < byteRoom) {
    part_.bytes = std::make_unique_for_overwrite<char[]>(byteRoom);
    part_.byteRoom = byteRoom;
  }
  if (part_.rowRoom < std::max<std::size_t>(1, rowsAtMost)) {
    part_.rowRoom = std::max<std::size_t>(1, rowsAtMost);
    part_.secondOrOther = std::make_unique_for_overwrite<std::uint64_t[]>(part_.rowRoom);
    part_.firstOther = std::make_unique_for_overwrite<std::uint32_t[]>(part_.rowRoom);
  }
  part_.otherCodes.clear();
}

bool PartWalk::matches(std::string_view rec) {
  if (search_.everyMachine) return true;
  decodeCleaned(member(rec, Record::fieldOffset(search_.field), Record::kFieldWidth), searched_);
  return searched_ == search_.value;
}

void PartWalk::listRecord(long long n, const char* r) {
  bool first = true;
  for (int j = kFirstPlannedRow; j <= kLastPlannedRow; ++j) {
    if (!hasText({r + Record::workItemOffset(j), Record::kWorkItemWidth})) continue;
    if (first) {
      part_.machines.push_back({n, used_});
      std::memcpy(part_.bytes.get() + used_, r, kMachineBytes);
      used_ += kMachineBytes;
    }
    listRow(j, first, r);
    first = false;
  }
}

void PartWalk::listRow(int j, bool first, const char* r) {
  char* const bytes = part_.bytes.get() + used_;
  std::memcpy(bytes + kContentAt, r + Record::contentOffset(j), Record::kContentWidth);
  std::memcpy(bytes + kWorkItemAt, r + Record::workItemOffset(j), Record::kWorkItemWidth);
  std::memcpy(bytes + kCycleAt, r + Record::cycleOffset(j), Record::kCycleWidth);
  ScheduleRow& row = part_.rows.emplace_back();
  row.machine = static_cast<int>(part_.machines.size()) - 1;
  row.firstOfMachine = first;
  row.at = used_;
  row.budget = budgetValue({r + Record::budgetOffset(j), Record::kBudgetWidth});
  used_ += kRowBytes;
  const auto inPart = static_cast<std::uint32_t>(part_.rows.size() - 1);
  classifyMarks(r, j, row, inPart);
}

void PartWalk::classifyMarks(const char* r, int j, ScheduleRow& row, std::uint32_t inPart) {
  std::uint64_t secondOrOther = 0;
  part_.firstOther[inPart] = static_cast<std::uint32_t>(part_.otherCodes.size());
  for (int m = w_.from; m < w_.to; ++m) {
    const std::uint16_t code = markCode({r + Record::markOffset(j, static_cast<int>(w_.first + m)), 2});
    const MarkClass cls = ScheduleListing::classOf(code);
    const std::uint64_t bit = std::uint64_t{1} << m;
    if (cls == MarkClass::Planned) row.planned |= bit;
    if (cls == MarkClass::Actual) row.actual |= bit;
    if (cls == MarkClass::Other) part_.otherCodes.push_back(code);
    if (cls == MarkClass::Other || code == kPlannedSecond || code == kActualSecond) secondOrOther |= bit;
  }
  part_.secondOrOther[inPart] = secondOrOther;
}

// The rows added one by one in record order, as the monthly plan adds them: each budget rounds
// as it is added (a half to even) and each total stops at the end of the range, so the totals are
// those of one walk however the parts were cut.
void addRowsInOrder(std::span<const ScheduleRow> rows, const Window& w, ScheduleTotals& t) {
  for (const ScheduleRow& r : rows) {
    const store::BudgetSteps budget(r.budget);
    t.rowsPlanned = store::addTotals(t.rowsPlanned, rowBudgetTotal(budget, r.planned));
    t.rowsActual = store::addTotals(t.rowsActual, rowBudgetTotal(budget, r.actual));
    for (std::uint64_t m = r.planned & w.inPeriods; m != 0; m &= m - 1) {
      long long& total = t.periodPlanned[w.periodOf[static_cast<std::size_t>(std::countr_zero(m))]];
      total = store::addBudget(total, budget);
    }
    for (std::uint64_t m = r.actual & w.inPeriods; m != 0; m &= m - 1) {
      long long& total = t.periodActual[w.periodOf[static_cast<std::size_t>(std::countr_zero(m))]];
      total = store::addBudget(total, budget);
    }
  }
}

}  // namespace

ScheduleListing collectScheduleRows(const platform::RecordFile& ledger, long long recordCount,
                                    const ScheduleSearch& search, long long firstMonth, int count,
                                    int calendarMonths, SchedulePeriods periods, ScheduleListing spare) {
  if (count < 0 || count > kMaxMonths) throw std::out_of_range("schedule window of more than 64 months");
  if (periods.monthsPerPeriod < 1 || periods.periods < 0 ||
      periods.monthsPerPeriod * periods.periods > kMaxMonths)
    throw std::out_of_range("schedule totals over more than 64 months");
  ScheduleListing out;
  out.months_ = count;
  // The calendar months of the window that exist, as window indexes from..to - 1; the others
  // stay blank.
  const Window w = windowOf(firstMonth, count, calendarMonths, periods);
  const int parts = platform::partsFor(recordCount);
  out.parts_ = std::move(spare.parts_);
  out.texts_ = std::move(spare.texts_);
  out.parts_.resize(static_cast<std::size_t>(parts));
  platform::walkInParts(1, recordCount, parts, [&](int part, long long from, long long to) {
    PartWalk(search, w, to - from + 1, out.parts_[static_cast<std::size_t>(part)]).walk(ledger, from, to);
  });

  // The parts placed in record order and their rows added to the totals, in the same order.
  ScheduleTotals& t = out.totals_;
  t.periodPlanned.assign(static_cast<std::size_t>(periods.periods), 0);
  t.periodActual.assign(static_cast<std::size_t>(periods.periods), 0);
  for (Part& p : out.parts_) {
    p.firstRow = out.rowCount_;
    out.rowCount_ += p.rows.size();
    addRowsInOrder(p.rows, w, t);
  }
  return out;
}

}  // namespace calendar
