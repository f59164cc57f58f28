// Each step of the history screen that writes shared files, met by each failure another PC or the
// share can put in its way: another PC holding the update lock past the wait, this PC's hold taken
// over while it was stopped at its write, a data folder this PC may only read. Each is told in
// exactly one box that names it, nothing in the data folder changes, and the program goes on at
// the window it was in; an opening that only stores a default opens without a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_results_screen.h"
#include "equipment_link_fixture.h"
#include "history/history_registration_texts.h"
#include "history/history_texts.h"
#include "menu/main_menu.h"
#include "menu/switch_texts.h"
#include "platform/fault_points.h"
#include "platform/files.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/text_routines.h"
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
  using EquipmentLinkTest::historyPath;
  using EquipmentLinkTest::ledgerPath;
  using EquipmentLinkTest::messages;
  using EquipmentLinkTest::open;
  using EquipmentLinkTest::programFolder;
  using EquipmentLinkTest::run;
  using EquipmentLinkTest::screen;
  using EquipmentLinkTest::state;
  using EquipmentLinkTest::writeShared;

  // The derived files a reader makes (the ledger index) made before the step, so that what the
  // step leaves is its own.
  // The kind the case plays.
  Kind kind = Kind::otherPcUpdating;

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
  // For a step that neither writes nor reads a file but deletes: the share's failure each kind it
  // meets plays at its first delete (none for the kinds played otherwise); the kinds it cannot meet
  // (a full disk, a file gone, which is what it deletes) are left out.
  std::function<std::optional<testsupport::PlayedFault>(Kind)> playedAs = {};
  std::vector<Kind> notMet = {};
};

Boxes tableBox(StepFailures& t, Kind k, const std::string& step);

// The box of a registration of the history screen given up on a lock: the edits wait on the page.
Boxes registrationBox(StepFailures& t, Kind k) {
  const std::string step(text::registrationStep);
  switch (k) {
    case Kind::otherPcUpdating:
      return {{kHistoryCheck, store::msg::lines({store::msg::updateLockBusy(step), store::msg::notRegisteredEditsKept})}};
    case Kind::holdLost:
      return {{kHistoryCheck, store::msg::updateLockLostEditsKept(step)}};
    case Kind::readOnlyFolder:
      break;
    case Kind::diskFull:
      return {{kHistoryCheck, store::msg::lines({store::msg::diskFull(step, t.dataFolder), store::msg::notRegisteredEditsKept})}};
    case Kind::readError:
    case Kind::fileMissing:  // met by the reload of the screen's reset, before the registration
      return tableBox(t, k, std::string(store::msg::settingsReadStep));
  }
  return {{kNotice, store::msg::dataFolderReadOnly(t.dataFolder)}};
}

// Whether the kind stops the step at its screen's reset, whose reload of the shared settings is
// the step's first read.
bool settingsReloadFails(Kind k) {
  return k == Kind::readError || k == Kind::fileMissing;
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
    case Kind::diskFull:
      return {{kNotice, store::msg::diskFull(step, t.dataFolder)}};
    // Played at the step's first read: the shared settings' reload.
    case Kind::readError:
      return {{kNotice, store::msg::readFailed(step, store::fileName::sharedSettings)}};
    case Kind::fileMissing:
      return {{kNotice, store::msg::fileMissing(t.dataFolder + std::string(store::fileName::sharedSettings))}};
  }
  return {{kNotice, store::msg::dataFolderReadOnly(t.dataFolder)}};
}

// The page as the history screen shows it.
std::string pageLook(StepFailures& t) {
  const store::HistoryEntry& e = t.state().historyEntry;
  return t.screen().Label6.caption + "|" + e[hf::subject] + "|" + e[hf::reportNo] + "|" +
         std::to_string(t.state().modifiedFlag) + "|" + std::to_string(t.state().currentHistoryNo);
}

// The machine-details panel: whether it is open, its values and the values it read.
std::string specPanelLook(StepFailures& t) {
  HistoryEntryScreen& f = t.screen();
  std::string look = pageLook(t) + "|" + std::to_string(f.Picture38.visible);
  for (int r = 0; r <= 3; ++r) look += "|" + f.MSFlexGrid11.textMatrix(r, 1) + "|" + f.MSFlexGrid11.textMatrix(r, 3);
  return look;
}

