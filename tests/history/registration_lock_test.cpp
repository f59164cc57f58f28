// A registration and the update lock that other PCs wait for: a refusal is told only once the lock
// is let go, and a lock another PC holds past the wait is told with the page's edit kept.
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
#include "support/child_processes.h"
#include "support/record_bytes.h"

namespace history::testing {
namespace {

using RegistrationLock = RegistrationTest;

const std::string kLockBoxTitle = "保全履歴管理確認";

// Whether another PC's step could take the update lock now, without waiting.
bool updateLockFreeForAnotherPc(const std::string& lockPath) {
  const testsupport::UpdateLockWait noWait(0);
  bool took = false;
  std::thread([&] {
    try {
      const platform::UpdateLock lock(lockPath);
      took = true;
    } catch (const platform::FileError&) {
    }
  }).join();
  return took;
}

// Each refusal of a registration (another PC's sort moved the job, another PC changed the record,
// the write failed) is shown while another PC can take the lock, and nothing is written.
TEST_F(RegistrationLock, ARefusalIsShownOnlyOnceTheLockIsLetGo) {
  const std::size_t len = store::HistoryRecord::kLength;
  // A full disk is told as that, the edits kept.
  const auto diskFullText = [&] {
    return store::msg::lines(
        {store::msg::diskFull(text::registrationStep, dataFolder), store::msg::notRegisteredEditsKept});
  };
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
       [&] { return diskFullText(); }},
      {"a new page whose write fails", true,
       [] { platform::testing::failNth(platform::testing::FaultOp::Write, 1, ENOSPC); },
       [&] { return diskFullText(); }},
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

// Another PC holds the update lock past the wait: the registration shows the busy pointer while it
// waits, then says that it was given up because of the other PC, with nothing written, the page
// new or the correction as it was, and its edit kept; once the other PC lets go it registers.
TEST_F(RegistrationLock, ALockHeldElsewherePastTheWaitIsToldWithTheEditKept) {
  const testsupport::UpdateLockWait wait(300);
  for (bool newPage : {true, false}) {
    SCOPED_TRACE(newPage ? "new page" : "correction");
    freshCaseFolder();
    writeShared({});
    addHistories(5);
    start();
    HistoryEntryScreen& f = newPage ? open(0) : open(81, 2);
    if (newPage) f.Command21.click();
    if (!newPage) addLedger("M-100");  // in this case's folder: registered, the machine is asked about
    fillRequired("件名 訂正");
    const std::string before = platform::readWholeFile(historyPath());
    std::vector<screen::MousePointer> pointers;
    app->screens().onMousePointerChanged = [&](screen::MousePointer p) { pointers.push_back(p); };
    {
      const testsupport::UpdateLockHeldElsewhere otherPc(store::updateLockPath(state()));
      messages.expect(kLockBoxTitle, store::msg::lines({store::msg::updateLockBusy("保全履歴を登録"),
                                                        store::msg::notRegisteredEditsKept}));
      f.Command5.click();
    }
    EXPECT_EQ(pointers,
              (std::vector<screen::MousePointer>{screen::MousePointer::Busy, screen::MousePointer::Default}));
    EXPECT_EQ(platform::readWholeFile(historyPath()), before);
    EXPECT_EQ(f.Label6.caption, newPage ? "新 規" : "訂 正");
    EXPECT_EQ(state().historyEntry[hf::subject], "件名 訂正");
    EXPECT_EQ(state().modifiedFlag, 1);
    app->screens().onMousePointerChanged = nullptr;

    f.Command5.click();
    EXPECT_EQ(historyAt(newPage ? 6 : 2)[hf::subject], "件名 訂正");
    EXPECT_EQ(state().modifiedFlag, 0);
  }
}

// On a data folder whose server takes no owner folder, only byte locks keep PCs apart, and a
// share's client may keep those to itself: the first registration of the run says so, naming the
// folder, with nothing written and the edit kept; the next one registers.
TEST_F(RegistrationLock, AFolderThatCannotKeepPcsApartIsToldOnceBeforeTheFirstWrite) {
  writeShared({});
  addHistories(5);
  start();
  HistoryEntryScreen& f = open(0);
  f.Command21.click();
  fillRequired("件名 新規");
  const std::string before = platform::readWholeFile(historyPath());
  platform::testing::refuseOwnerFolders(ENOTSUP);
  messages.expect(kLockBoxTitle, store::msg::lines({store::msg::pcsNotKeptApart(dataFolder),
                                                    store::msg::notRegisteredEditsKept}));
  f.Command5.click();
  EXPECT_EQ(platform::readWholeFile(historyPath()), before);
  EXPECT_EQ(state().historyEntry[hf::subject], "件名 新規");

  f.Command5.click();
  platform::testing::refuseOwnerFolders(0);
  EXPECT_EQ(historyAt(6)[hf::subject], "件名 新規");
}

}  // namespace
}  // namespace history::testing
