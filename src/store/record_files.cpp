#include "store/record_files.h"

#include <algorithm>
#include <string>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/derived_proof.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/records_read.h"
#include "store/simple_history_cache.h"
#include "store/text_routines.h"

namespace store {
namespace {

using PathBuilder = std::string& (*)(const ProgramState&, std::string&);
using MissingMessage = std::string (*)(std::string_view);

// Opens a record file under its slot and returns its count, or false when it cannot be opened
// (the message is shown, the slot stays closed).
bool openAndCount(const Context& cx, int slotNo, PathBuilder buildPath, std::size_t recordLength,
                  MissingMessage missing, long long& count) {
  ProgramState& s = cx.state;
  buildPath(s, s.filePath);
  // The file the slot opened at this path in this user event (and since the update lock was last
  // taken) is kept: an opening that opens the history five times pays one open.
  if (s.files.isCurrent(slotNo) && s.files.at(slotNo).recordLength() == recordLength &&
      s.files.at(slotNo).path() == s.filePath) {
    try {
      count = s.files.at(slotNo).count();
      return true;
    } catch (const platform::FileError&) {
      // opened again below, and told there when it cannot be
    }
  }
  s.files.close(slotNo);
  try {
    // No data folder set: the file is missing, rather than created in the working directory.
    if (s.dataFolder.empty()) throw platform::FileError(76, "no data folder");
    if (!s.files.openWithin(slotNo, s.filePath, recordLength, ourFolders(s))) {
      ask(cx, msg::linkLeadsOutside(s.filePath), screen::Buttons::OK, title::confirm);
      return false;
    }
    count = s.files.at(slotNo).count();
    return true;
  } catch (const platform::FileError& e) {
    s.files.close(slotNo);
    // A file that is there but refuses writing is no missing file: saying so would send the
    // user looking for data that exists.
    // A refusal on a folder this PC may only read is of the file's making: a file not seen there
    // is missing, whatever the refusal.
    const bool seen = platform::fileExists(s.filePath) || platform::folderExists(s.filePath);
    const bool there = !s.dataFolder.empty() &&
                       (seen || (e.number() == 70 && !platform::refusesWriting(updateLockPath(s))));
    // One box a user event: an opening that meets neither record file (a read-only folder, where
    // neither can be made) tells the first, not one box per file.
    const bool toldInThisEvent = s.userEventsBegun != 0 && s.recordFileToldEvent == s.userEventsBegun;
    if (!toldInThisEvent)
      ask(cx, there ? msg::recordFileNotWritable(s.filePath) : missing(s.filePath), screen::Buttons::OK,
          title::confirm);
    s.recordFileToldEvent = s.userEventsBegun;
    return false;
  }
}

void applyCapacity(const Context& cx, long long& count, long long& currentNo,
                   std::string (*message)(long long), bool* told = nullptr) {
  ProgramState& s = cx.state;
  const long long limit = s.recordCapacity - 1;
  if (count < limit) return;
  if (!told) {
    count = limit;
    return;
  }
  if (!*told) ask(cx, message(limit), screen::Buttons::OK, title::capacity);
  *told = true;
  count = limit;
  currentNo = limit;
}

// Under the update lock the caller holds: the file under slotNo, opened again at its path since
// the lock was taken (a file gone is not created again), its reads from the server.
platform::RecordFile& currentFile(ProgramState& s, int slotNo) {
  if (!s.files.isOpen(slotNo)) throw platform::FileError(52, "Record file not open");
  return s.files.at(slotNo);
}

platform::UpdateLock lockForRecordWrite(const ProgramState& s) {
  if (s.dataFolder.empty()) throw platform::FileError(76, "no data folder");
  readFromServerUnderTheLock(s);
  try {
    return platform::UpdateLock(updateLockPath(s));
  } catch (const platform::UpdateLockBusy&) {
    throw;
  } catch (const platform::FileError& e) {
    if (e.number() != 70) throw;
    s.readOnlyDataFolder = s.dataFolder;
    throw DataFolderReadOnly(s.dataFolder);  // refused for writing: told as what it is
  }
}

// Record n of file written under the update lock, its derived file's proof taken off first: a run
// killed from then on leaves that file unproven, and its next reader makes it again. A proof that
// stood for the file as it was is carried over the write (the record's digest exchanged) and put
// back at once, naming the record as pending when its rows may differ (the derived file's reader
// reads it from the record file) and as the last write's, with the proof it was carried from (rows
// that stood before follow it by reading that record alone); so no reader on any PC reads the whole
// file for it. The ledger index's proof also goes to the index row's save that follows, which
// writes the index file whole. old, where given, is record n as the caller just read it under the
// lock. FileError when the proof cannot be taken off: the record is then not written.
void writeUnderProof(ProgramState& s, int slotNo, platform::RecordFile& file, long long n,
                     std::string_view record, const std::string* readBefore = nullptr) {
  const bool ledger = slotNo == slot::ledger;
  const DerivedKind& kind = ledger ? kLedgerIndexFile : kHistoryCacheFile;
  if (ledger) s.ledgerIndexCarry = {};
  const long long count = file.count();
  std::optional<StoredProof> stored = readStoredProof(s, kind);
  const bool carried =
      stored && stored->of.source == sourceStampOf(file.stamp()) && stored->of.records.count == count;
  removeStoredProof(s, kind);
  std::string old;
  if (carried && n <= count) {
    if (readBefore)
      old = *readBefore;
    else
      file.read(n, old);
  }
  file.write(n, record);
  if (!carried) return;
  std::string written(record.substr(0, std::min(record.size(), kind.recordLength)));
  written.resize(kind.recordLength, '\0');
  const SourceProof before = stored->of;
  RecordsRead& read = stored->of.records;
  if (n <= count) read.digest -= recordDigest(old, n);
  read.digest += recordDigest(written, n);
  read.count = file.count();
  stored->of.source = sourceStampOf(file.stamp());
  stored->previous = before;
  // A ledger record whose indexed columns stay as they were changes no row.
  const bool sameRow = ledger && n <= count && sameIndexRow(old, written, n);
  stored->written.clear();
  if (!sameRow) {
    stored->written.push_back(n);
    const auto at = std::lower_bound(stored->pending.begin(), stored->pending.end(), n);
    if (at == stored->pending.end() || *at != n) stored->pending.insert(at, n);
  }
  if (ledger) s.ledgerIndexCarry = {true, *stored, before, n, sameRow};
  // Past so many the reader would read more than making the file again costs.
  if (stored->pending.size() > kind.mostPending) return;
  try {
    writeStoredProof(s, kind, *stored);
  } catch (const platform::FileError&) {
    return;  // left without a proof: the next reader makes the file again
  }
  if (!ledger)
    followHistoryWrite(s, n, written, before, stored->of);
  else if (sameRow && s.ledgerIndexProof == before)
    s.ledgerIndexProof = stored->of;
}

// A record found changed, or gone, under this PC's hold: where another PC took the hold over while
// this one was stopped, that PC wrote it, and the step is told its hold was lost (UpdateLockLost),
// as a write under the lost hold is, on every screen.
void confirmHoldOverChangedRecord(const ProgramState& s) {
  try {
    platform::confirmUpdateLocksHeld(updateLockPath(s));
  } catch (const platform::UpdateLockUnanswered&) {
    // The share did not say whose the change was: told as found.
  }
}

template <typename Record>
Correction correct(ProgramState& s, int slotNo, long long n, const Record& record, std::string_view asShown) {
  const auto lock = lockForRecordWrite(s);
  platform::RecordFile& file = currentFile(s, slotNo);
  const auto changed = [&] {
    confirmHoldOverChangedRecord(s);
    return Correction::ChangedMeanwhile;
  };
  if (n < 1 || n > file.count()) return changed();
  std::string now;
  file.read(n, now);
  std::string shown(asShown.substr(0, now.size()));
  shown.resize(now.size(), '\0');
  if (now != shown) return changed();
  writeUnderProof(s, slotNo, file, n, record.bytes(), &now);
  return Correction::Written;
}

// Appends at count + 1 under the update lock (and the appenders' own lock), as writeUnderProof;
// count becomes the number written, also where the write went under a hold lost meanwhile.
long long appendUnderProof(ProgramState& s, int slotNo, std::string_view record, long long& count) {
  const auto lock = lockForRecordWrite(s);
  platform::RecordFile& file = currentFile(s, slotNo);
  long long n = 0;
  file.whileAppendsWait([&] {
    n = file.count() + 1;
    try {
      writeUnderProof(s, slotNo, file, n, record);
    } catch (const platform::UpdateLockLostAfterWrite&) {
      count = n;
      throw;
    }
  });
  count = n;
  return n;
}

template <typename Record>
void readInto(const platform::RecordFile& file, long long n, Record& record) {
  std::string buffer;
  record.clear();
  file.read(n, buffer);
  record.assign(buffer);
}

}  // namespace

namespace {
void openHistory(const Context& cx, bool quiet) {
  ProgramState& s = cx.state;
  long long count = 0;
  if (!openAndCount(cx, slot::history, historyFilePath, HistoryRecord::kLength,
                    msg::missingHistoryFileMessage, count))
    return;
  applyCapacity(cx, count, s.currentHistoryNo, msg::historyCapacityMessage,
                quiet ? nullptr : &s.historyCapacityTold);
  s.historyCount = count;
}

void openLedger(const Context& cx, bool quiet) {
  ProgramState& s = cx.state;
  long long count = 0;
  if (!openAndCount(cx, slot::ledger, ledgerFilePath, LedgerRecord::kLength, msg::missingLedgerFileMessage,
                    count))
    return;
  applyCapacity(cx, count, s.currentLedgerNo, msg::ledgerCapacityMessage,
                quiet ? nullptr : &s.ledgerCapacityTold);
  s.ledgerCount = count;
}
}  // namespace

void openHistoryFile(const Context& cx) {
  openHistory(cx, false);
}
void openLedgerFile(const Context& cx) {
  openLedger(cx, false);
}
void openHistoryFileToAdd(const Context& cx) {
  cx.state.historyCapacityTold = false;
  openHistory(cx, false);
}
void openLedgerFileToAdd(const Context& cx) {
  cx.state.ledgerCapacityTold = false;
  openLedger(cx, false);
}
void openHistoryFileQuietly(const Context& cx) {
  openHistory(cx, true);
}
void openLedgerFileQuietly(const Context& cx) {
  openLedger(cx, true);
}

long long recountHistoryUnderLock(ProgramState& s) {
  s.historyCount = std::min(currentFile(s, slot::history).count(), s.recordCapacity - 1);
  return s.historyCount;
}

void recountLedgerFile(const Context& cx) {
  // The open keeps the file the slot holds while it is the one at its path: a status request.
  openLedgerFileQuietly(cx);
}

void openHistoryTempFile(const Context& cx) {
  long long count = 0;
  if (openAndCount(cx, slot::historyTemp, historyTempFilePath, HistoryRecord::kLength,
                   msg::missingHistoryFileMessage, count))
    cx.state.historyTempCount = count;
}

void openLedgerTempFile(const Context& cx) {
  long long count = 0;
  if (openAndCount(cx, slot::ledgerTemp, ledgerTempFilePath, LedgerRecord::kLength,
                   msg::missingLedgerFileMessage, count))
    cx.state.ledgerTempCount = count;
}

void deleteLedgerFile(ProgramState& s) {
  s.files.close(slot::ledger);
  platform::deleteFile(ledgerFilePath(s, s.filePath));
}

void deleteLedgerTempFile(ProgramState& s) {
  s.files.close(slot::ledgerTemp);
  try {
    platform::deleteFile(ledgerTempFilePath(s, s.filePath));
  } catch (const platform::FileError&) {
    // A missing provisional file is normal.
  }
}

void deleteHistoryTempFile(ProgramState& s) {
  s.files.close(slot::historyTemp);
  platform::deleteFile(historyTempFilePath(s, s.filePath));
}

void readRecord(const platform::RecordFile& file, long long n, HistoryRecord& record) {
  readInto(file, n, record);
}
void readRecord(const platform::RecordFile& file, long long n, LedgerRecord& record) {
  readInto(file, n, record);
}
long long appendRecord(platform::RecordFile& file, const HistoryRecord& record) {
  return file.append(record.bytes());
}
long long appendRecord(platform::RecordFile& file, const LedgerRecord& record) {
  return file.append(record.bytes());
}

void readHistoryRecord(ProgramState& s, long long n) {
  readRecord(s.files.at(slot::history), n, s.historyRecord);
}
long long appendHistoryRecord(ProgramState& s) {
  return appendUnderProof(s, slot::history, s.historyRecord.bytes(), s.historyCount);
}
void readLedgerRecord(ProgramState& s, long long n) {
  readRecord(s.files.at(slot::ledger), n, s.ledgerRecord);
}
long long appendLedgerRecord(ProgramState& s) {
  return appendUnderProof(s, slot::ledger, s.ledgerRecord.bytes(), s.ledgerCount);
}

Correction correctHistoryRecord(ProgramState& s, long long n, std::string_view asShown) {
  return correct(s, slot::history, n, s.historyRecord, asShown);
}
Correction correctLedgerRecord(ProgramState& s, long long n, std::string_view asShown) {
  return correct(s, slot::ledger, n, s.ledgerRecord, asShown);
}

bool updateLedgerRecord(ProgramState& s, long long n, const std::function<bool(LedgerRecord&)>& change) {
  const auto lock = lockForRecordWrite(s);
  platform::RecordFile& file = currentFile(s, slot::ledger);
  const auto declined = [&] {
    confirmHoldOverChangedRecord(s);
    return false;
  };
  if (n < 1 || n > file.count()) return declined();
  std::string before;
  file.read(n, before);
  LedgerRecord record;
  record.assign(before);
  if (!change(record)) return declined();
  writeUnderProof(s, slot::ledger, file, n, record.bytes(), &before);
  return true;
}

bool updateLedgerRecordOfMachine(ProgramState& s, long long n, std::string_view machineNo,
                                 const std::function<bool(LedgerRecord&)>& change) {
  return updateLedgerRecord(s, n, [&](LedgerRecord& record) {
    if (cutAtNulAndTrim(record.field(ledgerField::machineNo)) != cutAtNulAndTrim(machineNo)) return false;
    return change(record);
  });
}

void packHistoryRecord(ProgramState& s) {
  packHistoryRecord(s.historyEntry, s.workCommentText, s.historyRecord);
}
void unpackHistoryRecord(ProgramState& s) {
  unpackHistoryRecord(s.historyRecord, s.historyEntry, s.workCommentText);
}

}  // namespace store
