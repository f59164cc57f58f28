#pragma once
// The history and ledger record files and their provisional copies: open under their slots,
// count, capacity limit, delete, and records read, written and appended by number.
#include <functional>
#include <string_view>

#include "store/context.h"
#include "store/program_state.h"

namespace store {

// Each closes its slot, builds its path into filePath and opens the file (created when missing),
// then sets its count. The master files apply the capacity limit: from recordCapacity - 1
// records on, the capacity notice is shown (once per opening of a screen: historyCapacityTold,
// ledgerCapacityTold) and both the count and the current record number become recordCapacity - 1. A file that cannot be opened gets the missing-file message; its
// count keeps its value and the slot stays closed.
void openHistoryFile(const Context& cx);      // slot 2, historyCount, currentHistoryNo
void openLedgerFile(const Context& cx);       // slot 3, ledgerCount, currentLedgerNo
void openHistoryTempFile(const Context& cx);  // slot 3, historyTempCount
void openLedgerTempFile(const Context& cx);   // slot 4, ledgerTempCount
// The same for the walks and saves behind one user action (index loads and saves, lookups, the
// cache, the sort): the count is limited alike, but no capacity notice is shown and the current
// record number is left alone, so a full file tells the user once, not once per step.
void openHistoryFileQuietly(const Context& cx);
// The same as openHistoryFile / openLedgerFile for an action that adds a record: a full file
// refuses it, so the notice is shown even when the screen has told it already.
void openHistoryFileToAdd(const Context& cx);
void openLedgerFileToAdd(const Context& cx);
void openLedgerFileQuietly(const Context& cx);
// openLedgerFileQuietly for a caller that needs only the count brought up to date (an open keeps
// the file slot 3 holds while it is the one at the ledger's path, counted from its size).
void recountLedgerFile(const Context& cx);

// Under the update lock the caller holds: historyCount taken again from the history file at its
// path now (slot 2 reopened when a sort replaced it), limited as the quiet opening limits it, so
// a record another PC appended before the lock was taken is counted. FileError when the slot is
// closed or the file is gone.
long long recountHistoryUnderLock(ProgramState& s);

// Close the slot and delete the file. deleteLedgerTempFile ignores every failure; the other two
// let platform::FileError reach the caller.
void deleteLedgerFile(ProgramState& s);
void deleteLedgerTempFile(ProgramState& s);
void deleteHistoryTempFile(ProgramState& s);

// Record n of an open file into a buffer (emptied first; a record past the end reads as NULs).
// platform::FileError on failure. There is no unchecked write of a numbered record: a record is
// written only by a correction over what the page read or by a read-change-write under the lock.
void readRecord(const platform::RecordFile& file, long long n, HistoryRecord& record);
void readRecord(const platform::RecordFile& file, long long n, LedgerRecord& record);

// Appends a new record: recounts and writes at count + 1 while holding an operating-system lock
// that every process of this program takes for appends, so two PCs appending at once never
// write the same number. Returns the number written. platform::FileError on failure.
long long appendRecord(platform::RecordFile& file, const HistoryRecord& record);
long long appendRecord(platform::RecordFile& file, const LedgerRecord& record);

// The module buffers on the master files (history: slot 2, ledger: slot 3). The appends also set
// the count to the number written (one told UpdateLockLostAfterWrite too: it is in the file), so
// the caller takes it as the page's number. A record already stored is written only by the
// checked writes below, each comparing what it read.
//
// Every write and append to a master file takes the data folder's update lock first and then
// makes sure the slot holds the file at its path at that moment (device and inode), reopening
// it when another PC's sort or delete register renamed a new file into place: a record written
// into the old file would be lost with its backup. FileError when the lock cannot be taken or
// the file is gone.
void readHistoryRecord(ProgramState& s, long long n);
long long appendHistoryRecord(ProgramState& s);
void readLedgerRecord(ProgramState& s, long long n);
long long appendLedgerRecord(ProgramState& s);

// A correction: the buffer is written over record n only when record n, read under the lock in
// the file at its path now, still has the bytes asShown (the record as the page read it, or as
// it last wrote it). ChangedMeanwhile (nothing written) when another PC corrected it, or a sort
// or row delete renumbered the file, or the file no longer holds record n; UpdateLockLost instead
// where that other PC took this PC's hold over while it was stopped. FileError on failure.
enum class Correction { Written, ChangedMeanwhile };
Correction correctHistoryRecord(ProgramState& s, long long n, std::string_view asShown);
Correction correctLedgerRecord(ProgramState& s, long long n, std::string_view asShown);

// A read-change-write of ledger record n under the lock on the file at its path now: change gets
// the record as stored and says whether it is to be written. False, nothing written, when the
// file no longer holds record n or change declines; UpdateLockLost instead where another PC took
// this PC's hold over meanwhile (its write the change found). FileError on failure.
bool updateLedgerRecord(ProgramState& s, long long n, const std::function<bool(LedgerRecord&)>& change);

// updateLedgerRecord that applies change only while the record still holds machine machineNo
// (compared as stored, blanks cut); change says whether the record is to be written.
bool updateLedgerRecordOfMachine(ProgramState& s, long long n, std::string_view machineNo,
                                 const std::function<bool(LedgerRecord&)>& change);

// historyEntry and workCommentText to and from historyRecord.
void packHistoryRecord(ProgramState& s);
void unpackHistoryRecord(ProgramState& s);

}  // namespace store
