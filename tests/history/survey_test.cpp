// The survey of the page's machine: where it starts (the MTBF start or the installation year),
// its results in the entry, the survey grid and, on Yes, the machine's ledger record with its
// calendar marks; what is typed on the page survives it; its refusals.
#include <gtest/gtest.h>

#include <string>

#include "equipment_link_fixture.h"
#include "history/equipment_link_rules.h"
#include "platform/file_replace.h"
#include "store/ledger_index.h"
#include "store/record_files.h"
#include "store/shared_messages.h"
#include "store/sorted_files.h"
#include "support/child_processes.h"
#include "support/file_times.h"
#include "support/pc_run.h"

namespace history::testing {
namespace {

// Checks the machine survey on three levels: the choice of its start time, the parsing of a
// year-and-month setting, and the survey run from an opened history page. The page tests write a
// ledger record, shared settings and history into a data folder, open history record 1, queue the
// expected boxes with their answers and click the survey button. Results are then read from the
// entry in memory, the result grid and the ledger file, which is written after a Yes. Boxes are
// queued ahead of the click because the survey asks while the click is running.
const std::string kRegister =
    "※調査内容集計結果及び点検カレンダー実績登録\r　①設備稼動状況部登録 "
    "\r　②機器番号設備の点検カレンダーを検索\r"
    "　　実施点検項目全期日に●登録\r　　故障全期日に★を登録\r　　データの登録を行いますか？ ";

TEST(SurveyStart, TheInstallationYearMovesTheStartOnlyWhenItIsLaterAndPlausible) {
  using N = SurveyStart::Notice;
  // Years 1900 to 2050 count as plausible, both ends included, so 1899 and 2051 fall back to the
  // MTBF start with a notice. The installation month plays no part: 2010/12 stands for January
  // 2010, which is before April 2010, so the MTBF start holds.
  const struct {
    bool fromInstallYear;
    const char* install;
    const char* start;
    N notice;
  } cases[] = {
      {false, "2015/04", "2010/04/01 00:00", N::None},  // any non-zero basis: always the MTBF start
      {true, "2015/04", "2015/01/01 00:00", N::None},   // January of the installation year, not April
      {true, "2005/04", "2010/04/01 00:00", N::None},   // installed before the MTBF start
      {true, "2010/12", "2010/04/01 00:00", N::None},   // the same year starts before April
      {true, "2011", "2011/01/01 00:00", N::None},
      {true, "", "2010/04/01 00:00", N::InstallYearEmpty},
      {true, "1899/12", "2010/04/01 00:00", N::InstallYearOdd},
      {true, "2051/01", "2010/04/01 00:00", N::InstallYearOdd},
      {true, "1900/01", "2010/04/01 00:00", N::None},
      {true, "2050/01", "2050/01/01 00:00", N::None},
      {true, "ABCD", "2010/04/01 00:00", N::InstallYearOdd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.install) + (c.fromInstallYear ? " from the installation" : " fixed"));
    // The setting is passed with blanks around it, which must be trimmed before it can become
    // 2010/04/01 00:00.
    const SurveyStart s = surveyStartOf(" 2010/04 ", c.install, c.fromInstallYear);
    EXPECT_EQ(s.mtbfStartTime, c.start);
    EXPECT_EQ(s.notice, c.notice);
  }
}

// The month needs two digits, and text after it is tolerated, so 2010/04/01 passes while 2010/4
// does not. Month 13, month 00 and year 0000 have the right shape but are refused for their value.
TEST(SurveyStart, OnlyAYearAndMonthIsAStartSetting) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"2010/04", true},  {" 2010/04 ", true}, {"2010/04/01", true}, {"", false},
               {"2010/4", false},  {"2010-04", false},  {"2010/13", false},   {"2010/00", false},
               {"abcd/ef", false}, {"0000/04", false}};
  for (const auto& c : cases) EXPECT_EQ(parseYearMonthSetting(c.text).has_value(), c.valid) << c.text;
}

