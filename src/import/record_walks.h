#pragma once
// The two walks of the organisation panel over all records, without the screen: the distinct
// words a field holds (the reverse lookup) and the ledger made anew from the history. Each reads
// its file once, in record order.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_file.h"
#include "store/context.h"

namespace import {

// The member of a record that a walk reads.
using MemberOf = std::function<std::string_view(std::string_view record)>;

// The distinct non-blank values (cut at NUL, trimmed) of one member of records 1..count, in the
// order they first occur, after the seed words; at most limit words in all. Values are compared
// exactly (full and half width differ). FileError when a read fails.
std::vector<std::string> distinctMemberValues(const platform::RecordFile& file, long long count,
                                              const MemberOf& memberOf, const std::vector<std::string>& seed,
                                              std::size_t limit);

enum class RebuildResult {
  Built,
  BuiltIndexNotSaved,  // the ledger is in place, but no index file stands for it: the next opening builds one
  NoHistory,           // the history holds no record: nothing was changed
  Unreadable,          // the history could not be opened (its opening told the user): nothing was changed
  // The two below only for a failure the failure table cannot name (no file path); the ledger is as it was.
  Failed,              // the new ledger could not be written
  HistoryUnreadable,   // a read of the history failed during the walk
};

// The name the rebuild keeps the old ledger under: "<ledger>.rebuildN.bak" with the lowest N
// that no file or folder takes.
std::string freeRebuildBackupPath(const std::string& ledgerPath);

// Makes the ledger anew from the history: one record per machine number, in the order of its
// first history record, from that record's equipment part (a cleared record, empty calendar,
// calendar flag "0"). Under the data folder's update lock the history is counted, the new ledger
// written beside the old one, the old one kept under a backup name of its own (backupPath; empty
// when there was no ledger), and the new one renamed over it; then the ledger index is rebuilt
// and saved. built is the number of ledger records made. A failure of the failure table's kinds
// (store::refusalOf: another PC's hold, a lost one, a folder this PC may only read, a full disk, a
// read error, a file missing) is thrown on, the ledger as it was.
RebuildResult rebuildLedgerFromHistory(const store::Context& cx, long long& built, std::string& backupPath);

}  // namespace import
