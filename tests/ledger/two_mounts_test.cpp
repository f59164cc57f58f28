// Two PCs mount one share, each giving its files device and inode numbers of its own: the derived
// files one PC saved are taken by the other's openings as they are, with no walk of a record
// file, and the first PC's rows still stand afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ledger_fixture.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "store/derived_proof.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/simple_history_cache.h"
#include "store/text_routines.h"
#include "support/pc_run.h"

namespace ledger::testing {
namespace {

// For its scope, this thread sees the share as another PC's mount numbers it.
struct OtherMount {
  OtherMount() { platform::testing::playMount(1); }
  ~OtherMount() { platform::testing::playMount(0); }
  OtherMount(const OtherMount&) = delete;
  OtherMount& operator=(const OtherMount&) = delete;
};

class TwoMounts : public LedgerScreenTest {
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

}  // namespace
}  // namespace ledger::testing
