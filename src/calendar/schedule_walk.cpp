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

// Per two stored bytes, read as one number in the machine's own byte order, the class of their
// mark as bits, worked out once: planned, actual, and the second mark of its class or a mark of
// the other class (the first two tell which). The walk meets up to 60 marks a row, so it only
// looks each up and stores the byte.
constexpr int kPlannedBit = 0, kActualBit = 1, kSecondOrOtherBit = 2;
const std::vector<std::uint8_t>& markClasses() {
  static const std::vector<std::uint8_t> classes = [] {
    std::vector<std::uint8_t> out(kCodes);
    for (std::size_t v = 0; v < kCodes; ++v) {
      const auto n = static_cast<std::uint16_t>(v);
      char stored[2];
      std::memcpy(stored, &n, 2);
      const std::uint16_t code = markCode({stored, 2});
      const MarkClass cls = ScheduleListing::classOf(code);
      const bool secondOrOther = code == kPlannedSecond || code == kActualSecond || cls == MarkClass::Other;
      out[v] = static_cast<std::uint8_t>((cls == MarkClass::Planned) << kPlannedBit |
                                         (cls == MarkClass::Actual) << kActualBit |
                                         secondOrOther << kSecondOrOtherBit);
    }
    return out;
  }();
  return classes;
}

// A row's window months of each class, a bit a month.
struct MonthsByClass {
  std::uint64_t planned = 0, actual = 0, secondOrOther = 0;
};

// Of eight class bytes (a month each, the first lowest), the bit of each, as eight bits: each
// byte's bit multiplied into place.
std::uint64_t bitOfEach(std::uint64_t eight, int bit) {
  return ((eight >> bit) & 0x0101010101010101) * 0x0102040810204080 >> 56;
}

// The months of each class from their class bytes (a byte a month), eight months at a time.
MonthsByClass monthsByClass(const std::array<std::uint8_t, kMaxMonths>& classes, int months) {
  MonthsByClass out;
  for (int at = 0; at < months; at += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, classes.data() + at, 8);
    out.planned |= bitOfEach(eight, kPlannedBit) << at;
    out.actual |= bitOfEach(eight, kActualBit) << at;
    out.secondOrOther |= bitOfEach(eight, kSecondOrOtherBit) << at;
  }
  return out;
}

std::string markBytes(std::uint16_t code) {
  if (code < 256) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// Sums whose additions together stay below this in size never reach the end of the range, nor
// does a total below it in size that takes them.
constexpr std::uint64_t kClear = std::uint64_t{1} << 61;

// One total as a part adds it: a run of its additions from an even start (0) and one from an odd
// start (1). An addition rounds a half to even, so a total's parity is all that the part's
// additions depend on: from a start clear of the range's ends, the part leaves start + (run -
// run's start) of the run of the start's parity. The odd run is kept as what it is above the even
// one, which only a half changes.
struct PartRun {
  long long fromEven = 0, oddAbove = 1;
  long long addedTo(long long start) const {
    return start + fromEven + ((start & 1) != 0 ? oddAbove - 1 : 0);
  }
  void addHalf(const store::BudgetSteps& b) {
    const long long even = store::addBudget(fromEven, b), odd = store::addBudget(fromEven + oddAbove, b);
    fromEven = even;
    oddAbove = odd - even;
  }
};

// What a part adds to the totals, and the sizes of its additions summed (stopped at kClear): a
// part that reaches kClear is added again row by row, as the totals' ends require.
struct PartTotals {
  std::array<PartRun, kMaxMonths> planned, actual;  // per period
  long long rowsPlanned = 0, rowsActual = 0;
  std::uint64_t size = 0;
};

}  // namespace

