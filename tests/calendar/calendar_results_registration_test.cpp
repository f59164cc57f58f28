// "登　録" of the calendar results window: the record read again under the update lock, only its
// calendar and calendar flag replaced and written in place, then its index line; a record that
// now holds another machine and a failed write are told and write nothing. The history page's
// pending-edit flag is never touched.
#include <gtest/gtest.h>

#include <string>

#include "calendar_results_fixture.h"
#include "platform/cp932.h"

namespace calendar::testing {
namespace {

class Registration : public CalendarResultsTest {
 protected:
  void SetUp() override {
    writeCalendarShared();
    addMachine("M-0");
    addMachine("M-1", [](store::LedgerRecord& r) {
      r.setCalendarWorkItem(2, "定期点検");
      r.setCalendarCycleMonths(2, "6");
      r.setField(lf::calendarFlag, "0");  // as an old save left it
    });
    start();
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

TEST_F(Registration, ARecordThatNowHoldsAnotherMachineIsNotWritten) {
  CalendarResultsScreen& f = openMachine();
  changeOnAnotherPc({{lf::machineNo, "M-9"}});
  const std::string before = ledgerBytes();
  messages.expect("設備台帳確認",
                  "設備台帳の2件目は M-1 の設備ではなくなっています。\r"
                  "　カレンダーは登録されていません。カレンダー反映をやり直してください。");
  f.Command10.click();
  EXPECT_EQ(ledgerBytes(), before);
  EXPECT_EQ(f.noticeNumber(), 0u);
  EXPECT_TRUE(f.hasPendingEdits());
  EXPECT_EQ(state().modifiedFlag, 0);
}

TEST_F(Registration, AFailedWriteIsToldAndTheEditsStayPending) {
  CalendarResultsScreen& f = openMachine();
  platform::deleteFile(ledgerPath());  // the file went away: the record is no longer there
  messages.expect("設備台帳確認", "設備台帳に書き込めませんでした。\r" + ledgerPath() +
                                      "\r　カレンダーは登録されていません。");
  f.Command10.click();
  EXPECT_EQ(platform::fileSize(ledgerPath()), 0);
  EXPECT_EQ(f.noticeNumber(), 0u);
  EXPECT_TRUE(f.hasPendingEdits());
  EXPECT_EQ(state().modifiedFlag, 0);
}

}  // namespace
}  // namespace calendar::testing
