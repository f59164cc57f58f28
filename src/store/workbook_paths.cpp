#include "store/workbook_paths.h"

#include "platform/files.h"
#include "store/text_routines.h"

namespace store {

bool isSafeNamePart(std::string_view text) {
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

}  // namespace store
