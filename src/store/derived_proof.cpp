#include "store/derived_proof.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/digest.h"
#include "platform/files.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/paths.h"

namespace store {

const DerivedKind kLedgerIndexFile{
    fileName::ledgerIndex, fileName::ledgerIndexProof, ledgerFilePath, LedgerRecord::kLength, true, 256};
const DerivedKind kHistoryCacheFile{fileName::simpleHistoryCache,
                                    fileName::simpleHistoryCacheProof,
                                    historyFilePath,
                                    HistoryRecord::kLength,
                                    false,
                                    256};

namespace {

// The third form. The first named the mount's device and inode numbers, which no other PC shares;
// the second had no check of its own bytes, so a changed digit still parsed, and the program that
// writes it may make its rows of a record file it kept open while another PC replaced it and stamp
// them with the new file's stamp (on a client that answers an open file's status by its name):
// only a read of the whole record file could check the digest it names, which costs what making
// the rows again costs, so neither earlier form is any proof.
constexpr std::string_view kProofTag = "ORVA-SOURCE-3";
// A proof line is far shorter; anything longer is not one.
constexpr std::int64_t kLongestProofFile = 8192;

// Reads the next blank-led number of text into v.
template <typename Int>
bool nextNumber(std::string_view& rest, Int& v) {
  if (rest.empty() || rest.front() != ' ') return false;
  rest.remove_prefix(1);
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
  if (ec != std::errc() || end == rest.data()) return false;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return true;
}

}  // namespace

platform::FileStamp sourceStampOf(platform::FileStamp stamp) {
  stamp.device = 0;
  stamp.inode = 0;
  return stamp;
}

platform::FileStamp sourceStamp(const std::string& path) {
  return sourceStampOf(platform::fileStamp(path));
}

std::string recordPathOf(const ProgramState& s, const DerivedKind& kind) {
  std::string path;
  return kind.recordPath(s, path);
}
std::string derivedPathOf(const ProgramState& s, const DerivedKind& kind) {
  return s.dataFolder + std::string(kind.derivedFile);
}
std::string proofPathOf(const ProgramState& s, const DerivedKind& kind) {
  return s.dataFolder + std::string(kind.proofFile);
}

namespace {

// A record file's proof as the proof file holds it: stamp, count and digest.
void appendSourceProof(const SourceProof& p, std::string& text) {
  const platform::FileStamp& s = p.source;
  char part[200];
  const int n = std::snprintf(
      part, sizeof part, " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %lld %" PRId64, s.size,
      s.modifiedNs, s.changedNs, s.takenNs, p.records.count, static_cast<std::int64_t>(p.records.digest));
  text.append(part, static_cast<std::size_t>(n));
}
bool nextSourceProof(std::string_view& rest, SourceProof& p) {
  platform::FileStamp& s = p.source;
  s.exists = true;
  std::int64_t digest = 0;
  if (!nextNumber(rest, s.size) || !nextNumber(rest, s.modifiedNs) || !nextNumber(rest, s.changedNs) ||
      !nextNumber(rest, s.takenNs) || !nextNumber(rest, p.records.count) || !nextNumber(rest, digest) ||
      p.records.count < 0)
    return false;
  p.records.digest = static_cast<std::uint64_t>(digest);
  return true;
}
void appendRows(const std::vector<long long>& rows, std::string& text) {
  text += ' ' + std::to_string(rows.size());
  for (long long row : rows) text += ' ' + std::to_string(row);
}
bool nextRows(std::string_view& rest, std::vector<long long>& rows, long long last) {
  std::size_t n = 0;
  if (!nextNumber(rest, n) || n > static_cast<std::size_t>(kLongestProofFile)) return false;
  rows.resize(n);
  for (long long& row : rows)
    if (!nextNumber(rest, row) || row < 1 || row > last) return false;
  return true;
}

}  // namespace

namespace {
// The check of a proof line: a digest of what follows it, the line's end included.
std::string lineCheck(std::string_view checked) {
  return std::to_string(static_cast<std::int64_t>(platform::digestOf(checked, 0)));
}
}  // namespace

std::string storedProofText(const StoredProof& p) {
  std::string text;
  appendSourceProof(p.of, text);
  text += ' ' + std::to_string(p.derivedSize) + ' ' +
          std::to_string(static_cast<std::int64_t>(p.derivedDigest)) + ' ' + std::to_string(p.derivedRows);
  appendRows(p.pending, text);
  text += p.previous.known() ? " 1" : " 0";
  if (p.previous.known()) appendSourceProof(p.previous, text);
  appendRows(p.written, text);
  // The last field repeats the count: a line cut short by a crash cannot end as one.
  text += ' ' + std::to_string(p.of.records.count) + "\r\n";
  return std::string(kProofTag) + ' ' + lineCheck(text) + text;
}

std::optional<StoredProof> storedProofOf(std::string_view rest) {
  if (!rest.starts_with(kProofTag) || rest.size() < kProofTag.size() + 2 || rest[kProofTag.size()] != ' ')
    return std::nullopt;
  rest.remove_prefix(kProofTag.size() + 1);
  const std::size_t checkEnd = rest.find(' ');
  if (checkEnd == std::string_view::npos || rest.substr(0, checkEnd) != lineCheck(rest.substr(checkEnd)))
    return std::nullopt;
  rest.remove_prefix(checkEnd);
  StoredProof p;
  std::int64_t derivedDigest = 0;
  int hasPrevious = 0;
  if (!nextSourceProof(rest, p.of) || !nextNumber(rest, p.derivedSize) || !nextNumber(rest, derivedDigest) ||
      !nextNumber(rest, p.derivedRows) || p.derivedRows < 0 || p.derivedRows > p.of.records.count ||
      !nextRows(rest, p.pending, p.of.records.count) || !nextNumber(rest, hasPrevious) || hasPrevious < 0 ||
      hasPrevious > 1 || (hasPrevious && !nextSourceProof(rest, p.previous)) ||
      !nextRows(rest, p.written, p.of.records.count))
    return std::nullopt;
  p.derivedDigest = static_cast<std::uint64_t>(derivedDigest);
  // Pending rows ascend, once each, and take in every row the derived file lacks: a reader reads
  // those after the file's own.
  if (std::adjacent_find(p.pending.begin(), p.pending.end(), std::greater_equal<>()) != p.pending.end() ||
      p.pending.end() - std::ranges::lower_bound(p.pending, p.derivedRows + 1) !=
          p.of.records.count - p.derivedRows)
    return std::nullopt;
  long long repeated = 0;
  if (!nextNumber(rest, repeated) || repeated != p.of.records.count || rest != "\r\n") return std::nullopt;
  return p;
}

std::optional<StoredProof> readStoredProof(const ProgramState& s, const DerivedKind& kind) {
  return readStoredProofAt(proofPathOf(s, kind));
}

std::optional<StoredProof> readStoredProofAt(const std::string& path) {
  try {
    // Missing, or longer than any proof: no proof. One open, no status requests besides.
    return storedProofOf(platform::readWholeFile(path, kLongestProofFile));
  } catch (const platform::FileError&) {
    return std::nullopt;
  }
}

void writeStoredProof(const ProgramState& s, const DerivedKind& kind, const StoredProof& proof) {
  const std::string path = proofPathOf(s, kind);
  const std::string bytes = storedProofText(proof);
  if (kind.durable) {
    platform::writeWholeFile(path, bytes);
    return;
  }
  platform::WholeFileWriter out(path);
  out.append(bytes);
  out.commit(false);
}

void removeStoredProof(const ProgramState& s, const DerivedKind& kind) {
  const std::string path = proofPathOf(s, kind);
  platform::deleteFileIfThere(path);
}

void removeDerivedFile(const ProgramState& s, const DerivedKind& kind) {
  removeStoredProof(s, kind);
  const std::string path = derivedPathOf(s, kind);
  platform::deleteFileIfThere(path);
}

DerivedWitness witnessNow(const ProgramState& s, const DerivedKind& kind) {
  DerivedWitness seen;
  try {
    seen.source = sourceStamp(recordPathOf(s, kind));
  } catch (const platform::FileError&) {
    return {};
  }
  seen.stored = readStoredProof(s, kind);
  return seen;
}

DerivedWitness witnessAfterWriters(const ProgramState& s, const DerivedKind& kind) {
  DerivedWitness seen = witnessNow(s, kind);
  if (seen.stored) return seen;
  const auto lock = lockSharedFilesQuietly(s);
  return witnessNow(s, kind);
}

bool standsFor(const SourceProof& proof, const ProgramState& s, const DerivedKind& kind,
               const DerivedWitness& seen) {
  if (!proof.known() || seen.source != proof.source) return false;
  // No time of any clock settles a proof: a client may stamp a write with its own, which another
  // PC's write within the tick repeats. The proof file tells.
  if (seen.stored) return seen.stored->of == proof;
  const std::string path = recordPathOf(s, kind);
  try {
    // A writer midway holds the update lock: once it is done, its proof tells.
    const auto lock = lockSharedFilesQuietly(s);
    const DerivedWitness after = witnessNow(s, kind);
    if (after.source != proof.source) return false;
    if (after.stored) return after.stored->of == proof;
    noteWholeRead(kind, "no proof file, after any writer: the record file's digest read");
    return recordsReadFrom(path, kind.recordLength) == proof.records && sourceStamp(path) == proof.source;
  } catch (const platform::FileError&) {
    return false;
  }
}

std::optional<WriteToFollow> lastWriteSince(const SourceProof& proof, const DerivedWitness& seen) {
  if (!proof.known() || !seen.stored) return std::nullopt;
  const StoredProof& stored = *seen.stored;
  if (!stored.previous.known() || stored.previous != proof || stored.of.source != seen.source)
    return std::nullopt;
  return WriteToFollow{stored.of, stored.written};
}

namespace {

// The parts of two stamps that differ, as "part was -> is".
std::string stampDifference(const platform::FileStamp& was, const platform::FileStamp& is) {
  if (!is.exists) return "the record file is not there";
  std::string told;
  const auto part = [&](const char* name, std::int64_t a, std::int64_t b) {
    if (a == b) return;
    if (!told.empty()) told += ", ";
    told += std::string(name) + ' ' + std::to_string(a) + " -> " + std::to_string(b);
  };
  part("size", was.size, is.size);
  part("modified ns", was.modifiedNs, is.modifiedNs);
  part("changed ns", was.changedNs, is.changedNs);
  return told;
}

std::mutex wholeReadsMutex;
std::vector<std::string> wholeReads;

}  // namespace

std::string whyNotStanding(const SourceProof& proof, const DerivedWitness& seen) {
  if (!proof.known()) return "no proof held";
  if (seen.source != proof.source)
    return "the record file's stamp is not the proof's (" + stampDifference(proof.source, seen.source) + ")";
  if (!seen.stored) return "no proof file";
  if (!(seen.stored->of == proof)) {
    const SourceProof& other = seen.stored->of;
    std::string told = "the proof file holds another proof (";
    if (other.source != proof.source) told += stampDifference(proof.source, other.source) + "; ";
    told += "records " + std::to_string(proof.records.count) + " -> " + std::to_string(other.records.count) +
            (other.records.digest == proof.records.digest ? ", same digest)" : ", another digest)");
    return told;
  }
  return {};
}

void noteWholeRead(const DerivedKind& kind, std::string_view why) {
  const std::lock_guard hold(wholeReadsMutex);
  // A run nobody asks keeps the last few: each is a whole file read, rare and slow.
  constexpr std::size_t kKept = 64;
  if (wholeReads.size() >= kKept) wholeReads.erase(wholeReads.begin());
  wholeReads.push_back(std::string(kind.derivedFile) + ": " + std::string(why));
}

std::string whyNoStoredProof(const ProgramState& s, const DerivedKind& kind) {
  return platform::fileExists(proofPathOf(s, kind))
             ? "a proof file not of this form (an earlier program's, torn or changed)"
             : "no proof file";
}

std::vector<std::string> takeWholeReadNotes() {
  const std::lock_guard hold(wholeReadsMutex);
  return std::exchange(wholeReads, {});
}

SourceProof proofByReading(const ProgramState& s, const DerivedKind& kind) {
  const std::string path = recordPathOf(s, kind);
  noteWholeRead(kind, "rows a writer made proven by reading the record file");
  // No writer of this program between the stamp and the digest (the lock nests in a holder's).
  const auto lock = lockSharedFilesQuietly(s);
  try {
    const platform::FileStamp stamp = sourceStamp(path);
    const RecordsRead read = recordsReadFrom(path, kind.recordLength);
    if (sourceStamp(path) == stamp) return {stamp, read};
  } catch (const platform::FileError&) {
  }
  return {};
}

bool readProvenDerivedFileAsItComes(const ProgramState& s, const DerivedKind& kind, const StoredProof& proof,
                                    DerivedBytes& storage,
                                    const std::function<bool(std::string_view, bool)>& take) {
  return readProvenDerivedFileAsItComes(derivedPathOf(s, kind), proof, storage, take);
}

bool readProvenDerivedFileAsItComes(const std::string& path, const StoredProof& proof, DerivedBytes& storage,
                                    const std::function<bool(std::string_view, bool)>& take,
                                    std::size_t sharePiece) {
  const auto size = static_cast<std::size_t>(std::max<std::int64_t>(proof.derivedSize, 0));
  // Digested as they come, before take may change them.
  platform::RunningDigest digest;
  std::size_t digested = 0;
  const std::optional<std::string_view> bytes = platform::readWholeFileAsItComes(
      path,
      [&](std::size_t n) {
        storage.resize(n);
        return storage.data();
      },
      [&](std::string_view read, bool whole) {
        if (read.size() > size) return false;
        digest.add(read.substr(digested));
        digested = read.size();
        return take(read, whole);
      },
      sharePiece);
  return bytes && bytes->size() == size && digest.value() == proof.derivedDigest;
}

}  // namespace store
