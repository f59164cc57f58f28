#pragma once
// The heading tables of the history and ledger fields, filled from fixed texts and the captions
// of the shared settings when a screen opens, and the first fields of the history field groups.
#include "store/program_state.h"

namespace store {

// First field of the equipment (3..7), work (8..22), specification (31..46) groups and the
// occurrence date.
inline constexpr int equipmentFieldBase = 3;
inline constexpr int workFieldBase = 8;
inline constexpr int occurrenceDateField = 27;
inline constexpr int specFieldBase = 31;

// historyColumnTitles: index k (1..65) heads history field k; 66..71, 81 and 82 further
// headings; the others are left as they are.
void initHistoryListColumns(ProgramState& s);

// ledgerColumnTitles: index k + 1 heads ledger field k (k = 0..29); 31..39 the
// detail-specification headings, 60 the total.
void initLedgerListColumns(ProgramState& s);

// Indexes 32..39 of ledgerColumnTitles from the caption set that ledgerSpecHeadingSet chooses:
// 1..4 the eight captions of that template, 5 the fixed "詳細仕様①".."詳細仕様⑧", anything else
// leaves them.
void setDetailSpecHeadings(ProgramState& s);

}  // namespace store
