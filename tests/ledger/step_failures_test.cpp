// The ledger screen's page saves met by another PC's hold past the wait, this PC's hold taken over
// at its write and a folder this PC may only read: one box naming it, nothing changed, the page
// and its edits as they were.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "ledger/ledger_entry_texts.h"
#include "ledger/ledger_texts.h"
#include "platform/fault_points.h"
#include "platform/files.h"
#include "ledger_entry_fixture.h"
#include "store/messages.h"
#include "store/paths.h"
#include "support/failing_steps.h"

namespace ledger::testing {
namespace {

using testsupport::Failure;

class LedgerStepFailures : public testsupport::FailingSteps<LedgerEntryTest> {
 protected:
  std::string pageLook() {
    LedgerScreen& f = app->screens().window<LedgerScreen>("Form1");
    const store::LedgerRecord& r = state().ledgerRecord;
    return f.Label6.caption + "|" + r.field(lf::machineNo) + "|" + std::to_string(state().modifiedFlag) + "|" +
           std::to_string(state().currentLedgerNo);
  }
  // The page edited as a user edits it, the save's question planned.
  void arrive(bool newPage) {
    LedgerScreen& f = newPage ? open() : open(21, 3);
    if (newPage) {
      f.Command27.click();
      f.f1Grid3.click(0, 0);
      typeAndEnter(f.Text4, "N-NEW");
      return;
    }
    f.f1Grid1.click(3, 1);
    typeAndEnter(f.Text1, "点検");
    messages.expect("登録確認", std::string(text::saveEditedQuestion), screen::vbYes);
  }
  // Where nothing is wrong but the moment, the box says the edits wait on the page, as the history
  // screen's registration says it.
  testsupport::Boxes told(Failure f) {
    const std::string step(text::registrationStep);
    const std::string notice(store::title::notice);
    const auto kept = [](const std::string& refusal) {
      return testsupport::Boxes{
          {std::string(store::title::ledgerCheck), store::msg::lines({refusal, store::msg::notRegisteredEditsKept})}};
    };
    switch (f) {
      case Failure::otherPcUpdating:
        return kept(store::msg::updateLockBusy(step));
      case Failure::holdLost:
        return {{std::string(store::title::ledgerCheck), store::msg::updateLockLostEditsKept(step)}};
      case Failure::readOnlyFolder:
        break;
      case Failure::diskFull:
        return kept(store::msg::diskFull(step, dataFolder));
      // Played at the save's first read: the ledger file's.
      case Failure::readError:
        return kept(store::msg::readFailed(step, store::fileName::ledger));
      case Failure::fileMissing:
        return {{notice, store::msg::missingLedgerFileMessage(dataFolder + std::string(store::fileName::ledger))}};
    }
    return {{notice, store::msg::dataFolderReadOnly(dataFolder)}};
  }
};

TEST_F(LedgerStepFailures, APageSaveIsToldOnceAsWhatStoppedItWithThePageAsItWas) {
  // A page of job type "電気", its detail spec panel open: captions 104..111 "C1".."C8", shared.
  const auto specPanel = [this] {
    // The job types in memory, their count in the shared file (the data written before): a save
    // of the count here would be a write of its own.
    const char* jobTypes[] = {"機械", "電気", "計装", "その他", ""};
    for (int j = 1; j <= 5; ++j) state().listText(7, j) = jobTypes[j - 1];
    LedgerScreen& f = open(21, 1);
    f.Command49.click();
    state().modifiedFlag = 0;
    return &f;
  };
  const auto specLook = [this](int row, int col, int entry) {
    LedgerScreen& f = app->screens().window<LedgerScreen>("Form1");
    return f.MSFlexGrid1.textMatrix(row, col) + "|" + state().sharedSettings[entry] + "|" + pageLook();
  };
  const std::string settingsStep(store::msg::settingsUpdateStep);
  const struct {
    const char* what;
    bool spec;  // a step of the detail spec panel, told as a settings save; else a page save
    bool newPage;
    std::function<void()> arrive;
    std::function<void()> take;
    std::function<std::string()> look;
  } cases[] = {
      {"a stored page corrected", false, false, [&] { arrive(false); },
       [&] { app->screens().window<LedgerScreen>("Form1").Command5.click(); }, [&] { return pageLook(); }},
      {"a new page saved", false, true, [&] { arrive(true); },
       [&] { app->screens().window<LedgerScreen>("Form1").Command5.click(); }, [&] { return pageLook(); }},
      {"a spec heading renamed for every PC", true, false,
       [&] {
         specPanel()->MSFlexGrid1.click(1, 0);  // caption 3
         messages.expect("登録確認", "巻線温度　項目名称を変更しますか？　", screen::vbYes);
       },
       [&] { typeAndEnter(app->screens().window<LedgerScreen>("Form1").Text5, "巻線温度"); },
       [&] { return specLook(1, 0, 106); }},
      {"a spec heading cleared for every PC", true, false, [&] { specPanel()->MSFlexGrid1.click(1, 2); },  // caption 4
       [&] { app->screens().window<LedgerScreen>("Form1").Command45.click(); }, [&] { return specLook(1, 2, 107); }},
  };
  for (const auto& c : cases) {
    for (Failure failure : testsupport::kFailures) {
      // A new page reads first at its index row, after it is written: see the test below.
      if (c.newPage && (failure == Failure::readError || failure == Failure::fileMissing)) continue;
      SCOPED_TRACE(std::string(c.what) + ", " + testsupport::failureName(failure));
      freshCaseFolder();
      Fields shared{{sh::lastIndexRebuildDate, "2026/04/07"}, {sh::detailSpecRegistration, "1"},
                    {sh::itemListCount(7), "5"}};
      for (int k = 0; k < 8; ++k) shared[104 + k] = "C" + std::to_string(k + 1);
      writeLedgerShared(shared);
      if (c.spec)
        addLedger({{lf::machineNo, "M-1"}, {lf::factoryName, "工場"}, {lf::processName, "工程"}, {lf::jobType, "電気"}});
      else
        addLedgers(5);
      playAgainst(failure, {[&] {
                              start();
                              c.arrive();
                            },
                            c.take, c.look,
                            c.spec ? testsupport::tableBox(failure, settingsStep, dataFolder) : told(failure), ""});
    }
  }
}

// A new page written whose index row then meets a read error (or its file gone) is registered and
// told so, once: the page stays in the file as the stored page it is, and only its row waits for
// the next reader, where the error escaped the save as a failed registration.
TEST_F(LedgerStepFailures, ANewPageWhoseIndexRowCannotBeReadIsRegisteredAndToldSoOnce) {
  for (const int err : {EIO, ENOENT}) {
    SCOPED_TRACE(err);
    freshCaseFolder();
    writeLedgerShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
    addLedgers(5);
    start();
    arrive(true);
    LedgerScreen& f = app->screens().window<LedgerScreen>("Form1");
    messages.expect(std::string(store::title::ledgerCheck),
                    store::msg::ledgerIndexNotStored(dataFolder + std::string(store::fileName::ledgerIndex)));
    platform::testing::failNth(platform::testing::FaultOp::Read, 1, err);
    f.Command5.click();
    platform::testing::clearFaults();
    messages.finish();
    EXPECT_FALSE(app->screens().programEnded());
    EXPECT_EQ(platform::fileSize(ledgerPath()) / store::LedgerRecord::kLength, 6);
    EXPECT_EQ(ledgerAt(6).field(lf::machineNo), "N-NEW");
    EXPECT_EQ(f.Label6.caption, std::string(text::storedPage));
    app.reset();
  }
}

// A page whose write went after this PC's hold was taken over (frozen between the hold's check
// and its write) is in the file, maybe over another PC's page: told so once, with its page, and
// saved as after any write. From then on it is the stored page as written, so the next save of an
// edit corrects it, neither appending it again nor taking this PC's own write for another PC's.
TEST_F(LedgerStepFailures, APageWrittenAfterItsHoldWasLostIsToldAndSavedAsWritten) {
  for (const bool newPage : {true, false}) {
    SCOPED_TRACE(newPage ? "a new page" : "a stored page corrected");
    freshCaseFolder();
    writeLedgerShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
    addLedgers(5);
    start();
    arrive(newPage);
    const long long page = newPage ? 6 : 3;
    const long long stored = newPage ? 6 : 5;
    LedgerScreen& f = app->screens().window<LedgerScreen>("Form1");
    const auto records = [&] { return platform::fileSize(ledgerPath()) / store::LedgerRecord::kLength; };
    messages.expect(std::string(store::title::notice), store::msg::holdLostAfterWrite(store::fileName::ledger, page));
    {
      const testsupport::HoldTakenOverRightAfterWrite takenOver(dataFolder, ledgerPath());
      f.Command5.click();
      EXPECT_TRUE(takenOver.took());
    }
    messages.finish();
    EXPECT_EQ(records(), stored);
    if (newPage) {
      EXPECT_EQ(ledgerAt(6).field(lf::machineNo), "N-NEW");
    }
    EXPECT_EQ(f.Label6.caption, std::string(text::storedPage));
    EXPECT_EQ(state().currentLedgerNo, page);
    EXPECT_EQ(state().modifiedFlag, 0) << "saved as after any write";
    const std::string written = ledgerRecordBytes(page);
    EXPECT_TRUE(written == state().ledgerRecord.bytes()) << "the page shows what was written";

    // Asked as a stored page's save is, and written over this PC's own write without a word.
    f.f1Grid1.click(3, 1);
    typeAndEnter(f.Text1, "再点検");
    messages.expect("登録確認", std::string(text::saveEditedQuestion), screen::vbYes);
    f.Command5.click();
    messages.finish();
    EXPECT_EQ(records(), stored) << "the page was appended a second time";
    EXPECT_TRUE(ledgerRecordBytes(page) != written) << "the edit refused as another PC's change";
    EXPECT_TRUE(ledgerRecordBytes(page) == state().ledgerRecord.bytes()) << "the page shows what was written";
    app.reset();
  }
}

}  // namespace
}  // namespace ledger::testing
