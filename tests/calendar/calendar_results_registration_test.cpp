// "登　録" of the calendar results window: the record read again under the update lock, only the
// calendar cells this window changed and the calendar flag written onto it, then its index line;
// another PC's registration or ledger correction meanwhile stays, a cell both changed refuses the
// registration, a record that now holds another machine and a failed write are told and write
// nothing. The history page's pending-edit flag is never touched.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "calendar_results_fixture.h"
#include "ledger/ledger_screen.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "store/ledger_index.h"
#include "support/child_processes.h"
#include "support/failing_steps.h"
#include "support/pc_run.h"
#include "support/derived_files.h"

namespace calendar::testing {
namespace {

class Registration : public CalendarResultsTest {
 protected:
  void SetUp() override { prepare(); }
  void prepare() {
    writeCalendarShared();
    addMachine("M-0");
    addMachine("M-1", [](store::LedgerRecord& r) {
      r.setCalendarWorkItem(2, "定期点検");
      r.setCalendarCycleMonths(2, "6");
      r.setField(lf::calendarFlag, "0");  // as an old save left it
    });
    start();
  }
  // The next case on a data folder as SetUp leaves it.
  void restart() {
    app.reset();
    platform::deleteFile(ledgerPath());
    platform::deleteFile(indexPath());
    prepare();
  }
  // Opens machine M-1 (record 2) with a breakdown reflected into month 8.
  CalendarResultsScreen& openMachine() {
    return open({.workItem = "故障修理", .year = 2020, .month = 11, .ledgerNo = 2});
  }
  // Another PC's save of record 2 with these fields changed.
  void changeOnAnotherPc(const Fields& fields) {
    store::LedgerRecord r = ledgerAt(2);
    for (const auto& [k, v] : fields) r.setField(k, v);
    platform::RecordFile f;
    f.open(ledgerPath(), store::LedgerRecord::kLength);
    f.write(2, r.bytes());
  }
  // A step of another PC in a program run of its own on the same data folder; box answers are
  // planned in its step, and any other box fails it.
  void onAnotherPc(const std::function<void(testsupport::PcRun&)>& step) {
    testsupport::runInChildProcesses(1, [&](int) {
      testsupport::PcRun pc(root.path(), 1, dataFolder, clock);
      step(pc);
      pc.expectNoMessage();
    });
  }
  // This window on M-1 with a breakdown in month 8 and △ put into row 2 at month 30, then
  // another PC's step.
  CalendarResultsScreen& openMarkedWhileAnotherPc(const std::function<void(testsupport::PcRun&)>& step) {
    CalendarResultsScreen& f = openMachine();
    f.Option3.pick();
    f.f3Grid1.click(2, 34);
    onAnotherPc(step);
    return f;
  }
  // Another PC's calendar reflection of a history record into record 2, registered there.
  static void registerCalendarThere(testsupport::PcRun& pc, const HistoryHandOver& h) {
    app::OrvaApp& a = pc.app();
    a.screens().dispatch([&] {
      store::loadSharedSettingsWithRetry(a.context());
      handOver(a.state(), h);
      a.screens().show(store::window::calendarResults);
    });
    auto& f = a.screens().window<CalendarResultsScreen>(store::window::calendarResults);
    a.screens().dispatch([&] { f.Command10_Click(); });
    if (f.hasPendingEdits()) throw std::runtime_error("the other PC's calendar was not registered");
  }
  // Another PC's ledger screen on record 2: mark put into the calendar cell with the option's
  // click, and the page corrected.
  static void correctLedgerThere(testsupport::PcRun& pc, int row, int month, int option) {
    app::OrvaApp& a = pc.app();
    a.screens().dispatch([&] {
      // The data folder the settings name, as every opener of the screen loads them first.
      store::loadSharedSettingsWithRetry(a.context());
      a.state().callerMode = 21;
      a.state().requestedRecordNo = 2;
      a.screens().show("Form1");
    });
    auto& f = a.screens().window<ledger::LedgerScreen>("Form1");
    screen::OptionButton* options[] = {&f.Option1, &f.Option2, &f.Option3,
                                       &f.Option4, &f.Option5, &f.Option6};
    options[option - 1]->pick();
    if (option == 1) pc.messages().expect(kConfirm, kPlanFill, screen::vbNo);  // the one month only
    f.f1Grid1.click(row, month + 4);
    pc.messages().expect(kConfirm, "訂正設備台帳を登録しますか？", screen::vbYes);
    f.Command5.click();
  }
  std::string indexLine(int n) {
    const std::string text = platform::fromCp932(platform::readWholeFile(indexPath()));
    std::size_t at = 0;
    for (int k = 1; k < n; ++k) at = text.find("\r\n", at) + 2;
    return text.substr(at, text.find("\r\n", at) - at);
  }
};

TEST_F(Registration, OnlyTheCalendarAndItsFlagReplaceWhatAnotherPcSaved) {
  CalendarResultsScreen& f = openMachine();
  f.Option1.pick();
  messages.expect(kConfirm, kPlanFill, screen::vbYes);
  f.f3Grid1.click(2, 14);  // plans every 6 months from month 10
  changeOnAnotherPc({{lf::factoryName, "第二工場"}, {lf::pictureNo, "P00123"}});
  const std::string recordOneBefore(ledgerAt(1).bytes());

  f.Command10.click();
  const store::LedgerRecord stored = ledgerAt(2);
  EXPECT_EQ(stored.field(lf::factoryName), "第二工場") << "the other PC's change stays";
  EXPECT_EQ(stored.field(lf::pictureNo), "P00123");
  EXPECT_EQ(stored.calendarMark(6, 8), Mark::Breakdown);
  EXPECT_EQ(stored.calendarWorkItem(6), "故障・作業");
  EXPECT_EQ(stored.calendarMark(2, 10), Mark::Planned);
  EXPECT_EQ(stored.calendarMark(2, 16), Mark::Planned);
  EXPECT_EQ(stored.field(lf::calendarFlag), "1");
  EXPECT_EQ(std::string(ledgerAt(1).bytes()), recordOneBefore);
  EXPECT_EQ(platform::fileSize(ledgerPath()), 2 * static_cast<long long>(store::LedgerRecord::kLength));
  const std::string line = indexLine(2);
  EXPECT_EQ(line.rfind("\"M-1\",\"第二工場\"", 0), 0u) << line;
  EXPECT_NE(line.find(",\"1\""), std::string::npos) << "the calendar flag: " << line;
  EXPECT_EQ(indexLine(1).rfind("\"M-0\"", 0), 0u);

  EXPECT_FALSE(f.hasPendingEdits());
  EXPECT_EQ(f.noticeNumber(), 1u) << "said on the window, without a box";
  EXPECT_NE(app->screens().loadedWindow(store::window::calendarResults), nullptr) << "the window stays open";
  EXPECT_EQ(state().modifiedFlag, 0);

  // A second registration writes the same again.
  const std::string file = ledgerBytes();
  f.Command10.click();
  EXPECT_EQ(ledgerBytes(), file);
}

// This window reflected a breakdown into month 8 and put △ into row 2 at month 30; another PC
// registered or corrected the same record meanwhile. What the other PC stored stays beside this
// window's cells, and the window shows the calendar as stored.
TEST_F(Registration, AnotherPcsRegistrationOrCorrectionMeanwhileStaysBesideThisWindowsCells) {
  struct Case {
    const char* what;
    std::function<void(testsupport::PcRun&)> step;
    int row, month;
    Mark mark;  // what the other PC stored there
  } cases[] = {
      {"a calendar results registration",
       [](testsupport::PcRun& pc) {
         registerCalendarThere(pc, {.workItem = "故障修理", .month = 12, .ledgerNo = 2});
       },
       6, 9, Mark::Breakdown},
      {"a ledger screen correction", [](testsupport::PcRun& pc) { correctLedgerThere(pc, 2, 20, 1); }, 2, 20,
       Mark::Planned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalendarResultsScreen& f = openMarkedWhileAnotherPc(c.step);
    ASSERT_EQ(ledgerAt(2).calendarMark(c.row, c.month), c.mark);
    const std::string recordOneBefore(ledgerAt(1).bytes());

    f.Command10.click();
    const store::LedgerRecord stored = ledgerAt(2);
    EXPECT_EQ(stored.calendarMark(c.row, c.month), c.mark) << "the other PC's mark stays";
    EXPECT_EQ(stored.calendarMark(6, 8), Mark::Breakdown);
    EXPECT_EQ(stored.calendarMark(2, 30), Mark::Unplanned);
    EXPECT_EQ(stored.calendarWorkItem(6), "故障・作業");
    EXPECT_EQ(stored.calendarCycleMonths(2), "6");
    EXPECT_EQ(stored.field(lf::calendarFlag), "1");
    EXPECT_EQ(std::string(ledgerAt(1).bytes()), recordOneBefore);
    EXPECT_FALSE(f.hasPendingEdits());
    EXPECT_EQ(cell(c.row, c.month + 4), store::calendarMarkText(c.mark)) << "the window shows what is stored";
    EXPECT_EQ(std::string(f.record().bytes()), std::string(stored.bytes()));
    EXPECT_NE(indexLine(2).find(",\"1\""), std::string::npos) << indexLine(2);

    // The next registration starts from the calendar as stored: the other PC's cell is no edit.
    const std::string file = ledgerBytes();
    f.Command10.click();
    EXPECT_EQ(ledgerBytes(), file);
    restart();
  }
}

// Another PC stored a cell this window changed too: nothing is written, the window keeps its
// edits on screen and pending, and says why.
TEST_F(Registration, ACellAnotherPcChangedToSomethingElseRefusesTheRegistration) {
  struct Case {
    const char* what;
    std::function<void(testsupport::PcRun&)> step;
  } cases[] = {
      // The other PC's reflection of "定期点検" in month 8 puts ◆ where this window put ★.
      {"a calendar results registration",
       [](testsupport::PcRun& pc) {
         pc.messages().expect(
             kConfirm,
             "点検・整備内容・作業項目・実績費用を\r　カレンダーに履歴データを引用しますか？       ",
             screen::vbNo);
         registerCalendarThere(pc, {.workItem = "定期点検", .month = 11, .ledgerNo = 2});
       }},
      {"a ledger screen correction", [](testsupport::PcRun& pc) { correctLedgerThere(pc, 2, 30, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalendarResultsScreen& f = openMarkedWhileAnotherPc(c.step);
    const std::string before = ledgerBytes();
    const std::string shown(f.record().bytes());
    messages.expect("設備台帳確認",
                    "設備台帳の2件目 M-1 のカレンダーは、表示した後に他のPCで変更されました。\r"
                    "　この画面で変更した欄も変更されているため、登録していません。\r"
                    "　画面の内容はそのまま残っています。閉じてからカレンダー反映をやり直してください。");
    f.Command10.click();
    EXPECT_EQ(ledgerBytes(), before) << "nothing written";
    EXPECT_TRUE(f.hasPendingEdits());
    EXPECT_EQ(std::string(f.record().bytes()), shown);
    EXPECT_EQ(cell(6, 12), "★");
    EXPECT_EQ(cell(2, 34), "△");
    restart();
  }
}

// The index line is set read-modify-write under the lock: a line another PC stored meanwhile is
// not put back to what this PC's table held; an index that cannot be saved is told, and the
// calendar counts as registered.
TEST_F(Registration, TheIndexLineIsUpdatedInTheFileAsItIsNowAndAFailedSaveIsToldApart) {
  CalendarResultsScreen& f = openMachine();
  app->screens().dispatch([&] { store::loadLedgerIndex(app->context()); });  // as the history screen holds it
  std::string index = platform::readWholeFile(indexPath());
  const std::string before = platform::toCp932("\"M-0\",\"第一工場\""),
                    after = platform::toCp932("\"M-0\",\"第三工場\"");
  ASSERT_EQ(index.rfind(before, 0), 0u);
  index.replace(0, before.size(), after);  // another PC's save of record 1 and its line
  testsupport::writeProvenLedgerIndex(dataFolder, index);
  f.Command10.click();
  EXPECT_EQ(indexLine(1).rfind("\"M-0\",\"第三工場\"", 0), 0u) << indexLine(1);
  EXPECT_NE(indexLine(2).find(",\"1\""), std::string::npos) << indexLine(2);

  // The index cannot be replaced: the calendar is stored all the same, and the box says both. (With
  // its proof standing, a save that changes no indexed column would leave the index as it is.)
  f.Option3.pick();
  f.f3Grid1.click(2, 34);
  platform::deleteFile(dataFolder + std::string(store::fileName::ledgerIndexProof));
  platform::deleteFile(indexPath());
  platform::makeFolder(indexPath());
  messages.expect("設備台帳確認",
                  "カレンダーは設備台帳に登録しました。\r"
                  "設備台帳インデックスファイルに書き込めませんでした。\r" +
                      indexPath() + "\r　設備台帳画面でインデックスを再作成してください。");
  f.Command10.click();
  EXPECT_EQ(ledgerAt(2).calendarMark(2, 30), Mark::Unplanned);
  EXPECT_FALSE(f.hasPendingEdits());
}

// A registration that cannot be made is told for what stopped it and writes nothing: a record
// that now holds another machine, a ledger another PC left shorter than the record's number (a
// rebuild, a ledger made anew: nothing failed), and a write that failed. The edits stay pending.
TEST_F(Registration, ARegistrationThatCannotBeMadeIsToldForWhatStoppedItAndWritesNothing) {
  const std::string shortened =
      "設備台帳は表示した後に他のPCで変更され、2件目の M-1 はなくなっています。\r"
      "　カレンダーは登録されていません。カレンダー反映をやり直してください。";
  const auto keepRecords = [this](long long n) {
    platform::writeWholeFile(ledgerPath(), ledgerBytes().substr(0, n * store::LedgerRecord::kLength));
  };
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    std::string text;
  } cases[] = {
      // A write failure no kind of the failure table names (a full disk is told by it).
      {"a failed write", [] { platform::testing::failNth(platform::testing::FaultOp::Write, 1, EINVAL); },
       "設備台帳に書き込めませんでした。\r" + ledgerPath() + "\r　カレンダーは登録されていません。"},
      {"another machine",
       [this] {
         changeOnAnotherPc({{lf::machineNo, "M-9"}});
       },
       "設備台帳の2件目は M-1 の設備ではなくなっています。\r"
       "　カレンダーは登録されていません。カレンダー反映をやり直してください。"},
      {"one record left", [&] { keepRecords(1); }, shortened},
      {"no record left", [&] { keepRecords(0); }, shortened},
  };
  CalendarResultsScreen& f = openMachine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.meanwhile();
    const std::string before = ledgerBytes();
    messages.expect("設備台帳確認", c.text);
    f.Command10.click();
    platform::testing::clearFaults();
    EXPECT_EQ(ledgerBytes(), before);
    EXPECT_EQ(f.noticeNumber(), 0u);
    EXPECT_TRUE(f.hasPendingEdits());
    EXPECT_EQ(state().modifiedFlag, 0);
  }
}

// A registration whose write went while another PC took this PC's hold over (this PC frozen
// between the hold's check and the write) is registered: told once with its page, and the window
// goes on from what it wrote, so its next registration merges onto that write as its own.
TEST_F(Registration, ARegistrationWrittenAfterItsHoldWasLostGoesOnFromWhatItWrote) {
  CalendarResultsScreen& f = openMachine();
  messages.expect(std::string(store::title::notice), store::msg::holdLostAfterWrite(store::fileName::ledger, 2));
  {
    const testsupport::HoldTakenOverRightAfterWrite takenOver(dataFolder, ledgerPath());
    f.Command10.click();
    EXPECT_TRUE(takenOver.took());
  }
  messages.finish();
  EXPECT_FALSE(f.hasPendingEdits()) << "registered as after any write";
  EXPECT_EQ(f.noticeNumber(), 1u);

  f.Option3.pick();
  f.f3Grid1.click(2, 34);
  f.Command10.click();
  messages.finish();
  EXPECT_EQ(ledgerAt(2).calendarMark(2, 30), Mark::Unplanned);
  EXPECT_FALSE(f.hasPendingEdits());
}

}  // namespace
}  // namespace calendar::testing