std::string reportFolderOf(StepFailures& t) {
  return t.dataFolder + "M報告書/";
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
         if (settingsReloadFails(t.kind)) return;  // stopped at the reset, before it asks
         t.messages.expect(kConfirm, kExplanation);
         t.messages.expect(kConfirm, kCreateQuestion, screen::vbYes);
       },
       [](StepFailures& t) { t.run([](HistoryEntryScreen& s) { s.Command60.click(); }); }, pageLook,
       [](StepFailures& t, Kind k) {
         return tableBox(t, k, settingsReloadFails(k) ? std::string(store::msg::settingsReadStep) : "設備台帳登録");
       }},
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
      {"the stop of all clients switched on at the menu", false,
       [](StepFailures& t) { t.writeShared({{sh::lastIndexRebuildDate, "2026/04/07"}}); },
       [](StepFailures& t) {
         // The administrator area, by its code on the fixed clock's date, and this PC's rights on.
         mainMenu(t).Label51.click();
         mainMenu(t).Label9.click();
         mainMenu(t).Text5.typeText("0704");
         mainMenu(t).Text5.typeKey(13);
         t.messages.expect(kConfirm, menu::text::adminRightsQuestion(), screen::vbYes);
         mainMenu(t).Label44.click();
         t.messages.expect(kConfirm, menu::text::stopAllClientsQuestion(), screen::vbYes);
       },
       [](StepFailures& t) { mainMenu(t).Label14.click(); },
       [](StepFailures& t) {
         return std::to_string(mainMenu(t).Label14.backColor) + "|" + t.state().sharedSettings[sh::stopAllClients] +
                "|" + std::to_string(t.state().clientSettings.isOn(cl::stopAllClientsOwner));
       },
       [](StepFailures& t, Kind k) {
         // A full disk meets the owner mark first, in this PC's own settings file: the step stops there.
         if (k == Kind::diskFull)
           return Boxes{{std::string(store::title::fileError),
                         store::msg::clientSettingsNotSaved(t.programFolder + std::string(store::fileName::clientSettings))}};
         return tableBox(t, k, std::string(store::msg::settingsUpdateStep));
       }},
      {"the ledger's spec heading set chosen at the menu", false,
       [](StepFailures& t) { t.writeShared({{sh::lastIndexRebuildDate, "2026/04/07"}}); },
       [](StepFailures& t) {
         mainMenu(t).Label5.click();  // the special panel's hidden way in
         mainMenu(t).Label103.click();
       },
       [](StepFailures& t) { mainMenu(t).Combo3.pick(2); },
       [](StepFailures& t) {
         return mainMenu(t).Combo3.text() + "|" + t.state().sharedSettings[sh::ledgerSpecHeadingSet];
       },
       [](StepFailures& t, Kind k) { return tableBox(t, k, std::string(store::msg::settingsUpdateStep)); }},
      {"the same-work machine count switched on at the menu", false,
       [](StepFailures& t) { t.writeShared({{sh::lastIndexRebuildDate, "2026/04/07"}}); },
       [](StepFailures& t) {
         mainMenu(t).Label5.click();
         mainMenu(t).Label103.click();
         t.messages.expect(kConfirm, menu::text::switchQuestion("Label56"), screen::vbYes);
         t.messages.expect(kConfirm, menu::text::sameWorkCountQuestion(), screen::vbYes);
       },
       [](StepFailures& t) { mainMenu(t).Label56.click(); },
       [](StepFailures& t) {
         return std::to_string(mainMenu(t).Label56.backColor) + "|" + mainMenu(t).Label116.caption + "|" +
                t.state().sharedSettings[sh::sameWorkMachineCount];
       },
       [](StepFailures& t, Kind k) { return tableBox(t, k, std::string(store::msg::settingsUpdateStep)); }},
      {"a caption of the history screen renamed for every PC", false,
       [](StepFailures& t) {
         t.writeShared({{sh::userSpecialNaming, "1"}, {sh::lastIndexRebuildDate, "2026/04/07"}});
         t.addHistories(3);
         t.addLedger("M-100");
       },
       [](StepFailures& t) {
         t.open(81, 2);
         t.screen().Label59.click();
         t.messages.expect(kConfirm, "新名称　項目名称を変更しますか？　", screen::vbYes);
       },
       [](StepFailures& t) {
         t.screen().Text6.userEdit("新名称");
         t.screen().Text6.typeKey(13);
       },
       [](StepFailures& t) {
         return t.screen().Label59.caption + "|" + t.state().sharedSettings[sh::subjectCaption] + "|" +
                t.state().historyColumnTitles[2];
       },
       [](StepFailures& t, Kind k) { return tableBox(t, k, std::string(store::msg::settingsUpdateStep)); }},
      {"the unneeded reports' size entered", false,
       [](StepFailures& t) {
         t.writeShared({{sh::unneededReportMaxKb, "3"}, {sh::lastIndexRebuildDate, "2026/04/07"}});
         t.addHistories(3);
         t.addLedger("M-100");
       },
       [](StepFailures& t) {
         t.state().clientSettings[cl::adminRights] = "1";
         t.open(81, 2);
         t.screen().Label30.click();
       },
       [](StepFailures& t) {
         t.screen().Text8.userEdit("12");
         t.screen().Text8.typeKey(13);
       },
       [](StepFailures& t) {
         return std::to_string(t.screen().Text8.backColor) + "|" + t.state().sharedSettings[sh::unneededReportMaxKb];
       },
       [](StepFailures& t, Kind k) { return tableBox(t, k, std::string(store::msg::settingsUpdateStep)); }},
      {"the simple-history cache made again on request", false,
       [](StepFailures& t) {
         t.writeShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
         t.addHistories(3);
         t.addLedger("M-100");
       },
       [](StepFailures& t) {
         t.open(81, 2);
         t.messages.expect(kConfirm,
                           "設備台帳インデックスファイルMa簡易保全履歴.dat を再作成しますか？　\r"
                           " ①保全履歴リスト一覧表が正しく表示されない。\r"
                           " ③保全履歴リスト表示画面のリスト切り替え釦が正しく表示されない。\r"
                           " 　自動作成されます。",
                           screen::vbYes);
       },
       [](StepFailures& t) { t.screen().Label1.click(); }, pageLook,
       [](StepFailures& t, Kind k) -> Boxes {
         const std::string step(store::msg::cacheRebuildStep);
         // Its first read is the history's walk.
         if (k == Kind::readError) return {{kNotice, store::msg::readFailed(step, store::fileName::history)}};
         if (k == Kind::fileMissing) return {{kNotice, store::msg::missingHistoryFileMessage(t.historyPath())}};
         return tableBox(t, k, step);
       }},
      {"the machine's detail specs registered from its panel", false,
       [](StepFailures& t) {
         t.writeShared({{sh::detailSpecRegistration, "1"}, {sh::lastIndexRebuildDate, "2026/04/07"}});
         t.addHistories(3);
         t.addLedger("M-2", {{store::ledgerField::detailSpec1, "旧仕様1"}});
       },
       [](StepFailures& t) {
         t.settleDerivedFiles();
         HistoryEntryScreen& f = t.open(81, 2);
         f.Command62.click();
         f.MSFlexGrid11.click(0, 1);
         f.Text7.userEdit("新仕様1");
         f.Text7.typeKey(13);
       },
       [](StepFailures& t) { t.screen().Command63.click(); }, specPanelLook,
       // Told as every other step tells it, where it was told as a failed write of the ledger.
       [](StepFailures& t, Kind k) -> Boxes {
         const std::string step = "設備詳細仕様を登録";
         // Its first read is the ledger record's, read again under the lock.
         if (k == Kind::readError) return {{kNotice, store::msg::readFailed(step, store::fileName::ledger)}};
         if (k == Kind::fileMissing) return {{kNotice, store::msg::missingLedgerFileMessage(t.ledgerPath())}};
         return tableBox(t, k, step);
       }},
      {"the report workbooks of the page deleted", false,
       [](StepFailures& t) {
         t.writeShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
         t.addHistories(1);
         t.addHistory({{hf::subject, "報告書あり"}, {hf::reportNo, "20260407111111"}});
         t.addLedger("M-100");
         platform::makeFolder(reportFolderOf(t));
         for (const char* name : {"保全作業報告書20260407111111.xls", "保全作業依頼書20260407111111.xls"})
           platform::writeWholeFile(reportFolderOf(t) + name, "xx");
       },
       [](StepFailures& t) {
         t.open(81, 2);
         t.messages.expect(kConfirm, text::deleteReportsQuestion("20260407111111"), screen::vbYes);
       },
       [](StepFailures& t) { t.screen().Command71.click(); },
       [](StepFailures& t) {
         std::string look = pageLook(t) + "|" + t.screen().Label38.caption;
         for (const std::string& name : platform::listFolder(reportFolderOf(t), "*")) look += "|" + name;
         return look;
       },
       [](StepFailures& t, Kind k) -> Boxes {
         const std::string step(text::reportDeleteStep);
         // Nothing deleted: both workbooks stay, named, and so does the number. A folder this PC
         // may only read (played with its subfolders closed to it) shows none to name.
         const std::vector<std::string> both = {"保全作業報告書20260407111111.xls", "保全作業依頼書20260407111111.xls"};
         const auto stopped = [&](const std::string& failure, const std::vector<std::string>& left) {
           return Boxes{{kNotice, text::reportDeleteStopped(failure, {}, left, "20260407111111")}};
         };
         switch (k) {
           case Kind::otherPcUpdating:
             return stopped(store::msg::updateLockBusy(step), both);
           case Kind::holdLost:
             return stopped(store::msg::updateLockLost(step), both);
           case Kind::readError:
             return stopped(store::msg::readFailed(step, both[0]), both);
           default:
             return stopped(store::msg::dataFolderReadOnly(t.dataFolder), {});
         }
       },
       [](Kind k) -> std::optional<testsupport::PlayedFault> {
         if (k == Kind::readError) return testsupport::PlayedFault{platform::testing::FaultOp::Delete, EIO};
         return std::nullopt;
       },
       {Kind::diskFull, Kind::fileMissing}},
  };
  return all;
}

