#include "store/ledger_index.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "platform/digest.h"
#include "platform/file_lock.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "platform/record_parts.h"
#include "store/derived_proof.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"
#include "store_fixture.h"
#include "support/child_processes.h"
#include "support/derived_files.h"
#include "support/file_times.h"
#include "support/share_client.h"
#include "support/walk_faults.h"

namespace store {
namespace {

using testing::EventRuntime;
using testing::StoreTest;

class LedgerIndexTest : public StoreTest {
 protected:
  std::string ledgerPath() const { return dataFolder + "Ma設備台帳.dat"; }
  std::string indexPath() const { return dataFolder + "Ma機器番号.dat"; }
  // The stored proof names record n as written since the index file was made.
  void markPending(long long n) {
    StoredProof proof = *readStoredProof(state, kLedgerIndexFile);
    proof.pending = {n};
    writeStoredProof(state, kLedgerIndexFile, proof);
  }

  void appendMachine(const std::string& machineNo, const std::string& factory = "第一工場") {
    LedgerRecord r;
    r.setField(ledgerField::machineNo, machineNo);
    r.setField(ledgerField::factoryName, factory);
    r.setField(ledgerField::processName, "プレス工程");
    r.setField(ledgerField::deviceName, "油圧プレス");
    r.setField(ledgerField::machineName, "200tプレス");
    r.setField(ledgerField::jobType, "機械");
    r.setField(ledgerField::majorClass, "生産設備");
    r.setField(ledgerField::middleClass, "加工機");
    r.setField(ledgerField::minorClass, "プレス");
    r.setField(ledgerField::calendarFlag, "1");
    r.setCalendarWorkItem(2, "定期点検");
    platform::RecordFile f;
    f.open(ledgerPath(), LedgerRecord::kLength);
    f.write(f.count() + 1, r.bytes());
  }
  static std::string line(const std::string& machineNo, const std::string& factory = "第一工場") {
    return platform::toCp932("\"" + machineNo + "\",\"" + factory +
                             "\",\"プレス工程\",\"油圧プレス\",\"200tプレス\",\"機械\",\"1\",\"生産設備\","
                             "\"加工機\",\"プレス\"\r\n");
  }
};

TEST_F(LedgerIndexTest, BuildFillsTheKeyColumnsWithoutTouchingTheLedgerBuffer) {
  appendMachine("A001");
  appendMachine("B002", "第二工場");
  state.ledgerRecord.setField(ledgerField::machineNo, "EDITING");
  buildLedgerIndex(cx);
  const auto& ix = state.ledgerIndex;
  const std::string expected[] = {"",     "B002", "第二工場", "プレス工程", "油圧プレス", "200tプレス",
                                  "機械", "1",    " 2",       "生産設備",   "加工機",     "プレス"};
  for (int c = 1; c <= 11; ++c) EXPECT_EQ(ix.at(2, c), expected[c]) << c;
  EXPECT_EQ(state.ledgerRecord.field(ledgerField::machineNo), "EDITING");
  EXPECT_FALSE(state.files.isOpen(slot::ledger)) << "the build closes the ledger file";
  EXPECT_EQ(rt.pointer, screen::MousePointer::Default);
}

TEST_F(LedgerIndexTest, TheFlagRebuildSetsOnlyTheFlagOfIndexedRowsAndReadsNewRowsWhole) {
  appendMachine("A001");  // a work item in row 2 of its calendar
  buildLedgerIndex(cx);
  state.ledgerIndex.row(1)[7] = "0";
  state.ledgerIndex.row(1)[2] = "KEPT";  // only the flag of an indexed row is worked out again
  {
    LedgerRecord r;  // appended by another PC: a stored flag "1" but no work item
    r.setField(ledgerField::machineNo, "B002");
    r.setField(ledgerField::calendarFlag, "1");
    platform::RecordFile f;
    f.open(ledgerPath(), LedgerRecord::kLength);
    f.write(2, r.bytes());
  }
  state.ledgerRecord.setField(ledgerField::machineNo, "EDITING");
  rebuildLedgerIndexFlags(cx);
  EXPECT_EQ(state.ledgerIndex.at(1, 7), "1");
  EXPECT_EQ(state.ledgerIndex.at(1, 2), "KEPT");
  EXPECT_EQ(state.ledgerIndex.at(2, 1), "B002");
  EXPECT_EQ(state.ledgerIndex.at(2, 7), "0");
  EXPECT_EQ(state.ledgerIndex.rowsCovered, 2);
  EXPECT_EQ(state.ledgerRecord.field(ledgerField::machineNo), "EDITING");
  EXPECT_FALSE(state.files.isOpen(slot::ledger));
}

TEST_F(LedgerIndexTest, AnIndexFileReadsAndWritesBackByteForByte) {
  appendMachine("A001");
  appendMachine("B002", "第二工場");
  appendMachine("C003");
  const std::string file = line("A001") + line("B002", "第二工場") + line("C003");
  EXPECT_FALSE(saveLedgerIndex(cx)) << "rows not made from the ledger are not saved";
  EXPECT_FALSE(std::filesystem::exists(indexPath()));

  buildLedgerIndex(cx);
  ASSERT_TRUE(saveLedgerIndex(cx));
  EXPECT_EQ(readFile(indexPath()), file);
  state.ledgerIndex = {};
  loadLedgerIndex(cx);
  EXPECT_EQ(state.ledgerIndex.at(3, 1), "C003");
  EXPECT_EQ(state.ledgerIndex.at(3, 8), " 3") << "the load numbers the rows too";
  std::filesystem::remove(indexPath());
  saveLedgerIndex(cx);
  EXPECT_EQ(readFile(indexPath()), file);
}

// A line as the index's writer puts it down is taken whole, any other a value at a time: the rows
// are the same either way. The same rows written otherwise (blanks about a quoted value, a bare
// value, a lone LF, a line cut into two, a comma inside a value), with a proof naming those bytes,
// load as the written file does, each row and column, without the ledger read.
TEST_F(LedgerIndexTest, AnIndexFileWrittenOtherwiseLoadsTheSameRows) {
  for (const char* m : {"A001", "B,002", "C003", "D004", "E005"}) appendMachine(m);
  ASSERT_TRUE(rebuildLedgerIndexFile(cx));
  const std::string written = readFile(indexPath());
  const auto rowsNow = [&] {
    std::vector<std::vector<std::string>> rows;
    for (long long j = 1; j <= 6; ++j) {
      rows.emplace_back();
      for (int c = 0; c < LedgerIndex::kColumns; ++c) rows.back().emplace_back(state.ledgerIndex.at(j, c));
    }
    return rows;
  };
  state.ledgerIndex = {};
  state.ledgerIndexProof = {};
  loadLedgerIndex(cx);
  const auto expected = rowsNow();
  ASSERT_EQ(expected[1][1], "B,002");
  ASSERT_EQ(expected[4][8], " 5");

  const auto cp932 = [](const std::string& text) { return platform::toCp932(text); };
  const std::string other =
      cp932(
          " \"A001\" ,\"第一工場\",\"プレス工程\",\"油圧プレス\",\"200tプレス\",\"機械\",\"1\",\"生産設備\","
          "\"加工機\",\"プレス\"\r\n") +
      cp932(
          "\"B,002\",\"第一工場\",\"プレス工程\",\"油圧プレス\",\"200tプレス\",\"機械\",\"1\",\"生産設備\","
          "\"加工機\",\"プレス\"\n") +
      cp932(
          "C003,\"第一工場\",\"プレス工程\",\"油圧プレス\",\"200tプレス\",\"機械\",1,\"生産設備\","
          "\"加工機\",\"プレス\"\r\n") +
      cp932(
          "\"D004\",\"第一工場\",\"プレス工程\",\"油圧プレス\",\"200tプレス\"\r\n\"機械\",\"1\",\"生産設備\","
          "\"加工機\",\"プレス\"\r\n") +
      cp932(
          "\"E005\",\"第一工場\",\"プレス工程\",\"油圧プレス\",\"200tプレス\",\"機械\",\"1\",\"生産設備\","
          "\"加工機\",\"プレス\"\r\n");
  ASSERT_NE(other, written);
  for (std::size_t piece : {std::size_t{0}, std::size_t{7}, std::size_t{64}}) {
    SCOPED_TRACE(piece);
    writeFile(indexPath(), other);
    StoredProof proof = *readStoredProof(state, kLedgerIndexFile);
    proof.derivedSize = static_cast<std::int64_t>(other.size());
    proof.derivedDigest = platform::digestOf(other, 0);
    writeStoredProof(state, kLedgerIndexFile, proof);
    platform::testing::setReadPiece(piece);  // lines cut anywhere, as a share hands them on
    state.ledgerIndex = {};
    state.ledgerIndexProof = {};
    takeWholeReadNotes();
    loadLedgerIndex(cx);
    platform::testing::setReadPiece(0);
    EXPECT_TRUE(takeWholeReadNotes().empty()) << "the file was not taken";
    EXPECT_EQ(rowsNow(), expected);
    EXPECT_EQ(readFile(indexPath()), other);
  }
}

TEST_F(LedgerIndexTest, AShortOrMissingFileIsRebuiltAndALongerOneReadToTheLedgerCount) {
  appendMachine("A001");
  appendMachine("B002", "第二工場");
  writeFile(indexPath(), line("OLD1"));  // one line for two records
  loadLedgerIndex(cx);
  EXPECT_EQ(state.ledgerIndex.at(1, 1), "A001");
  EXPECT_EQ(readFile(indexPath()), line("A001") + line("B002", "第二工場"));

  // A file no proof names (an older program's, another PC's copy) is made again as well.
  const std::string longer = line("A001") + line("B002", "別名工場") + line("X3");
  writeFile(indexPath(), longer);
  loadLedgerIndex(cx);
  EXPECT_EQ(state.ledgerIndex.at(2, 2), "第二工場");
  EXPECT_FALSE(state.ledgerIndex.filled(3));
  EXPECT_EQ(readFile(indexPath()), line("A001") + line("B002", "第二工場"));
  const platform::FileStamp proven = platform::fileStamp(indexPath());
  state.ledgerIndex = {};
  loadLedgerIndex(cx);
  EXPECT_EQ(platform::fileStamp(indexPath()), proven) << "a proven file is read, not rewritten";

  std::filesystem::remove(indexPath());
  loadLedgerIndex(cx);
  EXPECT_EQ(state.ledgerIndex.at(2, 1), "B002");
  EXPECT_TRUE(std::filesystem::exists(indexPath()));
  EXPECT_EQ(rt.pointer, screen::MousePointer::Default);
}

// Built in several parts, the rows, the file and the lookups (the lowest row of a number held
// twice) are those of one walk; a read that fails in the middle of the build reaches the caller
// and leaves the index file as it was.
TEST_F(LedgerIndexTest, ABuildInPartsGivesTheRowsFileAndLookupsOfOneWalk) {
  const char* machines[] = {"A001", "B002", "", "C003", "A001", "D004", "B002", "E005", "F006"};
  for (const char* m : machines) appendMachine(m, std::string(m) + "工場");
  const auto build = [&](long long recordsPerPart) {
    testsupport::setRecordsPerPart(recordsPerPart);
    state.ledgerIndex = {};
    EXPECT_TRUE(rebuildLedgerIndexFile(cx));
    testsupport::setRecordsPerPart(0);
    std::vector<std::string> cells;
    for (long long j = 0; j <= 10; ++j)
      for (int c = 0; c <= 11; ++c) cells.emplace_back(state.ledgerIndex.at(j, c));
    return std::pair(readFile(indexPath()), cells);
  };
  const auto one = build(0);
  for (long long perPart : {1, 2, 4}) {
    EXPECT_EQ(build(perPart), one) << perPart << " records a part";
    for (const auto& [machine, row] : {std::pair("A001", 1), {"B002", 2}, {"F006", 9}, {"X", 0}}) {
      state.keyWord = machine;
      state.foundLedgerNo = 0;
      findLedgerByMachineNo(cx);
      EXPECT_EQ(state.foundLedgerNo, row) << machine << ", " << perPart << " records a part";
    }
  }

  appendMachine("G007");
  testsupport::setRecordsPerPart(2);
  platform::testing::failNth(platform::testing::FaultOp::Read, 1, EIO);
  EXPECT_THROW(rebuildLedgerIndexFile(cx), platform::FileError);
  platform::testing::clearFaults();
  testsupport::setRecordsPerPart(0);
  EXPECT_EQ(readFile(indexPath()), one.first);
}

// A read that fails while the index is loaded, whichever it is (the proof's, the index file's, a
// record's), is made good from the ledger or told as a file error: never rows of their own, and the
// files stay as they were (the index file, if made again, with the same bytes).
TEST_F(LedgerIndexTest, AReadThatFailsWhileTheIndexIsLoadedIsMadeGoodFromTheLedgerOrTold) {
  for (const char* m : {"A001", "B002", "C003"}) appendMachine(m);
  ASSERT_TRUE(rebuildLedgerIndexFile(cx));
  const std::string index = readFile(indexPath()), ledger = readFile(ledgerPath());
  bool madeAgain[2] = {};
  for (std::size_t piece : {0u, 64u})  // read at once, and as on a share
    for (int nth = 1; nth <= 24; ++nth) {
      SCOPED_TRACE(std::to_string(nth) + ", piece " + std::to_string(piece));
      const testsupport::ReadInPieces pieces(piece);
      testsupport::ageFile(indexPath(), 100);
      const std::int64_t aged = platform::fileStamp(indexPath()).modifiedNs;
      state.ledgerIndex = {};
      state.ledgerIndexProof = {};
      state.files.reopenAtNextUse();
      platform::testing::failNth(platform::testing::FaultOp::Read, nth, EIO);
      try {
        ensureLedgerIndex(cx);
        EXPECT_EQ(state.ledgerIndex.at(1, 1), "A001");
        EXPECT_EQ(state.ledgerIndex.at(3, 1), "C003");
        EXPECT_EQ(state.ledgerIndex.at(3, 8), " 3");
      } catch (const platform::FileError&) {
        EXPECT_FALSE(state.ledgerIndexProof.known()) << "no rows stand for the ledger";
      }
      platform::testing::clearFaults();
      madeAgain[piece != 0] = madeAgain[piece != 0] || platform::fileStamp(indexPath()).modifiedNs != aged;
      EXPECT_EQ(readFile(indexPath()), index);
      EXPECT_EQ(readFile(ledgerPath()), ledger);
    }
  EXPECT_TRUE(madeAgain[0] && madeAgain[1])
      << "no failed read of the index file was made good from the ledger";
}

// The day's first opening makes the index again only when the stored one is not what a rebuild
// would write: a standing proof with nothing pending and the file at its size is taken as it is (no
// record read, the date written); pending rows, a file cut short, a proof gone, damaged or of an
// earlier program's form, or a ledger written again behind the program with its times put back (a
// folder copied in) are walked, and the file written as a rebuild writes it. A walk tells why, for
// the openings benchmark: which proof failed and how.
TEST_F(LedgerIndexTest, TheDaysRebuildWalksTheLedgerOnlyWhenTheStoredIndexIsNotItsOwn) {
  for (const char* m : {"A001", "B002", "C003"}) appendMachine(m);
  const auto proofText = [&] { return readFile(proofPathOf(state, kLedgerIndexFile)); };
  // The same proof as the second form wrote it: its tag, no check of its own.
  const auto writeSecondForm = [&] {
    const std::string text = proofText();
    writeFile(proofPathOf(state, kLedgerIndexFile), "ORVA-SOURCE-2" + text.substr(text.find(' ', 14)));
  };
  const struct {
    const char* what;
    std::function<void()> change;
    const char* why;  // in the note of the walk; none when nothing is walked
  } cases[] = {
      {"as stored", [] {}, nullptr},
      {"a record pending", [&] { markPending(2); }, "1 records written since"},
      {"the index file cut short",
       [&] { std::filesystem::resize_file(indexPath(), std::filesystem::file_size(indexPath()) - 2); },
       "size is not the one its proof names"},
      {"the ledger written again as it was",
       [&] { testsupport::rewrittenAsItWas(ledgerPath(), LedgerRecord::kLength); },
       "the record file's stamp is not the proof's ("},
      {"the proof file gone", [&] { removeStoredProof(state, kLedgerIndexFile); }, "no proof file"},
      // What a PC running the program from before the checked proof lines writes at its rebuild:
      // the records' digest it names is checked against nothing, so it is no proof.
      {"a proof of an earlier program's form", [&] { writeSecondForm(); }, "a proof file not of this form"},
      {"that form with a record pending",
       [&] {
         markPending(2);
         writeSecondForm();
       },
       "a proof file not of this form"},
      {"that form beside the index file cut short",
       [&] {
         writeSecondForm();
         std::filesystem::resize_file(indexPath(), std::filesystem::file_size(indexPath()) - 2);
       },
       "a proof file not of this form"},
      {"that form with its tag only changed",
       [&] {
         std::string text = proofText();
         writeFile(proofPathOf(state, kLedgerIndexFile), text.replace(0, text.find(' '), "ORVA-SOURCE-2"));
       },
       "a proof file not of this form"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(rebuildLedgerIndexFile(cx));  // an index stored for the ledger as it is
    const std::string index = readFile(indexPath());
    c.change();
    state.sharedSettings[shared::lastIndexRebuildDate] = "2024/03/31";  // the day before the clock's
    writeSharedSettingsFile(state);
    state.files.reopenAtNextUse();
    takeWholeReadNotes();
    const std::uint64_t before = platform::testing::recordBytesRead();
    rebuildOrLoadLedgerIndex(cx);
    EXPECT_EQ(platform::testing::recordBytesRead() > before, c.why != nullptr);
    const std::vector<std::string> notes = takeWholeReadNotes();
    if (c.why) {
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_NE(notes[0].find(c.why), std::string::npos) << notes[0];
      EXPECT_NE(notes[0].find(fileName::ledgerIndex), std::string::npos) << notes[0];
    } else {
      EXPECT_TRUE(notes.empty());
    }
    EXPECT_EQ(readFile(indexPath()), index) << "the bytes a rebuild writes";
    EXPECT_EQ(cutAtNulAndTrim(state.sharedSettings[shared::lastIndexRebuildDate]), "2024/04/01");
    const std::optional<StoredProof> proof = readStoredProof(state, kLedgerIndexFile);
    ASSERT_TRUE(proof);
    EXPECT_TRUE(proof->pending.empty());
  }
}

// A PC running the program from before the checked proof lines, on a client that answers an open
// file's status by its name, makes the index of the ledger it kept open after another PC's sort and
// stores it with the new ledger's stamp, in its form: rows naming other machines than their
// records. Neither a lookup's load nor the day's upkeep takes them: the rows are made again from
// the ledger, and stored with a proof of this form.
TEST_F(LedgerIndexTest, AnEarlierProgramsIndexOfTheLedgerBeforeASortIsNotTaken) {
  const struct {
    const char* what;
    bool daysUpkeep;
  } cases[] = {{"a lookup's load", false}, {"the day's upkeep", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(ledgerPath());
    appendMachine("A001", "第一工場");
    appendMachine("B002", "第二工場");
    appendMachine("C003", "第三工場");
    ASSERT_TRUE(rebuildLedgerIndexFile(cx));
    StoredProof earlier = *readStoredProof(state, kLedgerIndexFile);
    // Another PC's sort registered: the same records in another order, renamed in.
    const std::string ledger = readFile(ledgerPath());
    const auto record = [&](int k) { return ledger.substr(k * LedgerRecord::kLength, LedgerRecord::kLength); };
    writeFile(ledgerPath() + ".new", record(2) + record(0) + record(1));
    platform::renameFile(ledgerPath() + ".new", ledgerPath());
    // The earlier program's rebuild: the old ledger's rows, under the new ledger's stamp.
    earlier.of.source = sourceStamp(ledgerPath());
    const std::string text = storedProofText(earlier);
    writeFile(proofPathOf(state, kLedgerIndexFile), "ORVA-SOURCE-2" + text.substr(text.find(' ', 14)));
    state.ledgerIndex = {};
    state.ledgerIndexProof = {};
    state.files.reopenAtNextUse();
    if (c.daysUpkeep) {
      state.sharedSettings[shared::lastIndexRebuildDate] = "2024/03/31";  // the day before the clock's
      writeSharedSettingsFile(state);
      rebuildOrLoadLedgerIndex(cx);
    } else {
      state.keyWord = "C003";
      findLedgerByMachineNo(cx);
      EXPECT_EQ(state.foundLedgerNo, 1);
    }
    EXPECT_EQ(state.ledgerIndex.at(1, 1), "C003");
    EXPECT_EQ(state.ledgerIndex.at(1, 2), "第三工場") << "a filter by factory finds the machine of the record";
    EXPECT_EQ(state.ledgerIndex.at(2, 2), "第一工場");
    EXPECT_EQ(readFile(indexPath()), line("C003", "第三工場") + line("A001", "第一工場") + line("B002", "第二工場"));
    EXPECT_TRUE(readFile(proofPathOf(state, kLedgerIndexFile)).starts_with("ORVA-SOURCE-3 "));
  }
}

// A lookup's load takes the stored index while its proof stands, pending rows read from the
// ledger; otherwise it walks the ledger and tells why, once.
TEST_F(LedgerIndexTest, ALoadThatWalksTheLedgerTellsWhichProofFailedAndHow) {
  for (const char* m : {"A001", "B002", "C003"}) appendMachine(m);
  const struct {
    const char* what;
    std::function<void()> change;
    const char* why;
  } cases[] = {
      {"as stored", [] {}, nullptr},
      {"a record pending", [&] { markPending(2); }, nullptr},
      {"the index file changed", [&] { writeFile(indexPath(), readFile(indexPath()) + "\"X\"\r\n"); },
       "the index file is not the one its proof names"},
      {"the ledger written again as it was",
       [&] { testsupport::rewrittenAsItWas(ledgerPath(), LedgerRecord::kLength); },
       "the record file's stamp is not the proof's ("},
      {"the proof file gone", [&] { removeStoredProof(state, kLedgerIndexFile); }, "no proof file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(rebuildLedgerIndexFile(cx));
    c.change();
    state.ledgerIndex = {};
    state.ledgerIndexProof = {};
    state.files.reopenAtNextUse();
    takeWholeReadNotes();
    const std::uint64_t before = platform::testing::recordBytesRead();
    state.keyWord = "B002";
    findLedgerByMachineNo(cx);
    EXPECT_EQ(state.foundLedgerNo, 2);
    const std::uint64_t read = platform::testing::recordBytesRead() - before;
    const std::vector<std::string> notes = takeWholeReadNotes();
    if (c.why) {
      EXPECT_GE(read, 3 * LedgerRecord::kLength) << "the ledger walked";
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_NE(notes[0].find(c.why), std::string::npos) << notes[0];
    } else {
      EXPECT_LE(read, 2 * LedgerRecord::kLength) << "no walk: the record pending and the one found";
      EXPECT_TRUE(notes.empty());
    }
  }
}

// An index file loaded in parts gives the rows of a load from the start, however its lines hold
// the values: one row a line as written, or values that run over the lines of a damaged file.
TEST_F(LedgerIndexTest, ALoadInPartsGivesTheRowsOfOneReading) {
  for (const char* m : {"A001", "B002", "C003", "D004", "E005"}) appendMachine(m);
  const std::string ten = "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\"";
  const auto lines = [&](std::initializer_list<std::string> middle) {
    std::string file = line("L1") + line("L2");
    for (const std::string& m : middle) file += m;
    return file + line("L4") + line("L5");
  };
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"as written", lines({line("L3")})},
      {"a line of eleven values", lines({ten + ",\"11\"\r\n"})},
      {"a line of nine values", lines({ten.substr(0, ten.rfind(',')) + "\r\n"})},
      {"an empty line", lines({"\r\n", line("L3")})},
      {"bare values, blanks and a lone LF", lines({" 1 ,2,\"3\" , 4,5,6,7,8,9,10\n"})},
      {"a row over two lines, long enough for a part to start between them",
       lines({"\"" + std::string(300, 'x') + "\",2,3,4\r\n5,6,7,8,9,\"" + std::string(300, 'y') + "\"\r\n"})},
      {"a comma inside quotes", lines({"\"1,5\",2,3,4,5,6,7,8,9,10\r\n"})},
      {"no line end at the end", lines({line("L3")}).substr(0, lines({line("L3")}).size() - 2)},
      {"more lines than records", lines({line("L3")}) + line("L6")},
      {"fewer lines than records", line("L1") + line("L2") + line("L3")},
      {"a last line cut short", line("L1") + line("L2") + line("L3") + line("L4") + "\"L5\",\"x\""},
  };
  const auto load = [&](const std::string& file, long long recordsPerPart) {
    writeFile(indexPath(), file);
    testsupport::setRecordsPerPart(recordsPerPart);
    state.ledgerIndex = {};
    loadLedgerIndex(cx);
    testsupport::setRecordsPerPart(0);
    std::vector<std::string> cells;
    for (long long j = 0; j <= 7; ++j) {
      cells.push_back(state.ledgerIndex.filled(j) ? "filled" : "not filled");
      for (int c = 0; c <= 11; ++c) cells.emplace_back(state.ledgerIndex.at(j, c));
    }
    cells.push_back(readFile(indexPath()));
    return cells;
  };
  for (const auto& c : cases) {
    const std::vector<std::string> one = load(c.file, 0);
    for (long long perPart : {1, 2}) EXPECT_EQ(load(c.file, perPart), one) << c.what << ", " << perPart;
  }
}

// A proven index file is read as its bytes come on a share: in pieces that cut its lines, values
// and line ends anywhere, the rows and whether the file is taken are those of a whole reading.
TEST_F(LedgerIndexTest, AnIndexFileReadAsItComesGivesTheRowsOfAWholeReading) {
  for (const char* m : {"A001", "B002", "C003", "D004", "E005"}) appendMachine(m);
  const std::string ten = "\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\"";
  const auto lines = [&](const std::string& middle) {
    return line("L1") + line("L2") + middle + line("L4") + line("L5");
  };
  const std::string files[] = {
      lines(line("L3")),
      lines(" 1 ,2,\"3\" , 4,5,6,7,8,9,10\n"),
      lines("\"1\",2,3,4,5\r6,7,8,9,10\r\n"),
      lines(ten + ",\"11\"\r\n"),
      lines("\"" + std::string(300, 'x') + "\",2,3,4\r\n5,6,7,8,9,\"" + std::string(300, 'y') + "\"\r\n"),
      lines(line("L3")).substr(0, lines(line("L3")).size() - 2),
      line("L1") + line("L2") + line("L3"),
  };
  const auto load = [&](const std::string& file, std::size_t piece) {
    testsupport::writeProvenLedgerIndex(dataFolder, file);
    state.ledgerIndex = {};
    {
      const testsupport::ReadInPieces pieces(piece);
      loadLedgerIndex(cx);
    }
    std::vector<std::string> cells;
    for (long long j = 0; j <= 7; ++j)
      for (int c = 0; c <= 11; ++c) cells.emplace_back(std::as_const(state.ledgerIndex).at(j, c));
    cells.push_back(readFile(indexPath()));
    return cells;
  };
  for (const std::string& file : files) {
    const std::vector<std::string> whole = load(file, 0);
    for (std::size_t piece : {1u, 2u, 7u, 64u}) EXPECT_EQ(load(file, piece), whole) << file << ", " << piece;
  }
  EXPECT_EQ(load(files[0], 3)[1 * 12 + 1], "L1") << "a file as written is taken";
}

// A page saved without a change to its indexed fields leaves the index file as it was (the same
// file, not a copy), told by its proof, not by reading it; a change is written over as before,
// and a file no proof names (written by hand, say) is made again from the ledger by its next
// reader.
TEST_F(LedgerIndexTest, AStoredRowThatChangesNoLineLeavesTheFileAsItWas) {
  for (const char* m : {"A001", "B002", "C003"}) appendMachine(m);
  ASSERT_TRUE(rebuildLedgerIndexFile(cx));
  const platform::FileStamp written = platform::fileStamp(indexPath());
  ASSERT_TRUE(storeLedgerIndexRow(cx, 2));
  EXPECT_EQ(platform::fileStamp(indexPath()), written);

  LedgerRecord r;
  r.setField(ledgerField::machineNo, "B222");
  platform::RecordFile f;
  f.open(ledgerPath(), LedgerRecord::kLength);
  f.write(2, r.bytes());
  f.close();
  ASSERT_TRUE(storeLedgerIndexRow(cx, 2));
  EXPECT_NE(platform::fileStamp(indexPath()), written);
  EXPECT_EQ(readFile(indexPath()),
            line("A001") + "\"B222\",\"\",\"\",\"\",\"\",\"\",\"0\",\"\",\"\",\"\"\r\n" + line("C003"));

  const std::string bLine = "\"B222\",\"\",\"\",\"\",\"\",\"\",\"0\",\"\",\"\",\"\"\r\n";
  writeFile(indexPath(), line("A001", "第九工場") + bLine + line("C003", "第九工場"));
  ASSERT_TRUE(storeLedgerIndexRow(cx, 3));
  loadLedgerIndex(cx);
  EXPECT_EQ(state.ledgerIndex.at(1, 2), "第一工場");
  EXPECT_EQ(readFile(indexPath()), line("A001") + bLine + line("C003"));
}

// Two other PCs store index rows after this program's save, and the file then has the stamp this
// program saw after its save again (its inode back, the same size, its time put back as a copy
// that keeps times, or a clock that keeps seconds, leaves it). The next save of this program
// still reads the file first: their rows stay.
TEST_F(LedgerIndexTest, ASaveKeepsOtherPcsRowsThoughTheIndexHasTheStampItHadAfterOurSave) {
  testsupport::NoChangeTimes share;  // a time put back leaves the stamp as it was
  for (const char* m : {"A001", "B002", "C003", "D004"}) appendMachine(m);
  ASSERT_TRUE(rebuildLedgerIndexFile(cx));
  ASSERT_TRUE(storeLedgerIndexRow(cx, 1));
  const platform::FileStamp ours = platform::fileStamp(indexPath());
  const std::string keptName = dataFolder + "kept";  // holds our file's inode for its return
  std::filesystem::create_hard_link(indexPath(), keptName);

  const auto renumber = [&](long long n, const std::string& machineNo) {
    platform::RecordFile f;
    f.open(ledgerPath(), LedgerRecord::kLength);
    std::string bytes;
    f.read(n, bytes);
    LedgerRecord r;
    r.assign(bytes);
    r.setField(ledgerField::machineNo, machineNo);
    f.write(n, r.bytes());
  };
  const testsupport::UpdateLockWait patient(testsupport::kPatientUpdateLockWaitMs);  // turns, not waits, are tested
  testsupport::runInChildProcesses(2, [&](int pc) {
    ProgramState other;
    other.clientFolder = clientFolder;
    other.dataFolder = dataFolder;
    const Context otherCx{other, rt, clock, env};
    const long long n = 2 + pc;
    // As that PC's page save writes it: under the update lock.
    openLedgerFileQuietly(otherCx);
    updateLedgerRecord(other, n, [&](LedgerRecord& r) {
      r.setField(ledgerField::machineNo,
                 n == 2 ? "B222" : "C333");  // the same length: the index keeps its size
      return true;
    });
    if (!storeLedgerIndexRow(otherCx, n)) throw std::runtime_error("not stored");
  });
  const std::string theirs = readFile(indexPath());
  ASSERT_NE(theirs, readFile(keptName));
  writeFile(keptName, theirs);
  testsupport::setModifiedNs(keptName, ours.modifiedNs);
  std::filesystem::rename(keptName, indexPath());
  ASSERT_EQ(platform::fileStamp(indexPath()), ours);

  renumber(4, "D444");
  ASSERT_TRUE(storeLedgerIndexRow(cx, 4));
  EXPECT_EQ(readFile(indexPath()), line("A001") + line("B222") + line("C333") + line("D444"));
}

TEST_F(LedgerIndexTest, AnEmptyLedgerGivesAnEmptyFileAndLeavesTheTable) {
  state.ledgerIndex.row(1)[1] = "KEEP";
  writeFile(ledgerPath(), "");
  saveLedgerIndex(cx);
  EXPECT_EQ(readFile(indexPath()), "");
  loadLedgerIndex(cx);
  EXPECT_EQ(state.ledgerIndex.at(1, 1), "KEEP");
}

TEST_F(LedgerIndexTest, LookupResults) {
  for (const char* m : {"10", "11", "12", "13", "12"}) appendMachine(m);
  loadLedgerIndex(cx);
  struct Case {
    std::string key;
    int status;
    long long found;
    std::string text;
  } cases[] = {
      {"12", 2, 3, " 3"},  // the lower of two records with the same number
      {"13", 2, 4, " 4"},
      {"12 ", 1, 4, " 4"},  // a trailing blank does not match; the results stay
      {"99", 1, 4, " 4"},
  };
  for (const auto& c : cases) {
    state.keyWord = c.key;
    findLedgerByMachineNo(cx);
    EXPECT_EQ(state.lookupStatus, c.status) << c.key;
    EXPECT_EQ(state.foundLedgerNo, c.found) << c.key;
    EXPECT_EQ(state.resultText, c.text) << c.key;
  }
  EXPECT_EQ(rt.pointer, screen::MousePointer::Default);
}

TEST_F(LedgerIndexTest, AMachineAppendedByAnotherPCAfterTheLoadIsFound) {
  appendMachine("A001");
  loadLedgerIndex(cx);
  appendMachine("NEW9");  // another PC
  state.keyWord = "NEW9";
  findLedgerByMachineNo(cx);
  EXPECT_EQ(state.lookupStatus, 2) << "must not answer 'not in the ledger' and invite a duplicate";
  EXPECT_EQ(state.foundLedgerNo, 2);
  EXPECT_EQ(state.ledgerIndex.at(2, 8), " 2");
}

// An import or a painting looks up thousands of machines in one user event: the ledger is counted
// at the first lookup of the event only. The next event, and any lookup outside events, counts
// again and finds what another PC appended; a record this program appends is found at once.
TEST_F(LedgerIndexTest, TheLedgerIsCountedOncePerUserEventAndAgainInTheNext) {
  EventRuntime events;
  const Context ecx{state, events, clock, env};
  appendMachine("A001");
  loadLedgerIndex(ecx);
  const auto lookUp = [&](const char* machineNo) {
    state.keyWord = machineNo;
    findLedgerByMachineNo(ecx);
    return state.lookupStatus == 2 ? state.foundLedgerNo : 0;
  };
  events.token = 7;
  EXPECT_EQ(lookUp("A001"), 1);
  appendMachine("B002");  // another PC, within the event
  EXPECT_EQ(lookUp("B002"), 0) << "counted once in the event";
  events.token = 8;
  EXPECT_EQ(lookUp("B002"), 2) << "the next event sees the other PC's machine";
  state.ledgerRecord.clear();
  state.ledgerRecord.setField(ledgerField::machineNo, "C003");
  appendLedgerRecord(state);  // this program, within the same event
  EXPECT_EQ(lookUp("C003"), 3);
  events.token = 0;
  EXPECT_EQ(lookUp("A001"), 1);
  appendMachine("D004");
  EXPECT_EQ(lookUp("D004"), 4) << "outside events every lookup counts";
}

// The lookup answers from a map of the lowest row per machine number; every way the index
// changes must reach it, and a row whose record does not hold the machine never answers. Each
// step changes the index (and the ledger, as a screen storing a record does) and then looks up
// several numbers (0: not found).
TEST_F(LedgerIndexTest, TheLookupFollowsEveryChangeOfTheIndex) {
  for (const char* m : {"10", "11", "12", "13", "12"}) appendMachine(m);
  loadLedgerIndex(cx);  // no file yet: built and saved
  auto& ix = state.ledgerIndex;
  const auto setMachine = [&](long long j, const std::string& machineNo) {
    LedgerRecord r;
    r.setField(ledgerField::machineNo, machineNo);
    platform::RecordFile f;
    f.open(ledgerPath(), LedgerRecord::kLength);
    f.write(j, r.bytes());
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::pair<std::string, long long>> lookups;
  } steps[] = {
      {"after the first build", [] {}, {{"12", 3}, {"10", 1}, {"99", 0}}},
      {"a rebuild after another PC rewrote record 3",
       [&] {
         setMachine(3, "30");
         buildLedgerIndex(cx);
       },
       {{"12", 5}, {"30", 3}}},
      {"a load of a file with other numbers than the ledger's builds the index again",
       [&] {
         writeFile(indexPath(), line("A") + line("B") + line("A") + line("C") + line("D"));
         loadLedgerIndex(cx);
       },
       {{"A", 0}, {"D", 0}, {"12", 5}, {"30", 3}, {"10", 1}}},
      {"a screen stores the lowest of two rows",
       [&] {
         setMachine(1, "12");
         ix.row(1)[1] = "12";
       },
       {{"12", 1}, {"10", 0}}},
      {"a screen gives a lower row a number",
       [&] {
         setMachine(2, "30");
         ix.row(2)[1] = "30";
       },
       {{"30", 2}, {"11", 0}}},
      {"a screen blanks a row",
       [&] {
         setMachine(4, "");
         ix.row(4)[1] = "";
       },
       {{"13", 0}}},
      {"a screen stores the row of a record not yet written", [&] { ix.row(6)[1] = "NEW"; }, {{"NEW", 0}}},
      {"the record is appended, by this PC or another",
       [&] {
         appendMachine("NEW");
         appendMachine("B");
         appendMachine("D");
       },
       {{"NEW", 6}, {"B", 7}, {"D", 8}}},
      {"row 0 is no record", [&] { ix.row(0)[1] = "D"; }, {{"D", 8}}},
      {"a row whose record holds another machine is built again from the ledger",
       [&] { ix.row(1)[1] = "B"; },
       {{"B", 7}, {"12", 1}}},
  };
  for (const Step& step : steps) {
    step.change();
    for (const auto& [key, row] : step.lookups) {
      state.keyWord = key;
      state.foundLedgerNo = -1;
      findLedgerByMachineNo(cx);
      EXPECT_EQ(state.lookupStatus, row ? 2 : 1) << step.what << ": " << key;
      EXPECT_EQ(state.foundLedgerNo, row ? row : -1) << step.what << ": " << key;
    }
  }
}

// Another PC holds the update lock through a long step. A lookup that finds no index standing (its
// proof taken off), or a row whose record holds another machine (the last guard), makes the rows
// in memory and answers: it waits once in the user event for the lock it does not get, throws
// nothing (no step of the user's to tell of) and saves nothing.
TEST_F(LedgerIndexTest, ALookupDuringAnotherPcsLongStepMakesItsRowsUnsavedWaitingOnce) {
  const struct {
    const char* what;
    std::function<void()> meanwhile;
  } cases[] = {
      {"the index's proof taken off",
       [&] {
         removeStoredProof(state, kLedgerIndexFile);
         state.ledgerIndex = {};  // a run that holds no rows
         state.ledgerIndexProof = {};
       }},
      {"a row whose record holds another machine", [&] { state.ledgerIndex.row(1)[1] = "B002"; }},
  };
  const std::string proofPath = dataFolder + "Ma機器番号.src";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(ledgerPath());
    appendMachine("A001");
    appendMachine("B002");
    loadLedgerIndex(cx);  // built and saved
    c.meanwhile();
    const std::string index = readFile(indexPath());
    const bool proofThere = platform::fileExists(proofPath);
    const std::string proof = proofThere ? readFile(proofPath) : "";
    const testsupport::UpdateLockWait wait(200);
    int waits = 0;
    std::vector<long long> found;
    {
      const testsupport::UpdateLockHeldElsewhere otherPc(updateLockPath(state));
      beginUserEvent(state);
      const platform::LockWaitNotice counted([&](bool waiting) { waits += waiting ? 1 : 0; });
      for (const char* machineNo : {"B002", "A001"}) {
        state.keyWord = machineNo;
        EXPECT_NO_THROW(findLedgerByMachineNo(cx)) << machineNo;
        found.push_back(state.lookupStatus == 2 ? state.foundLedgerNo : 0);
      }
    }
    EXPECT_EQ(found, (std::vector<long long>{2, 1}));
    EXPECT_EQ(waits, 1) << "a reader waits once in an event for a lock it does not get";
    EXPECT_EQ(readFile(indexPath()), index) << "nothing saved without the lock";
    EXPECT_EQ(platform::fileExists(proofPath), proofThere);
    if (proofThere) {
      EXPECT_EQ(readFile(proofPath), proof);
    }
  }
}

// The index stands for the ledger it was made from, whatever its save did and whatever other PCs
// did: after another PC's sort register (a new file renamed in), rows held in memory are loaded
// again; an index file of the old order (a save after the rename that failed, a run killed before
// it) is built again at its load; and a register removes the old file before its rename, so a
// failed save leaves none.
TEST_F(LedgerIndexTest, NoLookupAnswersFromRowsOfTheLedgersOldOrder) {
  const std::vector<std::string> order = {"M-3", "M-1", "M-2"};
  const auto sortedByAnotherPc = [&] {
    // The other PC's register: the sorted file renamed in, the old one kept as its backup.
    std::string sorted;
    for (const char* m : {"M-1", "M-2", "M-3"}) {
      LedgerRecord r;
      r.setField(ledgerField::machineNo, m);
      sorted += r.bytes();
    }
    platform::writeWholeFile(ledgerPath() + ".new", sorted);
    platform::keepBackup(ledgerPath(), ledgerPath() + ".bak");
    platform::renameFile(ledgerPath() + ".new", ledgerPath());
  };
  const auto lookUp = [&](const char* machineNo) {
    state.keyWord = machineNo;
    findLedgerByMachineNo(cx);
    return state.lookupStatus == 2 ? state.foundLedgerNo : 0;
  };
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "the old index file loaded" : "rows held in memory");
    std::filesystem::remove(ledgerPath());
    std::filesystem::remove(indexPath());
    for (const std::string& m : order) appendMachine(m);
    loadLedgerIndex(cx);
    ASSERT_EQ(lookUp("M-3"), 1);
    const std::string oldIndex = platform::readWholeFile(indexPath());
    sortedByAnotherPc();
    if (fromFile) {
      state.ledgerIndex = {};
      loadLedgerIndex(cx);
      EXPECT_EQ(state.ledgerIndex.at(1, 1), "M-1") << "the old order's file was taken";
    }
    EXPECT_EQ(lookUp("M-3"), 3);
    EXPECT_EQ(lookUp("M-1"), 1);
    EXPECT_NE(platform::readWholeFile(indexPath()), oldIndex) << "the index file is the new order's";
  }
  // Rows of the old order are never saved over the new ledger's file either.
  platform::writeWholeFile(indexPath(), line("M-1") + line("M-2") + line("M-3"));
  const std::string current = platform::readWholeFile(indexPath());
  std::filesystem::remove(ledgerPath() + ".bak");
  sortedByAnotherPc();  // the same order again, a file of its own
  EXPECT_FALSE(saveLedgerIndex(cx));
  EXPECT_EQ(platform::readWholeFile(indexPath()), current);
}

