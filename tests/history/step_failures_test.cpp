// Each step of the history screen that writes shared files, met by each failure another PC or the
// share can put in its way: another PC holding the update lock past the wait, this PC's hold taken
// over while it was stopped at its write, a data folder this PC may only read. Each is told in
// exactly one box that names it, nothing in the data folder changes, and the program goes on at
// the window it was in; an opening that only stores a default opens without a box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calendar/calendar_results_screen.h"
#include "equipment_link_fixture.h"
#include "history/history_registration_texts.h"
#include "menu/main_menu.h"
#include "menu/switch_texts.h"
#include "platform/files.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/paths.h"
#include "support/failing_steps.h"

namespace history::testing {
namespace {

using testsupport::Boxes;
using Kind = testsupport::Failure;

const std::string kHistoryCheck = "保全履歴管理確認";
const std::string kNotice = "確認";
const std::string kConfirm = "登録確認";
const std::string kExplanation =
    "　ORVA設備保全管理システムの特筆機能（業界初）です。\r　【カレンダー反映】】釦 "
    "当履歴機器の点検作業項目を確認\r"
    "　発生年月に点検実施●を\r　故障の場合は★を自動登録登録します。\r　【調 査】釦　設備稼動状況では\r"
    "　全ての保全履歴を確認し全ての実施点検項目の点検期日に\r　実施●を,故障の時は★を自動登録します。";
const std::string kCreateQuestion =
    "当保全履歴の機器番号は、設備台帳にない機番です。\r  新規に設備台帳に登録しますか？      ";

class StepFailures : public testsupport::FailingSteps<EquipmentLinkTest> {
 public:
  // The steps of the table below reach the program as a test does.
  using EquipmentLinkTest::addHistories;
  using EquipmentLinkTest::addHistory;
  using EquipmentLinkTest::addLedger;
  using EquipmentLinkTest::app;
  using EquipmentLinkTest::dataFolder;
  using EquipmentLinkTest::messages;
  using EquipmentLinkTest::open;
  using EquipmentLinkTest::run;
  using EquipmentLinkTest::screen;
  using EquipmentLinkTest::state;
  using EquipmentLinkTest::writeShared;