TEST_F(StepFailures, EachFailureIsToldOnceAsWhatItIsNothingChangesAndTheWindowStays) {
  for (const Step& step : steps()) {
    for (Kind kind : testsupport::kFailures) {
      if (std::find(step.notMet.begin(), step.notMet.end(), kind) != step.notMet.end()) continue;
      SCOPED_TRACE(std::string(step.what) + ", " + testsupport::failureName(kind));
      freshCaseFolder();
      this->kind = kind;
      step.data(*this);
      playAgainst(kind, {[&] {
                           start();
                           step.arrive(*this);
                         },
                         [&] { step.take(*this); }, [&] { return step.look(*this); }, step.told(*this, kind),
                         step.opening ? "form5" : "", step.playedAs});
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

// A page registered by a PC stopped past its hold's trust at its write, with no other PC about:
// its holder line still its own, the hold is taken back and the page registers with no box, and
// the lock is free for the other PCs at once.
TEST_F(StepFailures, APageRegisteredByAPcStoppedPastItsTrustAloneRegisters) {
  constexpr int kStaleMs = 600;
  const struct {
    const char* what;
    long long shown;  // the page opened, 0 for a new one
    long long written;
  } cases[] = {{"a new page", 0, 4}, {"a stored page corrected", 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    const testsupport::NoByteLocksCarried played(kStaleMs);
    writeShared({});
    addHistories(3);
    addLedger("M-100");
    start();
    if (c.shown == 0)
      open(0).Command21.click();
    else
      open(81, c.shown);
    typePage("止まった後の件名");
    {
      const testsupport::StoppedAtNextWrite stopped(kStaleMs);
      screen().Command5.click();
      EXPECT_TRUE(stopped.stopped()) << "the step wrote nothing under the lock";
    }
    messages.finish();
    EXPECT_EQ(platform::fileSize(historyPath()), 4 * static_cast<long long>(store::HistoryRecord::kLength) -
                                                     (c.shown == 0 ? 0 : static_cast<long long>(store::HistoryRecord::kLength)));
    EXPECT_EQ(historyAt(c.written)[hf::subject].substr(0, std::string("止まった後の件名").size()), "止まった後の件名");
    store::ProgramState folder;
    folder.dataFolder = dataFolder;
    EXPECT_FALSE(platform::folderExists(platform::ownerFolderPath(store::updateLockPath(folder)) + "/"))
        << "a line left for the other PCs to wait out";
    app.reset();
  }
}

// The panel's values written while this PC's hold was taken over (frozen between the hold's check
// and the write) are in the ledger: told so once, with the page, and the panel goes on from them,
// so the next press registers instead of taking its own write for another PC's change.
TEST_F(StepFailures, DetailSpecsWrittenAfterTheirHoldWasLostAreToldAndTheNextPressRegisters) {
  const testsupport::UpdateLockWait wait(300);
  const testsupport::NoByteLocksCarried played(testsupport::kFrozenPcStaleMs);
  writeShared({{sh::detailSpecRegistration, "1"}});
  addHistories(3);
  addLedger("M-1");
  addLedger("M-2", {{store::ledgerField::detailSpec1, "旧仕様1"}});
  start();
  HistoryEntryScreen& f = open(81, 2);
  f.Command62.click();
  const auto typeFirstValue = [&](const std::string& value) {
    f.MSFlexGrid11.click(0, 1);
    f.Text7.userEdit(value);
    f.Text7.typeKey(13);
  };
  typeFirstValue("新仕様1");
  messages.expect(std::string(store::title::notice), store::msg::holdLostAfterWrite(store::fileName::ledger, 2));
  {
    store::ProgramState folder;
    folder.dataFolder = dataFolder;
    const testsupport::HoldTakenOverAtNextWrite takenOver(store::updateLockPath(folder), ledgerPath());
    f.Command63.click();
    EXPECT_TRUE(takenOver.took());
  }
  messages.finish();
  EXPECT_EQ(ledgerAt(2).field(store::ledgerField::detailSpec1), "新仕様1");

  typeFirstValue("新仕様1改");
  messages.expect(kConfirm, "M-2 の設備詳細仕様を設備台帳に登録しました。");
  f.Command63.click();
  messages.finish();
  EXPECT_EQ(ledgerAt(2).field(store::ledgerField::detailSpec1), "新仕様1改");
}

// The steps after a write that went while another PC took this PC's hold over go on as after any
// write: what the record names is made or kept, and only the box differs from a plain success.
class WrittenWhileHoldLost : public StepFailures {
 protected:
  // Runs press with this PC frozen between its hold's last check and its next write of the record
  // file at path (the history's by default), while another PC takes the hold over: the write
  // goes, and is told afterwards.
  void pressWhileHoldTakenOver(const std::function<void()>& press, const std::string& path = {}) {
    const testsupport::HoldTakenOverRightAfterWrite takenOver(dataFolder, path.empty() ? historyPath() : path);
    press();
    EXPECT_TRUE(takenOver.took());
  }
  void expectWrittenOver(long long page, std::string_view file = store::fileName::history) {
    messages.expect(std::string(store::title::notice), store::msg::holdLostAfterWrite(file, page));
  }
  std::string workbook(const std::string& kind, const std::string& number) const {
    return dataFolder + "M報告書/" + kind + number + ".xls";
  }
  static std::string contentOf(const std::string& path) {
    return platform::fileExists(path) ? platform::readWholeFile(path) : "(no such file)";
  }
};

TEST_F(WrittenWhileHoldLost, ASameWorkCopyKeepsItsWorkbookAndLeavesTheListSoTheNextPressCopiesNothing) {
  writeShared({{sh::sameWorkMachineCount, "1"}, {sh::sameWorkHistoryCopy, "1"}});
  addLedger("M-2");
  addHistory({{hf::machineNo, "M-0"},
              {hf::workItem, "定期点検"},
              {hf::subject, "給油"},
              {hf::occurrenceDate, "2026/04/07"},
              {hf::reportNo, "20260407093000"},
              {hf::sameWorkMachineNo1, "0M-2"}});
  platform::makeFolder(dataFolder + "M報告書/");
  platform::writeWholeFile(workbook("保全作業報告書", "20260407093000"), "source workbook");
  start();
  open(81, 1);
  expectWrittenOver(2);
  pressWhileHoldTakenOver([&] {
    run([](HistoryEntryScreen& s) {
      s.Picture42.visible = true;
      s.Command67.click();
    });
  });
  messages.finish();
  ASSERT_EQ(historyRecords(), 2);
  const std::string number = store::cutAtNulAndTrim(historyAt(2)[hf::reportNo]);
  EXPECT_EQ(store::cutAtNulAndTrim(historyAt(2)[hf::machineNo]), "M-2");
  ASSERT_FALSE(number.empty());
  EXPECT_EQ(contentOf(workbook("保全作業報告書", number)), "source workbook")
      << "the workbook the written copy names";
  EXPECT_EQ(state().historyEntry[hf::sameWorkMachineNo1], "") << "the machine copied leaves the list";

  run([](HistoryEntryScreen& s) { s.Command67.click(); });
  EXPECT_EQ(historyRecords(), 2) << "the same copy appended again";
}

TEST_F(WrittenWhileHoldLost, APageCopiedWithItsReportGetsTheWorkbookItsNumberNames) {
  writeShared({});
  addHistory({{hf::subject, "元"}, {hf::reportNo, "20260301080000"}});
  addLedger("M-100");
  platform::makeFolder(dataFolder + "M報告書/");
  platform::writeWholeFile(workbook("故障修理報告書", "20260301080000"), "source workbook");
  start();
  open(82, 1);
  typePage("写し");
  messages.expect(kConfirm, "保全履歴の報告書も複写しますか？　", screen::vbYes);
  expectWrittenOver(2);
  pressWhileHoldTakenOver([&] { screen().Command5.click(); });
  messages.finish();
  ASSERT_EQ(historyRecords(), 2);
  const std::string number = store::cutAtNulAndTrim(historyAt(2)[hf::reportNo]);
  ASSERT_FALSE(number.empty());
  EXPECT_NE(number, "20260301080000");
  EXPECT_EQ(contentOf(workbook("故障修理報告書", number)), "source workbook");
  EXPECT_EQ(screen().Label6.caption, "訂 正");
  EXPECT_EQ(state().recordCopiedFlag, 0);
  EXPECT_EQ(state().modifiedFlag, 0) << "registered as after any write";
}

// The ledger page a registration makes for a machine the ledger lacked is the machine's page: the
// page shows the link, and the index names the machine.
TEST_F(WrittenWhileHoldLost, ALedgerPageMadeForThePagesMachineIsLinkedAndIndexed) {
  writeShared({});
  addHistories(3);
  addLedger("M-1");
  start();
  open(0);
  screen().Command21.click();
  typePage("新しい機械");
  run([&](HistoryEntryScreen&) { state().historyEntry[hf::machineNo] = "NEW-9"; });
  messages.expect(kConfirm, "当保全履歴の機器番号は、設備台帳にない機番です。\r  "
                            "新規に設備台帳に機器番号と設備仕様を登録しますか？      ",
                  screen::vbYes);
  expectWrittenOver(2, store::fileName::ledger);
  pressWhileHoldTakenOver([&] { screen().Command5.click(); }, ledgerPath());
  messages.finish();
  EXPECT_EQ(historyRecords(), 4);
  ASSERT_EQ(ledgerRecords(), 2);
  EXPECT_EQ(ledgerAt(2).field(lf::machineNo), "NEW-9");
  EXPECT_EQ(state().currentLedgerNo, 2);
  EXPECT_EQ(screen().Label23.backColor, 0x0000FF) << "the link shown";
  EXPECT_NE(platform::readWholeFile(indexPath()).find("NEW-9"), std::string::npos) << "the index row";
}

// A page corrected in place compares what this PC wrote at its next press: only this PC changed
// it, so nothing is refused as another PC's change.
TEST_F(WrittenWhileHoldLost, APageCorrectedIsCorrectedAgainAtTheNextPress) {
  // The register button, or the registration square with its question; the box of a write that
  // went under a lost hold after it.
  const auto press = [this](bool square, bool toldWrittenOver) {
    if (square) messages.expect(kConfirm, std::string(text::forceSaveQuestion), screen::vbYes);
    if (toldWrittenOver) expectWrittenOver(2);
    if (square)
      screen().Label19.click();
    else
      screen().Command5.click();
  };
  for (const bool square : {false, true}) {
    SCOPED_TRACE(square ? "the registration square" : "the register button");
    freshCaseFolder();
    writeShared({});
    addHistories(3);
    addLedger("M-100");
    start();
    open(81, 2);
    typePage("訂正した件名");
    pressWhileHoldTakenOver([&] { press(square, true); });
    messages.finish();
    EXPECT_EQ(store::cutAtNulAndTrim(historyAt(2)[hf::subject]), "訂正した件名");

    typePage("もう一度訂正");
    press(square, false);
    messages.finish();
    EXPECT_EQ(store::cutAtNulAndTrim(historyAt(2)[hf::subject]), "もう一度訂正");
    EXPECT_EQ(historyRecords(), 3);
  }
}

}  // namespace
}  // namespace history::testing