// A page whose correction another PC's write refused: its machine is found on the page itself, at
// the place a sort moved it to, or nowhere once a delete took it, whatever index rows this PC held.
TEST_F(LedgerIndexTest, TheMachineOfARefusedPageIsFoundWhereItStandsNow) {
  const auto replaceLedger = [&](const std::vector<std::string>& machineNos) {
    std::string bytes;
    for (const std::string& m : machineNos) {
      LedgerRecord r;
      r.setField(ledgerField::machineNo, m);
      bytes += r.bytes();
    }
    platform::writeWholeFile(ledgerPath() + ".new", bytes);
    platform::renameFile(ledgerPath() + ".new", ledgerPath());
  };
  const auto renumber = [&](long long n, const std::string& machineNo) {
    platform::RecordFile f;
    f.open(ledgerPath(), LedgerRecord::kLength);
    std::string record;
    f.read(n, record);
    record.replace(0, LedgerRecord::kFieldWidth, LedgerRecord::kFieldWidth, ' ');
    record.replace(0, machineNo.size(), machineNo);
    f.write(n, record);
  };
  const struct {
    const char* what;
    std::string machineNo;
    long long page;
    std::function<void()> otherPc;
    long long now;
  } cases[] = {
      {"still on its page, another page renumbered", "M-3", 1, [&] { renumber(2, "M-9"); }, 1},
      {"moved by a sort", "M-3", 1,
       [&] {
         replaceLedger({"M-1", "M-2", "M-3"});
       },
       3},
      {"taken out by a delete", "M-3", 1,
       [&] {
         replaceLedger({"M-1", "M-2"});
       },
       0},
      {"a second page of it lower down", "M-2", 3, [&] { renumber(1, "M-2"); }, 3},
      {"a page without a number", "", 2, [&] { renumber(2, ""); }, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(ledgerPath());
    std::filesystem::remove(indexPath());
    for (const char* m : {"M-3", "M-1", "M-2"}) appendMachine(m);
    loadLedgerIndex(cx);
    c.otherPc();
    state.files.reopenAtNextUse();  // the user's next step: a new event
    EXPECT_EQ(ledgerPageOfMachineNow(cx, c.machineNo, c.page), c.now);
  }
}

// Many rows changed at once (a sort, a delete, a rebuild over a changed ledger) and single rows
// changed back and forth: the map always gives what a search of every row gives.
TEST_F(LedgerIndexTest, TheMapAgreesWithASearchOfEveryRowThroughAnyWrites) {
  LedgerIndex ix;
  std::mt19937 random(14);
  const std::string keys[] = {"", "A", "B", "C", "D"};
  auto key = [&] { return keys[random() % 5]; };
  auto search = [&](const std::string& k) {
    for (long long j = 1; j <= LedgerIndex::kLastRow; ++j)
      if (ix.at(j, 1) == k) return j;
    return 0LL;
  };
  for (int round = 0; round < 60; ++round) {
    const int writes = round % 10 == 9 ? 6000 : static_cast<int>(random() % 8);
    for (int w = 0; w < writes; ++w) {
      const long long j = writes > 100 ? w : static_cast<long long>(random() % 40);
      ix.row(j)[1] = key();
    }
    for (const char* k : {"A", "B", "C", "D"}) ASSERT_EQ(ix.lowestRowOf(k), search(k)) << round << k;
  }
}

// Thousands of distinct numbers over rows far apart: the map grows and its entries meet, and still
// gives what a search of every row gives.
TEST_F(LedgerIndexTest, TheMapOfManyNumbersAgreesWithASearchOfEveryRow) {
  LedgerIndex ix;
  std::mt19937 random(57);
  std::vector<long long> rows;
  auto key = [&] { return "M" + std::to_string(random() % 3000); };
  for (int round = 0; round < 12; ++round) {
    const int writes = round == 0 ? 2500 : round % 4 == 3 ? 5000 : 1500;
    for (int w = 0; w < writes; ++w) {
      const long long j = 1 + static_cast<long long>(random() % 20000);
      ix.row(j)[1] = random() % 50 == 0 ? std::string() : key();
      rows.push_back(j);
    }
    std::map<std::string, long long> lowest;
    for (long long j : rows)
      if (const std::string_view k = std::as_const(ix).at(j, 1); !k.empty())
        if (auto [it, added] = lowest.try_emplace(std::string(k), j); !added)
          it->second = std::min(it->second, j);
    for (int probe = 0; probe < 3000; ++probe) {
      const std::string k = "M" + std::to_string(probe);
      const auto it = lowest.find(k);
      ASSERT_EQ(ix.lowestRowOf(k), it == lowest.end() ? 0 : it->second) << round << " " << k;
    }
  }
}

// Rows taken packed read back as given; a write to one gives it texts of its own and keeps the
// rest of it, a copy keeps what it read, and the map follows both kinds of row.
TEST(LedgerIndexPackedRows, ReadBackAndAWriteKeepsTheRestOfTheRow) {
  LedgerIndex ix;
  ix.row(6)[1] = "OLD";                 // a row past those taken, emptied by them
  ASSERT_EQ(ix.lowestRowOf("OLD"), 6);  // the map made before the rows are taken
  LedgerIndex::PackedRows rows(3, 64);
  EXPECT_TRUE(rows.addCp932(1, platform::toCp932("機器Ａ")));
  EXPECT_TRUE(rows.addCp932(2, platform::toCp932("第一工場")));
  EXPECT_TRUE(rows.addText(8, " 1"));
  EXPECT_FALSE(rows.addText(7, "0")) << "a column below one given";
  EXPECT_FALSE(rows.addText(12, "x")) << "no column 12";
  rows.endRow();
  rows.endRow();  // a row of empty texts
  EXPECT_TRUE(rows.addText(11, "最後"));
  rows.endRow();
  ASSERT_EQ(rows.rowsDone(), 3);
  ix.takeRows(std::move(rows));
  const LedgerIndex& read = ix;
  const std::vector<std::pair<int, std::string>> row1 = {{0, ""}, {1, "機器Ａ"}, {2, "第一工場"}, {3, ""},
                                                         {7, ""}, {8, " 1"},     {9, ""},         {11, ""}};
  for (const auto& [c, text] : row1) EXPECT_EQ(read.at(1, c), text) << c;
  for (int c = 0; c <= 11; ++c) EXPECT_EQ(read.at(2, c), "") << c;
  EXPECT_EQ(read.at(3, 11), "最後");
  EXPECT_EQ(read.at(3, 10), "");
  EXPECT_TRUE(read.filled(2));
  EXPECT_FALSE(read.filled(4));
  EXPECT_FALSE(read.filled(6));
  EXPECT_EQ(read.at(6, 1), "");
  EXPECT_EQ(ix.lowestRowOf("OLD"), 0) << "the map made again for the rows taken";
  EXPECT_THROW(read.at(1, 12), std::out_of_range);
  EXPECT_THROW(read.at(50011, 1), std::out_of_range);

  const LedgerIndex copy = ix;
  ix.row(1)[2] = "変えた";
  EXPECT_EQ(read.at(1, 1), "機器Ａ");
  EXPECT_EQ(read.at(1, 2), "変えた");
  EXPECT_EQ(read.at(1, 8), " 1");
  EXPECT_EQ(copy.at(1, 2), "第一工場");

  EXPECT_EQ(ix.lowestRowOf("機器Ａ"), 1);
  ix.row(3)[1] = "機器Ａ";
  EXPECT_EQ(ix.lowestRowOf("機器Ａ"), 1);
  ix.row(1)[1] = "B";
  EXPECT_EQ(ix.lowestRowOf("機器Ａ"), 3);
  EXPECT_EQ(ix.lowestRowOf("B"), 1);

  // Rows made for a walk keep the texts they hold until it writes them; a copy keeps the block
  // its rows lie in.
  ix.makeRows(5);
  EXPECT_EQ(read.at(3, 11), "最後");
  EXPECT_FALSE(read.filled(5));
  EXPECT_EQ(copy.at(1, 1), "機器Ａ");
  EXPECT_EQ(copy.at(3, 11), "最後");
}

// A row longer than a row can hold, and rows past the last one, are refused as they come.
TEST(LedgerIndexPackedRows, RefuseWhatARowCannotHold) {
  LedgerIndex::PackedRows rows(2, 70000);
  EXPECT_TRUE(rows.addText(1, std::string(40000, 'a')));
  EXPECT_FALSE(rows.addText(2, std::string(30000, 'b'))) << "over 64 KiB in a row";
  EXPECT_TRUE(rows.addText(2, std::string(20000, 'b')));
  rows.endRow();
  EXPECT_FALSE(rows.addCp932(1, std::string(60000, 'c'))) << "past the room the rows were made with";
  LedgerIndex::PackedRows many(LedgerIndex::kLastRow, 0);
  for (long long j = 1; j <= LedgerIndex::kLastRow; ++j) many.endRow();
  EXPECT_FALSE(many.addText(1, "")) << "no row past 50010";
  LedgerIndex ix;
  ix.takeRows(std::move(rows));
  EXPECT_EQ(std::as_const(ix).at(1, 2).size(), 20000u);
}

// Rows added one by one, each followed by a lookup (a screen registering machine after machine):
// the map takes each row as it comes and grows past the size it was made for.
TEST_F(LedgerIndexTest, TheMapTakesRowsAddedOneByOne) {
  LedgerIndex ix;
  std::map<std::string, long long> lowest;
  for (long long j = 1; j <= 3000; ++j) {
    const std::string k = "N" + std::to_string(j % 1700);
    ix.row(j)[1] = k;
    lowest.try_emplace(k, j);
    const std::string probe = "N" + std::to_string((j * 7) % 1800);
    const auto it = lowest.find(probe);
    ASSERT_EQ(ix.lowestRowOf(probe), it == lowest.end() ? 0 : it->second) << j << " " << probe;
  }
}

TEST_F(LedgerIndexTest, ABlankNumberFindsTheFirstBlankRowAndMarksNoRowFilled) {
  appendMachine("A001");
  appendMachine("");
  appendMachine("C003");
  buildLedgerIndex(cx);
  state.keyWord = "";
  findLedgerByMachineNo(cx);
  EXPECT_EQ(state.foundLedgerNo, 2);

  // Rows never written read blank too: a table that covers the ledger without holding its rows
  // (record 1 blanked by another PC, as the lookup reads it to see).
  {
    platform::RecordFile f;
    f.open(ledgerPath(), LedgerRecord::kLength);
    f.write(1, LedgerRecord().bytes());
  }
  state.ledgerIndex = {};
  state.ledgerIndex.rowsCovered = 3;
  proveLedgerIndexRowsByReading(state);
  findLedgerByMachineNo(cx);
  EXPECT_EQ(state.lookupStatus, 2);
  EXPECT_EQ(state.foundLedgerNo, 1);
  EXPECT_FALSE(state.ledgerIndex.filled(1)) << "a save would write it as quoted blanks";
}

TEST_F(LedgerIndexTest, TheBusyPointerShowsWhileTheIndexIsBuilt) {
  state.clientSettings[client::dataFolderPath] = root + "/gone/";
  state.dataFolder = root + "/gone/";
  std::vector<screen::MousePointer> during;
  rt.onBox = [&](const auto&) { during.push_back(rt.pointer); };
  rt.expect("登録確認", msg::missingLedgerFileMessage(root + "/gone/Ma設備台帳.dat"));
  buildLedgerIndex(cx);
  ASSERT_EQ(during.size(), 1u);
  EXPECT_EQ(during[0], screen::MousePointer::Busy);
  EXPECT_EQ(rt.pointer, screen::MousePointer::Default);
}

}  // namespace
}  // namespace store
