// The survey of the page's machine: its MTBF start by the installation year, the results and the
// calendar marks on the page, its refusals, and the registration on Yes, which writes the page at
// its number as the register button does.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ledger_fixture.h"
#include "store/history_record.h"
#include "store/record_files.h"

namespace ledger::testing {
namespace {

namespace hf = store::historyField;
using Mark = store::CalendarMark;

const std::string kRegister =
    "※調査内容集計結果及び点検カレンダー実績登録\r　①設備稼動状況部登録 "
    "\r　②機器番号設備の点検カレンダーを検索\r"
    "　　実施点検項目全期日に●登録\r　　故障全期日に★を登録\r　　データの登録を行いますか？ ";
const std::string kFallBack = "\r　初期設定のMTBFの開始年で算出します。 ";

// Fixture for the survey that Command24 starts. Its machine sits on page 2, between a record for
// another machine and one with no machine number, so a test can see whether the survey touches a
// neighbour or accepts an unnamed machine. The calendar starts at 2010/04, which makes month 26
// 2012/05 and month 37 2013/04.
class LedgerSurvey : public LedgerScreenTest {
 protected:
  // Record 2 is machine M-1 (planned row "定期点検", an old "◆" in row 6); its history: a
  // breakdown in month 26, an inspection in month 37 and a short stop, and another machine's
  // breakdown.
  LedgerScreen& openMachine(const std::string& basis, const std::string& install,
                            std::map<int, std::string> shared = {}, std::map<int, std::string> client = {}) {
    // emplace keeps a key that is already there, so a start month passed in by a test, such as the
    // malformed "2010-04", wins over these defaults. Assigning with [] would overwrite it and the
    // refusal cases would no longer be refused.
    shared.emplace(sh::calendarStartYearMonth, "2010/04");
    shared.emplace(sh::mtbfStartYearMonth, "2010/04");
    shared.emplace(sh::mtbfBasis, basis);
    writeShared(shared);
    addLedger({{lf::machineNo, "M-0"}, {lf::factoryName, "工場"}});
    addLedger({{lf::machineNo, "M-1"}, {lf::factoryName, "工場"}, {lf::installYearMonth, install}},
              [](store::LedgerRecord& r) {
                // The planned item in row 1 is where the inspection must land. The old mark in row
                // 6, month 50, matches nothing in the history and must be gone after a survey.
                r.setCalendarWorkItem(1, "定期点検");
                r.setCalendarMark(6, 50, Mark::OtherWork);
              });
    // The stored "7" gives the blanking something to remove; with an empty field that check would
    // pass without any work done.
    addLedger({{lf::factoryName, "工場"}, {lf::mtbfHours, "7"}});  // no machine number
    addSurveyHistory();
    start(std::move(client));
    return open(21, 2);
  }
};

TEST_F(LedgerSurvey, ResultsAndMarksFromTheStoredRecordWithTheStartByInstallationYear) {
  // With basis "0" the start is January 1 of the installation year, whatever the month, but not
  // earlier than the configured start. Installed 2011/06, the time runs from 2011/01/01 to the
  // breakdown: 495 days and 10 hours, 11890 hours. Installed 2009/06, it runs from 2010/04/01: 770
  // days and 10 hours, 18490 hours. An empty or unusable date gives the same 18490 after a notice.
  // Basis "1" ignores the installation date.
  const struct {
    const char* basis;
    const char* install;
    const char* notice;
    const char* mtbf;
  } cases[] = {
      {"1", "2011/06", nullptr, "18490"},  // 2010/04/01 00:00 to 2012/05/10 10:00
      {"0", "2011/06", nullptr, "11890"},  // from 2011/01/01 00:00
      {"0", "2009/06", nullptr, "18490"},
      {"0", "", "※設備台帳の設置年記載空欄の為", "18490"},
      {"0", "1899/12", "※設備台帳の設置年の記述がおかしいので", "18490"},
      {"0", "abcd", "※設備台帳の設置年の記述がおかしいので", "18490"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("basis ") + c.basis + " installed '" + c.install + "'");
    // openMachine adds its records to the ledger in dataFolder, so a folder for each case keeps
    // the machine at page 2. It has to be set and created before openMachine writes there.
    dataFolder = root.path() + "survey" + std::to_string(++n) + "/";
    platform::makeFolder(dataFolder);
    LedgerScreen& f = openMachine(c.basis, c.install);
    // Taken after the opening and before the survey, so the comparison below covers just what the
    // click does.
    const std::string file = platform::readWholeFile(ledgerPath());
    // This edit exists in memory alone. The survey must drop it, because it reads the record again
    // before it fills in results.
    state().ledgerRecord.setCalendarContent(1, "未登録の編集");
    f.Command49.click();
    // The notice about the installation year is expected ahead of the registration question, and a
    // case without one expects the question alone.
    if (c.notice) messages.expect("保全履歴管理確認", c.notice + kFallBack);
    messages.expect("登録確認", kRegister, screen::vbNo);
    f.Command24.click();
    const store::LedgerRecord& r = state().ledgerRecord;
    EXPECT_EQ(r.field(lf::mtbfHours), c.mtbf);
    EXPECT_EQ(r.field(lf::mttrMinutes), "120");
    // The history has two breakdowns, one of them another machine's, so 1 shows that the machine
    // number was matched.
    EXPECT_EQ(r.field(lf::failureCount), "1");
    EXPECT_EQ(r.field(lf::shortStopCount), "3");
    EXPECT_EQ(r.field(lf::workCount), "3");
    EXPECT_EQ(r.field(lf::operatingRatePercent), "99");
    EXPECT_EQ(f.f1grid5.textMatrix(0, 1), c.mtbf);
    EXPECT_EQ(r.calendarContent(1), "") << "the survey starts from the stored record";
    EXPECT_EQ(r.calendarMark(6, 26), Mark::Breakdown);
    EXPECT_EQ(r.calendarMark(6, 50), Mark::None) << "row 6 holds only what the survey found";
    EXPECT_EQ(r.calendarMark(1, 37), Mark::Done);
    // The grid has four columns ahead of the months, so month 26 of the record is shown in column
    // 30.
    EXPECT_EQ(f.f1Grid1.textMatrix(6, 30), "★");
    EXPECT_EQ(state().currentLedgerNo, 2);
    EXPECT_EQ(state().modifiedFlag, 1) << "the page differs from its record";
    EXPECT_EQ(platform::readWholeFile(ledgerPath()), file) << "No stores nothing";
    EXPECT_TRUE(f.Picture7.visible);
    EXPECT_FALSE(f.Picture32.visible);
    // f and r refer to objects of the running program, so it is ended after the last check on them
    // and before the next case starts its own.
    app.reset();
  }
}

TEST_F(LedgerSurvey, YesRegistersThePageAtItsNumber) {
  LedgerScreen& f = openMachine("1", "2011/06");
  // A copy of the neighbouring record, compared after the survey to show that registration wrote
  // to page 2 alone.
  const store::LedgerRecord first = ledgerAt(1);
  messages.expect("登録確認", kRegister, screen::vbYes);
  f.Command24.click();
  EXPECT_EQ(ledgerAt(2).bytes(), state().ledgerRecord.bytes());
  EXPECT_EQ(ledgerAt(2).calendarMark(6, 26), Mark::Breakdown);
  EXPECT_EQ(ledgerAt(2).calendarWorkItem(6), "故障・作業");
  EXPECT_EQ(ledgerAt(1).bytes(), first.bytes());
  // Still three records long: the page was written over its own record and not appended as a new
  // one.
  EXPECT_EQ(ledgerBytes(), 3 * static_cast<long long>(store::LedgerRecord::kLength));
  EXPECT_EQ(f.Label9.backColor, 0x0000FFu);
  // Registration brings record and page into line, so the flag that stays 1 after a No is cleared
  // here.
  EXPECT_EQ(state().modifiedFlag, 0);
  EXPECT_EQ(state().currentLedgerNo, 2);
}

TEST_F(LedgerSurvey, RefusalsLeaveThePageOrBlankItsResults) {
  // This warning comes when the ledger screen opens with the bad start month, before the survey is
  // asked for. The survey then refuses with a different text.
  const std::string kBadCalendarStart =
      "点検・整備カレンダーの開始年月「2010-04」が年月（yyyy/"
      "mm）になっていません。\r　月の見出しは空欄で表示します。初期設定で開始年月を設定してください。";
  // What a refusal leaves behind depends on how far the survey got. A new page and a bad start
  // month stop it before the record is read again, so the edit survives. A missing machine number
  // is found after that, so the edit is lost and the results are blanked. A view-only client gets
  // the full results with no question, and nothing is stored.
  struct Case {
    const char* what;
    std::map<int, std::string> shared, client;
    long long page;  // 0: the new page
    std::vector<std::pair<std::string, std::string>> boxes;
    bool edited;    // the unsaved edit survives
    bool surveyed;  // results on the page
    bool blanked;   // results blanked
  };
  const Case cases[] = {
      {"new page", {}, {}, 0, {{"登録確認", " 新規ページは調査を実行できません。　　"}}, true, false, false},
      {"no machine number",
       {},
       {},
       3,
       {{"登録確認",
         " 機器番号か作業項目が不明でMTTR MTBF \r　過去の故障件数を調査できません。　　確認を！　"}},
       false,
       false,
       true},
      {"MTBF start not a year-month",
       {{sh::mtbfStartYearMonth, "2010-04"}},
       {},
       2,
       {{"登録確認",
         "初期設定のMTBF開始年月が年月（yyyy/"
         "mm）ではありません。\r　初期設定で年月を設定してから調査してください。"}},
       true,
       false,
       false},
      {"calendar start not a year-month",
       {{sh::calendarStartYearMonth, "2010-04"}},
       {},
       2,
       {{"登録確認",
         "初期設定のカレンダー開始年月が年月（yyyy/mm）ではありません。\r"
         "　初期設定で年月を設定してから調査してください。"}},
       true,
       false,
       false},
      {"view-only client", {}, {{cl::viewOnlyClient, "1"}}, 2, {}, false, true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dataFolder = root.path() + "refusal" + std::to_string(++n) + "/";
    platform::makeFolder(dataFolder);
    // Must be queued before openMachine, since the opening itself shows the box.
    if (c.shared.count(sh::calendarStartYearMonth)) messages.expect("設備台帳確認", kBadCalendarStart);
    LedgerScreen& f = openMachine("1", "2011/06", c.shared, c.client);
    if (c.page == 0) {
      f.Command27.click();
    } else {
      // Loads the record and shows it, in that order, because page 3 differs from the page 2 that
      // openMachine opened.
      run([&](LedgerScreen& s) {
        store::openLedgerFile(app->context());
        store::readLedgerRecord(state(), c.page);
        state().currentLedgerNo = c.page;
        s.showLedgerRecord();
      });
    }
    // Read from the state because a new page has a number of its own, while the 0 in the case is
    // just a marker.
    const long long page = state().currentLedgerNo;
    state().ledgerRecord.setField(lf::machineName, "編集中");
    const std::string file = platform::readWholeFile(ledgerPath());
    for (const auto& [title, text] : c.boxes) messages.expect(title, text);
    f.Command24.click();
    const store::LedgerRecord& r = state().ledgerRecord;
    // Compared as booleans so that one line checks both outcomes: the edit kept where it should be
    // and lost where it should be.
    EXPECT_EQ(r.field(lf::machineName) == "編集中", c.edited);
    // "3" is the work count this history gives, so it tells a finished survey from one that
    // stopped early.
    EXPECT_EQ(r.field(lf::workCount) == "3", c.surveyed);
    if (c.blanked) {
      EXPECT_EQ(r.field(lf::mtbfHours), "");
      EXPECT_EQ(f.f1grid5.textMatrix(0, 1), "");
    }
    EXPECT_EQ(state().currentLedgerNo, page);
    EXPECT_EQ(platform::readWholeFile(ledgerPath()), file);
    app.reset();
  }
}

}  // namespace
}  // namespace ledger::testing
