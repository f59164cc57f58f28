#include "import/record_walks.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/cp932.h"
#include "platform/fault_points.h"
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

// The machines a part of the history walk met first, in record order, each with the equipment
// members of the record it was first met in (kMembersBytes each, one after the other).
struct FirstMet {
  ByteSet seen;  // every machine the part met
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

// Writes the blocks a walk fills to a staged file on a thread of its own, in the order they are
// handed over, so that the walk does not wait for the disk; a few blocks go round. Without a
// thread each block is written as it is handed over. A failed write is thrown at the next hand-over
// or at finish; the writes a test planned on the filling thread are the writer's meanwhile.
class BlockWriter {
 public:
  explicit BlockWriter(platform::StagedFile& out) : out_(out) {
    planned_ = platform::detail::takePlannedWrites();
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      platform::detail::planWrites(planned_);
    }
  }
  ~BlockWriter() { stop(true); }
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  void append(std::string_view bytes) {
    std::string& block = ring_[handed_ % kRing];
    block.append(bytes);
    if (block.size() >= kBlockBytes) handOver();
  }

  // Every block written (not yet flushed to disk).
  void finish() {
    handOver();
    stop(false);
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
  static constexpr std::size_t kRing = 4;

  void handOver() {
    std::string& block = ring_[handed_ % kRing];
    if (block.empty()) return;
    if (!thread_.joinable()) {
      if (failure_) std::rethrow_exception(failure_);
      out_.append(block);
      block.clear();
      return;
    }
    std::unique_lock lock(mutex_);
    ++handed_;
    filled_.notify_one();
    // The next block is one the writer is done with.
    freed_.wait(lock, [&] { return failure_ || handed_ - written_ < kRing; });
    if (failure_) std::rethrow_exception(failure_);
  }

  void run() {
    platform::detail::planWrites(planned_);
    for (;;) {
      std::string* block = nullptr;
      {
        std::unique_lock lock(mutex_);
        filled_.wait(lock, [&] { return stopping_ || written_ < handed_; });
        if (abandoned_ || written_ == handed_) break;
        block = &ring_[written_ % kRing];
      }
      try {
        out_.append(*block);
      } catch (...) {
        std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
        freed_.notify_all();
        break;
      }
      block->clear();
      {
        std::lock_guard lock(mutex_);
        ++written_;
      }
      freed_.notify_all();
    }
    planned_ = platform::detail::takePlannedWrites();
  }

  // The writer ended: after the blocks handed over, or at once when abandoned.
  void stop(bool abandon) {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      abandoned_ = abandon;
    }
    filled_.notify_all();
    thread_.join();
    platform::detail::planWrites(planned_);
  }

