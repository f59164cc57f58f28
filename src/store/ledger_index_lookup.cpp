// Lookups of one machine in the ledger index: by the whole index, which is made or read at need,
// or by the key file beside the index file, which names the row of a machine without reading the
// index (docs/derived-files.md).
#include "store/ledger_index.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/cp932.h"
#include "platform/files.h"
#include "screen/runtime.h"
#include "store/derived_proof.h"
#include "store/ledger_calendar.h"
#include "store/ledger_keys.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/text_routines.h"

namespace store {
namespace {

const DerivedKind& kIndex = kLedgerIndexFile;

}  // namespace

namespace {

// The machine number record j of the ledger file open under its slot holds, as column 1 reads it.
std::string machineNoOfRecord(const ProgramState& s, long long j) {
  std::string record, text;
  s.files.at(slot::ledger).read(j, record);
  decodeMember(std::string_view(record).substr(LedgerRecord::fieldOffset(ledgerField::machineNo),
                                               LedgerRecord::kFieldWidth),
               text);
  return text;
}

}  // namespace

namespace {

// The lowest row whose column 1 is keyWord.
long long lowestRowOfKeyWord(ProgramState& s) {
  if (!s.keyWord.empty()) return s.ledgerIndex.lowestRowOf(indexedMachineNo(s.keyWord));
  // A blank number also matches every row never written, which the map does not hold.
  const LedgerIndex& index = s.ledgerIndex;  // reading a row must not mark it filled
  for (long long j = 1; j <= s.ledgerCount; ++j)
    if (index.at(j, 1).empty()) return j;
  return 0;
}

}  // namespace

void findLedgerByMachineNo(const Context& cx) {
  ProgramState& s = cx.state;
  screen::BusyPointer busy(cx.rt);
  ensureLedgerIndex(cx);
  s.lookupStatus = 1;
  long long found = lowestRowOfKeyWord(s);
  // The record found must hold the machine, a last guard beside the rows' proof: rows that fail
  // it are built again from the ledger and saved (a reader's: unsaved while another PC's step
  // holds the lock).
  if (found >= 1 && found <= s.ledgerCount && s.files.isOpen(slot::ledger) &&
      indexedMachineNo(machineNoOfRecord(s, found)) != indexedMachineNo(s.keyWord)) {
    noteWholeRead(kIndex, "record " + std::to_string(found) + " does not hold the machine its row names");
    rebuildLedgerIndexForReader(cx);
    recountLedgerFile(cx);
    found = lowestRowOfKeyWord(s);
  }
  const LedgerIndex& index = s.ledgerIndex;  // reading a row must not mark it filled
  if (found < 1 || found > s.ledgerCount) {
    // A search of more rows than the table has ran off its end.
    if (s.ledgerCount > LedgerIndex::kLastRow) index.at(s.ledgerCount, 1);
    return;
  }
  s.resultText = rowNumberText(found);
  s.foundLedgerNo = found;
  s.lookupStatus = 2;
}

namespace {

std::string keyFilePath(const ProgramState& s) {
  return s.dataFolder + std::string(fileName::ledgerKeys);
}

// The records a lookup by the key file reads at most besides the one found: those written since the
// index file was made (pending) below the row found, or appended since. Past them the index is read.
constexpr int kMostRecordsReadByKey = 32;

// findLedgerByMachineNo's answer from the key file of the index file whose stored proof stands for
// the ledger as it is now, and the records written since that file was made: its row, unless a
// record the proof names as written since holds the machine lower down (or no longer holds it), and
// the record found read to see that it holds the machine. flag is the found row's column 7, as the
// index makes it from the record. Reads no index file. False, with no results set, when the key
// file or the index it stands for does not tell (the whole index then does).
bool findByKeyFile(const Context& cx, std::string& flag) {
  ProgramState& s = cx.state;
  recountLedgerFile(cx);
  if (!s.files.isOpen(slot::ledger) || s.ledgerCount > LedgerIndex::kLastRow) return false;
  const DerivedWitness seen = witnessNow(s, kIndex);
  const std::optional<StoredProof>& proof = seen.stored;
  if (!proof || proof->of.records.count != s.ledgerCount || !standsFor(proof->of, s, kIndex, seen))
    return false;
  const IndexFileId id{proof->derivedSize, proof->derivedDigest, proof->derivedRows};
  const std::string machineNo = indexedMachineNo(s.keyWord);
  const std::int64_t offset = ledgerKeyPageOf(machineNo, id.rows) * static_cast<std::int64_t>(kLedgerKeyPage);
  LedgerKeySays says;
  try {
    says = ledgerKeyPageSays(platform::readFilePart(keyFilePath(s), offset, kLedgerKeyPage), id, machineNo);
  } catch (const platform::FileError&) {
    // No key file (none made yet), or one that cannot be read: the whole index tells.
  }
  if (says.answer != LedgerKeySays::kRow && says.answer != LedgerKeySays::kNone) return false;

  const platform::RecordFile& ledger = s.files.at(slot::ledger);
  const std::span<const long long> rewritten = proof->rewritten();
  std::string record, text;
  int reads = 0;
  // Whether record n holds the machine; false past the reads allowed (too set then).
  bool tooMany = false;
  const auto holds = [&](long long n) {
    if (++reads > kMostRecordsReadByKey + 1) {
      tooMany = true;
      return false;
    }
    ledger.read(n, record);
    decodeMember(std::string_view(record).substr(LedgerRecord::fieldOffset(ledgerField::machineNo),
                                                 LedgerRecord::kFieldWidth),
                 text);
    return indexedMachineNo(text) == machineNo;
  };
  try {
    // Written by other PCs, perhaps within the tick a share's client compares: its server's bytes.
    if (!proof->pending.empty()) ledger.forgetClientPages();
    long long found =
        says.answer == LedgerKeySays::kRow && !std::ranges::binary_search(rewritten, says.row) ? says.row : 0;
    bool read = false;
    for (long long n : rewritten) {
      if (found != 0 && n > found) break;
      if (holds(n)) {
        found = n;
        read = true;
        break;
      }
      // The other rows the index file holds of the machine are not known.
      if (tooMany || (n == says.row && says.several)) return false;
    }
    for (long long n = id.rows + 1; found == 0 && n <= s.ledgerCount; ++n)
      if (holds(n)) {
        found = n;
        read = true;
      } else if (tooMany) {
        return false;
      }
    // The row the key file names must hold the machine: else the whole index tells (and is made
    // again, findLedgerByMachineNo's last guard).
    if (found != 0 && !read && !holds(found)) return false;
    s.lookupStatus = 1;
    if (found != 0) {
      s.resultText = rowNumberText(found);
      s.foundLedgerNo = found;
      s.lookupStatus = 2;
      flag = calendarFlagOf(record);
    }
  } catch (const platform::FileError&) {
    return false;
  }
  return true;
}

// The key file made of the rows of the index file a whole lookup read or wrote (keys), written
// whole unless it holds them already where machineNo's page lies (the page the lookup found
// wanting, or a page of another index file). Renamed in, not flushed: a page a crash tore fails its
// check. Not under the update lock, which another PC's long step would make this reader wait for:
// the file's bytes are those of the index file it names, whoever writes them, and a reader takes
// no page of another index file, so no writer's file is lost or taken wrongly. Nothing when it fails.
void makeKeyFile(const ProgramState& s, const LedgerKeysMade& keys, const std::string& machineNo) {
  const std::string path = keyFilePath(s);
  if (keys.bytes.empty() || !staysInOurFolders(s, path)) return;
  try {
    const auto page = static_cast<std::size_t>(ledgerKeyPageOf(machineNo, keys.id.rows)) * kLedgerKeyPage;
    try {
      if (platform::readFilePart(path, static_cast<std::int64_t>(page), kLedgerKeyPage) ==
          std::string_view(keys.bytes).substr(page, kLedgerKeyPage))
        return;
    } catch (const platform::FileError&) {
      // None there: made.
    }
    platform::WholeFileWriter out(path);
    out.append(keys.bytes);
    out.commit(false);
  } catch (const platform::FileError&) {
  }
}

}  // namespace

std::string findOneMachineInLedger(const Context& cx) {
  ProgramState& s = cx.state;
  screen::BusyPointer busy(cx.rt);
  std::string flag;
  if (!s.ledgerIndexProof.known() && findByKeyFile(cx, flag)) return flag;
  // The whole index; where it reads the index file or makes it again, the key file from its rows.
  LedgerKeysMade keys;
  s.ledgerKeysWanted = &keys;
  try {
    findLedgerByMachineNo(cx);
  } catch (...) {
    s.ledgerKeysWanted = nullptr;
    throw;
  }
  s.ledgerKeysWanted = nullptr;
  makeKeyFile(s, keys, indexedMachineNo(s.keyWord));
  return s.lookupStatus == 2 ? std::string(s.ledgerIndex.at(s.foundLedgerNo, 7)) : std::string();
}

long long ledgerPageOfMachineNow(const Context& cx, const std::string& machineNo, long long page) {
  ProgramState& s = cx.state;
  if (machineNo.empty()) return page;  // nothing to follow it by
  s.keyWord = machineNo;
  findLedgerByMachineNo(cx);
  if (s.lookupStatus != 2) return 0;
  // A machine with two pages is found at the lower one; the page itself may hold it still.
  if (s.foundLedgerNo != page && page >= 1 && page <= s.ledgerCount && s.files.isOpen(slot::ledger) &&
      machineNoOfRecord(s, page) == machineNo)
    return page;
  return s.foundLedgerNo;
}

long long ledgerRecordOfShownMachine(const Context& cx, const std::string& machineNo, long long shownNo,
                                     LedgerRecord& record) {
  ProgramState& s = cx.state;
  const bool inFile = shownNo >= 1 && shownNo <= s.ledgerCount;
  if (inFile) readRecord(s.files.at(slot::ledger), shownNo, record);
  if (machineNo.empty()) return inFile ? shownNo : 0;
  if (inFile && indexedMachineNo(record.field(ledgerField::machineNo)) == machineNo) return shownNo;
  const long long n = ledgerPageOfMachineNow(cx, machineNo, shownNo);
  if (n != 0) readRecord(s.files.at(slot::ledger), n, record);
  return n;
}

}  // namespace store
