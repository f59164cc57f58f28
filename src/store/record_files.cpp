#include "store/record_files.h"

#include <string>

#include "platform/files.h"
#include "platform/numbers.h"
#include "store/messages.h"
#include "store/paths.h"

namespace store {
namespace {

using PathBuilder = std::string& (*)(const ProgramState&, std::string&);
using MissingMessage = std::string (*)(std::string_view);

// Opens a record file under its slot and returns its count, or false when it cannot be opened
// (the message is shown, the slot stays closed).
bool openAndCount(const Context& cx, int slotNo, PathBuilder buildPath, std::size_t recordLength,
                  MissingMessage missing, long long& count) {
  ProgramState& s = cx.state;
  s.files.close(slotNo);
  buildPath(s, s.filePath);
  try {
    // No data folder set: the file is missing, rather than created in the working directory.
    if (s.dataFolder.empty()) throw platform::FileError(76, "no data folder");
    count = s.files.open(slotNo, s.filePath, recordLength).count();
    return true;
  } catch (const platform::FileError&) {
    s.files.close(slotNo);
    ask(cx, missing(s.filePath), screen::Buttons::OK, title::confirm);
    return false;
  }
}

void applyCapacity(const Context& cx, long long& count, long long& currentNo,
                   std::string (*message)(long long)) {
  ProgramState& s = cx.state;
  const long long limit = s.recordCapacity - 1;
  if (count < limit) return;
  ask(cx, message(limit), screen::Buttons::OK, title::capacity);
  count = limit;
  currentNo = limit;
}

template <typename Record>
void readInto(const platform::RecordFile& file, long long n, Record& record) {
  std::string buffer;
  record.clear();
  file.read(n, buffer);
  record.assign(buffer);
}

}  // namespace

void openHistoryFile(const Context& cx) {
  ProgramState& s = cx.state;
  long long count = 0;
  if (!openAndCount(cx, slot::history, historyFilePath, HistoryRecord::kLength,
                    msg::missingHistoryFileMessage, count))
    return;
  applyCapacity(cx, count, s.currentHistoryNo, msg::historyCapacityMessage);
  s.historyCount = count;
}

void openLedgerFile(const Context& cx) {
  ProgramState& s = cx.state;
  long long count = 0;
  if (!openAndCount(cx, slot::ledger, ledgerFilePath, LedgerRecord::kLength, msg::missingLedgerFileMessage,
                    count))
    return;
  applyCapacity(cx, count, s.currentLedgerNo, msg::ledgerCapacityMessage);
  s.ledgerCount = count;
}

void recountLedgerFile(const Context& cx) {
  ProgramState& s = cx.state;
  if (s.files.isOpen(slot::ledger) && !s.dataFolder.empty()) {
    const platform::RecordFile& file = s.files.at(slot::ledger);
    ledgerFilePath(s, s.filePath);
    if (file.recordLength() == LedgerRecord::kLength && file.path() == s.filePath &&
        file.reopensAs(s.filePath)) {
      long long count = 0;
      try {
        count = file.count();
      } catch (const platform::FileError&) {
        openLedgerFile(cx);
        return;
      }
      applyCapacity(cx, count, s.currentLedgerNo, msg::ledgerCapacityMessage);
      s.ledgerCount = count;
      return;
    }
  }
  openLedgerFile(cx);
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
void writeRecord(platform::RecordFile& file, long long n, const HistoryRecord& record) {
  file.write(n, record.bytes());
}
void writeRecord(platform::RecordFile& file, long long n, const LedgerRecord& record) {
  file.write(n, record.bytes());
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
void writeHistoryRecord(ProgramState& s, long long n) {
  writeRecord(s.files.at(slot::history), n, s.historyRecord);
}
long long appendHistoryRecord(ProgramState& s) {
  s.historyCount = appendRecord(s.files.at(slot::history), s.historyRecord);
  return s.historyCount;
}
void readLedgerRecord(ProgramState& s, long long n) {
  readRecord(s.files.at(slot::ledger), n, s.ledgerRecord);
}
void writeLedgerRecord(ProgramState& s, long long n) {
  writeRecord(s.files.at(slot::ledger), n, s.ledgerRecord);
}
long long appendLedgerRecord(ProgramState& s) {
  s.ledgerCount = appendRecord(s.files.at(slot::ledger), s.ledgerRecord);
  return s.ledgerCount;
}

void packHistoryRecord(ProgramState& s) {
  packHistoryRecord(s.historyEntry, s.workCommentText, s.historyRecord);
}
void unpackHistoryRecord(ProgramState& s) {
  unpackHistoryRecord(s.historyRecord, s.historyEntry, s.workCommentText);
}

}  // namespace store
