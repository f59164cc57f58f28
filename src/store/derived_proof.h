#pragma once
// What proves that rows made from a record file (the ledger index, the simple-history cache, in a
// file or in memory) stand for that file as it is now: the file's stamp when the rows were made,
// and the count and digest of every record they were made of. A sample of rows proves nothing
// (two exchanged records, another file sharing the rows compared), nor does an inode alone
// (reused, kept by a copy over the file, or following the name on a share).
//
// The rule, for every writer: a derived file's proof is removed under the update lock before the
// derived file or its source changes, and written only after both are as they stay; so a run
// killed at any point leaves a derived file without a proof, which its reader makes again.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replace.h"
#include "store/lookup_tables.h"
#include "store/records_read.h"

namespace store {

struct SourceProof {
  platform::FileStamp source;  // the record file's stamp, taken before its records were read
  RecordsRead records;         // what was read of it
  bool known() const { return source.exists; }
  bool operator==(const SourceProof&) const = default;
};

// Whether proof stands for the record file at path as it is now: the file's stamp is the one it
// holds, and either that stamp was taken a tick after the file's last change (a later change
// then shows in the times) or the file's records read now give its digest. A proof proven so once
// the file has settled keeps that stamp, so the reading is paid once. FileError never: a file that
// cannot be read proves nothing.
bool standsFor(SourceProof& proof, const std::string& path, std::size_t recordLength);

// A derived file's proof as stored beside it: the source's proof and the derived file's size and
// digest (so that a derived file put back from elsewhere, or torn, is no longer proven).
struct StoredProof {
  SourceProof of;
  std::int64_t derivedSize = 0;
  std::uint64_t derivedDigest = 0;
  bool operator==(const StoredProof&) const = default;
};

// The proof file at path, or nothing when it is missing, unreadable or not of this form.
std::optional<StoredProof> readStoredProof(const std::string& path);
// Written whole (a temporary file renamed in). durable false, beside a derived file renamed in
// without a flush: flushing the proof would flush that file with it, and a proof a crash lost or
// tore only leaves the file unproven, to be made again. FileError on failure.
void writeStoredProof(const std::string& path, const StoredProof& proof, bool durable = true);
// Removes the proof file; FileError when it stays.
void removeStoredProof(const std::string& path);

// The derived file at path read whole into storage (large pages: a few faults where a string's
// small pages cost more than the reading), when its bytes are the size and digest proof names;
// nothing otherwise (a file another PC renamed in or wrote over meanwhile, a torn one). FileError
// when it cannot be read.
using DerivedBytes = std::vector<char, TableAllocator<char>>;
std::optional<std::string_view> readProvenDerivedFile(const std::string& path, const StoredProof& proof,
                                                      DerivedBytes& storage);

}  // namespace store
