#pragma once
// Workbooks and pictures named after record text. Record text comes from files that any PC or
// hand edit may have written, so a name part is taken only when it cannot leave its folder or
// name a different file, and existence is tested on the exact name, never through a listing
// pattern in which "*" or "?" would match another machine's workbook.
#include <string>
#include <string_view>

#include "store/program_state.h"

namespace store {

inline constexpr std::string_view kSpecWorkbookFolder = "M設備台帳";
inline constexpr std::string_view kSpecWorkbookPrefix = "設備仕様";
inline constexpr std::string_view kInspectionSheetFolder = "M点検表";
inline constexpr std::string_view kInspectionSheetPrefix = "設備点検表 ";

// True when text can stand inside a file name: no path separator ("/" or "\"), no NUL, no "..".
bool isSafeNamePart(std::string_view text);

// The specification workbook of a machine: dataFolder + "M設備台帳/設備仕様" + the machine number
// (cut at NUL and trimmed) + excelExt. Leaves workPath2 = dataFolder, workPath1 = the part after
// it, filePath = the whole path and workCountText = the machine number, and returns whether that
// file exists. A machine number that is not a safe name part names no file: false, and the paths
// stay empty.
bool findSpecWorkbook(ProgramState& s, std::string_view machineNoText);

// The inspection sheet of calendar row r (1..5) of ledgerRecord: dataFolder + "M点検表/設備点検表 "
// + the four location levels and the machine number (each cut at NUL and trimmed, one blank
// between them, an empty level keeping its blank) + "-" + r + excelExt. Leaves workPath2 =
// dataFolder, workPath1 = the part after it and filePath = the whole path, and returns whether
// that file exists; a level or machine number that is not a safe name part names no file.
bool findInspectionSheet(ProgramState& s, int row);
// The same for a window's own record.
bool findInspectionSheet(ProgramState& s, const LedgerRecord& record, int row);

}  // namespace store
