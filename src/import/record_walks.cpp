#include "import/record_walks.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/cp932.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "store/equipment_copy.h"
#include "store/history_record.h"
#include "store/ledger_calendar.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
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
  {
    const auto lock = store::lockSharedFilesQuietly(s);
    if (!lock) return RebuildResult::Failed;
    try {
      // Counted under the lock: a record another PC appended while this one waited is taken too.
      const long long count = store::recountHistoryUnderLock(s);
      if (count < 1) return RebuildResult::NoHistory;
      const platform::RecordFile& history = s.files.at(store::slot::history);
      platform::StagedFile out(store::stagePathOf(ledger));
      std::unordered_map<std::string, long long, BytesHash, std::equal_to<>> machines;
      history.forEach(1, count, [&](long long, std::string_view record) {
        const std::string_view machine =
            store::cleanedBytes(store::historyFieldMember(record, store::historyField::machineNo));
        if (machine.empty() || machines.find(machine) != machines.end()) return true;
        machines.emplace(machine, ++built);
        // Only the equipment part goes into the ledger: the rest of the record is not decoded.
        for (int k : kEquipmentFields)
          store::decodeMember(store::historyFieldMember(record, k), s.historyEntry[k]);
        // A cleared record, so nothing of the machine built before stays in it.
        s.ledgerRecord.clear();
        store::clearLedgerCalendar(s.ledgerRecord);
        store::copyEntryToLedgerRecord(s);
        s.ledgerRecord.setField(store::ledgerField::calendarFlag, "0");
        out.append(s.ledgerRecord.bytes());
        return true;
      });
      out.finish();
      for (int n : {store::slot::ledger, store::slot::ledgerTemp}) s.files.close(n);
      // A name of its own, never the sort's backup nor an earlier rebuild's: the old ledger with
      // its calendars stays there until the user deletes it.
      std::string backup;
      if (platform::fileExists(ledger)) {
        backup = freeRebuildBackupPath(ledger);
        platform::keepBackup(ledger, backup);
      }
      out.commitOver(ledger);
      backupPath = backup;
    } catch (const platform::FileError&) {
      built = 0;
      return RebuildResult::Failed;
    }
    try {
      store::restoreLedgerIndex(cx);
      store::saveLedgerIndex(cx);
    } catch (const platform::FileError&) {
      // The ledger is in place; the entry screens rebuild a stale index from it.
    }
  }
  return RebuildResult::Built;
}

}  // namespace import
