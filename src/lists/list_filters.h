#pragma once
// What the list filters are made of, apart from the window: the condition rows and their
// ordering, the move of the condition panel, the column-to-field translation of the history
// list, and the record tests and file scans of both lists. The window's buttons (list_conditions.cpp,
// list_history_filter.cpp, list_ledger_filter.cpp) only feed these and show their results.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_file.h"

namespace lists {

// ---- Condition rows (list_conditions.cpp) ---------------------------------------------------

// One row of the condition grid: the column number as the grid holds it, the title, the text.
struct ConditionRow {
  std::string column, title, text;
};
using ConditionRows = std::array<ConditionRow, 3>;

// One resolved condition: a column (or field) number, 0 for none, and its trimmed text.
struct FilterCondition {
  int column = 0;
  std::string text;
};
using FilterConditions = std::array<FilterCondition, 3>;

// A condition is tested only when it names a column and has a text.
inline bool isApplicable(const FilterCondition& c) {
  return c.column != 0 && !c.text.empty();
}
bool anyApplicable(const FilterConditions& conditions);

// The rows ordered by their column number, rows without a column (and column 0) blanked behind
// the others; each filled row's number gets the leading blank of a number written as text.
struct OrderedConditions {
  ConditionRows rows;
  FilterConditions conditions;
  std::array<std::string, 3> titles;  // trimmed titles by source row (1..3 as 0..2)
};
OrderedConditions orderConditionRows(const ConditionRows& rows);

// Where the condition panel goes when it is dragged to x, y (twips): kept on the screen, and a
// drop is held a little higher than a press or release.
struct PanelPlace {
  int left = 0, top = 0;
};
PanelPlace clampConditionPanel(int x, int y, bool drop);

// The message of a filter that found nothing: each condition text followed by a full-width
// blank, a line break, then the sentence.
std::string notFoundMessage(const FilterConditions& conditions, std::string_view sentence);

// ---- Matching (list_conditions.cpp) ---------------------------------------------------------

// Whether value holds text anywhere (or equals it). Exact: width, case and kana script count.
bool valueContains(std::string_view value, std::string_view text);

using RecordTest = std::function<bool(std::string_view recordBytes)>;
// The numbers of records first..last of file that pass, ascending, read in large blocks.
// platform::FileError when a record cannot be read.
std::vector<long long> scanRecords(const platform::RecordFile& file, long long first, long long last,
                                   const RecordTest& passes);
// The hits (record numbers) that still pass, order kept; 0 entries are skipped.
std::vector<long long> rescanRecords(const platform::RecordFile& file, const std::vector<long long>& hits,
                                     const RecordTest& passes);

// ---- History filter (list_history_filter.cpp) -----------------------------------------------

// The history-entry field a condition on history-list column c tests. Columns 53..55 test the
// fields they show (labour cost, MTBF, MTTR); numbers of 61 or more are field numbers already.
int historyFieldOfColumn(int column, bool extraListsEnabled);

// Field k of a stored history record, cut at NUL and trimmed, as UTF-8 ("" for a field that is
// not stored). Field 68 is the three subject-detail lines joined, as the list shows them.
void historyFilterValue(std::string_view recordBytes, int field, std::string& out);

struct HistoryFilter {
  FilterConditions conditions;  // columns are history-entry field numbers
  bool unfinishedOnly = false;
};
// A record passes when (in unfinished-only mode) its completion state is 1 or more and every
// applicable condition holds.
bool historyRecordPasses(std::string_view recordBytes, const HistoryFilter& filter, std::string& scratch);

// ---- Ledger filter (list_ledger_filter.cpp) -------------------------------------------------

// A condition on ledger-list column c tests ledger field c - 1.
bool ledgerRecordPasses(std::string_view recordBytes, const FilterConditions& conditions,
                        std::string& scratch);

}  // namespace lists