// What one part of a walk wrote: its machines and rows, the stored bytes of both, per row the
// months of its marks that are the second of their class or of the other class and where its
// other marks' codes start, the
// other marks' codes (cleaned bytes as one number) in row and month order, and what it adds to
// the totals. A later walk fills it again where it has the room.
struct ScheduleListing::Part {
  std::vector<ScheduleMachine> machines;
  std::vector<ScheduleRow> rows;
  std::unique_ptr<char[]> bytes;
  std::unique_ptr<std::uint64_t[]> secondOrOther;
  std::unique_ptr<std::uint32_t[]> firstOther;
  std::vector<std::uint16_t> otherCodes;
  std::size_t byteRoom = 0, rowRoom = 0;  // what bytes and the arrays per row have room for
  std::size_t firstRow = 0;               // of the whole listing
  PartTotals totals;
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

// A row's marks in the periods added to the runs of their periods, one addition a mark, as
// addBudgetTimes adds them. Only for a part still clear of the ends: no run overflows.
void addToRuns(std::uint64_t marks, const store::BudgetSteps& b, const Window& w, PartRun* runs) {
  if (b.fraction != store::BudgetSteps::Fraction::Half) {
    // Away from a half, every addition adds the same, whatever the total.
    const long long step = b.whole + (b.fraction == store::BudgetSteps::Fraction::Up ? 1 : 0);
    for (; marks != 0; marks &= marks - 1)
      runs[w.periodOf[static_cast<std::size_t>(std::countr_zero(marks))]].fromEven += step;
    return;
  }
  for (; marks != 0; marks &= marks - 1)
    runs[w.periodOf[static_cast<std::size_t>(std::countr_zero(marks))]].addHalf(b);
}

// A row added to its part's totals while the part stays clear of the range's ends.
void addToPartTotals(const ScheduleRow& r, const Window& w, PartTotals& t) {
  if (t.size >= kClear) return;
  const store::BudgetSteps b(r.budget);
  const std::uint64_t magnitude =
      (b.whole < 0 ? 0 - static_cast<std::uint64_t>(b.whole) : static_cast<std::uint64_t>(b.whole)) + 1;
  t.size = magnitude >= kClear / kMaxMonths
               ? kClear
               : std::min(kClear,
                          t.size + magnitude * static_cast<std::uint64_t>(markCount(r.planned | r.actual)));
  if (t.size >= kClear) return;
  t.rowsPlanned += rowBudgetTotal(b, r.planned);
  t.rowsActual += rowBudgetTotal(b, r.actual);
  addToRuns(r.planned & w.inPeriods, b, w, t.planned.data());
  addToRuns(r.actual & w.inPeriods, b, w, t.actual.data());
}

// The walk of one part: each record of it matched and its rows listed into the part, the part's
// earlier memory filled again where it has the room.
class PartWalk {
 public:
  PartWalk(const ScheduleSearch& search, const Window& w, long long records, Part& part)
      : search_(search), w_(w), part_(part), classes_(markClasses().data()) {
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
  const std::uint8_t* const classes_;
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
  part_.totals = PartTotals{};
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
  addToPartTotals(row, w_, part_.totals);
}

void PartWalk::classifyMarks(const char* r, int j, ScheduleRow& row, std::uint32_t inPart) {
  constexpr std::size_t kMarkStep = Record::markOffset(0, 1) - Record::markOffset(0, 0);
  // The row's mark of window month from, the first in the calendar, if any is.
  const char* const first =
      w_.from < w_.to ? r + Record::markOffset(j, static_cast<int>(w_.first + w_.from)) : r;
  const auto markAt = [&](int m) { return first + static_cast<std::size_t>(m - w_.from) * kMarkStep; };
  std::array<std::uint8_t, kMaxMonths> classes{};
  // Unrolled: a look-up and a store cost no more than the loop's own steps.
#pragma GCC unroll 4
  for (int m = w_.from; m < w_.to; ++m) {
    std::uint16_t stored;
    std::memcpy(&stored, markAt(m), 2);
    classes[static_cast<std::size_t>(m)] = classes_[stored];
  }
  const MonthsByClass months = monthsByClass(classes, w_.to);
  row.planned = months.planned;
  row.actual = months.actual;
  part_.secondOrOther[inPart] = months.secondOrOther;
  part_.firstOther[inPart] = static_cast<std::uint32_t>(part_.otherCodes.size());
  for (std::uint64_t o = months.secondOrOther & ~(months.planned | months.actual); o != 0; o &= o - 1)
    part_.otherCodes.push_back(markCode({markAt(std::countr_zero(o)), 2}));
}

// The rows added one by one in record order, each total stopped at the end of the range: the
// only order that gives the same totals once a sum comes near an end.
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

bool clearOfEnds(long long total) {
  return total > -static_cast<long long>(kClear) && total < static_cast<long long>(kClear);
}

bool allClearOfEnds(const ScheduleTotals& t) {
  const auto clear = [](const std::vector<long long>& v) {
    return std::all_of(v.begin(), v.end(), clearOfEnds);
  };
  return clearOfEnds(t.rowsPlanned) && clearOfEnds(t.rowsActual) && clear(t.periodPlanned) &&
         clear(t.periodActual);
}

// A part's totals added to the totals of the parts before it: its runs where both stay clear of
// the range's ends, else its rows one by one.
void addPart(const Part& part, const Window& w, ScheduleTotals& t) {
  const PartTotals& sums = part.totals;
  if (sums.size >= kClear || !allClearOfEnds(t)) {
    addRowsInOrder(part.rows, w, t);
    return;
  }
  t.rowsPlanned += sums.rowsPlanned;
  t.rowsActual += sums.rowsActual;
  for (std::size_t p = 0; p < t.periodPlanned.size(); ++p) {
    t.periodPlanned[p] = sums.planned[p].addedTo(t.periodPlanned[p]);
    t.periodActual[p] = sums.actual[p].addedTo(t.periodActual[p]);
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

  // The parts placed in record order and their totals added, in the same order.
  ScheduleTotals& t = out.totals_;
  t.periodPlanned.assign(static_cast<std::size_t>(periods.periods), 0);
  t.periodActual.assign(static_cast<std::size_t>(periods.periods), 0);
  for (Part& p : out.parts_) {
    p.firstRow = out.rowCount_;
    out.rowCount_ += p.rows.size();
    addPart(p, w, t);
  }
  return out;
}

}  // namespace calendar
