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
#include "store/records_read.h"

namespace testsupport {

inline void writeProvenFile(const std::string& recordPath, std::size_t recordLength, const std::string& path,
                            const std::string& proofPath, const std::string& bytes) {
  const store::StoredProof proof{
      {platform::settledStamp(recordPath), store::recordsReadFrom(recordPath, recordLength)},
      static_cast<std::int64_t>(bytes.size()),
      platform::digestOf(bytes, 0)};
  platform::writeWholeFile(path, bytes);
  store::writeStoredProof(proofPath, proof);
}

inline void writeProvenLedgerIndex(const std::string& dataFolder, const std::string& bytes) {
  namespace name = store::fileName;
  writeProvenFile(dataFolder + std::string(name::ledger), store::LedgerRecord::kLength,
                  dataFolder + std::string(name::ledgerIndex),
                  dataFolder + std::string(name::ledgerIndexProof), bytes);
}

inline void writeProvenHistoryCache(const std::string& dataFolder, const std::string& bytes) {
  namespace name = store::fileName;
  writeProvenFile(dataFolder + std::string(name::history), store::HistoryRecord::kLength,
                  dataFolder + std::string(name::simpleHistoryCache),
                  dataFolder + std::string(name::simpleHistoryCacheProof), bytes);
}

}  // namespace testsupport
