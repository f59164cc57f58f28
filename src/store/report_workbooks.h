#pragma once
// Report workbooks: the Excel files in "M報告書" of the data folder that belong to a history
// record only by their names, a kind prefix followed by the record's report number. A report
// number is the occurrence date as yyyymmdd followed by six characters, the clock time hhmmss
// whenever the program makes it. Numbers come from record files and typed text, so one names a
// path only when it is a safe name part.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datetime.h"
#include "platform/record_file.h"
#include "store/history_record.h"
#include "store/program_state.h"

namespace store {

inline constexpr std::string_view kReportFolder = "M報告書";

enum class ReportKind { WorkRequest, BreakdownRepair, MaintenanceWork };

// The name prefix of a kind: "保全作業依頼書", "故障修理報告書", "保全作業報告書".
std::string_view reportPrefix(ReportKind kind);

// The kind that belongs to the entry in its present state: a work request (completion state 2),
// else a breakdown repair report for "故障修理" and "ちょこ停", else a maintenance work report.
ReportKind reportKindOfEntry(const HistoryEntry& entry);

// dataFolder + "M報告書/" + prefix + the trimmed number + excelExt; empty when the number is
// empty or could leave its folder.
std::string reportWorkbookPath(const ProgramState& s, ReportKind kind, std::string_view number);

// Characters 1..4, 6..7 and 9..10 of an occurrence date "yyyy/mm/dd", taken by position.
std::string reportDatePart(std::string_view occurrenceDate);
// The date part followed by the time of day as hhmmss.
std::string makeReportNumber(std::string_view occurrenceDate, const platform::DateTime& now);

// The typed report number against the rule its messages state: 8 digits that are the occurrence
// date, then six ASCII letters or digits.
enum class ManualReportNumber { Empty, Accepted, WrongDatePart, WrongRest };
ManualReportNumber checkManualReportNumber(std::string_view trimmedText, std::string_view datePart);

// The report numbers of the records in file whose number starts with datePart (a whole-file walk
// over the one member). platform::FileError when the file cannot be read.
std::set<std::string> reportNumbersWithDatePart(const platform::RecordFile& file, std::string_view datePart);

// The first number from now on (the time part advancing one second at a time, wrapping at
// midnight, every time of day tried once) that no record uses (taken) and under which no report
// workbook of any kind exists. nullopt when the whole day is taken.
std::optional<std::string> freeReportNumber(const ProgramState& s, std::string_view occurrenceDate,
                                            const platform::DateTime& now,
                                            const std::set<std::string>& taken);

// The source workbook of a copied record: the first existing one of number in the order
// breakdown repair, maintenance work, work request; empty when none exists.
std::string existingReportForCopy(const ProgramState& s, std::string_view number);

// The workbooks of a number that are there now, as paths, kinds in the order maintenance work,
// breakdown repair, work request: the order the delete button deletes them in.
std::vector<std::string> reportWorkbooksOf(const ProgramState& s, std::string_view number);
// Deletes the workbooks of a number in that order, adding each path to deleted as it goes (one
// another PC removed meanwhile counts as deleted). platform::FileError at the first failure: the
// files deleted before it stay deleted, and deleted names them.
void deleteReportWorkbooks(const ProgramState& s, std::string_view number, std::vector<std::string>& deleted);

// Walks every record of file and finds, for its report number, the workbooks of each kind (work
// request, breakdown repair, maintenance work) whose length is at most limitBytes: the clean-up's
// to delete, as paths. platform::FileError when the record file cannot be read.
std::vector<std::string> smallReportWorkbooks(const ProgramState& s, const platform::RecordFile& file,
                                              long long limitBytes);
// The limit in bytes of a size entry in kilobytes (its leading number × 1000, 1000 not 1024);
// never negative, and clamped far below overflow.
long long reportSizeLimitBytes(std::string_view kilobytesEntry);

}  // namespace store
