#pragma once
// The key file beside the ledger index (fileName::ledgerKeys, read and written by this program
// alone): for each machine number in the index file, the lowest row that holds it, so that a reader
// that shows one machine's row (the history screen's page) finds it by one page of this file and
// the record, not by the whole index file, which grows with the ledger.
//
// The file is made from the rows of one index file and names it (its size, digest and rows) on every
// page: it stands for that file, whatever PC or folder made it, and for nothing else. Each page
// carries a check of its own bytes, so a page torn, cut short or of another index file is not taken.
// A machine number is kept as a 47-bit digest of its text beside its row: a page whose numbers'
// digests meet holds no row for them (the lookup reads the index instead), and the row found is
// read to see that it holds the machine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/lookup_tables.h"

namespace store {

inline constexpr std::size_t kLedgerKeyPage = 4096;

// The index file a key file was made from.
struct IndexFileId {
  std::int64_t size = 0;
  std::uint64_t digest = 0;
  long long rows = 0;
  bool operator==(const IndexFileId&) const = default;
};

// A key file's bytes made for the index file id names.
struct LedgerKeysMade {
  IndexFileId id;
  std::string bytes;
};

// The key file's bytes for rows 1..id.rows of index (column 1, as the index file gives them back),
// the rows of the index file id names. Empty when rows are more than a page entry can number.
std::string ledgerKeyFileBytes(const LedgerIndex& index, const IndexFileId& id);

// The page of the key file of an index file of rows rows that holds machineNo (as indexedMachineNo
// gives it), from 0; its bytes lie at page * kLedgerKeyPage.
long long ledgerKeyPageOf(std::string_view machineNo, long long rows);

// What a page read from the key file tells of machineNo.
struct LedgerKeySays {
  enum Answer {
    kRow,           // row: the lowest row of the index file that holds it; several: not the only one
    kNone,          // no row of the index file holds it
    kCannotTell,    // its digest meets another number's, or the page had no room: read the index
    kNotOfTheIndex  // not that page of a key file made from the index file id names (another file's, torn,
                    // short)
  } answer = kNotOfTheIndex;
  long long row = 0;
  bool several = false;
};
LedgerKeySays ledgerKeyPageSays(std::string_view page, const IndexFileId& id, std::string_view machineNo);

}  // namespace store
