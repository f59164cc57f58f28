#include "import/record_walks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "store/equipment_copy.h"
#include "store/history_record.h"
#include "store/ledger_calendar.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
#include "store/lookup_tables.h"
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
// copyEntryToLedgerRecord puts the i-th of them in ledger field i: the first bytes of a record.
static_assert(store::ledgerField::machineNo == 0 && store::ledgerField::jobType == 5 &&
              store::ledgerField::labourRatePerHour == std::size(kEquipmentFields) - 1);
static_assert(kEquipmentFields[0] == store::historyField::machineNo);
constexpr std::size_t kField = store::LedgerRecord::kFieldWidth;
static_assert(store::HistoryRecord::kText28Width == kField);
constexpr std::size_t kMembersBytes = std::size(kEquipmentFields) * kField;
static_assert(store::LedgerRecord::fieldOffset(std::size(kEquipmentFields)) == kMembersBytes);

// Where each equipment member lies in a history record.
const std::array<std::size_t, std::size(kEquipmentFields)> kMemberOffsets = [] {
  std::array<std::size_t, std::size(kEquipmentFields)> at{};
  const std::string record(store::HistoryRecord::kLength, ' ');
  for (std::size_t i = 0; i < at.size(); ++i)
    at[i] = static_cast<std::size_t>(store::historyFieldMember(record, kEquipmentFields[i]).data() -
                                     record.data());
  return at;
}();

using IndexRow = store::LedgerIndex::Row;
// The index rows of the records a rebuild made, in large pages: a row each of thousands of machines.
using IndexRows = std::vector<IndexRow, store::TableAllocator<IndexRow>>;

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
    if (it == made_.end()) it = made_.emplace(cleaned, fieldOf(convert(cleaned))).first;
    return it->second;
  }

  // The same for a member no other record made shares (a machine's number): not kept.
  const Field& once(std::string_view member) {
    const std::string_view cleaned = store::cleanedBytes(member);
    if (cleaned.empty()) return blank_;
    single_.bytes = convert(cleaned);
    store::decodeMember(single_.bytes, single_.text);
    return single_;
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
  static std::string convert(std::string_view cleaned) {
    return platform::fixedField(store::cutAtNulAndTrim(platform::fromCp932(cleaned)), kField);
  }
  static Field fieldOf(std::string bytes) {
    Field f{std::move(bytes), {}};
    store::decodeMember(f.bytes, f.text);
    return f;
  }
  const Field blank_ = fieldOf(platform::fixedField("", kField));
  Field single_;
  std::unordered_map<std::string, Field, BytesHash, std::equal_to<>> made_;
  std::unordered_map<std::string, std::string, BytesHash, std::equal_to<>> texts_;
};

// A cleared record with a cleared calendar (flag "0"), so nothing of the machine built before
// stays in it: what every rebuilt record holds past its equipment part.
std::string clearedLedgerRecord() {
  store::LedgerRecord blank;
  store::clearLedgerCalendar(blank);
  return std::string(blank.bytes());
}

// Makes ledger records of equipment members: the record's equipment part (its first
// kMembersBytes, the rest being the cleared record's) and its index row.
class RecordOfMembers {
 public:
  // The equipment part made of these members (kMembersBytes) at `part`, the row numbered j.
  void make(std::string_view members, char* part, long long j, IndexRow& row) {
    std::string_view made = fill(members);
    row = {};
    std::memcpy(part, made.data(), kMembersBytes);
    // A member field's text is that of the bytes just put there.
    store::makeLedgerIndexRow(row, j, made, [&](std::string_view field, std::string& text) {
      const auto i = static_cast<std::size_t>(field.data() - made.data()) / kField;
      if (i < std::size(kEquipmentFields))
        text = fields_[i]->text;
      else
        fieldOf_.textOf(field, text);
    });
  }

  // The whole record of these members.
  std::string_view fill(std::string_view members) {
    for (std::size_t i = 0; i < std::size(kEquipmentFields); ++i) {
      const std::string_view member = members.substr(i * kField, kField);
      // Each machine's number is its own.
      fields_[i] = i == 0 ? &fieldOf_.once(member) : &fieldOf_(member);
      std::memcpy(record_.data() + i * kField, fields_[i]->bytes.data(), kField);
    }
    return record_;
  }

 private:
  std::string record_ = clearedLedgerRecord();
  LedgerFieldOfMember fieldOf_;
  const LedgerFieldOfMember::Field* fields_[std::size(kEquipmentFields)] = {};
};

