// Each step of the history screen that writes shared files, met by each failure another PC or the
// share can put in its way: another PC holding the update lock past the wait, this PC's hold taken
// over while it was stopped at its write, a data folder this PC may only read. Each is told in
// exactly one box that names it, nothing in the data folder changes, and the program goes on at
// the window it was in; an opening that only stores a default opens without a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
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
#include "support/child_processes.h"
#include "support/read_only_folder.h"
#include "support/share_client.h"

namespace history::testing {
namespace {

enum class Kind { otherPcUpdating, holdLost, readOnlyFolder };

const char* kindName(Kind k) {
  switch (k) {
    case Kind::otherPcUpdating:
      return "another PC holds the lock past the wait";
    case Kind::holdLost:
      return "this PC's hold taken over at its write";
    case Kind::readOnlyFolder:
      return "a folder this PC may only read";
  }
  return "";
}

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

class StepFailures : public EquipmentLinkTest {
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

  // Every file of the data folder with its bytes, the update lock's own files left out, and the
  // proofs of the derived files: a write withdraws its file's proof before it starts, which only
  // makes the next reader build the derived file again.
  std::map<std::string, std::string> folderBytes() const {
    std::map<std::string, std::string> all;
    for (const std::string& name : platform::listFolder(dataFolder, "*"))
      if (name.find("Ma更新中.lock") == std::string::npos && !name.ends_with(".src")) all[name] = platform::readWholeFile(dataFolder + name);
    return all;
  }
  // The names of the files that differ between two looks at the folder.
  static std::string changed(const std::map<std::string, std::string>& a,
                             const std::map<std::string, std::string>& b) {
    std::string names;
    for (const auto& [name, bytes] : a)
      if (!b.contains(name) || b.at(name) != bytes) names += name + " ";
    for (const auto& [name, bytes] : b)
      if (!a.contains(name)) names += name + "(new) ";
    return names;
  }
  // The windows shown, by name, in load order.
  std::vector<std::string> shownWindows() {
    std::vector<std::string> names;
    for (screen::Form* f : app->screens().loadedWindows())
      if (f->visible) names.push_back(f->name());
    return names;
  }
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
  std::function<std::vector<std::pair<std::string, std::string>>(StepFailures&, Kind)> told;
};

// The box of a registration of the history screen given up on a lock: the edits wait on the page.
std::vector<std::pair<std::string, std::string>> registrationBox(StepFailures& t, Kind k) {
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
std::vector<std::pair<std::string, std::string>> tableBox(StepFailures& t, Kind k, const std::string& step) {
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
       [](StepFailures&, Kind) { return std::vector<std::pair<std::string, std::string>>{}; }},
  };
  return all;
}

TEST_F(StepFailures, EachFailureIsToldOnceAsWhatItIsNothingChangesAndTheWindowStays) {
  const testsupport::UpdateLockWait wait(300);
  const testsupport::NoByteLocksCarried played(300);
  for (const Step& step : steps()) {
    for (Kind kind : {Kind::otherPcUpdating, Kind::holdLost, Kind::readOnlyFolder}) {
      SCOPED_TRACE(std::string(step.what) + ", " + kindName(kind));
      freshCaseFolder();
      step.data(*this);
      const auto play = [&] {
        start();
        step.arrive(*this);
        const auto before = folderBytes();
        const std::vector<std::string> windowsBefore = shownWindows();
        const std::string lookBefore = step.opening ? std::string() : step.look(*this);
        const std::size_t shownBefore = messages.shown().size() + messages.pending();
        const auto boxes = step.told(*this, kind);
        for (const auto& [title, text] : boxes) messages.expect(title, text);
        {
          std::unique_ptr<testsupport::UpdateLockHeldElsewhere> otherPc;
          std::unique_ptr<testsupport::HoldTakenOverAtNextWrite> takenOver;
          store::ProgramState folder;  // the menu may not have derived the data folder yet
          folder.dataFolder = dataFolder;
          const std::string lockPath = store::updateLockPath(folder);
          if (kind == Kind::otherPcUpdating)
            otherPc = std::make_unique<testsupport::UpdateLockHeldElsewhere>(lockPath);
          if (kind == Kind::holdLost) takenOver = std::make_unique<testsupport::HoldTakenOverAtNextWrite>(lockPath);
          step.take(*this);
          if (takenOver) EXPECT_TRUE(takenOver->took()) << "the step wrote nothing under the lock";
        }
        EXPECT_EQ(messages.pending(), 0u);
        EXPECT_EQ(messages.shown().size(), shownBefore + boxes.size()) << "one box for the step";
        EXPECT_FALSE(app->screens().programEnded());
        const std::vector<std::string> windowsAfter = shownWindows();
        if (step.opening)
          EXPECT_NE(std::find(windowsAfter.begin(), windowsAfter.end(), "form5"), windowsAfter.end());
        else
          EXPECT_EQ(windowsAfter, windowsBefore);
        if (!step.opening) EXPECT_EQ(step.look(*this), lookBefore) << "the window shows what it showed before";
        EXPECT_EQ(changed(before, folderBytes()), "") << "the data folder changed";
        app.reset();
      };
      if (kind == Kind::readOnlyFolder)
        testsupport::runWhereFolderIsReadOnly(dataFolder, programFolder, play);
      else
        play();
    }
  }
}

}  // namespace
}  // namespace history::testing
