#pragma once
// The list screen's upkeep of the two record files without the screen: the sort orders of the
// history (by occurrence date) and of the ledger (by machine number), the provisional copies they
// are written to, the row delete inside a provisional copy, and the register step that makes a
// result the history or ledger file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_lock.h"
#include "platform/file_replace.h"
#include "platform/record_file.h"
#include "store/context.h"
#include "store/program_state.h"
#include "store/records_read.h"

namespace store {

// ---- Keys and their order ---------------------------------------------------------------------

// A key as the sorts compare it: ASCII letters in lower case, full-width letters, digits, signs
// and the full-width blank in their half-width form, half-width katakana in full width (a
// following voiced or semi-voiced mark joined to its letter), hiragana as katakana. Two keys
// compare equal when their folded forms are equal; otherwise by character codes, so digits
// compare as characters ("A10" before "A9").
std::u32string foldedSortKey(std::string_view utf8);

// The order in which the sorts leave keys 0..n-1: the index of the key that ends in each place.
// Keys that compare equal (identical, or differing only in case, width or kana) keep their order
// among themselves, as a stable sort leaves them.
std::vector<std::size_t> sortedKeyOrder(const std::vector<std::string>& keys);

// What a sort writes, in this order: the record numbers of the records with a key, sorted, then
// those without one (no occurrence date, no machine number) in file order, so that no record is
// lost when the copy is registered.
struct SortPlan {
  std::vector<long long> order;
  long long sorted = 0;
  long long unkeyed() const { return static_cast<long long>(order.size()) - sorted; }
};

// History records 1..count by occurrence date. Equal dates are first told apart by a running
// number appended as text in record order (key1, key2, ...), so twelve records of one date come
// out as 1, 10, 11, 12, 2, ..., 9.
SortPlan planHistorySort(const platform::RecordFile& history, long long count);
// Ledger records 1..count by machine number.
SortPlan planLedgerSort(const platform::RecordFile& ledger, long long count);

// ---- Provisional copies -----------------------------------------------------------------------

// A history record as the provisional copy holds it: subject and work comment cleaned and blank
// padded, every other byte as it is (also the members nothing here reads).
void makeProvisionalHistoryRecord(std::string_view record, std::string& out);
void makeProvisionalHistoryRecord(std::string_view record, char* out);  // out holds a record
void makeHistoryRecordProvisional(char* record);                        // a whole record, in place
// A ledger record as the provisional copy holds it: the 46 texts as they are, calendar flag "1"
// when one of the planned rows 1..5 has a work item, else "0", and rows 1..6 of the calendar
// (tags, contents, work items, budgets, cycles, marks of months 1..240) kept; row 0, month 0 and
// the reserved text NUL.
void makeProvisionalLedgerRecord(std::string_view record, std::string& out);
void makeProvisionalLedgerRecord(std::string_view record, char* out);  // out holds a record
void makeLedgerRecordProvisional(char* record);                        // a whole record, in place

// The record that a row delete leaves in the last live slot.
std::string blankProvisionalHistoryRecord();
std::string blankProvisionalLedgerRecord();

enum class RecordKind { History, Ledger };

// The key texts a caller already holds of records 1..count, as the panel's index shows them (the
// member decoded, blanks and what follows a NUL cut off; empty for a record without a key).
using KnownKeys = std::function<std::string_view(long long record)>;

// The sort of records 1..count of source into a new provisional copy at path at the cost of one
// read and one write: each record, made into its provisional form, is read once into its new
// place and written once, several threads sharing the work. written(j, record) sees record j of
// the copy as written, once for each j, from several threads side by side (rows the caller fills
// must exist before), so a caller fills its tables without reading the copy again.
// knownKeys spares the sort a walk of the file for its keys. They are only a guess: every record
// is checked against its known key as it is read, and on any difference the sort starts again
// from the keys in the file, so the copy is always the order of the records as read (written
// may then see a position twice; the last time is the copy's).
// Returns the plan (the source's record numbers in their new order). FileError on failure; the
// copy at path is then as it was. read, where given, is what the sort read of records 1..count.
SortPlan sortIntoProvisionalCopy(RecordKind kind, const platform::RecordFile& source, long long count,
                                 const std::string& path,
                                 const std::function<void(long long, std::string_view)>& written = {},
                                 const KnownKeys& knownKeys = {}, RecordsRead* read = nullptr);

// The sort as the list's panels make it: records 1..count of source into the provisional copy at
// path, the index rows 1..count (history index or ledger index) becoming the copy's as it is
// written. rowsAsOpened: the rows are still the file's as the panel's opening walk read it, so
// their dates or machine numbers spare the sort a walk for its keys (each is checked as its
// record is read). As sortIntoProvisionalCopy otherwise.
SortPlan sortIndexRows(RecordKind kind, ProgramState& s, const platform::RecordFile& source, long long count,
                       const std::string& path, bool rowsAsOpened, RecordsRead* read = nullptr);

// Takes record r out of the first `live` records of an open provisional file: records r+1..live
// move one slot towards the start and slot `live` becomes the blank record; the file keeps its
// length. False (nothing written) unless 1 <= r <= live <= the file's count. FileError on failure.
bool removeProvisionalRecord(RecordKind kind, platform::RecordFile& file, long long r, long long live);

// ---- The panel ---------------------------------------------------------------------------------

// The lock of the sort and row-delete panels of one record file: one such panel per data folder
// and file at a time, since they share the provisional copy. Held while the panel is open (a
// byte of the data folder's lock file, apart from the update lock's); refused when another PC's
// panel holds it. When the lock file cannot be made at all (a read-only folder) nothing is held
// and nothing refused: the panel's own writes fail then and say so.
struct PanelHold {
  bool refused = false;
  std::unique_ptr<platform::HeldByte> lock;
};
PanelHold holdUpkeepPanel(const ProgramState& s, RecordKind kind);

// ---- Register ---------------------------------------------------------------------------------

// The names of the files a register step leaves beside the record file: the old file as a backup,
// and the new contents while they are written.
std::string backupPathOf(const std::string& recordFilePath);
std::string stagePathOf(const std::string& recordFilePath);

// Run at the start of a program run, under the update lock: a backup of the history or ledger
// file that a register stopped midway left as a second name of the file becomes a copy of its
// own (platform::separateBackup). A failure is left to the next register, which replaces it.
void separateRecordFileBackups(const ProgramState& s);

enum class RegisterResult {
  Registered,
  RegisteredIndexUnread,    // registered, but the index or cache could not be rebuilt from it (a read)
  RegisteredIndexNotSaved,  // registered, but the index or cache file could not be saved; none is left
                            // to stand for the new file, so the next opening makes it again
  FileChanged,              // the record file is not what the panel last read: another stamp, or other
                            // records in it
  BadSelection,             // a record number outside the source, a record of the file named twice, or a
                            // file holding more records than the capacity, of which the panels saw only part
  Failed,       // the data folder could not be written (no lock, no leave); the record file is as it was
  ReadFailed,   // the record file or the copy could not be read; the record file is as it was
  WriteFailed,  // the new file could not be written or flushed to the disk; the record file is as it was
  DiskFull,     // the disk had no room for the new file; the record file is as it was
};

// What a panel holds in memory of the records it registers, so that the tables follow the register
// without a walk of the new file: the index rows 1..n (history index or ledger index) already
// describe the registered records in their order, all but their record-number column; and for
// the history, cacheOrigins[j - 1] is the number, in the file as the panel read it, of registered
// record j, by which the simple-history cache is reordered, and cacheOf what the walk that built
// the cache rows read: the rows are reordered only when that is exactly what the register finds
// in the file (otherwise, or with no cacheOrigins, the cache is rebuilt by a walk).
struct TablesInHand {
  std::vector<long long> cacheOrigins;
  std::optional<RecordsRead> cacheOf;
};

// Makes the history or ledger file hold exactly records `numbers` of the file at sourcePath (the
// record file itself, or its provisional copy), in that order, numbered from 1. Refused when the
// record file's stamp is not `opened` (taken before the panel last read it: its opening walk or its
// last sort), and, where `read` is given (what that walk or sort read of the file), unless the file
// still holds exactly those records: a stamp cannot tell that no other PC wrote (inode numbers are
// reused, times are coarse), so an equal stamp is never enough where the records can be compared;
// without `read`, only a stamp taken a tick after the file's last change stands. The result is
// written beside the file and flushed, and so is, from inHand, the ledger index file or the
// simple-history cache file for it (a full disk then refuses the register, nothing changed); the
// old file is kept as its backup, the derived file standing for it is removed, then the result is
// renamed over the record file; all under the update lock of the data folder. Afterwards the
// ledger index (in memory and in its file) or the simple-history cache and the history index
// follow the new file: from inHand where it is given (the derived file written before renamed
// in), else rebuilt by a walk of the new file. The record files' slots are closed. A file
// another PC held open past the retry of its rename or removal is FileError
// platform::kFileInUseNumber, the record file and its backup as they were (tellingOtherPcsHold).
RegisterResult registerRecordFile(const Context& cx, RecordKind kind, const platform::FileStamp& opened,
                                  const std::string& sourcePath, const std::vector<long long>& numbers,
                                  const TablesInHand* inHand = nullptr, const RecordsRead* read = nullptr);

// Every ledger index row from the ledger file as it is now, rows past its records emptied.
void restoreLedgerIndex(const Context& cx);

}  // namespace store
