#include "store/ledger_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/digest.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/derived_proof.h"
#include "store/ledger_calendar.h"
#include "store/ledger_index.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store_fixture.h"
#include "support/file_times.h"
#include "support/share_client.h"

namespace store {
namespace {

using testing::StoreTest;

// Rows as the index gives them back, numbered from 1.
LedgerIndex indexOfRows(const std::vector<std::string>& machineNos) {
  LedgerIndex index;
  for (std::size_t j = 0; j < machineNos.size(); ++j)
    index.row(static_cast<long long>(j + 1))[1] = machineNos[j];
  return index;
}

// The page of the key file bytes that holds machineNo.
std::string pageOf(const std::string& bytes, const std::string& machineNo, long long rows) {
  return bytes.substr(static_cast<std::size_t>(ledgerKeyPageOf(machineNo, rows)) * kLedgerKeyPage,
                      kLedgerKeyPage);
}

TEST(LedgerKeyFile, EachNumberGivesItsLowestRowAndAPageOfAnotherIndexFileTellsNothing) {
  // Enough rows for several pages; numbers twice, blanks, a folded quote.
  std::vector<std::string> rows = {"A001", "B002", "A001", "", "Q＂1", "", "C003"};
  for (int k = 0; k < 900; ++k) rows.push_back("N" + std::to_string(k));
  rows.push_back("C003");
  const LedgerIndex index = indexOfRows(rows);
  const IndexFileId id{123456, 0x1234567890ABCDEFULL, static_cast<long long>(rows.size())};
  const std::string bytes = ledgerKeyFileBytes(index, id);
  ASSERT_GT(bytes.size(), kLedgerKeyPage) << "several pages";
  ASSERT_EQ(bytes.size() % kLedgerKeyPage, 0u);

  const struct {
    std::string machineNo;
    LedgerKeySays::Answer answer;
    long long row;
    bool several;
  } cases[] = {{"A001", LedgerKeySays::kRow, 1, true},    {"B002", LedgerKeySays::kRow, 2, false},
               {"", LedgerKeySays::kRow, 4, true},        {"Q＂1", LedgerKeySays::kRow, 5, false},
               {"C003", LedgerKeySays::kRow, 7, true},    {"N0", LedgerKeySays::kRow, 8, false},
               {"N899", LedgerKeySays::kRow, 907, false}, {"Z999", LedgerKeySays::kNone, 0, false},
               {"A001 ", LedgerKeySays::kNone, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.machineNo);
    const LedgerKeySays says = ledgerKeyPageSays(pageOf(bytes, c.machineNo, id.rows), id, c.machineNo);
    EXPECT_EQ(says.answer, c.answer);
    EXPECT_EQ(says.row, c.row);
    EXPECT_EQ(says.several, c.several);
  }

  // A page that is not that page of a key file of this very index file.
  const std::string page = pageOf(bytes, "B002", id.rows);
  const auto changed = [&](std::size_t at) {
    std::string p = page;
    p[at] = static_cast<char>(p[at] ^ 0x01);
    return p;
  };
  const std::string otherPage = [&] {
    for (int k = 0; k < 900; ++k)
      if (ledgerKeyPageOf("N" + std::to_string(k), id.rows) != ledgerKeyPageOf("B002", id.rows))
        return pageOf(bytes, "N" + std::to_string(k), id.rows);
    return std::string();
  }();
  ASSERT_FALSE(otherPage.empty());
  std::vector<std::string> swapped = rows;
  std::swap(swapped[0], swapped[1]);
  const struct {
    const char* what;
    std::string page;
    IndexFileId id;
  } damaged[] = {
      {"cut short", page.substr(0, kLedgerKeyPage - 1), id},
      {"empty", "", id},
      {"zeros", std::string(kLedgerKeyPage, '\0'), id},
      {"a bit of an entry changed", changed(40), id},
      {"a bit of its check changed", changed(kLedgerKeyPage - 1), id},
      {"a bit of its tag changed", changed(0), id},
      {"the page of other numbers", otherPage, id},
      {"of an index file of another size", page, {id.size + 1, id.digest, id.rows}},
      {"of an index file of another digest", page, {id.size, id.digest ^ 1, id.rows}},
      {"of an index file of other rows", page, {id.size, id.digest, id.rows + 1}},
      {"of another index file of as many rows",
       pageOf(ledgerKeyFileBytes(indexOfRows(swapped), {id.size, id.digest ^ 2, id.rows}), "B002", id.rows),
       id},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.what);
    EXPECT_EQ(ledgerKeyPageSays(d.page, d.id, "B002").answer, LedgerKeySays::kNotOfTheIndex);
  }
}

class LedgerKeysTest : public StoreTest {
 protected:
  std::string ledgerPath() const { return dataFolder + "Ma設備台帳.dat"; }
  std::string indexPath() const { return dataFolder + "Ma機器番号.dat"; }
  std::string keyPath() const { return dataFolder + std::string(fileName::ledgerKeys); }

