// Two PCs mount one share, each giving its files device and inode numbers of its own: the derived
// files one PC saved are taken by the other's openings as they are, with no walk of a record
// file, and the first PC's rows still stand afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ledger/ledger_entry_texts.h"
#include "ledger_entry_fixture.h"
#include "platform/cp932.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "store/derived_proof.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/simple_history_cache.h"
#include "store/text_routines.h"
#include "support/pc_run.h"
#include "support/share_client.h"

namespace ledger::testing {
namespace {

using testsupport::OtherMount;

class TwoMounts : public LedgerEntryTest {
 protected:
  // Record bytes the process read while step ran.
  static std::uint64_t recordBytesReadBy(const std::function<void()>& step) {
    const std::uint64_t before = platform::testing::recordBytesRead();
    step();
    return platform::testing::recordBytesRead() - before;
  }
};

TEST_F(TwoMounts, AnotherMountsOpeningsTakeTheDerivedFilesThisPcSaved) {
  addLedgers(200);
  addHistories(200);
  writeLedgerShared();
  start();
  // This PC saves both derived files: the ledger screen's opening the index, a cache opening the
  // simple-history cache.
  open();
  app->screens().dispatch([&] { ASSERT_TRUE(store::ensureSimpleHistoryCache(app->context())); });
  store::ProgramState folder;
  folder.dataFolder = dataFolder;
  ASSERT_TRUE(store::readStoredProof(folder, store::kLedgerIndexFile));
  ASSERT_TRUE(store::readStoredProof(folder, store::kHistoryCacheFile));
  const platform::FileStamp ledgerHere = platform::fileStamp(ledgerPath());
  const std::string indexBytes = platform::readWholeFile(indexPath());
  const std::string cacheBytes =
      platform::readWholeFile(store::derivedPathOf(folder, store::kHistoryCacheFile));

  std::uint64_t ledgerOpening = 0, cacheOpening = 0;
  {
    const OtherMount mount;
    ASSERT_NE(platform::fileStamp(ledgerPath()).device, ledgerHere.device) << "the mount is another";
    testsupport::PcRun other(root.path(), 2, dataFolder, clock);
    app::OrvaApp& o = other.app();
    ledgerOpening = recordBytesReadBy([&] {
      o.screens().dispatch([&] {
        store::loadSharedSettingsWithRetry(o.context());
        o.state().callerMode = 0;
        o.screens().show(store::window::ledger);
      });
    });
    EXPECT_EQ(store::cutAtNulAndTrim(o.state().ledgerRecord.field(lf::machineNo)), "M-200");
    o.screens().dispatch([&] {
      o.state().keyWord = "M-150";
      store::findLedgerByMachineNo(o.context());
    });
    EXPECT_EQ(o.state().foundLedgerNo, 150);
    cacheOpening = recordBytesReadBy(
        [&] { o.screens().dispatch([&] { ASSERT_TRUE(store::ensureSimpleHistoryCache(o.context())); }); });
    EXPECT_EQ(o.state().simpleHistoryCache.at(200, store::SimpleHistoryCache::kLastColumn), "件名200");
    other.expectNoMessage();
  }
  const auto ledgerSize = static_cast<std::uint64_t>(platform::fileSize(ledgerPath()));
  const auto historySize = static_cast<std::uint64_t>(platform::fileSize(historyPath()));
  EXPECT_LT(ledgerOpening, ledgerSize / 20) << "the ledger screen's opening walked a record file";
  EXPECT_LT(cacheOpening, historySize / 20) << "the cache opening walked the history";
  EXPECT_EQ(platform::readWholeFile(indexPath()), indexBytes);
  EXPECT_EQ(platform::readWholeFile(store::derivedPathOf(folder, store::kHistoryCacheFile)), cacheBytes);

  // Nor does this PC make them again after the other's openings.
  const std::uint64_t lookup = recordBytesReadBy([&] {
    app->screens().dispatch([&] {
      state().keyWord = "M-150";
      store::findLedgerByMachineNo(app->context());
      ASSERT_TRUE(store::ensureSimpleHistoryCache(app->context()));
    });
  });
  EXPECT_EQ(state().foundLedgerNo, 150);
  EXPECT_LE(lookup, 2 * static_cast<std::uint64_t>(store::LedgerRecord::kLength));
}

// A new ledger renamed in under this PC's open file, on a share whose client answers for an open
// file by its name: another PC's sort register killed before it saved the derived files (their
// proofs gone, records reordered), or a backup of the same bytes put back by rename. This PC's next
// lookup opens the machine's own page from the file at the path, the index it makes and saves
// is that file's, and a page save lands in that file, not in the one it replaced.
TEST_F(TwoMounts, AfterANewLedgerWasRenamedInThisPcReadsAndWritesTheFileAtThePath) {
  const struct {
    const char* what;
    bool reordered;
  } cases[] = {{"a sort register killed before its derived files", true},
               {"a backup put back by rename", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    addLedgers(200);
    writeLedgerShared();
    start();
    const testsupport::PlayedShare share(true);
    LedgerScreen& f = open(21, 150);
    ASSERT_EQ(f.Label5.caption, " P-150");
    const auto save = [&](const std::string& edit) {
      f.f1Grid1.click(3, 1);
      typeAndEnter(f.Text1, edit);
      messages.expect("登録確認", std::string(text::saveEditedQuestion), screen::vbYes);
      f.Command5.click();
      EXPECT_EQ(ledgerAt(150).calendarContent(3), edit) << "written to the file at the path";
    };
    save("点検");  // the ledger stays open under its slot
    std::string renamed;
    for (long long k = 1; k <= 200; ++k) renamed += ledgerRecordBytes(c.reordered ? 201 - k : k);
    platform::writeWholeFile(ledgerPath() + ".new", renamed);
    if (c.reordered) {
      platform::deleteFile(dataFolder + std::string(store::fileName::ledgerIndexProof));
      platform::deleteFile(indexPath());
    }
    platform::renameFile(ledgerPath() + ".new", ledgerPath());

    app->screens().dispatch([&] {
      state().keyWord = "M-150";
      store::findLedgerByMachineNo(app->context());
    });
    const long long page = c.reordered ? 51 : 150;
    EXPECT_EQ(state().foundLedgerNo, page);
    if (c.reordered) {  // the backup put back holds M-150 where the old file did: nothing to tell
      const std::string lines = platform::fromCp932(platform::readWholeFile(indexPath()));
      std::size_t at = 0;
      for (long long j = 1; j < page; ++j) at = lines.find('\n', at) + 1;
      EXPECT_EQ(lines.substr(at, 8), "\"M-150\",") << "the index saved is the file's at the path";
    }

    if (!c.reordered) save("再点検");
    app.reset();
  }
}

}  // namespace
}  // namespace ledger::testing
