#include "import/record_walks.h"

#include <atomic>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/record_parts.h"
#include "store/equipment_copy.h"
#include "store/history_record.h"
#include "store/ledger_calendar.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/sorted_files.h"
#include "store/text_routines.h"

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
// copyEntryToLedgerRecord puts the i-th of them in ledger field i.
static_assert(store::ledgerField::machineNo == 0 && store::ledgerField::jobType == 5 &&
              store::ledgerField::labourRatePerHour == std::size(kEquipmentFields) - 1);
constexpr std::size_t kField = store::LedgerRecord::kFieldWidth;
static_assert(store::HistoryRecord::kText28Width == kField);
constexpr std::size_t kMembersBytes = std::size(kEquipmentFields) * kField;

// The machines a block of the history walk met first, in record order, each with the equipment
// members of the record it was first met in (kMembersBytes each, one after the other).
struct FirstMet {
  ByteSet seen;  // every machine the block met
  std::vector<std::string> machines;
  std::string members;
};

// The ledger field bytes copyEntryToLedgerRecord makes of a history member (decoded, cut, trimmed,
// encoded and padded). Machines share most of these texts, so each distinct one is converted once.
class LedgerFieldOfMember {
 public:
  // The field's bytes and what decodeMember makes of them (the index row's text).
  struct Field {
    std::string bytes, text;
  };

  const Field& operator()(std::string_view member) {
    const std::string_view cleaned = store::cleanedBytes(member);
    if (cleaned.empty()) return blank_;
    auto it = made_.find(cleaned);
    if (it == made_.end())
      it = made_
               .emplace(cleaned, fieldOf(platform::fixedField(
                                     store::cutAtNulAndTrim(platform::fromCp932(cleaned)), kField)))
               .first;
    return it->second;
  }

  // The text of a ledger field not among the members (the same in every record made).
  void textOf(std::string_view field, std::string& text) {
    auto it = texts_.find(field);
    if (it == texts_.end()) {
      std::string decoded;
      store::decodeMember(field, decoded);
      it = texts_.emplace(field, std::move(decoded)).first;
    }
    text = it->second;
  }

 private:
  static Field fieldOf(std::string bytes) {
    Field f{std::move(bytes), {}};
    store::decodeMember(f.bytes, f.text);
    return f;
  }
  const Field blank_ = fieldOf(platform::fixedField("", kField));
  std::unordered_map<std::string, Field, BytesHash, std::equal_to<>> made_;
  std::unordered_map<std::string, std::string, BytesHash, std::equal_to<>> texts_;
};

// The ledger a rebuild writes, one record a machine: each record is the cleared record with the
// machine's equipment members put in, written as it is made, with its index row.
class LedgerMaker {
 public:
  explicit LedgerMaker(platform::StagedFile& out) : out_(out) {
    // A cleared record with a cleared calendar (flag "0"), so nothing of the machine built
    // before stays in it.
    store::LedgerRecord blank;
    store::clearLedgerCalendar(blank);
    made_.assign(blank.bytes());
  }

  // The next record, of a machine's equipment members (kMembersBytes).
  void make(std::string_view members) {
    ++built_;
    lastMembers_.assign(members);
    for (std::size_t i = 0; i < std::size(kEquipmentFields); ++i) {
      fields_[i] = &fieldOf_(members.substr(i * kField, kField));
      made_.replace(store::LedgerRecord::fieldOffset(static_cast<int>(i)), kField, fields_[i]->bytes);
    }
    out_.append(made_);
    // A member field's text is that of the bytes just put there.
    store::makeLedgerIndexRow(rows_.emplace_back(), built_, made_,
                              [&](std::string_view field, std::string& text) {
                                const auto i = static_cast<std::size_t>(field.data() - made_.data()) / kField;
                                if (i < std::size(kEquipmentFields))
                                  text = fields_[i]->text;
                                else
                                  fieldOf_.textOf(field, text);
                              });
  }

