#pragma once
// The equipment part of a machine between the history entry being edited and the ledger record
// buffer, and the clear of the breakdown row of the buffer's inspection calendar.
#include "store/program_state.h"

namespace store {

// historyEntry -> ledgerRecord: machine number and location levels (entry 3..7 -> ledger 0..4),
// the specification (entry 31..46 -> ledger 5..20) and the labour rate (entry 55 -> ledger 21).
// An entry without a labour rate first takes the buffer's, so the ledger keeps it. Values are
// cleaned on the way.
void copyEntryToLedgerRecord(ProgramState& s);
// The same between an entry and a record of the caller's (the ledger rebuild's, one a machine).
void copyEntryToLedgerRecord(HistoryEntry& entry, LedgerRecord& ledger);

// ledgerRecord -> historyEntry: the same fields back, MTBF and MTTR (ledger 24, 25 -> entry 57,
// 58); the labour rate is always the shared standardLabourRate.
void copyLedgerRecordToEntry(ProgramState& s);

// Calendar row 6 (breakdowns), months 1..240, of ledgerRecord becomes blank.
void clearFailureRowMarks(ProgramState& s);

}  // namespace store
