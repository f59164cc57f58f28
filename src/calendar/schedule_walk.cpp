#include "calendar/schedule_walk.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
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

// Per two stored bytes (lead byte high), worked out once: the mark's code in the low 16 bits,
// and bit 16 set for a planned mark, bit 17 for an actual one. The walk meets up to 60 marks a row.
constexpr std::uint32_t kPlannedBit = 1u << 16, kActualBit = 1u << 17;
const std::vector<std::uint32_t>& markEntries() {
  static const std::vector<std::uint32_t> entries = [] {
    std::vector<std::uint32_t> out(kCodes);
    for (std::size_t v = 0; v < kCodes; ++v) {
      const char stored[2] = {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
      const std::uint16_t code = markCode({stored, 2});
      const MarkClass cls = ScheduleListing::classOf(code);
      out[v] =
          code | (cls == MarkClass::Planned ? kPlannedBit : 0) | (cls == MarkClass::Actual ? kActualBit : 0);
    }
    return out;
  }();
  return entries;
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

const ScheduleListing::Piece& ScheduleListing::pieceOfRow(std::size_t row) const {
  auto p = pieces_.end() - 1;
  while (p->firstRow > row) --p;
  return *p;
}

std::string_view ScheduleListing::stored(std::size_t at, std::size_t width) const {
  auto p = pieces_.end() - 1;
  while (p->firstByte > at) --p;
  return {p->bytes.get() + (at - p->firstByte), width};
}

std::string ScheduleListing::decoded(std::size_t at, std::size_t width) const {
  std::string out;
  decodeCleaned(stored(at, width), out);
  return out;
}

std::string ScheduleListing::machineNo(const ScheduleMachine& m) const {
  const std::string_view no = stored(m.at + Record::fieldOffset(lf::machineNo), Record::kFieldWidth);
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

namespace {

// The months of one walk: count window months from calendar month first, of which the indexes
// from..to - 1 lie in the calendar.
struct Window {
  long long first = 0;
  int count = 0, from = 0, to = 0;
};

// What one part of the walk lists; machine indexes and stored-byte places count from the part.
struct PartRows {
  std::vector<ScheduleMachine> machines;
  std::vector<ScheduleRow> rows;
  ScheduleListing::Piece piece;
};

void walkPart(const platform::RecordFile& ledger, long long from, long long to, const ScheduleSearch& search,
              const Window& w, PartRows& out) {
  const std::size_t records = static_cast<std::size_t>(std::max(0LL, to - from + 1));
  const std::size_t rowsAtMost = records * (kLastPlannedRow - kFirstPlannedRow + 1);
  const std::size_t count = static_cast<std::size_t>(w.count);
  // Filled here and handed over at the end: the lists of parts side by side would share the
  // cache lines that hold where they end.
  std::vector<ScheduleMachine> machines = std::move(out.machines);
  std::vector<ScheduleRow> rows = std::move(out.rows);
  machines.reserve(records);
  rows.reserve(rowsAtMost);
  // Written once, straight after the reserve: no byte is cleared before its copy lands.
  out.piece.bytes = std::make_unique_for_overwrite<char[]>(records * kMachineBytes + rowsAtMost * kRowBytes);
  out.piece.codes =
      std::make_unique_for_overwrite<std::uint16_t[]>(std::max<std::size_t>(1, rowsAtMost * count));
  char* const bytes = out.piece.bytes.get();
  std::uint16_t* const codes = out.piece.codes.get();
  const std::uint32_t* const entries = markEntries().data();
  std::size_t used = 0;
  std::string searched;
  ledger.forEach(from, to, [&](long long n, std::string_view rec) {
    if (rec.size() < Record::kLength) return true;  // never so: the ledger is opened at its length
    if (!search.everyMachine) {
      decodeCleaned(member(rec, Record::fieldOffset(search.field), Record::kFieldWidth), searched);
      if (searched != search.value) return true;
    }
    const char* const r = rec.data();
    bool first = true;
    for (int j = kFirstPlannedRow; j <= kLastPlannedRow; ++j) {
      if (!hasText(member(rec, Record::workItemOffset(j), Record::kWorkItemWidth))) continue;
      if (first) {
        machines.push_back({n, used});
        std::memcpy(bytes + used, r, kMachineBytes);
        used += kMachineBytes;
      }
      std::memcpy(bytes + used + kContentAt, r + Record::contentOffset(j), Record::kContentWidth);
      std::memcpy(bytes + used + kWorkItemAt, r + Record::workItemOffset(j), Record::kWorkItemWidth);
      std::memcpy(bytes + used + kCycleAt, r + Record::cycleOffset(j), Record::kCycleWidth);
      ScheduleRow& row = rows.emplace_back();
      row.machine = static_cast<int>(machines.size()) - 1;
      row.firstOfMachine = first;
      row.at = used;
      row.budget = budgetValue(member(rec, Record::budgetOffset(j), Record::kBudgetWidth));
      used += kRowBytes;
      first = false;
      std::uint16_t* const rowCodes = codes + (rows.size() - 1) * count;
      std::fill(rowCodes, rowCodes + w.from, std::uint16_t{0});
      std::fill(rowCodes + w.to, rowCodes + count, std::uint16_t{0});
      std::uint64_t planned = 0, actual = 0;
      const char* mark = r + Record::markOffset(j, static_cast<int>(w.first + w.from));
      for (int m = w.from; m < w.to; ++m, mark += Record::markOffset(0, 1) - Record::markOffset(0, 0)) {
        // The two bytes as stored, lead byte high: a two-byte mark is its own code.
        const auto stored = static_cast<std::uint16_t>(static_cast<unsigned char>(mark[0]) << 8 |
                                                       static_cast<unsigned char>(mark[1]));
        const std::uint32_t e = entries[stored];
        rowCodes[m] = static_cast<std::uint16_t>(e);
        planned |= std::uint64_t{(e & kPlannedBit) != 0} << m;
        actual |= std::uint64_t{(e & kActualBit) != 0} << m;
      }
      row.planned = planned;
      row.actual = actual;
    }
    return true;
  });
  out.piece.byteCount = used;
  out.piece.rowCount = rows.size();
  out.machines = std::move(machines);
  out.rows = std::move(rows);
}

}  // namespace

ScheduleListing collectScheduleRows(const platform::RecordFile& ledger, long long recordCount,
                                    const ScheduleSearch& search, long long firstMonth, int count,
                                    int calendarMonths) {
  ScheduleListing out;
  if (count < 0 || count > 64) throw std::out_of_range("schedule window of more than 64 months");
  out.months_ = count;
  const long long lastMonth = std::min(calendarMonths, Record::kCalendarMonths);
  // The calendar months of the window that exist, as window indexes from..to - 1; the others
  // stay blank.
  Window w;
  w.first = firstMonth;
  w.count = count;
  w.from = static_cast<int>(std::clamp<long long>(1 - firstMonth, 0, count));
  w.to = static_cast<int>(std::clamp<long long>(lastMonth - firstMonth + 1, w.from, count));

  const int parts = platform::partsFor(recordCount);
  std::vector<PartRows> walked(static_cast<std::size_t>(parts));
  // The first part's lists take the others' rows afterwards: room for every record's, taken here.
  const std::size_t records = static_cast<std::size_t>(std::max(0LL, recordCount));
  walked[0].machines.reserve(records);
  walked[0].rows.reserve(records * (kLastPlannedRow - kFirstPlannedRow + 1));
  platform::walkInParts(1, recordCount, parts, [&](int part, long long from, long long to) {
    walkPart(ledger, from, to, search, w, walked[static_cast<std::size_t>(part)]);
  });

  // The parts joined in record order: the first part's rows as they are, the others' moved past
  // the machines and bytes before them.
  std::size_t machines = 0, rows = 0;
  for (const PartRows& p : walked) machines += p.machines.size(), rows += p.rows.size();
  out.machines = std::move(walked[0].machines);
  out.rows = std::move(walked[0].rows);
  out.machines.reserve(machines);  // never more than the room taken above
  out.rows.reserve(rows);
  std::size_t firstByte = 0, firstRow = 0;
  for (std::size_t k = 0; k < walked.size(); ++k) {
    PartRows& p = walked[k];
    if (p.piece.rowCount == 0) continue;
    if (k > 0) {
      const int machineBase = static_cast<int>(out.machines.size());
      for (ScheduleMachine m : p.machines) {
        m.at += firstByte;
        out.machines.push_back(m);
      }
      for (ScheduleRow r : p.rows) {
        r.machine += machineBase;
        r.at += firstByte;
        out.rows.push_back(r);
      }
    }
    p.piece.firstByte = firstByte;
    p.piece.firstRow = firstRow;
    firstByte += p.piece.byteCount;
    firstRow += p.piece.rowCount;
    out.pieces_.push_back(std::move(p.piece));
  }
  return out;
}

void addBudget(long long& total, double budget) {
  total = platform::roundHalfEven(static_cast<double>(total) + budget);
}

void addBudgetSteps(long long& total, double budget, int times) {
  for (int k = 0; k < times; ++k) addBudget(total, budget);
}

namespace {

// The set bits of a word, worked out in registers: a call per row and period costs more.
int countBits(std::uint64_t v) {
  v -= (v >> 1) & 0x5555555555555555ULL;
  v = (v & 0x3333333333333333ULL) + ((v >> 2) & 0x3333333333333333ULL);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((v * 0x0101010101010101ULL) >> 56);
}

}  // namespace

ScheduleTotals totalScheduleRows(const ScheduleListing& listing, int monthsPerPeriod, int periods) {
  if (monthsPerPeriod < 1 || periods < 0 || monthsPerPeriod * periods > 64)
    throw std::out_of_range("schedule totals over more than 64 months");
  const std::vector<ScheduleRow>& rows = listing.rows;
  const std::uint64_t periodMask =
      monthsPerPeriod == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << monthsPerPeriod) - 1;
  const double monthsAtMost = std::max(listing.months(), monthsPerPeriod);
  constexpr double kExact = 9007199254740992.0;  // 2^53
  // Whole budgets whose sizes, times the months, stay below 2^53 add exactly in any order: no
  // step of addBudgetTimes rounds, so the parts' sums joined give what the rows added one by one
  // give. A part that meets another budget says so, and the rows are then added in order.
  struct PartSums {
    bool exact = true;
    double sizes = 0;
    std::array<long long, 64> planned{}, actual{};
    long long rowsPlanned = 0, rowsActual = 0;
  };
  const auto addMarks = [&](std::uint64_t marks, std::array<long long, 64>& totals, long long whole) {
    if (monthsPerPeriod == 1) {
      for (; marks != 0; marks &= marks - 1)
        totals[static_cast<std::size_t>(std::countr_zero(marks))] += whole;
      return;
    }
    for (int p = 0; p < periods; ++p)
      totals[static_cast<std::size_t>(p)] += whole * countBits((marks >> (p * monthsPerPeriod)) & periodMask);
  };
  std::vector<PartSums> sums(
      static_cast<std::size_t>(platform::partsFor(static_cast<long long>(rows.size()))));
  platform::walkInParts(
      0, static_cast<long long>(rows.size()) - 1, static_cast<int>(sums.size()),
      [&](int part, long long from, long long to) {
        // Summed here and handed over at the end: parts side by side share the cache lines
        // between their sums.
        PartSums s;
        for (long long i = from; i <= to && s.exact; ++i) {
          const ScheduleRow& r = rows[static_cast<std::size_t>(i)];
          const double size = std::fabs(r.budget);
          if (r.budget != std::trunc(r.budget) || (s.sizes + size) * monthsAtMost >= kExact) {
            s.exact = false;
            break;
          }
          s.sizes += size;
          const auto whole = static_cast<long long>(r.budget);
          s.rowsPlanned += whole * countBits(r.planned);
          s.rowsActual += whole * countBits(r.actual);
          addMarks(r.planned, s.planned, whole);
          addMarks(r.actual, s.actual, whole);
        }
        sums[static_cast<std::size_t>(part)] = s;
      });
  ScheduleTotals t;
  t.periodPlanned.assign(static_cast<std::size_t>(periods), 0);
  t.periodActual.assign(static_cast<std::size_t>(periods), 0);
  double sizes = 0;
  bool exact = true;
  for (const PartSums& s : sums) exact = exact && s.exact, sizes += s.sizes;
  if (exact && sizes * monthsAtMost < kExact) {
    for (const PartSums& s : sums) {
      for (std::size_t p = 0; p < static_cast<std::size_t>(periods); ++p) {
        t.periodPlanned[p] += s.planned[p];
        t.periodActual[p] += s.actual[p];
      }
      t.rowsPlanned += s.rowsPlanned;
      t.rowsActual += s.rowsActual;
    }
    return t;
  }
  for (const ScheduleRow& r : rows) {
    t.rowsPlanned += rowBudgetTotal(r, r.planned);
    t.rowsActual += rowBudgetTotal(r, r.actual);
    for (int p = 0; p < periods; ++p) {
      const int shift = p * monthsPerPeriod;
      const auto k = static_cast<std::size_t>(p);
      addBudgetTimes(t.periodPlanned[k], r.budget, countBits((r.planned >> shift) & periodMask));
      addBudgetTimes(t.periodActual[k], r.budget, countBits((r.actual >> shift) & periodMask));
    }
  }
  return t;
}

}  // namespace calendar