  // The entry and the record are left as the machine-by-machine copy leaves them: the last
  // machine's equipment part.
  void leaveLastMachine(store::ProgramState& s) const {
    if (lastMembers_.empty()) return;
    for (std::size_t i = 0; i < std::size(kEquipmentFields); ++i)
      store::decodeMember(std::string_view(lastMembers_).substr(i * kField, kField),
                          s.historyEntry[kEquipmentFields[i]]);
    s.ledgerRecord.assign(made_);
  }

  long long built() const { return built_; }
  std::vector<store::LedgerIndex::Row>& rows() { return rows_; }

 private:
  platform::StagedFile& out_;
  std::string made_, lastMembers_;
  long long built_ = 0;
  LedgerFieldOfMember fieldOf_;
  const LedgerFieldOfMember::Field* fields_[std::size(kEquipmentFields)] = {};
  std::vector<store::LedgerIndex::Row> rows_;
};

// The machines records from..to of the history meet first, in record order, with their
// equipment members; only the equipment part of a record is read, nothing decoded.
void noteFirstMet(const platform::RecordFile& history, long long from, long long to, FirstMet& met) {
  met.seen.clear();
  met.machines.clear();
  met.members.clear();
  history.forEach(from, to, [&](long long, std::string_view record) {
    const std::string_view machine =
        store::cleanedBytes(store::historyFieldMember(record, store::historyField::machineNo));
    if (machine.empty() || met.seen.find(machine) != met.seen.end()) return true;
    met.seen.emplace(machine);
    met.machines.emplace_back(machine);
    for (int field : kEquipmentFields) met.members.append(store::historyFieldMember(record, field));
    return true;
  });
}

// One ledger record for each machine of records 1..count of the history, in the order of the
// records they are first met in: the blocks of the walk note their machines side by side, and the
// maker takes them block by block in record order, each machine no earlier block met.
// historyUnread tells a failed read of the history from a failed write of the ledger.
void makeLedgerOfHistory(const platform::RecordFile& history, long long count, LedgerMaker& maker,
                         std::atomic<bool>& historyUnread) {
  const platform::BlockWalk walk = platform::blocksFor(1, count, 2048);
  std::vector<FirstMet> met(static_cast<std::size_t>(walk.inFlight));
  ByteSet taken;
  platform::walkInOrder(
      walk,
      [&](int slot, long long from, long long to) {
        try {
          noteFirstMet(history, from, to, met[static_cast<std::size_t>(slot)]);
        } catch (const platform::FileError&) {
          historyUnread = true;
          throw;
        }
      },
      {[&](int slot, long long, long long) {
        const FirstMet& block = met[static_cast<std::size_t>(slot)];
        for (std::size_t k = 0; k < block.machines.size(); ++k)
          if (taken.insert(block.machines[k]).second)
            maker.make(std::string_view(block.members).substr(k * kMembersBytes, kMembersBytes));
      }});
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
  const auto lock = store::lockSharedFilesQuietly(s);
  if (!lock) return RebuildResult::Failed;
  // The index rows of the records as they are made: the new ledger is not read back for them.
  std::vector<store::LedgerIndex::Row> rows;
  // A failure during the walk is told as a read of the history unless the new ledger's write failed.
  std::atomic<bool> historyUnread{false};
  try {
    // Counted under the lock: a record another PC appended while this one waited is taken too.
    const long long count = store::recountHistoryUnderLock(s);
    if (count < 1) return RebuildResult::NoHistory;
    // Sent on to the disk block by block while the walk goes on: the flush at the end waits for
    // the last blocks only.
    platform::StagedFile out(store::stagePathOf(ledger), true);
    LedgerMaker maker(out);
    makeLedgerOfHistory(s.files.at(store::slot::history), count, maker, historyUnread);
    maker.leaveLastMachine(s);
    backupPath = putRebuiltLedgerInPlace(s, out, ledger);
    built = maker.built();
    rows = std::move(maker.rows());
  } catch (const platform::FileError&) {
    built = 0;
    return historyUnread ? RebuildResult::HistoryUnreadable : RebuildResult::Failed;
  }
  try {
    store::restoreLedgerIndexFromRows(cx, std::move(rows));
    store::saveLedgerIndex(cx);
  } catch (const platform::FileError&) {
    // The ledger is in place; the entry screens rebuild a stale index from it.
  }
  return RebuildResult::Built;
}

}  // namespace import
