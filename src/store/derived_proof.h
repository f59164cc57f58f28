#pragma once
// What proves that rows made from a record file (the ledger index, the simple-history cache and
// the history index, in a file or in memory) stand for that file as it is now: the file's stamp
// when the rows were made, and the count and digest of every record they were made of. A sample
// of rows proves nothing (two exchanged records, another file sharing the rows compared), nor
// does an inode (reused, kept by a copy over the file, following the name on a share, or numbered
// by each PC's mount of its own).
//
// The rule, for every writer of this program: under the update lock a derived file's proof is
// removed before the derived file or its source changes, and written only after both are as they
// stay; so a run killed at any point leaves a derived file without a proof, which its reader makes
// again, and a proof file that still holds a proof means no writer of this program came since.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/digest.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "store/lookup_tables.h"
#include "store/records_read.h"

namespace store {

struct ProgramState;

// A stamp as every PC's mount of a share gives it: size and times only. The device number is the
// mount's own, and an inode number may be too (a client that numbers files by itself).
platform::FileStamp sourceStampOf(platform::FileStamp stamp);
platform::FileStamp sourceStamp(const std::string& path);

struct SourceProof {
  platform::FileStamp source;  // the record file's stamp (sourceStamp), taken before its records were read
  RecordsRead records;         // what was read of it
  bool known() const { return source.exists; }
  bool operator==(const SourceProof&) const = default;
};

// A derived file's proof as stored beside it: the source's proof, the derived file's size, digest
// and rows (so that a derived file put back from elsewhere, or torn, is no longer proven), the
// records written since the file was made whose rows it does not hold (pending: the reader reads
// them from the record file; for the ledger index only until the index row's save that follows), and
// what the last write changed: the proof it was carried from and the records it wrote, so that
// rows in memory that stood before it follow it by reading those records alone.
struct StoredProof {
  SourceProof of;
  std::int64_t derivedSize = 0;
  std::uint64_t derivedDigest = 0;
  long long derivedRows = 0;
  std::vector<long long> pending;
  SourceProof previous;
  std::vector<long long> written;
  bool operator==(const StoredProof&) const = default;
  // The pending rows the derived file holds an older line of; the others, derivedRows + 1 up to
  // the count, were appended since (a proof read back names each of them pending).
  std::span<const long long> rewritten() const {
    return {pending.begin(), std::lower_bound(pending.begin(), pending.end(), derivedRows + 1)};
  }
};

// The two derived files, each beside its record file.
struct DerivedKind {
  std::string_view derivedFile, proofFile;
  std::string& (*recordPath)(const ProgramState&, std::string&);
  std::size_t recordLength;
  // Whether the file and its proof are flushed before their rename (see docs/write-rule.md).
  bool durable;
  // The most records a writer carries a proof over as pending: past them the file is made again.
  std::size_t mostPending;
};
extern const DerivedKind kLedgerIndexFile;
extern const DerivedKind kHistoryCacheFile;

std::string recordPathOf(const ProgramState& s, const DerivedKind& kind);
std::string derivedPathOf(const ProgramState& s, const DerivedKind& kind);
std::string proofPathOf(const ProgramState& s, const DerivedKind& kind);

// A derived file's new bytes, written beside it as they come and renamed in only by the save that
// takes it: a register writes (stages) them before it replaces the record file, so that a full
// disk refuses the register with nothing changed. Dropped unsaved, it leaves no file behind.
struct StagedDerivedFile {
  explicit StagedDerivedFile(const std::string& path) : file(path) {}
  void append(std::string_view lines) {
    file.append(lines);
    digest.add(lines);
    bytes += static_cast<std::int64_t>(lines.size());
  }
  platform::WholeFileWriter file;
  platform::RunningDigest digest;
  std::int64_t bytes = 0;
  long long rows = 0;  // of the record file, in its new order
};

// What a reader sees of kind's files at one moment: the record file's stamp, then the proof file,
// read after it (a writer that came between took it off first). One status request and one read,
// which both checks below take, so a reader asks each once.
struct DerivedWitness {
  platform::FileStamp source;
  std::optional<StoredProof> stored;
};
DerivedWitness witnessNow(const ProgramState& s, const DerivedKind& kind);
// witnessNow; with no proof file, a writer may be midway: it is waited for under the update lock
// and the files seen again.
DerivedWitness witnessAfterWriters(const ProgramState& s, const DerivedKind& kind);

// Whether proof stands for kind's record file as seen: the file's stamp is the one it holds, and
// the proof file, read after the stamp, still holds this proof (no writer of this program since).
// A proof file holding another proof means a writer came: the proof does not stand. With no proof
// file (rows this run made and could not store, or a writer midway, waited for under the update
// lock) the record file's records are read. FileError never.
bool standsFor(const SourceProof& proof, const ProgramState& s, const DerivedKind& kind,
               const DerivedWitness& seen);

// When proof is the one the stored proof's last write was carried from, and the record file is as
// that write left it: the records the write changed, and the proof their rows follow to once read
// again. Nothing otherwise (the rows are then made again). FileError never.
struct WriteToFollow {
  SourceProof after;
  std::vector<long long> written;
};
std::optional<WriteToFollow> lastWriteSince(const SourceProof& proof, const DerivedWitness& seen);

// How proof fails to stand for kind's record file as seen: which of the stamp's parts differ
// (the proof's value, then the file's), no proof file, or another proof in it; empty when the stamp
// and the proof file are those the proof holds. Reads nothing.
std::string whyNotStanding(const SourceProof& proof, const DerivedWitness& seen);

// Why rows were made by reading a whole record file where a derived file might have served (which
// proof failed and how): noted by the piece that reads, and taken, oldest first, by the openings
// benchmark, which prints them beside the opening that read (the last 64 kept). The program shows
// them nowhere.
void noteWholeRead(const DerivedKind& kind, std::string_view why);
// Why no stored proof was read: no proof file, or one not of this form (an earlier program's, torn
// or changed). One status request.
std::string whyNoStoredProof(const ProgramState& s, const DerivedKind& kind);
std::vector<std::string> takeWholeReadNotes();

// The proof of rows made by reading every record of kind's record file now, under the update lock
// (unknown when it cannot be read or changes meanwhile).
SourceProof proofByReading(const ProgramState& s, const DerivedKind& kind);

// kind's stored proof, or nothing when it is missing, unreadable or not of this form.
std::optional<StoredProof> readStoredProof(const ProgramState& s, const DerivedKind& kind);
// The same of the proof file at path, touching no program state (a reader on a thread of its own).
std::optional<StoredProof> readStoredProofAt(const std::string& path);
// Written whole (a temporary file renamed in), flushed when kind is durable: flushing the cache's
// proof would flush that file with it, and a proof a crash lost or tore only leaves the file
// unproven. FileError on failure.
void writeStoredProof(const ProgramState& s, const DerivedKind& kind, const StoredProof& proof);
// Removes the proof file; FileError when it stays.
void removeStoredProof(const ProgramState& s, const DerivedKind& kind);
// Removes the proof and then the derived file, before a new record file is renamed into place:
// nothing is then left standing for the old one. FileError on failure.
void removeDerivedFile(const ProgramState& s, const DerivedKind& kind);

// The proof file's bytes for a proof, and the proof of such bytes (nothing when not of this form).
std::string storedProofText(const StoredProof& proof);
std::optional<StoredProof> storedProofOf(std::string_view text);

// The derived file read whole into storage, its bytes handed to take as they come
// (platform::readWholeFileAsItComes): on a share the caller goes through them while the rest comes
// over the wire. take may change the bytes handed to it (they are digested first), and keeps what
// it made only when this returns true, the file then being the one proof names (its size and
// digest; not so for a file another PC renamed in or wrote over meanwhile, or a torn one). take
// returning false stops the reading. FileError when the file cannot be read.
using DerivedBytes = std::vector<char, TableAllocator<char>>;
bool readProvenDerivedFileAsItComes(const ProgramState& s, const DerivedKind& kind, const StoredProof& proof,
                                    DerivedBytes& storage,
                                    const std::function<bool(std::string_view, bool)>& take);
// The same of the derived file at path, asking a share for sharePiece bytes a request.
bool readProvenDerivedFileAsItComes(const std::string& path, const StoredProof& proof, DerivedBytes& storage,
                                    const std::function<bool(std::string_view, bool)>& take,
                                    std::size_t sharePiece = std::size_t{1} << 20);

}  // namespace store