class Survey : public EquipmentLinkTest {
 protected:
  // Machine M-1 with a planned row "定期点検"; its history: a breakdown (record 1, the page), an
  // inspection and a short stop, and another machine's breakdown.
  HistoryEntryScreen& openBreakdown(const std::string& mtbfBasis, const std::string& installYearMonth,
                                    std::map<int, std::string> client = {}) {
    addLedger("M-1");
    {
      // The calendar row is written into the file before start, so the screen finds the plan
      // already in the ledger. The whole record is read, changed and written back, which keeps its
      // other fields.
      store::LedgerRecord r = ledgerAt(1);
      r.setCalendarWorkItem(1, "定期点検");
      platform::RecordFile f;
      f.open(ledgerPath(), store::LedgerRecord::kLength);
      f.write(1, r.bytes());
    }
    // The calendar start fixes the month numbers that the tests look at: month 1 is 2010/04. Basis
    // 0 lets the installation year move the survey's start, while basis 1 stays with the MTBF
    // start.
    writeShared({{sh::calendarStartYearMonth, "2010/04"},
                 {sh::mtbfStartYearMonth, "2010/04"},
                 {sh::mtbfBasis, mtbfBasis}});
    addSurveyHistory({{hf::subject, "登録済み"}, {hf::installYearMonth, installYearMonth}});
    start(std::move(client));
    return open(81, 1);
  }
  void survey() {
    run([](HistoryEntryScreen& s) { s.Command15.click(); });
  }
};

TEST_F(Survey, ResultsGoIntoTheEntryTheGridAndOnYesTheLedgerWhileTypedEditsStay) {
  // The one breakdown ends the MTBF span. From 2010/04/01 to 2012/05/10 are 770 days, or 18480
  // hours, and 10 more make 18490. From 2011/01/01 it is 495 days, 11880 plus 10, so 11890. A
  // machine installed in 2009 is older than the MTBF start and gets the first span again.
  const struct {
    const char* basis;
    const char* install;
    const char* notice;  // the fallback message, if any
    const char* mtbf;
    const char* rate;
  } cases[] = {
      {"1", "2011/06", nullptr, "18490", "99 ％"},  // 2010/04/01 00:00 to 2012/05/10 10:00
      {"0", "2011/06", nullptr, "11890", "99 ％"},  // from 2011/01/01 00:00
      {"0", "2009/06", nullptr, "18490", "99 ％"},
      {"0", "", "※設備台帳の設置年記載空欄の為\r　初期設定のMTBFの開始年で算出します。 ", "18490", "99 ％"},
      {"0", "1899/01", "※設備台帳の設置年の記述がおかしいので\r　初期設定のMTBFの開始年で算出します。 ",
       "18490", "99 ％"},
  };
  int run_ = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("basis ") + c.basis + " installed " + c.install);
    dataFolder = root.path() + "survey" + std::to_string(++run_) + "/";
    platform::makeFolder(dataFolder);
    HistoryEntryScreen& f = openBreakdown(c.basis, c.install);
    // Changed in memory alone, as typing leaves it: a survey that took the record from disk again
    // would bring back the stored subject.
    run([&](HistoryEntryScreen&) { state().historyEntry[hf::subject] = "入力中"; });
    // The fallback notice comes ahead of the registration question; the survey goes on after it
    // with the MTBF start.
    if (c.notice) messages.expect(kHistoryCheck, c.notice);
    messages.expect(kConfirm, kRegister, screen::vbYes);
    survey();
    const store::HistoryEntry& e = state().historyEntry;
    EXPECT_EQ(e[hf::subject], "入力中") << "the survey keeps what was typed";
    // Figures carry a leading blank in the entry, while the ledger fields further down hold the
    // same numbers without it.
    EXPECT_EQ(e[hf::mtbfHours], std::string(" ") + c.mtbf);
    EXPECT_EQ(e[hf::mttrMinutes], " 120");
    // One failure but three works: the breakdown, the inspection and the short stop of M-1. The
    // other machine's breakdown must stay out, or these would be 2 and 4.
    EXPECT_EQ(e[hf::failureCount], " 1");
    EXPECT_EQ(e[hf::workCount], " 3");
    EXPECT_EQ(e[hf::shortStopCount], " 3");
    EXPECT_EQ(state().modifiedFlag, 1);
    EXPECT_EQ(f.sf5grid5.textMatrix(0, 1), std::string(" ") + c.mtbf);
    EXPECT_EQ(f.sf5grid5.textMatrix(1, 1), " 120");
    EXPECT_EQ(f.sf5grid5.textMatrix(2, 1), c.rate);
    EXPECT_EQ(f.sf5grid5.textMatrix(3, 1), " 3");
    EXPECT_EQ(f.sf5grid5.textMatrix(4, 1), " 1");
    EXPECT_EQ(f.sf5grid5.textMatrix(5, 1), " 3");
    EXPECT_EQ(state().callerMode, 50);
    EXPECT_EQ(state().currentHistoryNo, 1);

    const store::LedgerRecord l = ledgerAt(1);
    EXPECT_EQ(l.field(lf::mtbfHours), c.mtbf);
    EXPECT_EQ(l.field(lf::mttrMinutes), "120");
    EXPECT_EQ(l.field(lf::failureCount), "1");
    EXPECT_EQ(l.field(lf::workCount), "3");
    EXPECT_EQ(l.field(lf::shortStopCount), "3");
    EXPECT_EQ(l.field(lf::operatingRatePercent), "99");
    EXPECT_EQ(l.calendarWorkItem(6), "故障・作業");
    // Months count from 1, so 2012/05, 25 months after 2010/04, is month 26, and 2013/04, 36
    // months after it, is month 37. Month 27 is checked as unmarked to catch a shift by one.
    EXPECT_EQ(l.calendarMark(6, 26), store::CalendarMark::Breakdown);  // 2012/05
    EXPECT_EQ(l.calendarMark(1, 37), store::CalendarMark::Done);       // 2013/04
    EXPECT_EQ(l.calendarMark(6, 27), store::CalendarMark::None);
    EXPECT_EQ(historyAt(1)[hf::subject], "登録済み") << "the record itself waits for the registration";
    app.reset();
  }
}