  // The derived files a reader makes (the ledger index) made before the step, so that what the
  // step leaves is its own.
  void settleDerivedFiles() {
    app->screens().dispatch([&] { store::loadLedgerIndex(app->context()); });
  }
  void typePage(const std::string& subject) {
    run([&](HistoryEntryScreen&) {
      store::HistoryEntry& e = state().historyEntry;
      e[hf::subject] = subject;
      e[hf::machineNo] = "M-100";
      e[hf::workItem] = "故障修理";
      e[hf::occurrenceDate] = "2026/04/07";
      e[hf::personInCharge] = "山田太郎";
      state().modifiedFlag = 1;
    });
  }
};

struct Step {
  const char* what;
  bool opening;  // the step opens the window, else it is taken at the window arrived at
  // The data folder the step starts on (before the program starts).
  std::function<void(StepFailures&)> data;
  // The program started and brought to the window the step is taken at, with what the step asks
  // before it writes planned.
  std::function<void(StepFailures&)> arrive;
  // What the user does for the step.
  std::function<void(StepFailures&)> take;
  // What the window shows that the step would change, the same after a refusal.
  std::function<std::string(StepFailures&)> look;
  // The one box (title, text) a failure of the kind shows; none for an opening that only stores a
  // default.
  std::function<Boxes(StepFailures&, Kind)> told;
};

// The box of a registration of the history screen given up on a lock: the edits wait on the page.
Boxes registrationBox(StepFailures& t, Kind k) {
  const std::string step(text::registrationStep);
  switch (k) {
    case Kind::otherPcUpdating:
      return {{kHistoryCheck, store::msg::lines({store::msg::updateLockBusy(step), store::msg::notRegisteredEditsKept})}};
    case Kind::holdLost:
      return {{kHistoryCheck, store::msg::lines({store::msg::updateLockLost(step), store::msg::notRegisteredEditsKept})}};
    case Kind::readOnlyFolder:
      break;
  }
  return {{kNotice, store::msg::dataFolderReadOnly(t.dataFolder)}};
}

// The box of a step told by the failure table alone.
Boxes tableBox(StepFailures& t, Kind k, const std::string& step) {
  switch (k) {
    case Kind::otherPcUpdating:
      return {{kNotice, store::msg::updateLockBusy(step)}};
    case Kind::holdLost:
      return {{kNotice, store::msg::updateLockLost(step)}};
    case Kind::readOnlyFolder:
      break;
  }
  return {{kNotice, store::msg::dataFolderReadOnly(t.dataFolder)}};
}

// The page as the history screen shows it.
std::string pageLook(StepFailures& t) {
  const store::HistoryEntry& e = t.state().historyEntry;
  return t.screen().Label6.caption + "|" + e[hf::subject] + "|" + e[hf::reportNo] + "|" +
         std::to_string(t.state().modifiedFlag) + "|" + std::to_string(t.state().currentHistoryNo);
}

menu::MainMenu& mainMenu(StepFailures& t) {
  return *dynamic_cast<menu::MainMenu*>(t.app->screens().loadedWindow(store::window::mainMenu));
}

const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {"an option switch of the menu turned on", false,
       [](StepFailures& t) { t.writeShared({{sh::lastIndexRebuildDate, "2026/04/07"}}); },
       [](StepFailures& t) {
         mainMenu(t).Label5.click();  // the option panel's hidden way in
         mainMenu(t).Label2.click();
         t.messages.expect(kConfirm, menu::text::switchQuestion("Label11"), screen::vbYes);
       },
       [](StepFailures& t) { mainMenu(t).Label11.click(); },
       [](StepFailures& t) {
         const bool shownOn = mainMenu(t).Label11.backColor == kSwitchOn;
         return std::to_string(shownOn) + "|" + t.state().sharedSettings[sh::mailFunction];
       },
       [](StepFailures& t, Kind k) { return tableBox(t, k, std::string(store::msg::settingsUpdateStep)); }},
      {"a period square of the history screen chosen", false,
       [](StepFailures& t) {
         t.writeShared({{sh::excelPeriodByOccurrence, "1"}, {sh::lastIndexRebuildDate, "2026/04/07"}});
         t.addHistories(3);
         t.addLedger("M-100");
       },
       [](StepFailures& t) { t.open(81, 2); },
       // Its square sits on the output panel: clicked as its handler runs.
       [](StepFailures& t) { t.run([](HistoryEntryScreen& s) { s.Label80_Click(); }); },
       [](StepFailures& t) {
         return std::to_string(t.screen().Label79.backColor) + "|" + std::to_string(t.screen().Label80.backColor) +
                "|" + t.state().sharedSettings[sh::excelPeriodByCompletion];
       },
       [](StepFailures& t, Kind k) { return tableBox(t, k, std::string(store::msg::settingsUpdateStep)); }},
      {"a new page registered", false,
       [](StepFailures& t) {
         t.writeShared({});
         t.addHistories(3);
         t.addLedger("M-100");
       },
       [](StepFailures& t) {
         HistoryEntryScreen& f = t.open(0);
         f.Command21.click();
         t.typePage("新しい件名");
       },
       [](StepFailures& t) { t.screen().Command5.click(); }, pageLook, registrationBox},
      {"a stored page corrected", false,
       [](StepFailures& t) {
         t.writeShared({});
         t.addHistories(3);
         t.addLedger("M-100");
       },
       [](StepFailures& t) {
         t.open(81, 2);
         t.typePage("訂正した件名");
       },
       [](StepFailures& t) { t.screen().Command5.click(); }, pageLook, registrationBox},
      {"a ledger page made by the calendar reflection", false,
       [](StepFailures& t) {
         t.writeShared({{sh::calendarStartYearMonth, "2010/04"}});
         t.addLedger("M-1");
         t.addHistory({{hf::machineNo, "NEW-1"},
                       {hf::machineName, "研削盤"},
                       {hf::workItem, "定期点検"},
                       {hf::occurrenceDate, "2015/06/20"},
                       {hf::subject, "件名"}});
       },
       [](StepFailures& t) {
         t.settleDerivedFiles();
         t.open(81, 1);
         t.messages.expect(kConfirm, kExplanation);
         t.messages.expect(kConfirm, kCreateQuestion, screen::vbYes);
       },
       [](StepFailures& t) { t.run([](HistoryEntryScreen& s) { s.Command60.click(); }); }, pageLook,
       [](StepFailures& t, Kind k) { return tableBox(t, k, "設備台帳登録"); }},
      {"the history screen's opening storing the default period square", true,
       [](StepFailures& t) {
         // The day's index rebuild done: the opening would store its date as well.
         t.writeShared({{sh::excelPeriodByOccurrence, "0"}, {sh::lastIndexRebuildDate, "2026/04/07"}});
         t.addHistories(3);
         t.addLedger("M-100");
       },
       [](StepFailures& t) {
         // As the menu opens it: the shared settings reloaded, which point at the data folder.
         store::loadSharedSettingsWithRetry(t.app->context());
         t.settleDerivedFiles();
       },
       [](StepFailures& t) { t.open(81, 2); }, [](StepFailures&) { return std::string(); },
       [](StepFailures&, Kind) { return Boxes{}; }},
  };
  return all;
}

