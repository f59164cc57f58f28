#include "store/sorted_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <mutex>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "platform/record_parts.h"
#include "store/history_record.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
#include "store/simple_history_cache.h"
#include "store_fixture.h"
#include "support/file_times.h"
#include "support/share_client.h"
#include "support/walk_faults.h"

namespace store {
namespace {

using testing::StoreTest;
namespace lf = ledgerField;

// The copy a sort must write, made the plain way the tests compare with: records plan.order of
// source, one after the other, each made into its provisional form.
void writeProvisionalCopy(RecordKind kind, const platform::RecordFile& source, const SortPlan& plan,
                          const std::string& path) {
  std::string copy, record, made;
  for (long long n : plan.order) {
    source.read(n, record);
    if (kind == RecordKind::History)
      makeProvisionalHistoryRecord(record, made);
    else
      makeProvisionalLedgerRecord(record, made);
    copy += made;
  }
  platform::writeWholeFile(path, copy);
}

// ---- Keys ----

TEST(SortKeys, CaseWidthAndKanaFoldAwayButDigitsCompareAsCharacters) {
  const struct {
    const char* a;
    const char* b;
    int order;  // sign of a compared with b
  } cases[] = {
      {"ab01", "AB01", 0}, {"ＡＢ01", "AB01", 0},  {"ａｂ０１", "ab01", 0}, {"ｶﾞｽ", "ガス", 0},
      {"がす", "ガス", 0}, {"ﾊﾟｲﾌﾟ", "パイプ", 0}, {"ｳﾞ", "ヴ", 0},         {"A　B", "A B", 0},
      {"A10", "A9", -1},   {"A9", "B1", -1},       {"B01", "A01", 1},       {"ｶ", "ガ", -1},
      {"M-1", "M-10", -1}, {"", "A", -1},
  };
  for (const auto& c : cases) {
    const auto a = foldedSortKey(c.a), b = foldedSortKey(c.b);
    const int got = a < b ? -1 : b < a ? 1 : 0;
    EXPECT_EQ(got, c.order) << c.a << " vs " << c.b;
  }
}

std::vector<std::string> inOrder(const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (std::size_t i : sortedKeyOrder(keys)) out.push_back(keys[i]);
  return out;
}

// Keys equal after folding keep their order among themselves, wherever they lie and whatever
// smaller keys lie between them; identical keys too. Told by the keys' places in the list.
TEST(SortKeys, KeysThatDifferOnlyInCaseWidthOrKanaKeepTheirOrder) {
  const struct {
    const char* what;
    std::vector<std::string> keys;
    std::vector<std::size_t> order;
  } cases[] = {
      {"case, a smaller key after both", {"B01", "b01", "A01"}, {2, 0, 1}},
      {"case, the other way round", {"b01", "B01", "A01"}, {2, 0, 1}},
      {"width and case", {"ＡＢ01", "ab01", "AB01", "ａｂ０１"}, {0, 1, 2, 3}},
      {"width and kana, a smaller key after them", {"ガス", "ｶﾞｽ", "がす", "ガイ"}, {3, 0, 1, 2}},
      {"voiced marks joined", {"ﾊﾟｲﾌﾟ", "M-2", "パイプ", "m-1", "M-1"}, {3, 4, 1, 0, 2}},
      {"the full-width blank", {"A　B", "a b", "A0"}, {0, 1, 2}},
      {"pairs far apart, others between", {"m-2", "M-1", "z", "a", "M-2", "m-1"}, {3, 1, 5, 0, 4, 2}},
      {"identical keys", {"M-1", "M-0", "M-1", "M-1"}, {1, 0, 2, 3}},
      {"distinct keys as characters", {"A9", "B1", "A10"}, {2, 0, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(sortedKeyOrder(c.keys), c.order) << c.what;
}

// A sort by insertion, each key put after every key before it that does not fold greater.
std::vector<std::string> insertionSort(const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (const std::string& k : keys) {
    auto at = out.end();
    while (at != out.begin() && foldedSortKey(k) < foldedSortKey(*(at - 1))) --at;
    out.insert(at, k);
  }
  return out;
}

// Random mixes of ASCII keys (signs between the upper and the lower case letters among them) and
// full-width or kana variants, against a sort by insertion.
TEST(SortKeys, RandomMixesSortByTheirFoldedFormsEqualOnesInTheirOrder) {
  const std::vector<std::string> ascii = {"a", "A", "b", "B", "z", "Z", "0", "1",  "9",         "/",
                                          "-", " ", "_", "[", "`", "{", "~", "10", "2024/04/08"};
  const std::vector<std::string> other = {"ａ", "Ａ", "ｶﾞ", "ガ", "が", "保"};
  std::mt19937 random(11);
  for (int round = 0; round < 600; ++round) {
    const bool mixed = round % 3 == 0;
    std::vector<std::string> keys(random() % 40);
    for (std::string& k : keys) {
      for (int piece = 1 + static_cast<int>(random() % 3); piece > 0; --piece)
        k += mixed && random() % 4 == 0 ? other[random() % other.size()] : ascii[random() % ascii.size()];
    }
    EXPECT_EQ(inOrder(keys), insertionSort(keys)) << "round " << round;
  }
}

// Longer lists, in one part and in several: keys in no order with many equal ones, keys in date
// order numbered as equal dates are (1, 10, 11, 2, ...), and keys in reverse, at lengths around
// the sort's runs and merges. Without variants the order is that of one stable sort.
TEST(SortKeys, LongListsSortAsOneStableSortInOnePartAndInSeveral) {
  std::mt19937 random(13);
  for (const std::size_t n : {15, 16, 17, 33, 64, 100, 1000, 5003}) {
    for (const char* shape : {"no order", "dates", "reverse"}) {
      std::vector<std::string> keys(n);
      for (std::size_t i = 0; i < n; ++i) {
        if (shape == std::string("no order"))
          keys[i] = "m-" + std::to_string(random() % (n / 4 + 1));
        else if (shape == std::string("dates"))
          keys[i] = "2024/" + std::to_string(10 + i / 12 % 90) + std::to_string(i % 12 + 1);
        else
          keys[i] = std::to_string(100000 - i);
      }
      std::vector<std::size_t> expected(n);
      std::iota(expected.begin(), expected.end(), std::size_t{0});
      std::stable_sort(expected.begin(), expected.end(),
                       [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
      for (const long long perPart : {0LL, static_cast<long long>(n / 4 + 1)}) {
        testsupport::setRecordsPerPart(perPart);
        EXPECT_EQ(sortedKeyOrder(keys), expected) << n << " keys, " << shape << ", per part " << perPart;
      }
    }
  }
  testsupport::setRecordsPerPart(0);
}

TEST(SortKeys, EveryKeyEndsInExactlyOnePlace) {
  const std::vector<std::string> keys = {"M-2", "M-1", "M-2", "m-1", "M-3", "M-1"};
  std::vector<std::size_t> order = sortedKeyOrder(keys);
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
}

// ---- Record files ----

class SortedFilesTest : public StoreTest {
 protected:
  std::string historyPath() const { return dataFolder + "Ma保全履歴.dat"; }
  std::string ledgerPath() const { return dataFolder + "Ma設備台帳.dat"; }
  std::string historyTempPath() const { return dataFolder + "Ma保全履歴仮.dat"; }
  std::string ledgerTempPath() const { return dataFolder + "Ma設備台帳仮.dat"; }

  static HistoryRecord history(const std::string& date, const std::string& subject) {
    HistoryRecord r;
    r.setText28(1, date);
    r.setText60(1, subject);
    return r;
  }
  static LedgerRecord ledger(const std::string& machineNo) {
    LedgerRecord r;
    r.setField(lf::machineNo, machineNo);
    r.setField(lf::machineName, "機械" + machineNo);
    return r;
  }
  template <class Record>
  static void write(const std::string& path, const std::vector<Record>& records) {
    platform::RecordFile f;
    f.open(path, Record::kLength);
    for (std::size_t i = 0; i < records.size(); ++i)
      f.write(static_cast<long long>(i) + 1, records[i].bytes());
  }
  void writeHistories(const std::vector<std::string>& dates) {
    std::vector<HistoryRecord> records;
    for (std::size_t i = 0; i < dates.size(); ++i)
      records.push_back(history(dates[i], "件名" + std::to_string(i + 1)));
    write(historyPath(), records);
  }
  void writeLedgers(const std::vector<std::string>& machineNos) {
    std::vector<LedgerRecord> records;
    for (const std::string& m : machineNos) records.push_back(ledger(m));
    write(ledgerPath(), records);
  }
  // The copy a sort of records 1..count of the file at path must write, written the plain way at
  // copy, and the plan it follows.
  static std::string plainCopy(RecordKind kind, const std::string& path, std::size_t length, long long count,
                               const std::string& copy, SortPlan& plan) {
    platform::RecordFile source;
    source.open(path, length);
    plan = kind == RecordKind::History ? planHistorySort(source, count) : planLedgerSort(source, count);
    writeProvisionalCopy(kind, source, plan, copy);
    return platform::readWholeFile(copy);
  }
  static SortPlan planOf(const std::string& path, std::size_t length, bool history) {
    platform::RecordFile f;
    f.open(path, length);
    return history ? planHistorySort(f, f.count()) : planLedgerSort(f, f.count());
  }
  // Record n of a file, as bytes.
  static std::string recordOf(const std::string& path, std::size_t length, long long n) {
    return testsupport::recordAt(path, length, n);
  }
  static std::string subjectOf(const std::string& bytes) {
    return memberText(
        std::string_view(bytes).substr(HistoryRecord::text60Offset(1), HistoryRecord::kText60Width));
  }
  static std::string machineOf(const std::string& bytes) {
    return memberText(std::string_view(bytes).substr(0, LedgerRecord::kFieldWidth));
  }
};

TEST_F(SortedFilesTest, HistoryOrderByDateWithEqualAndEmptyDates) {
  const struct {
    const char* what;
    std::vector<std::string> dates;
    std::vector<long long> order;
    long long sorted;
  } cases[] = {
      {"equal dates keep record order, empty dates follow",
       {"", "2024/04/30", "", "2024/05/01", "", "", "2024/05/01", "", "2024/05/01"},
       {2, 4, 7, 9, 1, 3, 5, 6, 8},
       4},
      {"twelve of one date by the text of their running numbers",
       std::vector<std::string>(12, "2024/05/01"),
       {1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9},
       12},
      {"a later year after an earlier one", {"2024/12/31", "2023/01/01", "  "}, {2, 1, 3}, 2},
      {"a date that ends in the digit another date's running number gives",
       {"2024/5/11", "2024/5/1", "2024/5/1"},
       {2, 1, 3},
       3},
      {"dates equal but for their width in record order, an earlier date after them",
       {"2024/05/01", "２０２４/05/01", "2024/04/30", "2024/05/01"},
       {3, 1, 2, 4},
       4},
  };
  for (const auto& c : cases) {
    writeHistories(c.dates);
    const SortPlan p = planOf(historyPath(), HistoryRecord::kLength, true);
    EXPECT_EQ(p.order, c.order) << c.what;
    EXPECT_EQ(p.sorted, c.sorted) << c.what;
    platform::deleteFile(historyPath());
  }
}

TEST_F(SortedFilesTest, LedgerOrderByMachineNumber) {
  const struct {
    std::vector<std::string> machineNos;
    std::vector<long long> order;
    long long sorted;
  } cases[] = {
      {{"A9", "B1", "A10", ""}, {3, 1, 2, 4}, 3},
      // Equal after folding: in file order.
      {{"B01", "b01", "A01"}, {3, 1, 2}, 3},
      {{"", "M-2", "", "M-1"}, {4, 2, 1, 3}, 2},
      // Equal in their first sixteen characters: told apart by the rest.
      {{"MACHINE-LINE-0002", "MACHINE-LINE-0001", "machine-line-00010"}, {2, 3, 1}, 3},
      // Full width folds to half width, as CP932 texts beside ASCII ones.
      {{"Ｍ２", "Ｍ１", "m3", "M0"}, {4, 2, 1, 3}, 4},
  };
  for (const auto& c : cases) {
    writeLedgers(c.machineNos);
    const SortPlan p = planOf(ledgerPath(), LedgerRecord::kLength, false);
    EXPECT_EQ(p.order, c.order) << c.machineNos[0];
    EXPECT_EQ(p.sorted, c.sorted);
    platform::deleteFile(ledgerPath());
  }
}

// Rows 1..6 of a page's calendar as bytes: each member not all NUL (tags, contents, work items,
// budgets, cycles, the marks of months 1..240) on a line of its own, named.
std::string calendarRowsOf(std::string_view record) {
  using L = LedgerRecord;
  std::string rows;
  const auto add = [&](int r, const std::string& name, std::size_t offset, std::size_t width) {
    const std::string_view bytes = record.substr(offset, width);
    if (bytes.find_first_not_of('\0') != std::string_view::npos)
      rows += "row " + std::to_string(r) + " " + name + ": " + std::string(bytes) + "\n";
  };
  for (int r = 1; r <= 6; ++r) {
    add(r, "tag", L::tagOffset(r), L::kTagWidth);
    add(r, "content", L::contentOffset(r), L::kContentWidth);
    add(r, "work item", L::workItemOffset(r), L::kWorkItemWidth);
    add(r, "budget", L::budgetOffset(r), L::kBudgetWidth);
    add(r, "cycle", L::cycleOffset(r), L::kCycleWidth);
    for (int m = 1; m <= L::kCalendarMonths; ++m)
      add(r, "month " + std::to_string(m), L::markOffset(r, m), L::kMarkWidth);
  }
  return rows;
}

// The pages a user's windows write: a content typed into row 3 alone, the ★ the calendar
// reflection puts into row 6 of a machine first met in a breakdown, a planned row.
struct CalendarPage {
  const char* what;
  const char* storedFlag;
  std::function<void(LedgerRecord&)> calendar;
  const char* flag;  // as the copy holds it
};
const CalendarPage kCalendarPages[] = {
    {"only a content in row 3", "0", [](LedgerRecord& r) { r.setCalendarContent(3, "油圧ユニット点検"); },
     "0"},
    {"only a breakdown mark in row 6", "0",
     [](LedgerRecord& r) { r.setCalendarMark(6, 12, CalendarMark::Breakdown); }, "0"},
    {"row 6 tagged and marked under a stale flag", "1",
     [](LedgerRecord& r) {
       r.setCalendarTag(6, "故障");
       r.setCalendarMark(6, 240, CalendarMark::Breakdown);
     },
     "0"},
    {"a work item in row 6, which plans nothing", "0",
     [](LedgerRecord& r) { r.setCalendarWorkItem(6, "故障修理"); }, "0"},
    {"a planned row", "0",
     [](LedgerRecord& r) {
       r.setCalendarContent(1, "目視");
       r.setCalendarWorkItem(3, "定期点検");
       r.setCalendarBudget(3, "25000");
       r.setCalendarCycleMonths(3, "12");
       r.setCalendarMark(3, 240, CalendarMark::Planned);
       r.setCalendarMark(6, 1, CalendarMark::OtherWork);
     },
     "1"},
};

// Every page keeps rows 1..6 of its calendar whether or not a planned row has a work item; the
// flag says whether one has; row 0, month 0 and the reserved text become NUL; the texts stay.
TEST_F(SortedFilesTest, AProvisionalLedgerRecordKeepsEveryPagesCalendarAndFlagsItsPlannedRows) {
  for (const CalendarPage& c : kCalendarPages) {
    SCOPED_TRACE(c.what);
    LedgerRecord in = ledger("M-1");
    in.setField(lf::calendarFlag, c.storedFlag);
    c.calendar(in);
    in.setCalendarTag(0, "x");
    in.setCalendarMark(2, 0, CalendarMark::Done);
    in.setCalendarMark(0, 5, CalendarMark::Done);
    std::string bytes(in.bytes());
    bytes.replace(LedgerRecord::kReservedOffset, LedgerRecord::kReservedWidth, "ABCD");

    std::string out;
    makeProvisionalLedgerRecord(bytes, out);
    LedgerRecord made;
    made.assign(out);
    EXPECT_EQ(made.field(lf::calendarFlag), c.flag);
    EXPECT_EQ(calendarRowsOf(out), calendarRowsOf(bytes));
    for (int k = 0; k < LedgerRecord::kFieldCount; ++k)
      if (k != lf::calendarFlag) {
        EXPECT_EQ(made.fieldBytes(k), in.fieldBytes(k)) << "field " << k;
      }
    EXPECT_EQ(made.calendarMarkBytes(2, 0), std::string(2, '\0'));  // month 0
    EXPECT_EQ(made.calendarMarkBytes(0, 5), std::string(2, '\0'));  // row 0 of every month
    EXPECT_EQ(out.substr(LedgerRecord::tagOffset(0), LedgerRecord::kTagWidth), std::string(7, '\0'));
    EXPECT_EQ(made.reservedText4(), std::string(4, '\0'));
  }
}

// The sort itself, in one part and in several: each page's calendar reaches the copy, and from
// it the register's file.
TEST_F(SortedFilesTest, ASortKeepsTheCalendarOfEveryPage) {
  std::vector<LedgerRecord> pages;
  for (std::size_t i = 0; i < std::size(kCalendarPages); ++i) {
    pages.push_back(ledger("M-" + std::to_string(std::size(kCalendarPages) - i)));  // in reverse
    kCalendarPages[i].calendar(pages.back());
  }
  write(ledgerPath(), pages);
  for (const long long perPart : {0LL, 2LL}) {
    testsupport::setRecordsPerPart(perPart);
    platform::RecordFile source;
    source.open(ledgerPath(), LedgerRecord::kLength);
    const long long count = source.count();
    sortIntoProvisionalCopy(RecordKind::Ledger, source, count, ledgerTempPath());
    for (long long n = 1; n <= count; ++n) {
      const std::string copied = recordOf(ledgerTempPath(), LedgerRecord::kLength, n);
      const std::size_t i = std::size(kCalendarPages) - static_cast<std::size_t>(n);
      SCOPED_TRACE(kCalendarPages[i].what);
      EXPECT_EQ(machineOf(copied), "M-" + std::to_string(n));
      EXPECT_EQ(calendarRowsOf(copied), calendarRowsOf(pages[i].bytes()));
    }
  }
  testsupport::setRecordsPerPart(0);
}

TEST_F(SortedFilesTest, ProvisionalHistoryRecordCleansTheSubjectAndKeepsEveryOtherByte) {
  HistoryRecord r = history("2024/05/01", "  ポンプ異音");
  r.setText60(0, "未使用");
  r.setText28(0, "未使用");
  r.setText28(80, "最後");
  r.setText120(9, "詳細");
  std::string bytes(r.bytes());
  bytes[HistoryRecord::kReservedInt16Offset] = 'X';
  std::string out;
  makeProvisionalHistoryRecord(bytes, out);
  ASSERT_EQ(out.size(), HistoryRecord::kLength);
  // Members nothing here reads may matter to another tool: a sort keeps them.
  EXPECT_EQ(out.substr(0, 60), bytes.substr(0, 60));
  EXPECT_EQ(out.substr(HistoryRecord::text28Offset(0), 28), bytes.substr(HistoryRecord::text28Offset(0), 28));
  EXPECT_EQ(out.substr(HistoryRecord::kReservedInt16Offset),
            bytes.substr(HistoryRecord::kReservedInt16Offset));
  EXPECT_EQ(out.substr(HistoryRecord::text60Offset(1), 60), platform::fixedField("ポンプ異音", 60));
  const std::size_t from = HistoryRecord::text28Offset(1),
                    length = HistoryRecord::kReservedInt16Offset - from;
  EXPECT_EQ(out.substr(from, length), bytes.substr(from, length));  // texts 1..80 and the details
}

TEST_F(SortedFilesTest, RowDeleteMovesTheLiveRecordsAndBlanksTheLastLiveSlot) {
  writeLedgers({"M-1", "M-2", "M-3", "M-4", "M-5"});
  platform::RecordFile f;
  f.open(ledgerPath(), LedgerRecord::kLength);
  ASSERT_TRUE(removeProvisionalRecord(RecordKind::Ledger, f, 1, 5));
  for (long long n = 1; n <= 4; ++n)
    EXPECT_EQ(machineOf(recordOf(ledgerPath(), LedgerRecord::kLength, n)), "M-" + std::to_string(n + 1));
  EXPECT_EQ(recordOf(ledgerPath(), LedgerRecord::kLength, 5), blankProvisionalLedgerRecord());
  EXPECT_EQ(f.count(), 5);

  // The last live row: only its slot changes.
  const std::string before3 = recordOf(ledgerPath(), LedgerRecord::kLength, 3);
  ASSERT_TRUE(removeProvisionalRecord(RecordKind::Ledger, f, 4, 4));
  EXPECT_EQ(recordOf(ledgerPath(), LedgerRecord::kLength, 3), before3);
  EXPECT_EQ(recordOf(ledgerPath(), LedgerRecord::kLength, 4), blankProvisionalLedgerRecord());

  // Rows past the live ones, and no row, are refused without a write.
  for (long long r : {0LL, 4LL, 6LL}) EXPECT_FALSE(removeProvisionalRecord(RecordKind::Ledger, f, r, 3)) << r;
  EXPECT_FALSE(removeProvisionalRecord(RecordKind::Ledger, f, 1, 6));
  EXPECT_EQ(machineOf(recordOf(ledgerPath(), LedgerRecord::kLength, 3)), "M-4");
}

TEST_F(SortedFilesTest, ProvisionalCopyHoldsThePlannedRecordsInOrder) {
  writeHistories({"2024/05/02", "", "2024/05/01"});
  platform::RecordFile source;
  source.open(historyPath(), HistoryRecord::kLength);
  const SortPlan p = planHistorySort(source, source.count());
  writeProvisionalCopy(RecordKind::History, source, p, historyTempPath());
  EXPECT_EQ(platform::fileSize(historyTempPath()), 3 * static_cast<long long>(HistoryRecord::kLength));
  const char* subjects[] = {"件名3", "件名1", "件名2"};
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(subjectOf(recordOf(historyTempPath(), HistoryRecord::kLength, n)), subjects[n - 1]);
  EXPECT_FALSE(platform::fileExists(stagePathOf(historyTempPath())));
}

// The one-pass sort writes the same copy as the plan and the copy by record number, and hands
// every record over as written.
// The records a sort hands over, taken side by side: each position exactly once.
class HandedRecords {
 public:
  explicit HandedRecords(long long count)
      : records_(static_cast<std::size_t>(count) + 1), times_(records_.size()) {}
  std::function<void(long long, std::string_view)> taker() {
    return [this](long long j, std::string_view record) {
      ASSERT_GE(j, 1);
      ASSERT_LT(j, static_cast<long long>(records_.size()));
      records_[static_cast<std::size_t>(j)] = record;
      ++times_[static_cast<std::size_t>(j)];
    };
  }
  // The records in position order; a position handed over other than once shows as a gap.
  std::string joined() const {
    std::string all;
    for (std::size_t j = 1; j < records_.size(); ++j)
      all += times_[j] == 1 ? records_[j] : "<missing or twice>";
    return all;
  }

 private:
  std::vector<std::string> records_;
  std::vector<std::atomic<int>> times_;
};

TEST_F(SortedFilesTest, TheOnePassSortWritesWhatThePlanAndTheCopyWrite) {
  writeHistories({"2024/05/02", "", "2024/05/01", "2024/05/01", "2023/12/31"});
  writeLedgers({"m-9", "", "M-1", "Ｍ-5", "M-10"});
  struct Case {
    RecordKind kind;
    std::string source, copy;
    std::size_t length;
  } cases[] = {{RecordKind::History, historyPath(), historyTempPath(), HistoryRecord::kLength},
               {RecordKind::Ledger, ledgerPath(), dataFolder + "Ma設備台帳仮.dat", LedgerRecord::kLength}};
  for (const Case& c : cases) {
    platform::RecordFile source;
    source.open(c.source, c.length);
    const SortPlan expected =
        c.kind == RecordKind::History ? planHistorySort(source, 5) : planLedgerSort(source, 5);
    writeProvisionalCopy(c.kind, source, expected, c.copy);
    const std::string byPlan = platform::readWholeFile(c.copy);
    HandedRecords handed(5);
    const SortPlan p = sortIntoProvisionalCopy(c.kind, source, 5, c.copy, handed.taker());
    EXPECT_EQ(p.order, expected.order);
    EXPECT_EQ(p.sorted, expected.sorted);
    EXPECT_EQ(platform::readWholeFile(c.copy), byPlan);
    EXPECT_EQ(handed.joined(), byPlan);
    EXPECT_FALSE(platform::fileExists(stagePathOf(c.copy)));
  }
}

// Enough records for many blocks, sorted by several gatherers at once: the copy and the records
// handed over are those of the copy by record number, and a failure midway stops every thread
// of the sort and is told.
TEST_F(SortedFilesTest, ASortGatheredInSeveralThreadsWritesWhatTheCopyByRecordNumberWrites) {
  const long long total = 300;
  // Records in no order; records mostly in order with late ones among them, read in runs of
  // records that follow one another in the file, some longer than a part; and a dozen records a
  // date, which come out 1, 10, 11, 12, 2, ..., 9 and are read a few runs at once.
  enum Shape { NoOrder, MostlyInOrder, DozenADay };
  for (const Shape shape : {NoOrder, MostlyInOrder, DozenADay}) {
    std::vector<std::string> dates, machines;
    for (long long n = 1; n <= total; ++n) {
      const long long day = shape == DozenADay ? n / 12 : n % 23 == 0 ? n / 2 : n;
      char inOrder[16];
      std::snprintf(inOrder, sizeof inOrder, "2024/%02lld/%02lld", day / 28 + 1, day % 28 + 1);
      dates.push_back(n % 41 == 0 ? ""
                      : shape == NoOrder
                          ? "2024/0" + std::to_string(n * 7 % 9 + 1) + "/1" + std::to_string(n % 3)
                          : inOrder);
      machines.push_back(n % 53 == 0        ? ""
                         : shape == NoOrder ? (n % 2 ? "M-" : "m-") + std::to_string(n * 37 % 101)
                                            : "M-" + std::to_string(1000 + n - (n % 19 == 0 ? 50 : 0)));
    }
    writeHistories(dates);
    writeLedgers(machines);
    testsupport::setRecordsPerPart(16);
    struct Case {
      RecordKind kind;
      std::string source, copy;
      std::size_t length;
    } cases[] = {{RecordKind::History, historyPath(), historyTempPath(), HistoryRecord::kLength},
                 {RecordKind::Ledger, ledgerPath(), ledgerTempPath(), LedgerRecord::kLength}};
    for (const Case& c : cases) {
      SortPlan expected;
      const std::string byNumber = plainCopy(c.kind, c.source, c.length, total, c.copy, expected);
      platform::deleteFile(c.copy);
      platform::RecordFile source;
      source.open(c.source, c.length);
      HandedRecords handed(total);
      const SortPlan p = sortIntoProvisionalCopy(c.kind, source, total, c.copy, handed.taker());
      EXPECT_EQ(p.order, expected.order);
      EXPECT_EQ(platform::readWholeFile(c.copy), byNumber);
      EXPECT_EQ(handed.joined(), byNumber);

      // A failure of the caller's, or of the writing (a disk that fills up: here a limit on the
      // size of files), midway: the copy before the sort is left as it was.
      platform::writeWholeFile(c.copy, "the copy before");
      EXPECT_THROW(sortIntoProvisionalCopy(c.kind, source, total, c.copy,
                                           [&](long long j, std::string_view) {
                                             if (j == total / 2) throw platform::FileError(61, "full");
                                           }),
                   platform::FileError);
      rlimit before{};
      ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
      const auto sizeSignal = std::signal(SIGXFSZ, SIG_IGN);
      rlimit limited = before;
      limited.rlim_cur = static_cast<rlim_t>(byNumber.size() / 3);
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
      EXPECT_THROW(sortIntoProvisionalCopy(c.kind, source, total, c.copy), platform::FileError);
      setrlimit(RLIMIT_FSIZE, &before);
      std::signal(SIGXFSZ, sizeSignal);
      EXPECT_EQ(platform::readWholeFile(c.copy), "the copy before");
      EXPECT_FALSE(platform::fileExists(stagePathOf(c.copy)));
    }
    testsupport::setRecordsPerPart(0);
  }
}

// The keys a panel knew (its index) spare the sort its walk for them when they hold; any that a
// record read does not hold makes it sort from the file. The copy is that of the file either way.
TEST_F(SortedFilesTest, KnownKeysGiveTheCopyOfTheFileWhetherOrNotTheyHold) {
  const std::vector<std::string> dates = {"2024/05/02",     "",           "2024/05/01",
                                          "２０２４/01/01", "2024/05/01", "2023/12/31"};
  // The first key of each order is checked one way (ASCII, or decoded), the second the other.
  const std::vector<std::string> machines = {"m-9", "", "M-1", "Ｍ-0", "M-10", "M-2"};
  writeHistories(dates);
  writeLedgers(machines);
  const long long total = 6;
  struct Kind {
    RecordKind kind;
    std::string source, copy;
    std::size_t length;
    const std::vector<std::string>& keys;
  } kinds[] = {{RecordKind::History, historyPath(), historyTempPath(), HistoryRecord::kLength, dates},
               {RecordKind::Ledger, ledgerPath(), ledgerTempPath(), LedgerRecord::kLength, machines}};
  const struct {
    const char* what;
    long long record;  // 0: the keys as the file holds them
    std::string known;
  } cases[] = {
      {"as the file holds them", 0, ""},
      {"the last record changed since", 6, "2022/01/01"},
      {"a key blanked since", 1, ""},
      {"a key added since", 2, "M-0"},
      {"another key that folds alike", 4, "M-0"},
  };
  for (const Kind& k : kinds) {
    SortPlan expected;
    const std::string byNumber = plainCopy(k.kind, k.source, k.length, total, k.copy, expected);
    platform::RecordFile source;
    source.open(k.source, k.length);
    for (const auto& c : cases) {
      for (long long perPart : {0LL, 2LL}) {
        SCOPED_TRACE(std::string(c.what) + (perPart ? ", in parts" : ""));
        testsupport::setRecordsPerPart(perPart);
        std::vector<std::string> known = k.keys;
        if (c.record) known[static_cast<std::size_t>(c.record - 1)] = c.known;
        // Positions may be handed over again after a restart; the last time is the copy's.
        std::mutex handing;
        std::vector<std::string> handed(total + 1);
        long long times = 0;
        platform::deleteFile(k.copy);
        const SortPlan p = sortIntoProvisionalCopy(
            k.kind, source, total, k.copy,
            [&](long long j, std::string_view record) {
              const std::lock_guard<std::mutex> hold(handing);
              handed[static_cast<std::size_t>(j)] = record;
              ++times;
            },
            [&](long long r) { return std::string_view(known[static_cast<std::size_t>(r - 1)]); });
        testsupport::setRecordsPerPart(0);
        EXPECT_EQ(p.order, expected.order);
        EXPECT_EQ(p.sorted, expected.sorted);
        EXPECT_EQ(platform::readWholeFile(k.copy), byNumber);
        std::string joined;
        for (long long j = 1; j <= total; ++j) joined += handed[static_cast<std::size_t>(j)];
        EXPECT_EQ(joined, byNumber);
        // Keys that held are not checked against a walk of the file, full width included: a
        // check that failed would have handed the first position over twice.
        if (c.record == 0) {
          EXPECT_EQ(times, total);
        }
        EXPECT_FALSE(platform::fileExists(stagePathOf(k.copy)));
      }
    }
  }
}

// The panels' sort leaves the index rows of the copy, row j made of record j of the copy, whatever
// the opening walk saw: a record corrected since shows as corrected, and a key changed since makes
// the sort start again from the file's keys.
TEST_F(SortedFilesTest, ThePanelsSortLeavesTheRowsOfTheCopyWhateverTheOpeningSaw) {
  const std::vector<std::string> dates = {"2024/05/02", "",           "2024/05/01",
                                          "2024/05/03", "2024/05/01", "2023/12/31"};
  const std::vector<std::string> machines = {"m-9", "", "M-1", "Ｍ-0", "M-10", "M-2"};
  const long long total = 6;
  const struct {
    const char* what;
    RecordKind kind;
    long long changed;  // a record another PC changed after the opening walk (0: none)
    bool keyChanged;    // its date or machine number among what changed
  } cases[] = {
      {"history as opened", RecordKind::History, 0, false},
      {"a subject corrected since", RecordKind::History, 3, false},
      {"a date changed since", RecordKind::History, 4, true},
      {"ledger as opened", RecordKind::Ledger, 0, false},
      {"a ledger name corrected since", RecordKind::Ledger, 5, false},
      {"a machine number changed since", RecordKind::Ledger, 1, true},
  };
  for (const auto& c : cases) {
    for (long long perPart : {0LL, 2LL}) {
      SCOPED_TRACE(std::string(c.what) + (perPart ? ", in parts" : ""));
      const bool history = c.kind == RecordKind::History;
      const std::string path = history ? historyPath() : ledgerPath();
      const std::string copyPath = history ? historyTempPath() : ledgerTempPath();
      const std::size_t length = history ? HistoryRecord::kLength : LedgerRecord::kLength;
      writeHistories(dates);
      writeLedgers(machines);
      testsupport::setRecordsPerPart(perPart);
      if (history) {
        state.historyIndex = {};
        rebuildSimpleHistoryCache(cx, true);
      } else {
        state.ledgerIndex = {};
        buildLedgerIndex(cx);
      }
      if (c.changed) {
        platform::RecordFile other;
        other.open(path, length);
        std::string record;
        other.read(c.changed, record);
        if (c.keyChanged)
          record.replace(history ? HistoryRecord::text28Offset(1) : 0, 10,
                         history ? "2022/01/01" : "A-0       ");
        else
          record.replace(
              history ? HistoryRecord::text60Offset(1) : LedgerRecord::fieldOffset(lf::machineName), 4,
              "XYZW");
        other.write(c.changed, record);
      }
      platform::RecordFile source;
      source.open(path, length);
      const SortPlan p = sortIndexRows(c.kind, state, source, total, copyPath, true);
      testsupport::setRecordsPerPart(0);

      SortPlan expected;
      const std::string byNumber = plainCopy(c.kind, path, length, total, copyPath + ".plain", expected);
      EXPECT_EQ(p.order, expected.order);
      EXPECT_EQ(platform::readWholeFile(copyPath), byNumber);
      HistoryIndex historyRows;
      LedgerIndex ledgerRows;
      for (long long j = 1; j <= total; ++j) {
        const std::string_view record = std::string_view(byNumber).substr((j - 1) * length, length);
        if (history)
          readHistoryIndexRow(historyRows, j, record);
        else
          readLedgerIndexRow(ledgerRows, j, record);
      }
      for (long long j = 1; j <= total; ++j)
        for (int col = 0; col <= (history ? 9 : 11); ++col)
          EXPECT_EQ(history ? std::as_const(state.historyIndex).at(j, col)
                            : std::as_const(state.ledgerIndex).at(j, col),
                    history ? std::as_const(historyRows).at(j, col) : ledgerRows.at(j, col))
              << "row " << j << ", column " << col;
    }
  }
}

// ---- Register ----

TEST_F(SortedFilesTest, RegisterReplacesTheFileKeepsABackupAndRebuildsTheIndex) {
  writeLedgers({"M-3", "M-1", "M-2"});
  testsupport::ageFile(ledgerPath());  // else its stamp would prove nothing
  const std::string old = platform::readWholeFile(ledgerPath());
  const platform::FileStamp opened = platform::settledStamp(ledgerPath());
  // The ledger without its first record, the others in reverse.
  ASSERT_EQ(registerRecordFile(cx, RecordKind::Ledger, opened, ledgerPath(), {3, 2}),
            RegisterResult::Registered);
  EXPECT_EQ(platform::fileSize(ledgerPath()), 2 * static_cast<long long>(LedgerRecord::kLength));
  EXPECT_EQ(recordOf(ledgerPath(), LedgerRecord::kLength, 1),
            old.substr(2 * LedgerRecord::kLength, LedgerRecord::kLength));
  EXPECT_EQ(machineOf(recordOf(ledgerPath(), LedgerRecord::kLength, 2)), "M-1");
  EXPECT_EQ(platform::readWholeFile(backupPathOf(ledgerPath())), old);
  EXPECT_FALSE(platform::fileExists(stagePathOf(ledgerPath())));
  EXPECT_EQ(state.ledgerCount, 2);
  EXPECT_EQ(state.ledgerIndex.at(1, 1), "M-2");
  EXPECT_EQ(state.ledgerIndex.at(2, 1), "M-1");
  EXPECT_EQ(state.ledgerIndex.at(3, 1), "");
  const std::string index = platform::fromCp932(platform::readWholeFile(dataFolder + "Ma機器番号.dat"));
  EXPECT_EQ(index.substr(0, 5), "\"M-2\"");
  EXPECT_NE(index.find("\r\n\"M-1\""), std::string::npos);
}

// A register stopped between keeping the backup and renaming the new file leaves the backup as a
// second name of the file, which every later write changes too. The routine of a program start
// makes it a copy of its own, and the next register makes a backup of the file as it was then.
TEST_F(SortedFilesTest, ABackupLeftAsASecondNameOfTheFileBecomesARealBackup) {
  writeLedgers({"M-3", "M-1"});
  writeHistories({"2024/05/02", "2024/05/01"});
  for (const std::string& path : {ledgerPath(), historyPath()})
    std::filesystem::create_hard_link(path, backupPathOf(path));
  const std::string ledgerThen = platform::readWholeFile(ledgerPath());
  const std::string historyThen = platform::readWholeFile(historyPath());

  separateRecordFileBackups(state);
  writeLedgers({"M-2"});  // a later write of the file
  for (const std::string& path : {ledgerPath(), historyPath()})
    EXPECT_FALSE(platform::sameFile(path, backupPathOf(path))) << path;
  EXPECT_EQ(platform::readWholeFile(backupPathOf(ledgerPath())), ledgerThen);
  EXPECT_EQ(platform::readWholeFile(backupPathOf(historyPath())), historyThen);

  // A backup of its own is left as it is.
  platform::writeWholeFile(backupPathOf(ledgerPath()), "older");
  separateRecordFileBackups(state);
  EXPECT_EQ(platform::readWholeFile(backupPathOf(ledgerPath())), "older");

  // The next register after a stopped one.
  std::filesystem::remove(backupPathOf(ledgerPath()));
  std::filesystem::create_hard_link(ledgerPath(), backupPathOf(ledgerPath()));
  const std::string before = platform::readWholeFile(ledgerPath());
  testsupport::ageFile(ledgerPath());
  ASSERT_EQ(
      registerRecordFile(cx, RecordKind::Ledger, platform::settledStamp(ledgerPath()), ledgerPath(), {2, 1}),
      RegisterResult::Registered);
  EXPECT_FALSE(platform::sameFile(ledgerPath(), backupPathOf(ledgerPath())));
  EXPECT_EQ(platform::readWholeFile(backupPathOf(ledgerPath())), before);
}

TEST_F(SortedFilesTest, RegisterOfTheHistoryRebuildsTheCache) {
  writeHistories({"2024/05/02", "2024/05/01"});
  testsupport::ageFile(historyPath());
  const platform::FileStamp opened = platform::settledStamp(historyPath());
  platform::RecordFile source;
  source.open(historyPath(), HistoryRecord::kLength);
  writeProvisionalCopy(RecordKind::History, source, planHistorySort(source, 2), historyTempPath());
  source.close();
  ASSERT_EQ(registerRecordFile(cx, RecordKind::History, opened, historyTempPath(), {1, 2}),
            RegisterResult::Registered);
  EXPECT_FALSE(platform::fileExists(historyTempPath())) << "the copy itself became the file";
  EXPECT_EQ(platform::fileSize(historyPath()), 2 * static_cast<long long>(HistoryRecord::kLength));
  EXPECT_EQ(subjectOf(recordOf(historyPath(), HistoryRecord::kLength, 1)), "件名2");
  EXPECT_EQ(state.simpleHistoryCache.at(1, 35), "件名2");
  EXPECT_EQ(state.historyIndex.at(2, 2), "件名1");
  const std::string cache = platform::fromCp932(platform::readWholeFile(dataFolder + "Ma簡易保全履歴.dat"));
  EXPECT_LT(cache.find("件名2"), cache.find("件名1"));
}

// The cache rows follow a register without a walk only when they were built from the very records
// the register finds in the file. A correction another PC made within the tick of the file's last
// change, its time put back, leaves the stamp as the panel took it: rows built before it are walked
// again from the new file.
TEST_F(SortedFilesTest, CacheRowsOfOtherRecordsThanTheRegisterFindsAreWalkedAfterARegister) {
  testsupport::NoChangeTimes share;  // a time put back leaves the stamp as it was
  for (const bool corrected : {false, true}) {
    SCOPED_TRACE(corrected ? "corrected within the tick" : "unchanged");
    writeHistories({"2024/05/02", "2024/05/01"});
    testsupport::ageFile(historyPath());
    RecordsRead cacheOf{-1, 0};
    ASSERT_TRUE(rebuildSimpleHistoryCache(cx, false, &cacheOf));
    const platform::FileStamp opened = platform::settledStamp(historyPath());
    if (corrected) {
      write(historyPath(), std::vector<HistoryRecord>{history("2024/05/02", "訂正1")});
      testsupport::setModifiedNs(historyPath(), opened.modifiedNs);
      ASSERT_EQ(platform::fileStamp(historyPath()), opened);
    }
    const RecordsRead read = recordsReadFrom(historyPath(), HistoryRecord::kLength);
    platform::RecordFile source;
    source.open(historyPath(), HistoryRecord::kLength);
    writeProvisionalCopy(RecordKind::History, source, planHistorySort(source, 2), historyTempPath());
    source.close();
    TablesInHand inHand;
    inHand.cacheOrigins = {2, 1};
    inHand.cacheOf = cacheOf;
    ASSERT_EQ(registerRecordFile(cx, RecordKind::History, opened, historyTempPath(), {1, 2}, &inHand, &read),
              RegisterResult::Registered);
    EXPECT_EQ(state.simpleHistoryCache.at(1, 35), "件名2");
    EXPECT_EQ(state.simpleHistoryCache.at(2, 35), corrected ? "訂正1" : "件名1");
    platform::deleteFile(backupPathOf(historyPath()));
  }
}

// A register whose index or cache save fails after the rename (a disk that filled meanwhile; the
// rename needs no room) says so, and leaves no index or cache file of the old order, which every
// PC's next opening would take for the new file's: the next load makes it from the new file.
TEST_F(SortedFilesTest, ARegisterWhoseIndexOrCacheSaveFailsLeavesNoFileOfTheOldOrder) {
  for (const RecordKind kind : {RecordKind::Ledger, RecordKind::History}) {
    const bool history = kind == RecordKind::History;
    SCOPED_TRACE(history ? "history" : "ledger");
    writeLedgers({"M-3", "M-1", "M-2"});
    writeHistories({"2024/05/03", "2024/05/01", "2024/05/02"});
    loadLedgerIndex(cx);
    ASSERT_TRUE(rebuildSimpleHistoryCache(cx));
    const std::string path = history ? historyPath() : ledgerPath();
    const std::string derived = dataFolder + (history ? "Ma簡易保全履歴.dat" : "Ma機器番号.dat");
    ASSERT_TRUE(platform::fileExists(derived));
    const std::size_t length = history ? HistoryRecord::kLength : LedgerRecord::kLength;
    const platform::FileStamp opened = platform::settledStamp(path);
    const RecordsRead read = recordsReadFrom(path, length);
    // The record file's rename, then the derived file's.
    platform::testing::failNth(platform::testing::FaultOp::Rename, 2, ENOSPC);
    EXPECT_EQ(registerRecordFile(cx, kind, opened, path, {2, 3, 1}, nullptr, &read),
              RegisterResult::RegisteredIndexNotSaved);
    platform::testing::clearFaults();
    EXPECT_FALSE(platform::fileExists(derived));
    if (history) {
      state.simpleHistoryCacheProof = {};
      ASSERT_TRUE(ensureSimpleHistoryCache(cx));
      EXPECT_EQ(state.simpleHistoryCache.at(1, 35), "件名2");
    } else {
      state.ledgerIndex = {};
      loadLedgerIndex(cx);
      EXPECT_EQ(state.ledgerIndex.at(1, 1), "M-1");
    }
    EXPECT_TRUE(platform::fileExists(derived));
    for (const std::string& left : {ledgerPath(), historyPath(), backupPathOf(path)})
      if (platform::fileExists(left)) platform::deleteFile(left);
  }
}

TEST_F(SortedFilesTest, RegisterRefusesAndLeavesTheFileAsItWas) {
  testsupport::NoChangeTimes share;  // a time put back leaves the stamp as it was
  const struct {
    const char* what;
    std::vector<long long> numbers;
    bool appendMeanwhile;
    int failWrite;
    long long capacity;
    RegisterResult result;
    // Another PC corrected a record in the tick of the file's last change, before the panel
    // opened, and its time was put back (a copy that keeps times, or a clock that keeps seconds):
    // the stamp stays as the panel took it, and a stamp taken so soon proves nothing.
    bool correctedWithinTheTick = false;
    int thrown = 0;  // the number of the FileError thrown on
  } cases[] = {
      {"another PC appended", {1, 2}, true, 0, 50010, RegisterResult::FileChanged},
      {"a number past the file", {1, 4}, false, 0, 50010, RegisterResult::BadSelection},
      {"no record", {0}, false, 0, 50010, RegisterResult::BadSelection},
      {"a record named twice", {2, 2}, false, 0, 50010, RegisterResult::BadSelection},
      {"more records than the capacity", {1, 2}, false, 0, 3, RegisterResult::BadSelection},
      // A full disk, a refused and a failed write are thrown on to the caller's failure table
      // (Failed: none returned).
      {"the disk is full", {2, 1}, false, ENOSPC, 50010, RegisterResult::Failed, false, 61},
      {"the share refuses the write", {2, 1}, false, EROFS, 50010, RegisterResult::Failed, false, 70},
      {"a write fails", {2, 1}, false, EIO, 50010, RegisterResult::Failed, false, 57},
      {"another PC corrected a record within the tick",
       {2, 1},
       false,
       0,
       50010,
       RegisterResult::FileChanged,
       true},
  };
  for (const auto& c : cases) {
    writeLedgers({"M-1", "M-2", "M-3"});
    if (!c.correctedWithinTheTick) testsupport::ageFile(ledgerPath());
    const platform::FileStamp opened = platform::settledStamp(ledgerPath());
    if (c.appendMeanwhile) {
      platform::RecordFile f;
      f.open(ledgerPath(), LedgerRecord::kLength);
      f.append(ledger("M-4").bytes());
    }
    if (c.correctedWithinTheTick) {
      write(ledgerPath(), std::vector<LedgerRecord>{ledger("M-9")});
      testsupport::setModifiedNs(ledgerPath(), opened.modifiedNs);
      ASSERT_EQ(platform::fileStamp(ledgerPath()), opened);
    }
    const std::string before = platform::readWholeFile(ledgerPath());
    state.recordCapacity = c.capacity;
    if (c.failWrite) platform::testing::failNth(platform::testing::FaultOp::Write, 1, c.failWrite);
    int thrown = 0;
    RegisterResult result = RegisterResult::Failed;
    try {
      result = registerRecordFile(cx, RecordKind::Ledger, opened, ledgerPath(), c.numbers);
    } catch (const platform::FileError& e) {
      thrown = e.number();
    }
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(thrown, c.thrown) << c.what;
    platform::testing::clearFaults();
    EXPECT_EQ(platform::readWholeFile(ledgerPath()), before) << c.what;
    EXPECT_FALSE(platform::fileExists(backupPathOf(ledgerPath()))) << c.what;
    EXPECT_FALSE(platform::fileExists(stagePathOf(ledgerPath()))) << c.what;
    platform::deleteFile(ledgerPath());
  }
}

// A stamp cannot tell that another PC wrote: a record corrected in place, its time put back, keeps
// the file's stamp. A sorted copy is registered only over the records its sort read, and only
// once it is on the disk: a failed flush of it before the rename registers nothing, and is thrown
// on as the share's failure.
TEST_F(SortedFilesTest, ASortedCopyIsRegisteredOnlyOverTheRecordsItsSortRead) {
  testsupport::NoChangeTimes share;  // a time put back leaves the stamp as it was
  const struct {
    RecordKind kind;
    std::vector<long long> numbers;  // of the copy
    bool corrected;
    RegisterResult result;
    int failedFlush = 0;  // the register's nth flush fails
  } cases[] = {
      {RecordKind::History, {1, 2, 3}, false, RegisterResult::Registered},
      {RecordKind::History, {1, 2, 3}, true, RegisterResult::FileChanged},
      {RecordKind::Ledger, {1, 2, 3}, false, RegisterResult::Registered},
      {RecordKind::Ledger, {1, 2, 3}, true, RegisterResult::FileChanged},
      {RecordKind::Ledger, {2, 1}, true, RegisterResult::FileChanged},
      // Thrown on to the caller's failure table as a read or write the share failed.
      {RecordKind::History, {1, 2, 3}, false, RegisterResult::Failed, 1},
      {RecordKind::Ledger, {1, 2, 3}, false, RegisterResult::Failed, 1},
  };
  for (const auto& c : cases) {
    const bool history = c.kind == RecordKind::History;
    SCOPED_TRACE(std::string(history ? "history" : "ledger") + (c.corrected ? ", corrected" : "") +
                 (c.numbers.size() == 2 ? ", part of the copy" : "") +
                 (c.failedFlush ? ", flush " + std::to_string(c.failedFlush) + " failed" : ""));
    writeHistories({"2024/05/02", "2024/05/03", "2024/05/01"});
    writeLedgers({"M-2", "M-3", "M-1"});
    const std::string path = history ? historyPath() : ledgerPath();
    const std::string copy = history ? historyTempPath() : ledgerTempPath();
    const std::size_t length = history ? HistoryRecord::kLength : LedgerRecord::kLength;
    testsupport::ageFile(path);
    const platform::FileStamp opened = platform::settledStamp(path);
    RecordsRead read;
    {
      platform::RecordFile source;
      source.open(path, length);
      sortIntoProvisionalCopy(c.kind, source, 3, copy, {}, {}, &read);
    }
    EXPECT_EQ(read, recordsReadFrom(path, length));
    if (c.corrected) {
      platform::RecordFile f;
      f.open(path, length);
      std::string record = recordOf(path, length, 2);
      record[length - 1] = record[length - 1] == 'x' ? 'y' : 'x';
      f.write(2, record);
      f.close();
      testsupport::setModifiedNs(path, opened.modifiedNs);
      ASSERT_EQ(platform::fileStamp(path), opened);
    }
    const std::string before = platform::readWholeFile(path), copied = platform::readWholeFile(copy);
    if (c.failedFlush) platform::testing::failNth(platform::testing::FaultOp::Fsync, c.failedFlush, EIO);
    RegisterResult result = RegisterResult::Failed;
    int thrown = 0;
    try {
      result = registerRecordFile(cx, c.kind, opened, copy, c.numbers, nullptr, &read);
    } catch (const platform::FileError& e) {
      thrown = e.number();
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(thrown, c.failedFlush ? 57 : 0);
    platform::testing::clearFaults();
    if (c.result == RegisterResult::Registered) {
      EXPECT_EQ(platform::readWholeFile(path), copied);
    } else {
      EXPECT_EQ(platform::readWholeFile(path), before);
      EXPECT_EQ(platform::readWholeFile(copy), copied);
      // A backup kept before a failed flush holds the file as it still is.
      if (c.result == RegisterResult::FileChanged) {
        EXPECT_FALSE(platform::fileExists(backupPathOf(path)));
      }
    }
    EXPECT_FALSE(platform::fileExists(stagePathOf(path)));
    for (const std::string& left : {path, copy, backupPathOf(path)})
      if (platform::fileExists(left)) platform::deleteFile(left);
  }
}

// On a share whose client keeps a file's status for a while, and the pages it read (sshfs), another
// PC writes the record file between the sort (or the delete panel's opening walk) and the register:
// the register compares with the file as the server holds it, so it refuses and the other PC's
// page stays, where it took the client's kept size and pages for the file and wrote over the page.
TEST_F(SortedFilesTest, ARegisterComparesWithTheFileTheServerHoldsNotTheOneAClientKept) {
  const testsupport::PlayedShare share(false, true, true);
  const struct {
    RecordKind kind;
    bool sorted;    // a sort's copy registered, else a delete panel's rows of the file itself
    bool appended;  // another PC's page appended, else a record corrected in place
  } cases[] = {
      {RecordKind::History, true, true},   {RecordKind::Ledger, true, true},
      {RecordKind::History, false, true},  {RecordKind::Ledger, false, true},
      {RecordKind::History, true, false},  {RecordKind::Ledger, false, false},
  };
  for (const auto& c : cases) {
    const bool history = c.kind == RecordKind::History;
    SCOPED_TRACE(std::string(history ? "history" : "ledger") + (c.sorted ? ", sorted" : ", rows deleted") +
                 (c.appended ? ", a page appended" : ", a record corrected"));
    writeHistories({"2024/05/02", "2024/05/03", "2024/05/01"});
    writeLedgers({"M-2", "M-3", "M-1"});
    const std::string path = history ? historyPath() : ledgerPath();
    const std::string copy = history ? historyTempPath() : ledgerTempPath();
    const std::size_t length = history ? HistoryRecord::kLength : LedgerRecord::kLength;
    const platform::FileStamp opened = platform::settledStamp(path);
    RecordsRead read;
    {
      platform::RecordFile source;
      source.open(path, length);
      if (c.sorted)
        sortIntoProvisionalCopy(c.kind, source, 3, copy, {}, {}, &read);
      else
        read = recordsReadFrom(path, length);
      std::string record;
      for (long long n = 1; n <= 3; ++n) source.read(n, record);  // the client keeps the pages
    }
    std::string page = recordOf(path, length, 2);
    page[length - 1] = page[length - 1] == 'x' ? 'y' : 'x';
    {
      const testsupport::OtherMount other;
      platform::RecordFile f;
      f.open(path, length);
      f.forgetClientPages();
      if (c.appended)
        f.append(page);
      else
        f.write(2, page);
    }
    const std::string there = platform::readWholeFile(path);
    const std::vector<long long> numbers = c.sorted ? std::vector<long long>{1, 2, 3} : std::vector<long long>{1, 3};
    EXPECT_EQ(registerRecordFile(cx, c.kind, opened, c.sorted ? copy : path, numbers, nullptr, &read),
              RegisterResult::FileChanged);
    EXPECT_TRUE(platform::readWholeFile(path) == there) << "the other PC's page kept";
    for (const std::string& left : {path, copy, backupPathOf(path), stagePathOf(path)})
      if (platform::fileExists(left)) platform::deleteFile(left);
  }
}

}  // namespace
}  // namespace store
