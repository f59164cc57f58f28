/*
 * Ties a history record to its Excel workbooks purely through file names: kind and report number
 * go through reportWorkbookPath, and what it returns is looked up on disk. An empty path means the
 * number names no file, so the callers here test for it before they touch the disk. Numbers are
 * compared with records in CP932, the form the record file holds, and converted to UTF-8 only once
 * they match. The functions keep nothing between calls, so each answer holds only for the moment
 * of its look-up.
 */
#include "store/report_workbooks.h"

#include <cmath>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/text_routines.h"
#include "store/work_items.h"
#include "store/workbook_paths.h"

namespace store {
namespace {

namespace hf = historyField;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isAsciiAlnum(char c) {
  return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Characters of a text by position, as the original's Mid$ takes them (UTF-8 aware).
std::string characters(std::string_view text, std::size_t first, std::size_t count) {
  std::string out;
  std::size_t index = 1;
  // Each turn takes one lead byte and the continuation bytes (10xxxxxx) after it, so index counts
  // characters from 1 while i counts bytes. A text that ends early gives a shorter result, not an
  // error.
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
    if (index >= first && index < first + count) out.append(text.substr(i, len));
    ++index;
    i += len;
  }
  return out;
}

// Here the order decides the result: existingReportForCopy returns the first workbook found. The
// two orders below only arrange lists, as every kind is looked at.
constexpr ReportKind kCopySourceOrder[] = {ReportKind::BreakdownRepair, ReportKind::MaintenanceWork,
                                           ReportKind::WorkRequest};
constexpr ReportKind kDeleteOrder[] = {ReportKind::MaintenanceWork, ReportKind::BreakdownRepair,
                                       ReportKind::WorkRequest};
constexpr ReportKind kCleanUpOrder[] = {ReportKind::WorkRequest, ReportKind::BreakdownRepair,
                                        ReportKind::MaintenanceWork};

}  // namespace

std::string_view reportPrefix(ReportKind kind) {
  switch (kind) {
    case ReportKind::WorkRequest:
      return "保全作業依頼書";
    case ReportKind::BreakdownRepair:
      return "故障修理報告書";
    case ReportKind::MaintenanceWork:
      // Leaves the switch for the return below it, which also gives any value outside the
      // enumerators a prefix.
      break;
  }
  return "保全作業報告書";
}

ReportKind reportKindOfEntry(const HistoryEntry& entry) {
  // Tested before the work item, so an entry in state 2 is a work request even when its work item
  // is a breakdown repair.
  if (platform::val(entry[hf::completionState]) == 2) return ReportKind::WorkRequest;
  const std::string workItem = cutAtNulAndTrim(entry[hf::workItem]);
  if (workItem == kBreakdownRepair || workItem == kShortStop) return ReportKind::BreakdownRepair;
  return ReportKind::MaintenanceWork;
}

std::string reportWorkbookPath(const ProgramState& s, ReportKind kind, std::string_view number) {
  const std::string n = cutAtNulAndTrim(number);
  // The extension becomes part of the path just as the number does, so it must pass the same
  // check.
  if (n.empty() || !isSafeNamePart(n) || !isSafeNamePart(s.excelExt)) return {};
  return s.dataFolder + std::string(kReportFolder) + "/" + std::string(reportPrefix(kind)) + n + s.excelExt;
}

std::string reportDatePart(std::string_view occurrenceDate) {
  // "2024/03/05" gives "20240305". The separators at 5 and 8 are skipped unread, so an unpadded
  // "2024/3/5" gives "20243/", which checkManualReportNumber turns down as a date part.
  return characters(occurrenceDate, 1, 4) + characters(occurrenceDate, 6, 2) +
         characters(occurrenceDate, 9, 2);
}

std::string makeReportNumber(std::string_view occurrenceDate, const platform::DateTime& now) {
  return reportDatePart(occurrenceDate) + platform::formatHms(now);
}

ManualReportNumber checkManualReportNumber(std::string_view text, std::string_view datePart) {
  if (text.empty()) return ManualReportNumber::Empty;
  // A date part that is not eight digits makes every typed number WrongDatePart, whatever the
  // number says.
  bool dateDigits = datePart.size() == 8;
  for (char c : datePart) dateDigits = dateDigits && isDigit(c);
  if (!dateDigits || text.substr(0, 8) != datePart) return ManualReportNumber::WrongDatePart;
  // Length is counted in bytes, 8 + 6. With date part "20240305", "20240305A1b2C3" is accepted and
  // "20240305123" is WrongRest.
  if (text.size() != 14) return ManualReportNumber::WrongRest;
  for (char c : text.substr(8))
    if (!isAsciiAlnum(c)) return ManualReportNumber::WrongRest;
  return ManualReportNumber::Accepted;
}

std::set<std::string> reportNumbersWithDatePart(const platform::RecordFile& file, std::string_view datePart) {
  std::set<std::string> numbers;
  // Converting the prefix once lets the walk compare raw bytes instead of converting every
  // record's number.
  const std::optional<std::string> wanted = platform::cp932IfFits(datePart);
  if (!wanted) return numbers;  // no stored number starts so
  const std::string& prefix = *wanted;
  file.forEach(1, file.count(), [&](long long, std::string_view bytes) {
    const std::string_view member =
        cleanedBytes(bytes.substr(HistoryRecord::text28Offset(hf::reportNo), HistoryRecord::kText28Width));
    if (member.substr(0, prefix.size()) == prefix) numbers.insert(platform::fromCp932(member));
    return true;
  });
  return numbers;
}

std::optional<std::string> freeReportNumber(const ProgramState& s, std::string_view occurrenceDate,
                                            const platform::DateTime& now,
                                            const std::set<std::string>& taken) {
  const std::string date = reportDatePart(occurrenceDate);
  platform::DateTime t = now;
  // 86,400 turns, one for each second of a day, so the loop ends even when every number is in use.
  for (int tried = 0; tried < 24 * 60 * 60; ++tried) {
    const std::string number = date + platform::formatHms(t);
    // The set in memory is asked first; the disk is searched only for numbers that no record uses.
    if (!taken.contains(number)) {
      bool exists = false;
      for (ReportKind kind : kCleanUpOrder) {
        const std::string path = reportWorkbookPath(s, kind, number);
        // Once one kind is found, the short circuit spares the look-ups for the others.
        exists = exists || (!path.empty() && platform::fileExists(path));
      }
      if (!exists) return number;
    }
    // The next second of the day; the date of t never reaches the number.
    if (++t.second == 60) {
      t.second = 0;
      // The carry runs from seconds to minutes to hours: 23:59:59 is followed by 00:00:00 under
      // the same date part.
      if (++t.minute == 60) {
        t.minute = 0;
        t.hour = (t.hour + 1) % 24;
      }
    }
  }
  return std::nullopt;
}

std::string existingReportForCopy(const ProgramState& s, std::string_view number) {
  for (ReportKind kind : kCopySourceOrder) {
    const std::string path = reportWorkbookPath(s, kind, number);
    if (!path.empty() && platform::fileExists(path)) return path;
  }
  return {};
}

std::vector<std::string> reportWorkbooksOf(const ProgramState& s, std::string_view number) {
  std::vector<std::string> there;
  for (ReportKind kind : kDeleteOrder) {
    const std::string path = reportWorkbookPath(s, kind, number);
    if (!path.empty() && platform::fileExists(path)) there.push_back(path);
  }
  return there;
}

void deleteReportWorkbooks(const ProgramState& s, std::string_view number, std::vector<std::string>& deleted) {
  // The list is complete before the first deletion. A path is added to deleted only after its
  // deletion returned, so a failure leaves the failing path out.
  for (const std::string& path : reportWorkbooksOf(s, number)) {
    platform::deleteFileIfThere(path);
    deleted.push_back(path);
  }
}

std::vector<std::string> smallReportWorkbooks(const ProgramState& s, const platform::RecordFile& file,
                                              long long limitBytes) {
  // One listing of the folder instead of three look-ups per record: most records have no
  // workbook, and on a file server each look-up is a round trip. The numbers named by the
  // workbooks there are compared with each record's member as it lies in the file.
  const std::string folder = s.dataFolder + std::string(kReportFolder) + "/";
  // Holds CP932 bytes, like the members compared with it. std::less<> lets find take a string_view
  // without building a string for each record.
  std::set<std::string, std::less<>> named;
  for (const std::string& name : platform::listFolder(folder, "*"))
    for (ReportKind kind : kCleanUpOrder) {
      const std::string_view prefix = reportPrefix(kind);
      // Strictly longer, so the number between prefix and extension has at least one byte and the
      // two cannot overlap. With a 21-byte prefix and a 5-byte extension, a 40-byte name leaves 14
      // bytes for the number.
      if (name.size() > prefix.size() + s.excelExt.size() && name.starts_with(prefix) &&
          name.ends_with(s.excelExt))
        // A name CP932 cannot hold is no stored number's.
        if (auto number = platform::cp932IfFits(
                name.substr(prefix.size(), name.size() - prefix.size() - s.excelExt.size())))
          named.insert(std::move(*number));
    }
  std::vector<std::string> small;
  file.forEach(1, file.count(), [&](long long, std::string_view bytes) {
    const std::string_view member =
        cleanedBytes(bytes.substr(HistoryRecord::text28Offset(hf::reportNo), HistoryRecord::kText28Width));
    // Returning true goes on with the next record; false would end the walk.
    if (member.empty() || named.find(member) == named.end()) return true;
    const std::string number = platform::fromCp932(member);
    for (ReportKind kind : kCleanUpOrder) {
      // The set does not say which kind named the number, so each kind is looked up again.
      const std::string path = reportWorkbookPath(s, kind, number);
      if (path.empty() || !platform::fileExists(path)) continue;
      try {
        if (platform::fileSize(path) <= limitBytes) small.push_back(path);
      } catch (const platform::FileError&) {
        // Gone since it was listed, or not ours to look at: not the clean-up's.
      }
    }
    return true;
  });
  return small;
}

long long reportSizeLimitBytes(std::string_view kilobytesEntry) {
  const double kb = platform::val(cutAtNulAndTrim(kilobytesEntry));
  // Written as a negation so that a NaN ends here too. With a limit of 0, only empty workbooks
  // pass the size test in smallReportWorkbooks.
  if (!(kb > 0)) return 0;
  constexpr double kMaxKb = 1e12;  // far beyond any disk, far below overflow
  // "1.5" gives 1500 bytes. The cap gives 1e15, which a long long holds.
  return static_cast<long long>(std::floor(std::min(kb, kMaxKb) * 1000));
}

}  // namespace store
