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

// The marks of the planned and actual classes: the first and the second of each.
constexpr std::uint16_t kPlannedFirst = 0x819B, kPlannedSecond = 0x81A2;  // ○ △
constexpr std::uint16_t kActualFirst = 0x819C, kActualSecond = 0x81A3;    // ● ▲

// Per two stored bytes (lead byte high), worked out once: the mark's code in the low 16 bits,
// and bit 16 set for a planned mark, 17 for an actual one, 18 for the second mark of its class
// and 19 for a mark of the other class. The walk meets up to 60 marks a row.
constexpr int kPlannedShift = 16, kActualShift = 17, kSecondShift = 18, kOtherShift = 19;
const std::vector<std::uint32_t>& markEntries() {
  static const std::vector<std::uint32_t> entries = [] {
    std::vector<std::uint32_t> out(kCodes);
    for (std::size_t v = 0; v < kCodes; ++v) {
      const char stored[2] = {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
      const std::uint16_t code = markCode({stored, 2});
      const MarkClass cls = ScheduleListing::classOf(code);
      out[v] = code | std::uint32_t{cls == MarkClass::Planned} << kPlannedShift |
               std::uint32_t{cls == MarkClass::Actual} << kActualShift |
               std::uint32_t{code == kPlannedSecond || code == kActualSecond} << kSecondShift |
               std::uint32_t{cls == MarkClass::Other} << kOtherShift;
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

MarkClass ScheduleListing::markClass(std::size_t row, int month) const {
  const ScheduleRow& r = rows[row];
  const std::uint64_t bit = std::uint64_t{1} << month;
  if (r.planned & bit) return MarkClass::Planned;
  if (r.actual & bit) return MarkClass::Actual;
  const Piece& p = pieceOfRow(row);
  return p.other[row - p.firstRow] & bit ? MarkClass::Other : MarkClass::Blank;
}

std::uint16_t ScheduleListing::code(std::size_t row, int month) const {
  const MarkClass cls = markClass(row, month);
  if (cls == MarkClass::Blank) return 0;
  const Piece& p = pieceOfRow(row);
  const std::size_t inPiece = row - p.firstRow;
  const bool second = (p.second[inPiece] >> month) & 1;
  if (cls == MarkClass::Planned) return second ? kPlannedSecond : kPlannedFirst;
  if (cls == MarkClass::Actual) return second ? kActualSecond : kActualFirst;
  const OtherMark key{static_cast<std::uint32_t>(inPiece), static_cast<std::uint16_t>(month), 0};
  const auto at =
      std::lower_bound(p.others.begin(), p.others.end(), key, [](const OtherMark& a, const OtherMark& b) {
        return a.row != b.row ? a.row < b.row : a.month < b.month;
      });
  return at->code;  // every other-class bit has its entry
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
  // Filled here and handed over at the end: the lists of parts side by side would share the
  // cache lines that hold where they end.
  std::vector<ScheduleMachine> machines = std::move(out.machines);
  std::vector<ScheduleRow> rows = std::move(out.rows);
  machines.clear();
  rows.clear();
  machines.reserve(records);
  rows.reserve(rowsAtMost);
  // An earlier walk's piece is filled again where it has the room; new room is written once,
  // straight after it is taken: no byte is cleared before its copy lands.
  ScheduleListing::Piece& piece = out.piece;
  const std::size_t byteRoom = records * kMachineBytes + rowsAtMost * kRowBytes;
  if (piece.byteRoom < byteRoom) {
    piece.bytes = std::make_unique_for_overwrite<char[]>(byteRoom);
    piece.byteRoom = byteRoom;
  }
  if (piece.rowRoom < std::max<std::size_t>(1, rowsAtMost)) {
    piece.rowRoom = std::max<std::size_t>(1, rowsAtMost);
    piece.second = std::make_unique_for_overwrite<std::uint64_t[]>(piece.rowRoom);
    piece.other = std::make_unique_for_overwrite<std::uint64_t[]>(piece.rowRoom);
  }
  piece.others.clear();
  char* const bytes = piece.bytes.get();
  std::vector<ScheduleListing::OtherMark>& others = piece.others;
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
      const auto inPiece = static_cast<std::uint32_t>(rows.size() - 1);
      std::uint64_t planned = 0, actual = 0, second = 0, other = 0;
      const char* mark = r + Record::markOffset(j, static_cast<int>(w.first + w.from));
      for (int m = w.from; m < w.to; ++m, mark += Record::markOffset(0, 1) - Record::markOffset(0, 0)) {
        // The two bytes as stored, lead byte high: a two-byte mark is its own code.
        const auto stored = static_cast<std::uint16_t>(static_cast<unsigned char>(mark[0]) << 8 |
                                                       static_cast<unsigned char>(mark[1]));
        const std::uint32_t e = entries[stored];
        planned |= std::uint64_t{(e >> kPlannedShift) & 1} << m;
        actual |= std::uint64_t{(e >> kActualShift) & 1} << m;
        second |= std::uint64_t{(e >> kSecondShift) & 1} << m;
        if ((e >> kOtherShift) & 1) {
          other |= std::uint64_t{1} << m;
          others.push_back({inPiece, static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(e)});
        }
      }
      row.planned = planned;
      row.actual = actual;
      piece.second[inPiece] = second;
      piece.other[inPiece] = other;
    }
    return true;
  });
  piece.byteCount = used;
  piece.rowCount = rows.size();
  out.machines = std::move(machines);
  out.rows = std::move(rows);
}

}  // namespace

