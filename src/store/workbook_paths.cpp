/*
 * Builds the paths of two kinds of Excel workbook from record text and leaves them in the shared
 * ProgramState, whose dataFolder and excelExt must already be set. Both lookups check every text
 * part first and clear workPath1 and filePath on refusal, so no path of an earlier lookup
 * survives.
 */
#include "store/workbook_paths.h"

#include "platform/files.h"
#include "store/text_routines.h"

namespace store {

bool isSafeNamePart(std::string_view text) {
  // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
  return text.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         text.find("..") == std::string_view::npos;
}

bool findSpecWorkbook(ProgramState& s, std::string_view machineNoText) {
  const std::string machineNo = cutAtNulAndTrim(machineNoText);
  s.workCountText = machineNo;
  s.workPath2 = s.dataFolder;
  if (!isSafeNamePart(machineNo) || !isSafeNamePart(s.excelExt)) {
    s.workPath1.clear();
    s.filePath.clear();
    return false;
  }
  s.workPath1 =
      std::string(kSpecWorkbookFolder) + "/" + std::string(kSpecWorkbookPrefix) + machineNo + s.excelExt;
  s.filePath = s.dataFolder + s.workPath1;
  return platform::fileExists(s.filePath);
}

bool findInspectionSheet(ProgramState& s, int row) {
  return findInspectionSheet(s, s.ledgerRecord, row);
}

bool findInspectionSheet(ProgramState& s, const LedgerRecord& record, int row) {
  s.workPath2 = s.dataFolder;
  std::string name(kInspectionSheetPrefix);
  bool safe = isSafeNamePart(s.excelExt);
  for (int k = ledgerField::factoryName; k <= ledgerField::machineName; ++k) {
    const std::string level = record.field(k);
    safe = safe && isSafeNamePart(level);
    name += level + " ";
  }
  const std::string machineNo = record.field(ledgerField::machineNo);
  safe = safe && isSafeNamePart(machineNo);
  if (!safe) {
    s.workPath1.clear();
    s.filePath.clear();
    return false;
  }
  // Levels A, B, C and D with machine number 7 and row 2 give a name ending in "A B C D 7-2"
  // before the extension.
  s.workPath1 =
      std::string(kInspectionSheetFolder) + "/" + name + machineNo + "-" + std::to_string(row) + s.excelExt;
  s.filePath = s.dataFolder + s.workPath1;
  return platform::fileExists(s.filePath);
}

}  // namespace store