  platform::StagedFile& out_;
  std::string ring_[kRing];
  std::size_t handed_ = 0, written_ = 0;
  bool stopping_ = false, abandoned_ = false;
  std::exception_ptr failure_;
  std::mutex mutex_;
  std::condition_variable filled_, freed_;
  platform::detail::PlannedWrites planned_;
  std::thread thread_;
};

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
  // The index rows of the records as they are made: the new ledger is not read back for them.
  std::vector<store::LedgerIndex::Row> rows;
  // A failure during the walk is a read of the history unless the new ledger's write failed.
  bool walking = false;
  std::atomic<bool> writeFailed{false};
  {
    const auto lock = store::lockSharedFilesQuietly(s);
    if (!lock) return RebuildResult::Failed;
    try {
      // Counted under the lock: a record another PC appended while this one waited is taken too.
      const long long count = store::recountHistoryUnderLock(s);
      if (count < 1) return RebuildResult::NoHistory;
      const platform::RecordFile& history = s.files.at(store::slot::history);
      // Sent on to the disk block by block while the walk goes on: the flush at the end waits for
      // the last blocks only.
      platform::StagedFile out(store::stagePathOf(ledger), true);
      BlockWriter writer(out);
      // A cleared record with a cleared calendar (flag "0"), so nothing of the machine built before stays
      // in it: each machine's record is this with its equipment fields put in.
      store::LedgerRecord blank;
      store::clearLedgerCalendar(blank);
      std::string made(blank.bytes());
      LedgerFieldOfMember fieldOf;
      std::string lastMembers;  // the equipment members of the last machine taken
      const LedgerFieldOfMember::Field* fields[std::size(kEquipmentFields)];
      // The next ledger record, of a machine's equipment members (on the calling thread only).
      const auto make = [&](std::string_view members) {
        ++built;
        lastMembers.assign(members);
        for (std::size_t i = 0; i < std::size(kEquipmentFields); ++i) {
          fields[i] = &fieldOf(members.substr(i * kField, kField));
          made.replace(store::LedgerRecord::fieldOffset(static_cast<int>(i)), kField, fields[i]->bytes);
        }
        writer.append(made);
        // A member field's text is that of the bytes just put there.
        store::makeLedgerIndexRow(
            rows.emplace_back(), built, made, [&](std::string_view field, std::string& text) {
              const auto i = static_cast<std::size_t>(field.data() - made.data()) / kField;
              if (i < std::size(kEquipmentFields))
                text = fields[i]->text;
              else
                fieldOf.textOf(field, text);
            });
      };
      // The first part takes its machines as it meets them; each other part notes the machines
      // first met in it, taken afterwards in record order (a machine met in an earlier part is
      // dropped then), so the ledger is that of one walk.
      const int parts = platform::partsFor(count);
      std::vector<FirstMet> met(static_cast<std::size_t>(parts));
      walking = true;
      platform::walkInParts(1, count, parts, [&](int part, long long from, long long to) {
        FirstMet& mine = met[static_cast<std::size_t>(part)];
        ByteSet& seen = mine.seen;
        std::string members;
        history.forEach(from, to, [&](long long, std::string_view record) {
          const std::string_view machine =
              store::cleanedBytes(store::historyFieldMember(record, store::historyField::machineNo));
          if (machine.empty() || seen.find(machine) != seen.end()) return true;
          seen.emplace(machine);
          // Only the equipment part goes into the ledger: the rest of the record is not decoded.
          members.clear();
          for (int field : kEquipmentFields) members.append(store::historyFieldMember(record, field));
          if (part == 0) {
            try {
              make(members);
            } catch (const platform::FileError&) {
              writeFailed = true;
              throw;
            }
          } else {
            mine.machines.emplace_back(machine);
            mine.members += members;
          }
          return true;
        });
      });
      walking = false;
      // Those of the first part were all taken; a later part's are taken when no earlier one met them.
      ByteSet machines = std::move(met[0].seen);
      for (std::size_t p = 1; p < met.size(); ++p)
        for (std::size_t k = 0; k < met[p].machines.size(); ++k)
          if (machines.find(met[p].machines[k]) == machines.end()) {
            machines.emplace(met[p].machines[k]);
            make(std::string_view(met[p].members).substr(k * kMembersBytes, kMembersBytes));
          }
      // The entry and the record are left as the machine-by-machine copy leaves them: the
      // last machine's equipment part.
      if (!lastMembers.empty()) {
        for (std::size_t i = 0; i < std::size(kEquipmentFields); ++i)
          store::decodeMember(std::string_view(lastMembers).substr(i * kField, kField),
                              s.historyEntry[kEquipmentFields[i]]);
        s.ledgerRecord.assign(made);
      }
      writer.finish();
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
      return walking && !writeFailed ? RebuildResult::HistoryUnreadable : RebuildResult::Failed;
    }
    try {
      store::restoreLedgerIndexFromRows(cx, std::move(rows));
      store::saveLedgerIndex(cx);
    } catch (const platform::FileError&) {
      // The ledger is in place; the entry screens rebuild a stale index from it.
    }
  }
  return RebuildResult::Built;
}

}  // namespace import
