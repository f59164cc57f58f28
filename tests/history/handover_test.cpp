// The buttons that open other windows hand over what their load steps read; the list and the
// analysis ask about unsaved edits first; the loss grid opens the keypad preloaded; "自動計算"
// reports what it misses; the URL link opens only what the opener accepts and tells a refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/analysis_screen.h"
#include "calendar/schedule_screen.h"
#include "history_fixture.h"
#include "keypad/keypad_window.h"
#include "lists/list_screen.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace history::testing {
namespace {

class HandOver : public HistoryScreenTest {
 protected:
  // Windows are looked up by name. "form5" is the history screen itself, so finding it not loaded
  // means that the user has left it.
  bool loaded(std::string_view window) { return app->screens().isLoaded(window); }
};

// The list gets the page number to come back to and a flag telling whether that page was new. With
// three stored records a new page is number 4 and sets the flag to 1; stored page 2 leaves it 0.
TEST_F(HandOver, HistoryListOpensTheRealListWithThePageAndWhetherItWasNew) {
  struct Case {
    const char* name;
    bool newPage;
    long long requested;
    int reopenFlag;
  };
  const Case cases[] = {{"stored page", false, 2, 0}, {"new page", true, 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    addHistories(3);
    writeShared({});
    start();
    HistoryEntryScreen& f = c.newPage ? open(84, 0, 1) : open(81, 2);
    // Makes sure that the case really opened as a new page or as a correction before its hand-over
    // is judged.
    ASSERT_EQ(f.Label6.caption, c.newPage ? "新 規" : "訂 正");
    f.Command7.click();
    EXPECT_FALSE(loaded("form5"));
    ASSERT_TRUE(loaded("Form8"));
    EXPECT_EQ(app->screens().window<lists::ListScreen>("Form8").Label2.caption, "保全履歴台帳");
    EXPECT_EQ(state().requestedRecordNo, c.requested);
    EXPECT_EQ(state().reopenFlag, c.reopenFlag);
    // Each case needs exactly three stored records, or the new page would not be number 4; the app
    // is ended before its file is removed.
    app.reset();
    std::remove(historyPath().c_str());
  }
}

// Yes means staying with the edits, which keeps the page and its mark. No gives them up, clears
// the mark and lets the list open.
TEST_F(HandOver, HistoryListWithUnsavedEditsStaysOnYesAndLeavesOnNo) {
  addHistories(2);
  writeShared({});
  start();
  HistoryEntryScreen& f = open(81, 1);
  state().modifiedFlag = 1;
  messages.expect(kConfirm, store::msg::unsavedChangesQuestion(), screen::vbYes);
  f.Command7.click();
  EXPECT_TRUE(loaded("form5"));
  EXPECT_FALSE(loaded("Form8"));
  EXPECT_EQ(state().modifiedFlag, 1);

  messages.expect(kConfirm, store::msg::unsavedChangesQuestion(), screen::vbNo);
  f.Command7.click();
  EXPECT_FALSE(loaded("form5"));
  EXPECT_TRUE(loaded("Form8"));
  EXPECT_EQ(state().modifiedFlag, 0);
}

// No record is written, so every button has to stop with its own message while the history screen
// stays loaded.
TEST_F(HandOver, ListAnalysisAndDailyReportRefuseAnEmptyHistory) {
  writeShared({{sh::dailyReportFunction, "1"}});
  start();
  HistoryEntryScreen& f = open(0);
  messages.expect(kConfirm, "保全履歴のデータがありません、確認してください。");
  f.Command7.click();
  messages.expect(kConfirm, "保全履歴が登録されてません。     ");
  f.Command30.click();
  messages.expect(kConfirm, "保全履歴が登録されてません。     ");
  f.Command32.click();
  // The daily report's code is in place even after its refusal.
  EXPECT_EQ(state().callerMode, 61);
  EXPECT_TRUE(loaded("form5"));
  // A refusal must not leave the busy pointer behind.
  EXPECT_EQ(app->screens().mousePointer(), screen::MousePointer::Default);
  for (const char* w : {"Form8", "Form6", "Form4"}) EXPECT_FALSE(loaded(w)) << w;
}

// Record 1 decides when it has a date, even if record 2 has one too; otherwise record 2 does. With
// neither dated, the analysis is refused.
TEST_F(HandOver, AnalysisTakesTheYearAndMonthOfTheFirstDatedOfRecordsOneAndTwo) {
  struct Case {
    const char* first;
    const char* second;
    const char* year;  // nullptr: refused
    const char* month;
  };
  const Case cases[] = {
      {"2023/11/02", "2024/03/15", "2023", "11"},
      {"", "2024/03/15", "2024", "03"},
      {"", "", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + "|" + c.second);
    addHistory({{hf::subject, "一"}, {hf::occurrenceDate, c.first}});
    addHistory({{hf::subject, "二"}, {hf::occurrenceDate, c.second}});
    // The dated third record must not count: in the last case it is the only date in the file, and
    // the analysis is still refused.
    addHistory({{hf::subject, "三"}, {hf::occurrenceDate, "2025/01/01"}});
    writeShared({});
    start();
    open(81, 3);
    // Changes the page in memory only and then keeps a copy. Looking up records 1 and 2 must not
    // load them over the page, which the refused case checks field by field.
    run([&](HistoryEntryScreen&) { state().historyEntry[hf::subject] = "編集中"; });
    const store::HistoryEntry page = state().historyEntry;
    if (!c.year)
      messages.expect(kConfirm,
                      "保全履歴の1ページ期日2ページ期日データがおかしいです\r　見直してください。 \r"
                      "　※解析開始年の設定は1ページか2ページを確認し\r　　期日設定を行っています。");
    // With no edits marked, the question about unsaved changes cannot come in between.
    state().modifiedFlag = 0;
    screen().Command30.click();
    if (c.year) {
      EXPECT_FALSE(loaded("form5"));
      ASSERT_TRUE(loaded("Form6"));
      // The page the user was on is handed over, not the record that supplied the date.
      EXPECT_EQ(state().requestedRecordNo, 3);
      EXPECT_EQ(state().timeFrom, c.year);
      EXPECT_EQ(state().timeTo, c.month);
      // The analysis screen builds its year list from the handed-over year.
      auto& analysis = app->screens().window<analysis::AnalysisScreen>("Form6");
      EXPECT_EQ(analysis.Combo1.list(0), c.year);
      EXPECT_EQ(analysis.Label10.caption, " 3");
    } else {
      EXPECT_TRUE(loaded("form5"));
      EXPECT_FALSE(loaded("Form6"));
      EXPECT_EQ(state().historyEntry.field, page.field);  // the page stays as it was
      EXPECT_EQ(app->screens().mousePointer(), screen::MousePointer::Default);
    }
    app.reset();
    std::remove(historyPath().c_str());
  }
}

// The mail window opens beside the history screen, while the daily report replaces it.
TEST_F(HandOver, DailyReportAndMailHandOverTheirMode) {
  addHistory({{hf::subject, " 漏れ "},
              {hf::machineNo, "M-1"},
              {hf::processName, "プレス工程"},
              {hf::workItem, "故障修理"},
              {hf::personInCharge, "田中"},
              {hf::occurrenceDate, "2026/04/01"},
              {hf::completionState, "2"}});
  writeShared({{sh::mailFunction, "1"}, {sh::dailyReportFunction, "1"}});
  start();
  HistoryEntryScreen& f = open(81, 1);
  f.Command28.click();
  EXPECT_TRUE(loaded("form5"));
  mail::SearchWindow* mailWindow = searchWindow();
  ASSERT_NE(mailWindow, nullptr);
  EXPECT_EQ(mailWindow->face(), mail::Face::Mail);
  EXPECT_EQ(mailWindow->openedFor().code, 61);
  EXPECT_EQ(mailWindow->openedFor().opener, "form5");
  // The subject is stored with blanks around it and handed over trimmed.
  EXPECT_EQ(state().operatingRateText, "漏れ");
  // The slots count from 1, so entry 0 is only a filler. The work item is handed over twice, in
  // slots 3 and 6.
  const char* items[] = {"", "M-1", "2026/04/01", "故障修理", "田中", "2", "故障修理", "プレス工程"};
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(state().workArray[i], items[i]) << i;

  f.Command32.click();
  EXPECT_FALSE(loaded("form5"));
  EXPECT_FALSE(loaded("Form11"));
  // The planned-work screen opens in its daily face and goes back to the history screen.
  auto& daily = app->screens().window<calendar::PlannedWorkScreen>("Form4");
  // The code and the record number travel with the daily report; its button below then leads back
  // to the history screen.
  EXPECT_EQ(state().callerMode, 61);
  EXPECT_EQ(state().requestedRecordNo, 1);
  EXPECT_EQ(daily.caption, "日報出力 " + state().editionText);
  daily.Command12.click();
  EXPECT_FALSE(loaded("Form4"));
  EXPECT_TRUE(loaded("form5"));
}

// Row 0 has no amount of its own to type: it sends the cursor to the completion time, row 3 of the
// occurrence grid, and opens no keypad.
TEST_F(HandOver, LossGridRowZeroMovesTheDateCursorAndRowsOneAndTwoOpenTheKeypadPreloaded) {
  addHistory({{hf::opportunityLossAmount, "12000"}, {hf::actualLossAmount, " 3400 "}});
  writeShared({});
  start();
  HistoryEntryScreen& f = open(81, 1);
  f.MSFlexGrid2.click(0, 1);
  EXPECT_EQ(f.sf5grid4.row(), 3);
  EXPECT_EQ(f.sf5grid4.col(), 1);
  EXPECT_FALSE(loaded("Form12"));

  // Indexed by grid row, with row 0 as a filler. The second amount is stored as " 3400 " and must
  // reach the readout trimmed.
  const char* preloads[] = {"", "12000", "3400"};
  for (int row : {1, 2}) {
    f.MSFlexGrid2.click(row, 1);
    ASSERT_TRUE(loaded("Form12"));
    EXPECT_EQ(app->screens().window<keypad::KeypadWindow>("Form12").openedFor().code, 22);
    EXPECT_EQ(app->screens().window<keypad::KeypadWindow>("Form12").Text1.text(), preloads[row]);
    EXPECT_EQ(f.MSFlexGrid2.row(), row);
  }

  // The keypad is still loaded from the loss rows, so this also checks that opening it again
  // replaces its code 22 with 51.
  f.Command17.click();
  EXPECT_EQ(app->screens().window<keypad::KeypadWindow>("Form12").openedFor().code, 51);
}

// The amount is the hourly rate times the stop time: 6000 for 01:30 is 6000 x 1.5 = 9000. The rate
// is looked at first, so without one the stored 500 brings no question about replacing it. A stop
// time of 00:00 counts as not entered.
TEST_F(HandOver, AutomaticLossComputationReportsWhatItMisses) {
  struct Case {
    const char* name;
    Fields fields;
    std::string message;  // "" none
    int answer;
    const char* amountAfter;
  };
  const std::string noRate = " 設備台帳仕様に損失金額/Hrが登録されてません。";
  const std::string again =
      "損失金額が既に登録されてますが\r　停止時間と損失金額/Hrから\r　※自動計算しますか？　";
  const Case cases[] = {
      {"no rate", {{hf::opportunityLossAmount, "500"}}, noRate, screen::vbOK, "500"},
      {"no rate, no amount", {}, noRate, screen::vbOK, ""},
      {"amount kept on No",
       {{hf::opportunityLossPerHour, "6000"}, {hf::opportunityLossAmount, "500"}, {hf::stopTime, "01:30"}},
       again,
       screen::vbNo,
       "500"},
      {"amount replaced on Yes",
       {{hf::opportunityLossPerHour, "6000"}, {hf::opportunityLossAmount, "500"}, {hf::stopTime, "01:30"}},
       again,
       screen::vbYes,
       "9000"},
      {"no stop time",
       {{hf::opportunityLossPerHour, "6000"}, {hf::stopTime, "00:00"}},
       " 保全履歴に停止時間がが登録されてません。",
       screen::vbOK,
       ""},
      {"computed", {{hf::opportunityLossPerHour, "6000"}, {hf::stopTime, "01:30"}}, "", 0, "9000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    addHistory(c.fields);
    writeShared({});
    start();
    HistoryEntryScreen& f = open(81, 1);
    // The last case expects no message at all: with a rate, a stop time and no earlier amount, the
    // result is stored without asking.
    if (!c.message.empty()) messages.expect(kConfirm, c.message, c.answer);
    f.Command33.click();
    EXPECT_EQ(store::cutAtNulAndTrim(state().historyEntry[hf::opportunityLossAmount]), c.amountAfter);
    // Only a computed amount marks the page as changed; a refusal or a No leaves the mark at 0.
    EXPECT_EQ(state().modifiedFlag, std::string(c.amountAfter) == "9000" ? 1 : 0);
    app.reset();
    std::remove(historyPath().c_str());
  }
}

// Puts a small script in the place of the program that opens addresses, so the tests can read what
// would have been opened.
class UrlLink : public HandOver {
 protected:
  void SetUp() override {
    recorder = root.path() + "recorder";
    // The script appends the number of its arguments and then each one on its own line. An address
    // passed whole is recorded as "1" followed by the address; one split into words would show a
    // higher count.
    std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << root.path() << "opened'\n";
    std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
  }
  // Before the first address is opened there is no file, and the result is an empty text.
  std::string opened() {
    std::ifstream in(root.path() + "opened");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  HistoryEntryScreen& openWithUrl(const std::string& url) {
    addHistory({{hf::subject, "件名"}, {hf::url, url}});
    writeShared({{sh::historyUrlLink, "1"}});
    start();
    // The opener is set on the app that start() has just made, so it has to come after that call
    // and before the click on the link button.
    app->setUrlOpener(platform::UrlOpener(recorder));
    return open(81, 1);
  }
  std::string recorder;
};

// The panel shows even a refused address as it is stored; the check comes only when the user asks
// to open it. Refused here are another scheme, an address with a blank and a semicolon, and an
// empty one.
TEST_F(UrlLink, ShowOpensAnAcceptedAddressAndTellsARefusal) {
  struct Case {
    std::string url;
    bool accepted;
  };
  const Case cases[] = {
      {"https://example.com/manual?id=12", true},
      {"javascript:alert(1)", false},
      {"http://x; rm -rf ~", false},
      {"", false},
  };
  // Grows over the cases because the script appends to one file that outlives each app. A refused
  // case adds nothing, so the comparison also fails if its address was opened after all.
  std::string expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    HistoryEntryScreen& f = openWithUrl(c.url);
    ASSERT_TRUE(f.Command77.visible);
    messages.expect(kConfirm, " 件名に1件のURLを登録することが可能です。");
    f.Command77.click();
    EXPECT_TRUE(f.Picture24.visible);
    EXPECT_EQ(f.Text9.text(), c.url);
    if (c.accepted)
      expected += "1\n" + c.url + "\n";
    else
      messages.expect(kConfirm, "設定URLに誤りがあります。 ");
    f.Command84.click();
    EXPECT_EQ(opened(), expected);
    app.reset();
    std::remove(historyPath().c_str());
  }
}

TEST_F(UrlLink, TheAddressIsTakenOnEnterAndEmptiedByCancelBothMarkingThePage) {
  HistoryEntryScreen& f = openWithUrl("");
  messages.expect(kConfirm, " 件名に1件のURLを登録することが可能です。");
  f.Command77.click();
  f.Text9.userEdit(" https://example.com/a ");
  // Typing alone changes nothing in the entry; the address is taken, trimmed, only on Enter.
  EXPECT_EQ(state().historyEntry[hf::url], "");
  f.Text9.typeKey(13);
  EXPECT_EQ(state().historyEntry[hf::url], "https://example.com/a");
  EXPECT_EQ(state().modifiedFlag, 1);
  EXPECT_EQ(f.Text9.backColor, kRequired);

  // Longer than the record keeps: refused, nothing cut.
  messages.expect(kConfirm, "URLが長すぎます。半角120文字までにしてください。\r　URLは登録されていません。");
  // The fixed part has 20 characters, so 101 more make 121, one over the limit.
  f.Text9.userEdit("https://example.com/" + std::string(101, 'a'));
  f.Text9.typeKey(13);
  EXPECT_EQ(state().historyEntry[hf::url], "https://example.com/a");

  // Cleared here so that the mark checked at the end can come only from emptying the address.
  state().modifiedFlag = 0;
  f.Command69.click();
  EXPECT_EQ(state().historyEntry[hf::url], "");
  EXPECT_EQ(f.Text9.text(), "");
  EXPECT_EQ(state().modifiedFlag, 1);
}

}  // namespace
}  // namespace history::testing