TEST_F(Survey, NoLeavesTheLedgerAndViewOnlyOrWorklessPagesAreNotAsked) {
  openBreakdown("1", "");
  const std::string before(ledgerAt(1).bytes());
  // A copy, not a reference: the survey changes the state's entry, and the figures are compared
  // with what stood there before.
  const store::HistoryEntry entry = state().historyEntry;
  const int mark = state().modifiedFlag;
  messages.expect(kConfirm, kRegister, screen::vbNo);
  survey();
  EXPECT_EQ(std::string(ledgerAt(1).bytes()), before);
  // いいえ holds for the page too: the figures go, so the next 登録 does not store them.
  for (int f : {hf::mtbfHours, hf::mttrMinutes, hf::failureCount, hf::operatingRatePercent,
                hf::shortStopCount, hf::workCount})
    EXPECT_EQ(state().historyEntry[f], entry[f]) << f;
  EXPECT_EQ(state().modifiedFlag, mark);

  // A machine number typed on the page that no history record has yet: no works, no question.
  addLedger("M-9");
  run([&](HistoryEntryScreen&) { state().historyEntry[hf::machineNo] = "M-9"; });
  // No box is queued for this click. M-9 is in the ledger, but with zero works there is nothing to
  // register; the zero still goes onto the page.
  survey();
  EXPECT_EQ(state().historyEntry[hf::workCount], " 0");

  // The restart drops the unregistered M-9, so record 1 comes up as M-1 again and its three works
  // are counted. A view-only client gets the figures on the page without the question.
  start({{cl::viewOnlyClient, "1"}});
  open(81, 1);
  survey();  // no box at all
  EXPECT_EQ(state().historyEntry[hf::workCount], " 3");
}

