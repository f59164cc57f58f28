#pragma once
// Two summaries of the history file built by one pass each: the simple-history cache
// (simpleHistoryCache, about 35 fields of every record, also written to "Ma簡易保全履歴.dat") and
// the history index (historyIndex, the key columns for the history list).
//
// Both walks read the records into buffers of their own: historyRecord, historyEntry and
// workCommentText, where a page being edited lives, are left as they were.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/context.h"
#include "store/derived_proof.h"
#include "store/file_errors.h"
#include "store/program_state.h"
#include "store/records_read.h"

namespace store {

// Rows 1..historyCount (recounted) of the cache, then saveSimpleHistoryCache. A failed read ends
// the walk silently with the rows built so far; a cache file that cannot be made or written
// leaves the rows built whole. Returns whether every row was read and the file written, for the
// callers that tell the user.
// withIndex: the history index is filled by the same walk, as loadHistoryIndex fills it (the
// history file is then closed as well). read, where given, is set to what the walk read when it
// read every record, and left as it was otherwise. refused, where given, is set to the first
// failure of the table's kinds the walk or the write met (a full disk, a read error, a file gone),
// so that a caller tells that and not a folder to check.
bool rebuildSimpleHistoryCache(const Context& cx, bool withIndex = false, RecordsRead* read = nullptr,
                               std::optional<StepRefusal>* refused = nullptr);
// Proves the rows in memory, which follow the history file at its path as it is now (a register
// reordered them as it wrote the file), by reading that file's records.
void proveSimpleHistoryCacheRowsByReading(ProgramState& s);
// The rows for the history file as it is now, as ensureSimpleHistoryCache gives them. Returns
// false when a rebuild was needed and failed.
bool refreshSimpleHistoryCacheIfOlder(const Context& cx);
// The cache in memory for the history file as it is now, for the screens that read its rows.
// Rows whose proof stands for the history as it is now (derived_proof.h) stand; otherwise the
// cache file, when its proof stands for the history and for the file's bytes, with one line for
// each record counted, is read (columns 8 and 34, which the file does not hold, left empty); else
// rebuildSimpleHistoryCache. No write but for the rebuild (and a proof proven for good). Returns
// false when a rebuild was needed and failed; refused as the rebuild sets it.
bool ensureSimpleHistoryCache(const Context& cx, std::optional<StepRefusal>* refused = nullptr);
// ensureSimpleHistoryCache's first step: whether the rows in memory stand for the history as it is
// now, after following the last write of this program where they stood for the history before it
// (reading the records it wrote). Rows that do not stand lose their proof. seen is set to what it
// saw of the history and the cache's proof, where it looked. Reads no cache file.
bool heldSimpleHistoryCacheStands(const Context& cx, std::optional<DerivedWitness>& seen);
// Its second: the rows from the cache file when its proof stands for the history as it is now and
// for the file's bytes, which hold one line of the right number for each row the file was made
// with and no text whose double quote the file had to replace (the rows would then differ from a
// rebuild's); the records written since, which the proof names, are read from the history. False
// when the file does not qualify (noted by noteWholeRead), the rows then to be rebuilt. seen, where
// given, is what the caller saw of the history and the proof in this event.
bool readSimpleHistoryCacheFile(const Context& cx, const DerivedWitness* seen);
// Why the cache's stored proof as seen does not stand for the history as it is now (opened under
// its slot), as noteWholeRead takes it; nothing when it stands.
std::optional<std::string> whyStoredCacheProofFails(const Context& cx, const DerivedWitness& seen);
// The cells of a cache row from its record's bytes: number, then each member as cleanedBytes cuts
// it. The cells lie in number and record.
SimpleHistoryCache::CellBytes simpleHistoryCellsOf(std::string_view number, std::string_view record);

// Writes rows 1..historyCount (recounted), numbering column 0: 34 quoted values per line
// (columns 0..7, 9..33 and 35), CR LF; the file is replaced whole, its proof taken off first and
// written last. Rows whose proof is not of the history as it is now are not saved. Failures are
// silent; returns whether the file was written. staged, where it holds as many rows as the
// history, is what is renamed in: the lines stageSimpleHistoryCache wrote of these rows.
bool saveSimpleHistoryCache(const Context& cx, StagedDerivedFile* staged = nullptr);
// The cache file of rows from[0], from[1], ... of the rows in memory, numbered 1.. in that order,
// written beside the cache file and not renamed in (saveSimpleHistoryCache takes it): a register
// writes it before the history it stands for takes the history's place. Nothing when from names a
// row twice or one not filled, or the file would leave our folders. FileError when it cannot be
// written (a full disk).
std::unique_ptr<StagedDerivedFile> stageSimpleHistoryCache(const ProgramState& s,
                                                           const std::vector<long long>& from);

// Removes the cache file and its proof, under the update lock, before a new history file is
// renamed into place: nothing is then left standing for the old history. FileError on failure.
void removeSimpleHistoryCacheFile(const ProgramState& s);

// The distinct non-blank values of column valueCol over cache rows 1..count, in the order they
// first occur, as UTF-8; with keyCol >= 0 only the rows whose column keyCol holds key. One pass
// with a hash set over the cache's own bytes, so any number of values costs one walk.
std::vector<std::string> distinctCacheValues(const SimpleHistoryCache& cache, long long count, int valueCol,
                                             int keyCol = -1, std::string_view key = {});

// After this run wrote history record n (as record) and carried the cache's proof from before to
// after: the cache's and the history index's rows that stood for the history before follow it.
void followHistoryWrite(ProgramState& s, long long n, std::string_view record, const SourceProof& before,
                        const SourceProof& after);

// The history index for the history file as it is now, for the list screen: rows whose proof
// stands are kept, else loadHistoryIndex. File errors of the walk reach the caller.
void ensureHistoryIndex(const Context& cx);
// ensureHistoryIndex for a screen: a file error of the walk goes to handleFileError ("保全履歴の
// 索引作成中") and false is returned.
bool ensureHistoryIndexOrTell(const Context& cx);

// Rows 1..historyCount (recounted, at most the capacity of 50009) of the history index; the
// history file is closed afterwards. File errors of the walk reach the caller.
void loadHistoryIndex(const Context& cx);
// Row j of the history index from record j's bytes, with its job's key in column 0.
void readHistoryIndexRow(HistoryIndex& index, long long j, std::string_view record);

}  // namespace store