  void appendMachine(const std::string& machineNo, bool planned = false) {
    LedgerRecord r;
    r.setField(ledgerField::machineNo, machineNo);
    r.setField(ledgerField::factoryName, "第一工場");
    if (planned) r.setCalendarWorkItem(2, "定期点検");
    platform::RecordFile f;
    f.open(ledgerPath(), LedgerRecord::kLength);
    f.write(f.count() + 1, r.bytes());
  }

  // Record n of the ledger at path written over with a page of machineNo alone.
  static void writeMachine(const std::string& path, long long n, const std::string& machineNo) {
    LedgerRecord r;
    r.setField(ledgerField::machineNo, machineNo);
    platform::RecordFile f;
    f.open(path, LedgerRecord::kLength);
    f.write(n, r.bytes());
  }

  // What a lookup must find, from the ledger's records alone: the lowest record holding machineNo
  // and its calendar flag, or 0.
  std::pair<long long, std::string> truth(const std::string& machineNo) {
    platform::RecordFile f;
    f.open(ledgerPath(), LedgerRecord::kLength);
    std::string bytes;
    for (long long j = 1; j <= f.count(); ++j) {
      f.read(j, bytes);
      LedgerRecord r;
      r.assign(bytes);
      if (indexedMachineNo(r.field(ledgerField::machineNo)) == indexedMachineNo(machineNo))
        return {j, std::string(calendarFlagOf(bytes))};
    }
    return {0, ""};
  }

  // The lookup of a fresh run (nothing held), as the history screen's page makes it.
  std::pair<long long, std::string> lookUpInAFreshRun(const std::string& machineNo) {
    OtherRun run(state);
    run.state.keyWord = machineNo;
    const std::string flag = findOneMachineInLedger(run.cx);
    return {run.state.lookupStatus == 2 ? run.state.foundLedgerNo : 0, flag};
  }

  // Another PC's page save of record n: the record under the update lock, then the index row.
  void otherPcSaves(long long n, const std::function<void(LedgerRecord&)>& change,
                    bool indexRowSaved = true) {
    OtherRun other(state);
    openLedgerFileQuietly(other.cx);
    ASSERT_TRUE(updateLedgerRecord(other.state, n, [&](LedgerRecord& r) {
      change(r);
      return true;
    }));
    if (indexRowSaved) {
      ASSERT_TRUE(storeLedgerIndexRow(other.cx, n));
    }
  }

  void setUpLedger() {
    // 1 A001 (planned), 2 B002, 3 C003, 4 A001, 5 D004 (planned)
    appendMachine("A001", true);
    appendMachine("B002");
    appendMachine("C003");
    appendMachine("A001");
    appendMachine("D004", true);
    ASSERT_TRUE(rebuildLedgerIndexFile(cx));
    // The first lookup of a run finds no key file, reads the index and makes it.
    ASSERT_EQ(lookUpInAFreshRun("B002").first, 2);
    ASSERT_TRUE(platform::fileExists(keyPath()));
  }

