// A registration and the update lock that other PCs wait for: a refusal is told only once the lock
// is let go.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "history/history_registration_texts.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "registration_fixture.h"
#include "store/messages.h"
#include "store/paths.h"
#include "support/record_bytes.h"

namespace history::testing {
namespace {

using RegistrationLock = RegistrationTest;

const std::string kLockBoxTitle = "保全履歴管理確認";

// Whether another PC's step could take the update lock now, without waiting.
bool updateLockFreeForAnotherPc(const std::string& lockPath) {
  platform::testing::setUpdateLockWaitMs(0);
  bool took = false;
  std::thread([&] {
    try {
      const platform::UpdateLock lock(lockPath);
      took = true;
    } catch (const platform::FileError&) {
    }
  }).join();
  platform::testing::setUpdateLockWaitMs(-1);
  return took;
}

// Each refusal of a registration (another PC's sort moved the job, another PC changed the record,
// the write failed) is shown while another PC can take the lock, and nothing is written.
TEST_F(RegistrationLock, ARefusalIsShownOnlyOnceTheLockIsLetGo) {
  const std::size_t len = store::HistoryRecord::kLength;
  const struct {
    const char* what;
    bool newPage;
    std::function<void()> meanwhile;
    std::function<std::string()> told;
  } cases[] = {
      {"moved by another PC's sort", false,
       [&] {
         const std::string file = platform::readWholeFile(historyPath());
         std::string reversed;
         for (std::size_t n = 5; n >= 1; --n) reversed += file.substr((n - 1) * len, len);
         platform::writeWholeFile(historyPath() + ".new", reversed);
         platform::renameFile(historyPath() + ".new", historyPath());
       },
       [] { return text::jobMovedMeanwhile(4); }},
      {"changed by another PC", false,
       [&] {
         testsupport::rewriteRecord(historyPath(), len, 2, [](std::string& r) {
           r.replace(store::HistoryRecord::text60Offset(1), 5, "OTHER");
         });
       },
       [&] { return store::msg::recordChangedMeanwhile(historyPath()); }},
      {"a correction whose write fails", false,
       [] { platform::testing::failNth(platform::testing::FaultOp::Write, 1, ENOSPC); },
       [&] { return text::registrationFailed(historyPath()); }},
      {"a new page whose write fails", true,
       [] { platform::testing::failNth(platform::testing::FaultOp::Write, 1, ENOSPC); },
       [&] { return text::registrationFailed(historyPath()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    writeShared({});
    addHistories(5);
    start();
    HistoryEntryScreen& f = c.newPage ? open(0) : open(81, 2);
    if (c.newPage) f.Command21.click();
    fillRequired("件名2 訂正");
    c.meanwhile();
    const std::string before = platform::readWholeFile(historyPath());
    messages.expect(kLockBoxTitle, c.told());
    std::vector<bool> freeWhileShown;
    messages.onShow = [&](std::string_view) {
      freeWhileShown.push_back(updateLockFreeForAnotherPc(store::updateLockPath(state())));
    };
    f.Command5.click();
    messages.onShow = nullptr;
    platform::testing::clearFaults();
    EXPECT_EQ(freeWhileShown, std::vector<bool>{true});
    EXPECT_EQ(platform::readWholeFile(historyPath()), before);
    EXPECT_EQ(state().historyEntry[hf::subject], "件名2 訂正") << "the page keeps its edit";
    EXPECT_EQ(state().modifiedFlag, 1);
  }
}

}  // namespace
}  // namespace history::testing
