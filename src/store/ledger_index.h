#pragma once
// The ledger index: the key columns of every ledger record, in memory (ledgerIndex) and in the
// file "Ma機器番号.dat", and the lookup of a machine by its number.
//
// Columns: 1 machine number, 2..5 location levels, 6 job type, 7 calendar flag, 8 the record
// number with one leading blank, 9..11 major, middle and minor class. The file holds one line
// per record: columns 1..7 and 9..11 quoted, CR LF; column 8 is not stored.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/context.h"
#include "store/derived_proof.h"
#include "store/ledger_record.h"
#include "store/program_state.h"
#include "store/records_read.h"

namespace store {

// Fills rows 1..ledgerCount from the ledger file (recounted) and closes it. File errors of the
// walk reach the caller; ledgerRecord is not touched.
void buildLedgerIndex(const Context& cx);

// Rows first..last (clipped to the file's records) of an index from a file of ledger records,
// column 8 numbering them. File errors reach the caller. read, where given, is set to what the
// walk read of rows 1..last (first must then be 1).
void readLedgerIndexRows(LedgerIndex& index, const platform::RecordFile& file, long long first,
                         long long last, RecordsRead* read = nullptr);
// Row j of the index from record j's bytes.
void readLedgerIndexRow(LedgerIndex& index, long long j, std::string_view record);
// The same row made apart from any index, each indexed field's text given by
// fieldText(field bytes, text): what decodeMember makes of those bytes, from a caller that may
// hold the texts of fields met before.
using LedgerFieldText = std::function<void(std::string_view field, std::string& text)>;
void makeLedgerIndexRow(LedgerIndex::Row& row, long long j, std::string_view record,
                        const LedgerFieldText& fieldText);

// Whether two records give row j the same index row, so that writing one over the other leaves the
// index file as it is.
bool sameIndexRow(std::string_view a, std::string_view b, long long j);

// The text column 1 holds for a machine number, and a lookup compares: a double quote as the
// full-width one, as the index file stores it (the file's values cannot hold it), so a row read
// from the file and one made from the record are one form.
std::string indexedMachineNo(std::string_view machineNo);

// Proves the rows in memory, which follow the ledger file at its path as it is now (a writer made
// them as it wrote the file), by reading that file's records under the update lock: their proof
// is left unknown when it cannot be read or changes meanwhile.
void proveLedgerIndexRowsByReading(ProgramState& s);

// restoreLedgerIndex for a ledger just written whole whose rows the writer made as it wrote the
// records (row j of record j, by makeLedgerIndexRow): the same index without reading the file
// back. Rows of records past those made are read from the file. The rows are moved from: a caller
// may keep them in memory of its own choosing (TableAllocator).
void restoreLedgerIndexFromRows(const Context& cx, std::span<LedgerIndex::Row> rows);

// Column 7 (the calendar flag) of rows 1..ledgerCount (the file reopened) worked out again from
// the records' work items; rows not yet in the index are read in whole. The walk reads in
// buffers of its own (ledgerRecord is not touched), writes no record and closes the file. File
// errors of the walk reach the caller.
void rebuildLedgerIndexFlags(const Context& cx);

// Writes rows 1..ledgerCount (recounted) to the index file, replacing it whole, and its proof
// beside it (the proof taken off first, written last); a row never filled is written as empty
// values. A file that holds these bytes already is left as it is. Rows whose proof is not of the
// ledger file as it is now are not saved. Failures are silent; returns whether the file was
// written (or held the bytes). staged, where it holds these very bytes, is what is renamed in.
bool saveLedgerIndex(const Context& cx, StagedDerivedFile* staged = nullptr);
// The index file of rows 1..count as they are in memory, written and flushed beside the index file
// and not renamed in (saveLedgerIndex takes it): a register writes it before the ledger it stands
// for takes the ledger's place. Nothing when the file would leave our folders. FileError when it
// cannot be written (a full disk).
std::unique_ptr<StagedDerivedFile> stageLedgerIndexFile(const ProgramState& s, long long count);

// After record n was written: the ledger file (open under its slot, else opened) is counted,
// the rows of records appended since the index was filled are read in, and row n is read again
// whole from the file, so every column follows the record as stored. False when the file could
// not be read; the rows keep what they held.
bool refreshLedgerIndexRow(const Context& cx, long long n);

// The read-modify-write of the index file after ledger record n was written: under the update
// lock the index is reloaded from its file (built when the file is missing or short), row n and
// the rows of records appended since are read from the ledger file at its path now, and the
// file is saved. Never a save of a table held since before another PC's write (a sort register
// renumbers every row). False when the index could not be refreshed or saved.
bool storeLedgerIndexRow(const Context& cx, long long n);
// What a registration tells when storeLedgerIndexRow failed: the record stands, and searches and
// lists miss its row until the index is built again. Never asked while the update lock is held.
void tellLedgerIndexNotStored(const Context& cx);
// The whole index built from the ledger file and saved, or its calendar flags worked out again
// from a freshly loaded index and saved, both under the update lock, so that no PC's write
// falls between the walk and the save: steps the user started (platform::UpdateLockBusy when
// another PC held the lock past the wait). File errors of the walk reach the caller.
bool rebuildLedgerIndexFile(const Context& cx);
bool rebuildLedgerIndexFlagsFile(const Context& cx);
// The whole index built again for a reader (a load that found no index standing, a lookup's last
// guard, an opening's daily upkeep): without the lock (another PC's step under way) the rows are
// made in memory and not saved, and false returned. File errors of the walk reach the caller.
bool rebuildLedgerIndexForReader(const Context& cx);

// The distinct non-blank values of column valueCol of rows 1..count whose column keyCol equals key
// (exact text), in the order they first appear: the reverse lookups of both entry screens.
std::vector<std::string> distinctIndexValues(const LedgerIndex& index, long long count, int valueCol,
                                             int keyCol, const std::string& key);
// The same over every row: the location lists drawn from the ledger.
std::vector<std::string> distinctIndexValues(const LedgerIndex& index, long long count, int valueCol);

// Removes the index file and its proof, under the update lock, before a new ledger file is renamed
// into place: nothing is then left standing for the old ledger, whatever the save after the rename
// does (a full disk, a run killed), and the next load builds the index. FileError on failure.
void removeLedgerIndexFile(const ProgramState& s);

// Reads rows 1..ledgerCount (recounted) from the index file, numbering column 8, when its proof
// stands for the ledger as it is now and for the file's bytes (derived_proof.h); otherwise (no
// proof, a file of another ledger or order, torn or short) builds the index and saves it under
// the update lock instead (rebuildLedgerIndexForReader). seen, where given, is what the caller saw of the
// ledger and the proof in this event (witnessNow), so they are not asked for again.
void loadLedgerIndex(const Context& cx, const DerivedWitness* seen = nullptr);

// The rows for the ledger as it is now, for every reader of ledgerIndex: rows whose proof does not
// stand for the ledger as it is now (another PC wrote, sorted or rebuilt it) are loaded again, and
// rows of records appended since are read in. Asked at the first use of a user event; the uses
// that follow in the same event take its answer, unless this program changed the ledger. The
// ledger file is recounted (recountLedgerFile), not reopened, and left open. FileError when the
// ledger cannot be read.
void ensureLedgerIndex(const Context& cx);
// ensureLedgerIndex for a reader that shows the rows: a file error is told (handleFileError) and
// false returned; the rows are then those held.
bool ensureLedgerIndexOrTell(const Context& cx);

// Looks keyWord up in column 1 (exact comparison): found sets foundLedgerNo, resultText (the
// number with a leading blank) and lookupStatus 2; otherwise lookupStatus 1 and the others keep
// their values. keyWord is compared as indexedMachineNo makes it, in rows ensureLedgerIndex
// gives; the answer comes from the index's map, and
// the record found is read to see that it holds the machine: when it does not, the rows were of
// another order, and the index is built again from the ledger (and saved) before the answer.
// FileError when the ledger cannot be read.
void findLedgerByMachineNo(const Context& cx);

// findLedgerByMachineNo for a reader that needs one machine's row (the history screen's page and
// its steps): while no rows are held and the key file (ledger_keys.h) stands for the index file
// whose proof stands for the ledger as it is now, the machine is found by one page of it and the
// records written since that file was made, and no index rows are read; otherwise by the whole
// index as findLedgerByMachineNo finds it, and where that reads the index file or makes it again,
// the key file is made again from its rows unless it holds them. Returns the found row's column 7 (the
// calendar flag), empty when none is found. FileError when the ledger cannot be read.
std::string findOneMachineInLedger(const Context& cx);

// Where machine machineNo stands in the ledger now, for its page `page` whose correction another
// PC's write refused: `page` when that record still holds the machine (a correction there), else
// the lowest record that holds it (a sort moved it), 0 when none does (a delete or rebuild took
// it); `page` for a blank number, which nothing follows. Looks up as findLedgerByMachineNo does,
// setting keyWord and its results. FileError when the ledger cannot be read.
long long ledgerPageOfMachineNow(const Context& cx, const std::string& machineNo, long long page);

// The record that holds now the machine a list row showed at record shownNo (machineNo as
// indexedMachineNo gives it), for a hand-over from the row: shownNo while the record there still
// holds it, which costs that one read; else where ledgerPageOfMachineNow finds it (another PC's
// sort, delete or rebuild moved it since the row was painted); 0 when it is gone. A row without a
// machine number is followed by its number alone (0 past the ledger's end). record then holds the
// record found. The ledger open; FileError when it cannot be read.
long long ledgerRecordOfShownMachine(const Context& cx, const std::string& machineNo, long long shownNo,
                                     LedgerRecord& record);

// The once-a-day upkeep of the entry screens' and the planned-work screen's load steps: when
// lastIndexRebuildDate is not today's date (empty, malformed, earlier or later), builds the index,
// saves it and then stores today's date in the shared settings (an index whose stored proof stands
// for the ledger as it is, with no record written since, is what the build would write: it is kept
// and no record read); otherwise nothing: the readers load the stored index when they ask. The
// date is stored only once the index is built and saved: a rebuild that fails leaves the date as it was, so
// this PC (and every other) tries again instead of using a stale index all day. Another PC's step holding the
// update lock past the wait (at an opening, at all) leaves the upkeep to a later opening, with nothing
// told. A file error of the build goes to handleFileError.
void rebuildOrLoadLedgerIndex(const Context& cx);
// The same once the opening's window is drawn (screen::Runtime::afterPaint), in its user event.
void rebuildOrLoadLedgerIndexAfterPaint(const Context& cx);

}  // namespace store
