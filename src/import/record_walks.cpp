#include "import/record_walks.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "store/equipment_copy.h"
#include "store/file_errors.h"
#include "store/history_record.h"
#include "store/ledger_calendar.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
#include "store/lookup_tables.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/sorted_files.h"

namespace import {

namespace {

// Looks CP932 bytes up without making a string of each.
struct BytesHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
};
using ByteSet = std::unordered_set<std::string, BytesHash, std::equal_to<>>;

// The history fields that copyEntryToLedgerRecord reads: machine number and location levels,
// the specification and the labour rate.
constexpr int kEquipmentFields[] = {3,  4,  5,  6,  7,  31, 32, 33, 34, 35, 36,
                                    37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 55};

using IndexRow = store::LedgerIndex::Row;
// The index rows of the records a rebuild made: a row each of thousands of machines.
using IndexRows = std::vector<IndexRow, store::TableAllocator<IndexRow>>;

// What a rebuild made: the index row of each record written, and the entry and the record as the
// machine-by-machine copy leaves them, holding the last machine's equipment part.
struct MadeLedger {
  IndexRows rows;
  store::HistoryEntry entry;
  store::LedgerRecord record;
};

// One ledger record for each machine of records 1..count of the history, in the order of the
// records they are first met in, written to out: what copyEntryToLedgerRecord makes of that
// record's equipment members, decoded into the entry as every reader decodes them, in a cleared
// record with a cleared calendar (flag "0"), so nothing of the machine made before stays in it.
// historyUnread tells a failed read of the history from a failed write of the ledger.
MadeLedger makeLedgerOfHistory(const platform::RecordFile& history, long long count,
                               platform::StagedFile& out, bool& historyUnread) {
  MadeLedger made;
  // Rows moved as the vector grew would cost more than the pages the unused part never takes.
  made.rows.reserve(static_cast<std::size_t>(count));
  store::LedgerRecord cleared;
  store::clearLedgerCalendar(cleared);
  ByteSet taken;
  bool writing = false;
  const auto take = [&](long long, std::string_view record) {
    const std::string_view machine =
        store::cleanedBytes(store::historyFieldMember(record, store::historyField::machineNo));
    // Looked up before it is put in: most machines come again and again.
    if (machine.empty() || taken.find(machine) != taken.end()) return true;
    taken.emplace(machine);
    for (int k : kEquipmentFields) store::decodeMember(store::historyFieldMember(record, k), made.entry[k]);
    made.record = cleared;
    store::copyEntryToLedgerRecord(made.entry, made.record);
    IndexRow& row = made.rows.emplace_back();
    store::makeLedgerIndexRow(row, static_cast<long long>(made.rows.size()), made.record.bytes(),
                              store::decodeMember);
    writing = true;
    out.append(made.record.bytes());
    writing = false;
    return true;
  };
  try {
    history.forEach(1, count, take);
  } catch (const platform::FileError&) {
    historyUnread = !writing;
    throw;
  }
  return made;
}

// The rebuilt ledger in place of the old one, which is kept under a name of its own (never the
// sort's backup nor an earlier rebuild's) until the user deletes it; that name, or "" when there
// was no ledger.
std::string putRebuiltLedgerInPlace(store::ProgramState& s, platform::StagedFile& out,
                                    const std::string& ledger) {
  out.finish();
  for (int n : {store::slot::ledger, store::slot::ledgerTemp}) s.files.close(n);
  std::string backup;
  if (platform::fileExists(ledger)) {
    backup = freeRebuildBackupPath(ledger);
    platform::keepBackup(ledger, backup);
  }
  // The index file stands for the old ledger: without it, a save after the rename that fails (or
  // a run killed before it) leaves the next opening to build the index from the new ledger.
  store::removeLedgerIndexFile(s);
  out.commitOver(ledger);
  return backup;
}

}  // namespace

std::vector<std::string> distinctMemberValues(const platform::RecordFile& file, long long count,
                                              const MemberOf& memberOf, const std::vector<std::string>& seed,
                                              std::size_t limit) {
  std::vector<std::string> words;
  ByteSet seen;
  for (const std::string& w : seed) {
    if (words.size() >= limit) break;
    if (seen.insert(platform::toCp932(w)).second) words.push_back(w);
  }
  if (words.size() >= limit || count < 1) return words;
  file.forEach(1, count, [&](long long, std::string_view record) {
    const std::string_view value = store::cleanedBytes(memberOf(record));
    if (value.empty() || seen.find(value) != seen.end()) return true;
    seen.emplace(value);
    words.push_back(platform::fromCp932(value));
    // A full collection takes no more: later values could only be dropped.
    return words.size() < limit;
  });
  return words;
}

std::string freeRebuildBackupPath(const std::string& ledger) {
  for (int n = 1;; ++n) {
    std::string path = ledger + ".rebuild" + std::to_string(n) + ".bak";
    if (!platform::fileExists(path) && !platform::folderExists(path)) return path;
  }
}

RebuildResult rebuildLedgerFromHistory(const store::Context& cx, long long& built, std::string& backupPath) {
  store::ProgramState& s = cx.state;
  built = 0;
  backupPath.clear();
  store::openHistoryFile(cx);
  if (!s.files.isOpen(store::slot::history)) return RebuildResult::Unreadable;
  if (s.historyCount < 1) return RebuildResult::NoHistory;

  std::string ledger;
  store::ledgerFilePath(s, ledger);
  const auto lock = store::lockSharedFilesForStep(s);
  if (!lock) return RebuildResult::Failed;
  // The index rows of the records as they are made: the new ledger is not read back for them.
  IndexRows rows;
  // A failure during the walk is told as a read of the history unless the new ledger's write failed.
  bool historyUnread = false;
  try {
    // Counted under the lock: a record another PC appended while this one waited is taken too.
    const long long count = store::recountHistoryUnderLock(s);
    if (count < 1) return RebuildResult::NoHistory;
    platform::StagedFile out(store::stagePathOf(ledger));
    MadeLedger made = makeLedgerOfHistory(s.files.at(store::slot::history), count, out, historyUnread);
    if (!made.rows.empty()) {
      for (int k : kEquipmentFields) s.historyEntry[k] = made.entry[k];
      s.ledgerRecord = made.record;
    }
    backupPath = putRebuiltLedgerInPlace(s, out, ledger);
    built = static_cast<long long>(made.rows.size());
    rows = std::move(made.rows);
  } catch (const platform::FileError& e) {
    // Every kind the failure table knows is told by it, as at every other step.
    if (store::refusalOf(s, e)) throw;
    built = 0;
    return historyUnread ? RebuildResult::HistoryUnreadable : RebuildResult::Failed;
  }
  try {
    store::restoreLedgerIndexFromRows(cx, rows);
    if (!store::saveLedgerIndex(cx)) return RebuildResult::BuiltIndexNotSaved;
  } catch (const platform::FileError&) {
    return RebuildResult::BuiltIndexNotSaved;
  }
  return RebuildResult::Built;
}

}  // namespace import