// Another PC, in a process of its own, works on the ledger while the registration question is
// up: what it stored stays, and the survey is written only onto the record it read.
TEST_F(Survey, ARegistrationKeepsWhatAnotherPcStoredWhileTheQuestionWasUp) {
  using Other = testsupport::PcRun;
  // Corrects record 1 as a second PC would: read it, keep its bytes, change it, then hand over the
  // earlier bytes with the correction. They are copied first because the change alters
  // s.ledgerRecord in place.
  auto correct = [](Other& other, const std::function<void(store::LedgerRecord&)>& change) {
    store::ProgramState& s = other.app().state();
    store::openLedgerFile(other.app().context());
    store::readLedgerRecord(s, 1);
    const std::string read(s.ledgerRecord.bytes());
    change(s.ledgerRecord);
    // Without the throw a refused correction would pass unnoticed, and the case would run with no
    // interference at all.
    if (store::correctLedgerRecord(s, 1, read) != store::Correction::Written)
      throw std::runtime_error("the other PC's correction was refused");
  };
  // The flag tells whether the survey may still register after the interference. A new factory
  // name does not touch what the survey writes, so both changes end up in the record; a changed
  // calendar or a moved record turns the registration down.
  const struct {
    const char* what;
    std::function<void(Other&)> meanwhile;
    bool written;
  } cases[] = {
      {"a correction of another field",
       [&](Other& other) {
         correct(other, [](store::LedgerRecord& r) { r.setField(lf::factoryName, "第二工場"); });
       },
       true},
      {"a plan in the calendar",
       [&](Other& other) {
         // Month 50 is 2014/05, whereas the survey's marks go to months 26 and 37. A calendar
         // change is therefore enough for a refusal even when the marks do not collide.
         correct(other,
                 [](store::LedgerRecord& r) { r.setCalendarMark(1, 50, store::CalendarMark::Planned); });
       },
       false},
      {"a page appended and the ledger sorted",
       [&](Other& other) {
         store::ProgramState& s = other.app().state();
         const store::Context cx = other.app().context();
         store::openLedgerFileToAdd(cx);
         // The buffer is emptied so that nothing of the record held before gets into the new page.
         // A-0 sorts ahead of M-1 and pushes it from record 1 to record 2.
         s.ledgerRecord.clear();
         s.ledgerRecord.setField(lf::machineNo, "A-0");
         store::appendLedgerRecord(s);
         s.files.closeAll();
         platform::RecordFile file;
         file.open(ledgerPath(), store::LedgerRecord::kLength);
         const store::SortPlan plan = store::planLedgerSort(file, file.count());
         file.close();
         testsupport::ageFile(ledgerPath());  // the other PC's panel opened well after the append
         if (store::registerRecordFile(cx, store::RecordKind::Ledger, platform::settledStamp(ledgerPath()),
                                       ledgerPath(), plan.order) != store::RegisterResult::Registered)
           throw std::runtime_error("the other PC's sort was not registered");
       },
       false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dataFolder = root.path() + "meanwhile" + std::to_string(++n) + "/";
    platform::makeFolder(dataFolder);
    openBreakdown("1", "");
    std::string otherLeft;
    // The interference runs while the box is up: the survey has read the ledger, but its question
    // is not yet answered. The text check keeps the refusal box, which comes through here too,
    // from starting it a second time.
    messages.onShow = [&](std::string_view text) {
      if (text != kRegister) return;
      testsupport::runInChildProcesses(1, [&](int) {
        Other other(root.path(), n, dataFolder, clock);
        store::loadSharedSettingsWithRetry(other.app().context());  // the data folder, as screens take it
        c.meanwhile(other);
        other.expectNoMessage();
      });
      // Taken after the other PC's work and before the Yes takes effect: a refused registration
      // must leave exactly these bytes.
      otherLeft = platform::readWholeFile(ledgerPath());
    };
    messages.expect(kConfirm, kRegister, screen::vbYes);
    if (!c.written)
      messages.expect("設備台帳確認", "機器番号 M-1 の設備台帳は調査の後に他のPCで変更されました。\r　" +
                                          ledgerPath() +
                                          "\r　調査結果とカレンダー実績は設備台帳に登録していません。"
                                          "\r　もう一度調査してください。");
    survey();
    // The callback refers to otherLeft and c, which end with this pass of the loop, so it is taken
    // off before they go.
    messages.onShow = nullptr;
    if (c.written) {
      const store::LedgerRecord l = ledgerAt(1);
      EXPECT_EQ(l.field(lf::factoryName), "第二工場") << "the other PC's correction was undone";
      EXPECT_EQ(l.field(lf::workCount), "3");
      EXPECT_EQ(l.calendarMark(6, 26), store::CalendarMark::Breakdown);
      EXPECT_EQ(ledgerRecords(), 1);
    } else {
      EXPECT_EQ(platform::readWholeFile(ledgerPath()), otherLeft) << "a refused registration wrote";
    }
    // The page keeps its figures either way: they are the page's edit.
    EXPECT_EQ(state().historyEntry[hf::workCount], " 3");
    EXPECT_EQ(state().modifiedFlag, 1);
    app.reset();
  }
}

// Another PC's sort register moves the page's machine to another record number before the survey
// looks it up: index rows this PC holds in memory, or an index file of the old order (a save
// after the register that failed, a run killed before it), would send the survey to the machine
// now at the old number. The lookup finds the machine's own page, and only that page is written.
TEST_F(Survey, AMachineMovedByAnotherPcsSortIsSurveyedOnItsOwnPage) {
  using Other = testsupport::PcRun;
  for (const bool oldIndexFile : {false, true}) {
    SCOPED_TRACE(oldIndexFile ? "an index file of the old order" : "rows held in memory");
    dataFolder = root.path() + (oldIndexFile ? "oldfile/" : "memory/");
    platform::makeFolder(dataFolder);
    openBreakdown("1", "");
    addLedger("M-0");  // record 2, before M-1 in the machines' order
    // The rows of both machines, in the order of the file as it is now.
    run([&](HistoryEntryScreen&) {
      state().keyWord = "M-0";
      store::findLedgerByMachineNo(app->context());
      store::saveLedgerIndex(app->context());
    });
    // M-0 is found at 2 under the old order, so the outdated rows really exist before the other PC
    // sorts.
    ASSERT_EQ(state().foundLedgerNo, 2);
    const std::string oldIndex = platform::readWholeFile(indexPath());
    testsupport::runInChildProcesses(1, [&](int) {
      Other other(root.path(), 1, dataFolder, clock);
      store::loadSharedSettingsWithRetry(other.app().context());
      platform::RecordFile file;
      file.open(ledgerPath(), store::LedgerRecord::kLength);
      const store::SortPlan plan = store::planLedgerSort(file, file.count());
      file.close();
      testsupport::ageFile(ledgerPath());
      if (store::registerRecordFile(other.app().context(), store::RecordKind::Ledger,
                                    platform::settledStamp(ledgerPath()), ledgerPath(),
                                    plan.order) != store::RegisterResult::Registered)
        throw std::runtime_error("the other PC's sort was not registered");
      other.expectNoMessage();
    });
    // The machines must have changed places, or the survey would reach the right page even with
    // the old number.
    ASSERT_EQ(ledgerAt(1).field(lf::machineNo), "M-0");
    ASSERT_EQ(ledgerAt(2).field(lf::machineNo), "M-1");
    // The memory case goes on with the running app and its rows. For the other case the saved
    // index replaces the file and the app is restarted, so the old order can come from disk alone.
    if (oldIndexFile) {
      platform::writeWholeFile(indexPath(), oldIndex);
      start();
      open(81, 1);
    }
    // Record 1 was M-1's and is now M-0's, so a write by the old number would show as a change
    // here.
    const std::string otherMachine(ledgerAt(1).bytes());
    messages.expect(kConfirm, kRegister, screen::vbYes);
    survey();
    EXPECT_EQ(std::string(ledgerAt(1).bytes()), otherMachine) << "another machine's page was written";
    EXPECT_EQ(ledgerAt(2).field(lf::workCount), "3");
    EXPECT_EQ(ledgerAt(2).calendarMark(6, 26), store::CalendarMark::Breakdown);
    app.reset();
  }
}

TEST_F(Survey, RefusalsSayWhyAndChangeOnlyWhatTheyMust) {
  const std::string noMachine =
      " 機器番号が登録されていません。　\r  　　【設備台帳登録】で台帳に新規登録してください。";
  const std::string startHint = "\r　初期設定で年月を設定してから調査してください。";
  // The last flag parts the refusals in two: those that empty the MTBF figure and mark the page as
  // edited, and those that leave the page as it was.
  const struct {
    const char* what;
    Fields edit;
    std::map<int, std::string> shared;
    std::string title, text;
    bool resultsEmptied;
  } cases[] = {
      {"no ledger machine",
       {{hf::machineNo, "A00000"}},
       {},
       kConfirm,
       " 機器番号 A00000　は設備台帳無し機番の為 ,調査できません。",
       false},
      {"no work item", {{hf::workItem, ""}}, {}, kConfirm, store::msg::cannotInvestigate(), true},
      {"no machine number", {{hf::machineNo, ""}}, {}, kConfirm, store::msg::cannotInvestigate(), true},
      {"machine not in the ledger", {{hf::machineNo, "M-7"}}, {}, kConfirm, noMachine, true},
      {"no MTBF start",
       {},
       {{sh::mtbfStartYearMonth, ""}},
       kConfirm,
       "初期設定のMTBF開始年月が年月（yyyy/mm）ではありません。" + startHint,
       false},
      {"malformed calendar start",
       {},
       {{sh::calendarStartYearMonth, "令和2年"}},
       kConfirm,
       "初期設定のカレンダー開始年月が年月（yyyy/mm）ではありません。" + startHint,
       false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dataFolder = root.path() + "refusal" + std::to_string(++n) + "/";
    platform::makeFolder(dataFolder);
    HistoryEntryScreen& f = openBreakdown("1", "");
    // Written after the page is open, so the refusal depends on the settings being taken anew for
    // the survey. Assigning by key lets the case's value replace the default.
    if (!c.shared.empty()) {
      std::map<int, std::string> shared = {{sh::calendarStartYearMonth, "2010/04"},
                                           {sh::mtbfStartYearMonth, "2010/04"}};
      for (const auto& [k, v] : c.shared) shared[k] = v;
      writeShared(shared);
    }
    run([&](HistoryEntryScreen&) {
      for (const auto& [k, v] : c.edit) state().historyEntry[k] = v;
      // Planted figures tell emptied from untouched: a refusal may take the 55, but the work count
      // of 9 stays in all the cases.
      state().historyEntry[hf::mtbfHours] = "55";
      state().historyEntry[hf::workCount] = "9";
    });
    const std::string ledgerBefore(ledgerAt(1).bytes());
    messages.expect(c.title, c.text);
    survey();
    EXPECT_EQ(state().historyEntry[hf::mtbfHours], c.resultsEmptied ? "" : "55");
    EXPECT_EQ(state().historyEntry[hf::workCount], "9");
    if (c.resultsEmptied) {
      EXPECT_EQ(f.sf5grid5.textMatrix(0, 1), "");
    }
    EXPECT_EQ(state().modifiedFlag, c.resultsEmptied ? 1 : 0);
    EXPECT_EQ(std::string(ledgerAt(1).bytes()), ledgerBefore);
    EXPECT_EQ(state().currentHistoryNo, 1);
    app.reset();
  }

  // A new page is refused before anything else.
  dataFolder = root.path() + "newpage/";
  platform::makeFolder(dataFolder);
  addLedger("M-1");
  writeShared({{sh::calendarStartYearMonth, "2010/04"}, {sh::mtbfStartYearMonth, "2010/04"}});
  addHistory({{hf::machineNo, "M-1"}, {hf::workItem, "故障修理"}});
  start();
  HistoryEntryScreen& f = open(81, 5);  // past the end: a new page
  ASSERT_EQ(f.Label6.caption, "新 規");
  // Machine number and work item are filled in, M-1 is in the ledger and both start settings are
  // valid, so being a new page is the one reason left to refuse.
  run([&](HistoryEntryScreen&) {
    state().historyEntry[hf::machineNo] = "M-1";
    state().historyEntry[hf::workItem] = "故障修理";
  });
  messages.expect(kConfirm, store::msg::newPageCannotInvestigate());
  survey();
  EXPECT_EQ(state().historyEntry[hf::workCount], "");
  // One record is stored, so the new page is number 2 although 5 was asked for.
  EXPECT_EQ(state().currentHistoryNo, 2);
}

TEST_F(Survey, TheCaptionRecoloursTheResultRowsButTheLast) {
  HistoryEntryScreen& f = openBreakdown("1", "");
  // Painting acts on the current cell, so row and column are set before each colour. All twelve
  // cells start alike, which shows exactly what the caption click repaints: rows 0 to 4, while row
  // 5 keeps the planted colour.
  run([](HistoryEntryScreen& s) {
    for (int r = 0; r <= 5; ++r)
      for (int c = 0; c <= 1; ++c) {
        s.sf5grid5.setRow(r);
        s.sf5grid5.setCol(c);
        s.sf5grid5.setCellBackColor(0x123456);
      }
    s.Label24.click();
  });
  for (int r = 0; r <= 4; ++r) {
    EXPECT_EQ(f.sf5grid5.cellBackColorAt(r, 0), kFound) << r;
    EXPECT_EQ(f.sf5grid5.cellBackColorAt(r, 1), kNotNeeded) << r;
  }
  EXPECT_EQ(f.sf5grid5.cellBackColorAt(5, 0), 0x123456);
  EXPECT_EQ(f.sf5grid5.cellBackColorAt(5, 1), 0x123456);
}

}  // namespace
}  // namespace history::testing
