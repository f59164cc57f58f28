#pragma once
// Derived files as a save of this program leaves them: the bytes, and beside them the proof that
// they stand for their record file as it is now, so a test can put a file of its own making in a
// derived file's place without it being made again for want of a proof.
#include <cstdint>
#include <string>

#include "platform/digest.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "store/derived_proof.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/program_state.h"
#include "store/records_read.h"
#include "support/file_times.h"
#include "support/record_bytes.h"

namespace testsupport {

inline void writeProvenFile(const store::DerivedKind& kind, const std::string& dataFolder,
                            const std::string& bytes) {
  store::ProgramState s;
  s.dataFolder = dataFolder;
  const std::string recordPath = store::recordPathOf(s, kind);
  const store::RecordsRead read = store::recordsReadFrom(recordPath, kind.recordLength);
  store::StoredProof proof;
  proof.of = {store::sourceStamp(recordPath), read};
  proof.derivedSize = static_cast<std::int64_t>(bytes.size());
  proof.derivedDigest = platform::digestOf(bytes, 0);
  proof.derivedRows = read.count;
  platform::writeWholeFile(store::derivedPathOf(s, kind), bytes);
  store::writeStoredProof(s, kind, proof);
}

inline void writeProvenLedgerIndex(const std::string& dataFolder, const std::string& bytes) {
  writeProvenFile(store::kLedgerIndexFile, dataFolder, bytes);
}

inline void writeProvenHistoryCache(const std::string& dataFolder, const std::string& bytes) {
  writeProvenFile(store::kHistoryCacheFile, dataFolder, bytes);
}

// The record file at path written again as it was, at another time, as a program outside this one
// may: a derived file's proof then no longer stands for it.
inline void rewrittenAsItWas(const std::string& path, std::size_t length) {
  const std::int64_t modified = platform::fileStamp(path).modifiedNs;
  rewriteRecord(path, length, 1, [](std::string&) {});
  setModifiedNs(path, modified - 10'000'000'000);
}

}  // namespace testsupport