TEST_F(StepFailures, EachFailureIsToldOnceAsWhatItIsNothingChangesAndTheWindowStays) {
  for (const Step& step : steps()) {
    for (Kind kind : testsupport::kFailures) {
      SCOPED_TRACE(std::string(step.what) + ", " + testsupport::failureName(kind));
      freshCaseFolder();
      step.data(*this);
      playAgainst(kind, {[&] {
                           start();
                           step.arrive(*this);
                         },
                         [&] { step.take(*this); }, [&] { return step.look(*this); }, step.told(*this, kind),
                         step.opening ? "form5" : ""});
    }
  }
}

// A new page whose write went after this PC's hold was taken over (frozen between the hold's check
// and its write) is in the file, maybe over another PC's page: told so once, with its page, and
// from then on the stored page it is, so a second press corrects it instead of appending it again.
TEST_F(StepFailures, ANewPageWrittenAfterItsHoldWasLostIsToldAndBecomesThatStoredPage) {
  const testsupport::UpdateLockWait wait(300);
  const testsupport::NoByteLocksCarried played(testsupport::kFrozenPcStaleMs);
  writeShared({});
  addHistories(3);
  addLedger("M-100");
  start();
  HistoryEntryScreen& f = open(0);
  f.Command21.click();
  typePage("新しい件名");
  messages.expect(std::string(store::title::notice), store::msg::holdLostAfterWrite(store::fileName::history, 4));
  {
    store::ProgramState folder;
    folder.dataFolder = dataFolder;
    const testsupport::HoldTakenOverAtNextWrite takenOver(store::updateLockPath(folder), historyPath());
    screen().Command5.click();
    EXPECT_TRUE(takenOver.took());
  }
  messages.finish();
  EXPECT_EQ(platform::fileSize(historyPath()), 4 * static_cast<long long>(store::HistoryRecord::kLength));
  EXPECT_EQ(historyAt(4)[hf::subject].substr(0, std::string("新しい件名").size()), "新しい件名");
  EXPECT_EQ(screen().Label6.caption, "訂 正");
  EXPECT_EQ(state().currentHistoryNo, 4);

  screen().Command5.click();
  EXPECT_EQ(platform::fileSize(historyPath()), 4 * static_cast<long long>(store::HistoryRecord::kLength))
      << "the page was appended a second time";
}

}  // namespace
}  // namespace history::testing