// The ledger a rebuild writes, one record a machine, with its index rows, made in the order the
// machines are taken. Records are written in runs that go to the file without another copy.
class LedgerWriter {
 public:
  LedgerWriter(platform::StagedFile& out, long long most) : out_(out) {
    // Rows moved as the vector grew would cost more than the pages the unused part never takes.
    rows_.reserve(static_cast<std::size_t>(std::max(0LL, most)));
    // Every record of a run is the cleared record but for its equipment part: the rest is put in
    // once here and never changes.
    const std::string cleared = clearedLedgerRecord();
    for (std::size_t at = 0; at < kRunBytes; at += kLength)
      std::memcpy(run_.get() + at, cleared.data(), kLength);
  }
  LedgerWriter(const LedgerWriter&) = delete;
  LedgerWriter& operator=(const LedgerWriter&) = delete;

  // The next record: the cleared record with the equipment part made of these members, and its row.
  void take(std::string_view members) {
    if (runBytes_ + kLength > kRunBytes) writeRun();
    maker_.make(members, run_.get() + runBytes_, ++built_, rows_.emplace_back());
    runBytes_ += kLength;
  }

  // The records taken and not yet written go to the file.
  void writeRun() {
    if (runBytes_ == 0) return;
    out_.append({run_.get(), runBytes_});
    runBytes_ = 0;
  }

  long long built() const { return built_; }
  IndexRows takeRows() { return std::move(rows_); }

 private:
  static constexpr std::size_t kLength = store::LedgerRecord::kLength;
  // The least whole records that go to the file without another copy: on a virtual machine the
  // first touch of fresh memory costs more than writing the run again and again.
  static constexpr std::size_t kRunBytes =
      (platform::StagedFile::kDirectBytes + kLength - 1) / kLength * kLength;

  platform::StagedFile& out_;
  std::unique_ptr<char[]> run_ = std::make_unique_for_overwrite<char[]>(kRunBytes);
  std::size_t runBytes_ = 0;
  long long built_ = 0;
  IndexRows rows_;
  RecordOfMembers maker_;
};

// The entry and the record are left as the machine-by-machine copy leaves them: the last
// machine's equipment part (members "" for none).
void leaveLastMachine(store::ProgramState& s, std::string_view lastMembers) {
  if (lastMembers.empty()) return;
  for (std::size_t i = 0; i < std::size(kEquipmentFields); ++i)
    store::decodeMember(lastMembers.substr(i * kField, kField), s.historyEntry[kEquipmentFields[i]]);
  RecordOfMembers maker;
  s.ledgerRecord.assign(maker.fill(lastMembers));
}

// One ledger record for each machine of records 1..count of the history, in the order of the
// records they are first met in, made of the equipment members of that record.
// historyUnread tells a failed read of the history from a failed write of the ledger.
// Returns the equipment members of the last machine taken ("" for none).
std::string makeLedgerOfHistory(const platform::RecordFile& history, long long count, LedgerWriter& writer,
                                bool& historyUnread) {
  ByteSet taken;
  std::string members(kMembersBytes, ' ');
  bool tookAny = false, writing = false;
  const auto take = [&](long long, std::string_view record) {
    const std::string_view machine =
        store::cleanedBytes(std::string_view(record.data() + kMemberOffsets[0], kField));
    // Looked up before it is put in: most machines come again and again.
    if (machine.empty() || taken.find(machine) != taken.end()) return true;
    taken.emplace(machine);
    for (std::size_t i = 0; i < kMemberOffsets.size(); ++i)
      std::memcpy(members.data() + i * kField, record.data() + kMemberOffsets[i], kField);
    writing = true;
    writer.take(members);
    writing = false;
    tookAny = true;
    return true;
  };
  try {
    history.forEach(1, count, take);
  } catch (const platform::FileError&) {
    historyUnread = !writing;
    throw;
  }
  writer.writeRun();
  return tookAny ? members : std::string();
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
  const auto lock = store::lockSharedFilesQuietly(s);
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
    LedgerWriter writer(out, count);
    leaveLastMachine(s, makeLedgerOfHistory(s.files.at(store::slot::history), count, writer, historyUnread));
    backupPath = putRebuiltLedgerInPlace(s, out, ledger);
    built = writer.built();
    rows = writer.takeRows();
  } catch (const platform::FileError&) {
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