ScheduleListing collectScheduleRows(const platform::RecordFile& ledger, long long recordCount,
                                    const ScheduleSearch& search, long long firstMonth, int count,
                                    int calendarMonths, ScheduleListing spare) {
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
  for (std::size_t k = 0; k < walked.size() && k < spare.pieces_.size(); ++k) {
    PartRows& p = walked[k];
    p.piece = std::move(spare.pieces_[k]);
    p.machines = std::move(p.piece.partMachines);
    p.rows = std::move(p.piece.partRows);
  }
  // The first part's lists take the others' rows afterwards: room for every record's, taken here.
  walked[0].machines = std::move(spare.machines);
  walked[0].rows = std::move(spare.rows);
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
    p.piece.partMachines = std::move(p.machines);
    p.piece.partRows = std::move(p.rows);
    p.piece.firstByte = firstByte;
    p.piece.firstRow = firstRow;
    firstByte += p.piece.byteCount;
    firstRow += p.piece.rowCount;
    out.pieces_.push_back(std::move(p.piece));
  }
  return out;
}

namespace {

// Each period's marks of a row added to that period's total, periods of monthsPerPeriod window
// months from month 0.
void addRowByPeriod(std::uint64_t marks, const store::BudgetSteps& budget, int monthsPerPeriod,
                    std::vector<long long>& totals) {
  const std::uint64_t periodMask =
      monthsPerPeriod == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << monthsPerPeriod) - 1;
  for (std::size_t p = 0; marks != 0; ++p, marks = monthsPerPeriod == 64 ? 0 : marks >> monthsPerPeriod)
    if (const int times = std::popcount(marks & periodMask); times > 0)
      totals[p] = store::addBudgetTimes(totals[p], budget, times);
}

}  // namespace

ScheduleTotals totalScheduleRows(const ScheduleListing& listing, int monthsPerPeriod, int periods) {
  if (monthsPerPeriod < 1 || periods < 0 || monthsPerPeriod * periods > 64)
    throw std::out_of_range("schedule totals over more than 64 months");
  // Marks past the periods add to the rows' own totals only.
  const int months = monthsPerPeriod * periods;
  const std::uint64_t inPeriods = months == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << months) - 1;
  ScheduleTotals t;
  t.periodPlanned.assign(static_cast<std::size_t>(periods), 0);
  t.periodActual.assign(static_cast<std::size_t>(periods), 0);
  // In record order on one thread: halves round to even at every step and a sum stops at the end
  // of the range, so no other order gives the same totals.
  for (const ScheduleRow& r : listing.rows) {
    const store::BudgetSteps budget(r.budget);
    t.rowsPlanned = store::addTotals(t.rowsPlanned, rowBudgetTotal(budget, r.planned));
    t.rowsActual = store::addTotals(t.rowsActual, rowBudgetTotal(budget, r.actual));
    addRowByPeriod(r.planned & inPeriods, budget, monthsPerPeriod, t.periodPlanned);
    addRowByPeriod(r.actual & inPeriods, budget, monthsPerPeriod, t.periodActual);
  }
  return t;
}

}  // namespace calendar
