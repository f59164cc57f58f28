#pragma once
// What the two workbook readers share with Workbook itself.
#include <string>
#include <vector>

#include "platform/workbook.h"

namespace platform::workbook_readers {

// The largest sheet any spreadsheet program writes; references beyond it mean a damaged file.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// The cells of the first worksheet; WorkbookError (naming the path) when the file is damaged.
std::vector<Workbook::Cell> readXlsx(const std::string& path);
std::vector<Workbook::Cell> readXls(const std::string& path);

// A number in the general format of the cell-text rule.
std::string generalNumberText(double value);

// The error a reader throws for a file it cannot make sense of.
WorkbookError damaged(const std::string& path, const std::string& reason);

}  // namespace platform::workbook_readers