  const std::vector<std::string> numbers = {"A001", "B002", "C003", "D004", "E005", "F006", "X001", ""};
};

// A fresh run looks its page's machine up in one page of the key file and the record found: the
// index file is not read, nor any other record.
TEST_F(LedgerKeysTest, AFreshRunsLookupReadsOnePageOfTheKeyFileAndTheRecordFound) {
  for (int k = 1; k <= 400; ++k) appendMachine("M" + std::to_string(k), k % 3 == 0);
  ASSERT_TRUE(rebuildLedgerIndexFile(cx));
  ASSERT_EQ(lookUpInAFreshRun("M1").first, 1);  // makes the key file
  const testsupport::ReadInPieces small(64);    // the index file read whole would take hundreds of reads
  for (const std::string m : {"M1", "M2", "M300", "M400", "M401", ""}) {
    SCOPED_TRACE(m);
    std::pair<long long, std::string> found;
    const std::uint64_t recordBytes = platform::testing::recordBytesRead();
    const long reads = testsupport::readsBy([&] { found = lookUpInAFreshRun(m); });
    EXPECT_LE(platform::testing::recordBytesRead() - recordBytes, LedgerRecord::kLength)
        << "the record found";
    EXPECT_LE(reads, 2) << "the proof and one page of the key file";
    EXPECT_EQ(found, truth(m));
  }
}

// Whatever happened since the key file was made, a lookup by it finds what the ledger's records
// say: a key file that does not stand for the index file, or an index file that does not stand for
// the ledger, is not taken, and the records written since the index file was made are read.
TEST_F(LedgerKeysTest, TheLookupIsNeverWrongWhateverHappenedSinceTheKeyFileWasMade) {
  const std::string otherFolder = root + "/other/";
  const struct {
    const char* what;
    std::function<void()> meanwhile;
    bool byKeysAlone;  // afterwards, every number found without the index file
  } cases[] = {
      {"nothing", [] {}, true},
      {"another PC's save of an indexed column: a new index file",
       [&] { otherPcSaves(3, [](LedgerRecord& r) { r.setField(ledgerField::machineNo, "E005"); }); }, true},
      {"another PC's save of a column not indexed: the record pending",
       [&] { otherPcSaves(2, [](LedgerRecord& r) { r.setField(ledgerField::makerModel, "メーカー"); }); },
       true},
      {"another PC's write, its index row not saved: a number moved lower",
       [&] {
         otherPcSaves(
             2, [](LedgerRecord& r) { r.setField(ledgerField::machineNo, "C003"); }, false);
       },
       true},
      {"another PC's write, its index row not saved: a number's only row renumbered",
       [&] {
         otherPcSaves(
             3, [](LedgerRecord& r) { r.setField(ledgerField::machineNo, "E005"); }, false);
       },
       true},
      {"another PC's write, its index row not saved: the lowest of two rows renumbered",
       [&] {
         otherPcSaves(
             1, [](LedgerRecord& r) { r.setField(ledgerField::machineNo, "X001"); }, false);
       },
       false},
      {"another PC's write, its index row not saved: a plan taken off",
       [&] {
         otherPcSaves(
             5, [](LedgerRecord& r) { r.clearCalendar(); }, false);
       },
       true},
      {"another PC's append, its index row not saved",
       [&] {
         OtherRun other(state);
         openLedgerFileQuietly(other.cx);
         other.state.ledgerRecord.setField(ledgerField::machineNo, "F006");
         ASSERT_EQ(appendLedgerRecord(other.state), 6);
       },
       true},
      {"the key file torn", [&] { std::filesystem::resize_file(keyPath(), kLedgerKeyPage / 2); }, true},
      {"a byte of the key file changed",
       [&] {
         std::string bytes = readFile(keyPath());
         for (std::size_t at = 100; at < bytes.size(); at += kLedgerKeyPage) bytes[at] ^= 0x20;
         writeFile(keyPath(), bytes);
       },
       true},
      {"the key file of another folder's ledger",
       [&] {
         OtherRun other(state);
         other.state.dataFolder = otherFolder;
         other.state.clientSettings[client::dataFolderPath] = otherFolder;
         platform::makeFolder(otherFolder);
         long long n = 0;
         for (const char* m : {"C003", "B002", "A001", "D004", "A001"})
           writeMachine(otherFolder + "Ma設備台帳.dat", ++n, m);
         ASSERT_TRUE(rebuildLedgerIndexFile(other.cx));
         other.state.ledgerIndex = {};
         other.state.ledgerIndexProof = {};
         other.state.keyWord = "A001";
         findOneMachineInLedger(other.cx);
         std::filesystem::copy_file(otherFolder + std::string(fileName::ledgerKeys), keyPath(),
                                    std::filesystem::copy_options::overwrite_existing);
       },
       true},
      {"the ledger changed from outside, its time put back",
       [&] {
         const std::int64_t modified = platform::fileStamp(ledgerPath()).modifiedNs;
         writeMachine(ledgerPath(), 2, "E005");
         testsupport::setModifiedNs(ledgerPath(), modified);
       },
       true},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dataFolder = root + "/data" + std::to_string(++run) + "/";
    platform::makeFolder(dataFolder);
    state.dataFolder = dataFolder;
    state.clientSettings[client::dataFolderPath] = dataFolder;
    state.files.closeAll();
    state.ledgerIndex = {};
    state.ledgerIndexProof = {};
    setUpLedger();
    c.meanwhile();
    for (const std::string& m : numbers) {
      SCOPED_TRACE("machine \"" + m + "\"");
      EXPECT_EQ(lookUpInAFreshRun(m), truth(m));
    }
    // The key file, made again where it did not stand, stands for the index file as it is now.
    const StoredProof proof = *readStoredProof(state, kLedgerIndexFile);
    const std::string keys = readFile(keyPath());
    for (const std::string& m : numbers)
      EXPECT_NE(ledgerKeyPageSays(pageOf(keys, m, proof.derivedRows),
                                  {proof.derivedSize, proof.derivedDigest, proof.derivedRows}, m)
                    .answer,
                LedgerKeySays::kNotOfTheIndex)
          << m;
    std::filesystem::remove(indexPath());
    for (const std::string& m : numbers) {
      SCOPED_TRACE("machine \"" + m + "\" without the index file");
      EXPECT_EQ(lookUpInAFreshRun(m), truth(m));
    }
    EXPECT_EQ(platform::fileExists(indexPath()), !c.byKeysAlone) << "the index read (and made again)";
  }
}

// A key file of a stored index whose rows are of another order than the ledger's (its proof
// standing): the record it names does not hold the machine, and the whole index tells (and is made
// again by its own guard).
TEST_F(LedgerKeysTest, ARecordThatDoesNotHoldTheMachineSendsTheLookupToTheWholeIndex) {
  appendMachine("A001");
  appendMachine("B002", true);
  ASSERT_TRUE(rebuildLedgerIndexFile(cx));
  StoredProof proof = *readStoredProof(state, kLedgerIndexFile);
  const std::string index = readFile(indexPath());
  const std::size_t second = index.find("\r\n") + 2;
  const std::string swapped = index.substr(second) + index.substr(0, second);
  writeFile(indexPath(), swapped);
  proof.derivedDigest = platform::digestOf(swapped, 0);
  writeStoredProof(state, kLedgerIndexFile, proof);
  writeFile(keyPath(), ledgerKeyFileBytes(indexOfRows({"B002", "A001"}),
                                          {proof.derivedSize, proof.derivedDigest, proof.derivedRows}));
  for (const std::string m : {"A001", "B002"}) {
    SCOPED_TRACE(m);
    EXPECT_EQ(lookUpInAFreshRun(m), truth(m));
  }
  EXPECT_NE(readFile(indexPath()), swapped) << "made again";
}

}  // namespace
}  // namespace store
