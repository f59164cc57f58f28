// The calendar reflection: its checks in their order with their texts, the record's month in the
// 240-month calendar, the machine's ledger record (found, or made on Yes and in the file before
// the calendar window reads it) and the hand-over to that window; and the monthly plan button.
#include <gtest/gtest.h>

#include <string>

#include "calendar/calendar_results_screen.h"
#include "calendar/calendar_results_texts.h"
#include "equipment_link_fixture.h"
#include "history/equipment_link_rules.h"

namespace history::testing {
namespace {

// Shown first when Command60 is clicked, before any check. A refusal or question queued after it
// proves that order. It takes no answer here.
const std::string kExplanation =
    "　ORVA設備保全管理システムの特筆機能（業界初）です。\r　【カレンダー反映】】釦 "
    "当履歴機器の点検作業項目を確認\r"
    "　発生年月に点検実施●を\r　故障の場合は★を自動登録登録します。\r　【調 査】釦　設備稼動状況では\r"
    "　全ての保全履歴を確認し全ての実施点検項目の点検期日に\r　実施●を,故障の時は★を自動登録します。";
// The question for a found machine when the work item is not 故障修理. The calendar then gets a
// planned-work mark rather than ★.
const std::string kFoundPlanned =
    "設備台帳に対象機器番号が見つかりました。\r 定期点検 を\r"
    "　【はい　】カレンダー管理作業項目結果●印を実績反映します。\r　【いいえ】カレンダー管理不要の作業項目 ";

TEST(CalendarMonth, TheRecordsMonthAndTheCalendarsLastMonth) {
  // Indexes count from 1 at the start month, and months outside the calendar are not clamped:
  // 2010/03 gives 0 and 2030/04 gives 241. The screen's range refusals sit on exactly these edges.
  const struct {
    YearMonth start;
    int year, month, index;
  } cases[] = {{{2010, 4}, 2010, 4, 1},   {{2010, 4}, 2010, 3, 0},     {{2010, 4}, 2030, 3, 240},
               {{2010, 4}, 2030, 4, 241}, {{2010, 12}, 2030, 11, 240}, {{2010, 12}, 2030, 12, 241},
               {{2010, 1}, 2029, 12, 240}};
  // Worked for a 2010/04 start and 2030/03: 20 years are 240 months, minus 1 for March against
  // April, plus 1 because counting starts at 1, so 240.
  for (const auto& c : cases)
    EXPECT_EQ(calendarMonthIndex(c.start, c.year, c.month), c.index) << c.year << "/" << c.month;
  // The last month lies 239 months after the start. It falls in the 20th year after the start,
  // except for a January start, which ends in December of the 19th: 2010/01 gives 2029/12.
  const struct {
    YearMonth start, last;
  } lasts[] = {{{2010, 4}, {2030, 3}}, {{2010, 12}, {2030, 11}}, {{2010, 1}, {2029, 12}}};
  for (const auto& l : lasts) {
    const YearMonth got = calendarLastMonth(l.start);
    EXPECT_EQ(got.year, l.last.year);
    EXPECT_EQ(got.month, l.last.month);
  }
}

// Fixture for one history record reflected into one ledger. openRecord builds the files and opens
// the page, the test queues the expected messages, and reflect clicks through them. The calendar
// window is then looked up from the app.
class CalendarReflection : public EquipmentLinkTest {
 protected:
  // Puts machine M-1 in the ledger whatever the record's own machine is. Counts therefore start at
  // 1, and a record for another number, such as NEW-1, is one the ledger lacks. An earlier
  // addLedger call pushes M-1 to a later number.
  HistoryEntryScreen& openRecord(const Fields& over, const std::string& calendarStart = "2010/04") {
    addLedger("M-1");
    Fields fields = {{hf::machineNo, "M-1"},
                     {hf::workItem, "定期点検"},
                     {hf::occurrenceDate, "2015/06/20"},
                     {hf::subject, "一二三四五六七八九十一二三四五六七八九十"},
                     {hf::actualCost, "12000"}};
    // An override replaces a default or adds a field the defaults lack, such as machineName. An
    // empty override blanks the field, which is how the missing-input cases are made.
    for (const auto& [k, v] : over) fields[k] = v;
    // The shared settings and the history record are written before start(), so the app finds them
    // in place when it comes up.
    writeShared({{sh::calendarStartYearMonth, calendarStart}});
    addHistory(fields);
    start();
    return open(81, 1);
  }
  // The click runs the whole dialogue, so the test must queue its messages, in order and with
  // their answers, before calling this.
  void reflect() {
    run([](HistoryEntryScreen& s) { s.Command60.click(); });
  }
  // Looks the window up afresh on each call, so a test sees its present state after a close. The
  // result is null when no calendar window is loaded, so assert that it opened before using it.
  calendar::CalendarResultsScreen* calendarWindow() {
    return dynamic_cast<calendar::CalendarResultsScreen*>(
        app->screens().loadedWindow(store::window::calendarResults));
  }
  bool calendarOpened() { return calendarWindow() != nullptr; }
  // The reflection of a breakdown record answered Yes: the calendar window opens with ★.
  void reflectBreakdown() {
    // Needs a 故障修理 record whose machine is already in the ledger. Other work items get a different
    // question, and a missing machine is first offered for registration.
    messages.expect(kConfirm, kExplanation);
    messages.expect(
        kConfirm,
        "設備台帳に対象機器番号が見つかりました。\r 故障修理　作業を最下枠に実績★を反映しますか？     ",
        screen::vbYes);
    reflect();
  }
};

TEST_F(CalendarReflection, EachRefusalInItsOrderWithItsText) {
  // These three are the fixed tails of the range refusals. The head, with the years or months
  // compared, is written out in the cases, so wrong numbers fail as well as wrong wording.
  const std::string beforeYear = "　で登録実績年がカレンダーの開始年より前の年の為反映できませんません。。";
  const std::string beforeMonth = "　登録実績月がカレンダーの開始日より前の月で反映できません。。";
  const std::string afterLast = "　登録実績月がカレンダーのMax年月以上で反映できません。。";
  const struct {
    const char* what;
    Fields fields;
    const char* calendarStart;
    // The title differs with the kind of refusal: those about the calendar's start or range use
    // kConfirm, the others kHistoryCheck.
    std::string title, text;
    bool rangeRefusal;  // the refusals of the calendar's range also set callerMode back to 0
  } cases[] = {
      {"short stop, even outside the calendar",
       {{hf::workItem, "ちょこ停"}, {hf::occurrenceDate, "2031/01/05"}},
       "2010/04",
       kHistoryCheck,
       "  ちょこ停はカレンダーに反映できません。",
       false},
      {"no calendar start set",
       {},
       "",
       kConfirm,
       "初期設定のカレンダー開始年月が年月（yyyy/mm）ではありません。\r"
       "　初期設定で年月を設定してからカレンダー反映を行ってください。",
       true},
      {"a malformed calendar start",
       {},
       "2010-04",
       kConfirm,
       "初期設定のカレンダー開始年月が年月（yyyy/mm）ではありません。\r"
       "　初期設定で年月を設定してからカレンダー反映を行ってください。",
       true},
      {"year before the start",
       {{hf::occurrenceDate, "2009/12/31"}},
       "2010/04",
       kConfirm,
       "カレンダー開始年　 2010年　＞　反映 2009年   \r" + beforeYear,
       true},
      {"no occurrence date reads as year 0",
       {{hf::occurrenceDate, ""}},
       "2010/04",
       kConfirm,
       "カレンダー開始年　 2010年　＞　反映 0年   \r" + beforeYear,
       true},
      {"month before the start",
       {{hf::occurrenceDate, "2010/03/31"}},
       "2010/04",
       kConfirm,
       "カレンダーの開始年月　 2010年 4月　＞　反映 2010年 3月   \r" + beforeMonth,
       true},
      {"month 241",
       {{hf::occurrenceDate, "2030/04/01"}},
       "2010/04",
       kConfirm,
       " 2030年 3月  <　反映 2030年 4月   \r" + afterLast,
       true},
      {"a later year",
       {{hf::occurrenceDate, "2031/01/10"}},
       "2010/04",
       kConfirm,
       " 2030年 3月  <　反映 2031年 1月   \r" + afterLast,
       true},
      {"December start, month 241",
       {{hf::occurrenceDate, "2030/12/01"}},
       "2010/12",
       kConfirm,
       " 2030年 11月  <　反映 2030年 12月   \r" + afterLast,
       true},
      {"no machine number",
       {{hf::machineNo, ""}},
       "2010/04",
       kHistoryCheck,
       "設備仕様部に機器番号が入力されていません。\r "
       "カレンダー反映は設備台帳の機器番号があることが必須です。       ",
       false},
      {"no work item",
       {{hf::workItem, ""}},
       "2010/04",
       kHistoryCheck,
       "  作業項目が入力されてません。\r カレンダー反映は作業項目があることが必須です。      ",
       false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder per case, case1 to case11. In a shared folder each openRecord would add
    // another M-1 and another history record, and the count of 1 below would fail.
    dataFolder = root.path() + "case" + std::to_string(++n) + "/";
    platform::makeFolder(dataFolder);
    HistoryEntryScreen& f = openRecord(c.fields, c.calendarStart);
    // Set to something other than 0, so the check below can tell a reset from a mode left alone.
    run([&](HistoryEntryScreen&) { state().callerMode = 7; });
    messages.expect(kConfirm, kExplanation);
    messages.expect(c.title, c.text);
    reflect();
    EXPECT_FALSE(calendarOpened());
    // A refusal must leave Label19 at kMarker, just as a completed hand-over does.
    EXPECT_EQ(f.Label19.backColor, kMarker);
    EXPECT_EQ(state().callerMode, c.rangeRefusal ? 0 : 7);
    // Still just the M-1 that openRecord added: a refused reflection registers no machine, and it
    // does not mark the page as edited either.
    EXPECT_EQ(ledgerRecords(), 1);
    EXPECT_EQ(state().modifiedFlag, 0);
    // Ends this case's app before the next start() runs on another folder. The reference f must
    // not be used after this.
    app.reset();
  }
}

TEST_F(CalendarReflection, ANewPageIsRefusedRightAfterTheExplanation) {
  // Page 1 holds a short stop, which has a refusal of its own. The message expected below is the
  // one for new pages.
  openRecord({{hf::workItem, "ちょこ停"}});
  HistoryEntryScreen& f = open(81, 9);  // past the end: a new page
  // Stops here if the page is not a new one, since a different refusal would then be tested.
  ASSERT_EQ(f.Label6.caption, "新 規");
  messages.expect(kConfirm, kExplanation);
  messages.expect(kHistoryCheck,
                  " 保全履歴の新規登録ではカレンダーに実績反映できません。\r "
                  "　保全履歴の登録後カレンダー反映を行ってください。　");
  reflect();
  EXPECT_FALSE(calendarOpened());
}

TEST_F(CalendarReflection, AFoundMachineIsHandedToTheCalendarWindow) {
  // The two dates are the calendar's ends: 2030/03 is month 240 and 2010/04 is month 1.
  const struct {
    const char* workItem;
    const char* date;
    std::string question;
    int month;         // of the calendar
    const char* mark;  // row 6 there, once the calendar window has reflected the record
  } cases[] = {
      {"故障修理", "2030/03/31",
       "設備台帳に対象機器番号が見つかりました。\r 故障修理　作業を最下枠に実績★を反映しますか？     ", 240,
       "★"},
      {"定期点検", "2010/04/01", kFoundPlanned, 1, "◆"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.workItem);
    dataFolder = root.path() + "found" + std::to_string(++n) + "/";
    platform::makeFolder(dataFolder);
    // Added before openRecord adds M-1, so the number handed over must be 2. A screen that passed
    // on the first record would be caught.
    addLedger("M-0");  // the machine is the second ledger record
    openRecord({{hf::workItem, c.workItem}, {hf::occurrenceDate, c.date}});
    messages.expect(kConfirm, kExplanation);
    messages.expect(kConfirm, c.question, screen::vbYes);
    // A breakdown goes straight to the bottom row and skips this question. For 定期点検 the No answer
    // keeps the item out of a free row and marks it ◆ as other work.
    if (std::string(c.workItem) != "故障修理")  // no calendar row holds it: the free-row question
      messages.expect(
          kConfirm,
          "点検カレンダーに作業項目 定期点検 がありません　\r保全履歴の作業項目・件名・予算をカレンダーの空き"
          "スペース枠に引用\r　【はい　】履歴内容をカレンダーに引用し、実績●印を反映します。\r　【いいえ】"
          "カレンダー管理以外作業として◆を反映します。",
          screen::vbNo);
    reflect();
    ASSERT_TRUE(calendarOpened());
    EXPECT_EQ(calendarWindow()->Label4.caption, "2") << "the ledger record handed over";
    EXPECT_EQ(calendarWindow()->Label5.caption, "1") << "the history record on the page";
    // Month columns start after four others, so month 1 is column 5 and month 240 is column 244.
    EXPECT_EQ(calendarWindow()->f3Grid1.textMatrix(6, c.month + 4), c.mark);
    const store::ProgramState& s = state();
    EXPECT_EQ(s.foundLedgerNo, 2);
    EXPECT_EQ(s.calendarStartYear, 2010);
    EXPECT_EQ(s.calendarStartMonth, 4);
    // The date is yyyy/mm/dd, so positions 0 to 3 give the year and 5 to 6 the month: "2030/03/31"
    // gives 2030 and 3.
    EXPECT_EQ(s.historyYear, std::stoi(std::string(c.date).substr(0, 4)));
    EXPECT_EQ(s.historyMonth, std::stoi(std::string(c.date).substr(5, 2)));
    EXPECT_EQ(s.workArray[1], "M-1");
    EXPECT_EQ(s.workArray[2], c.date);
    EXPECT_EQ(s.workArray[3], c.workItem);
    // The subject has 20 characters and loses its last two, 九十. The limit counts characters, not
    // bytes.
    EXPECT_EQ(s.operatingRateText, "一二三四五六七八九十一二三四五六七八")
        << "the subject's first 18 characters";
    // Despite its name, this field carries the record's actual cost, 12000, to the calendar.
    EXPECT_EQ(s.machineNoArg, "12000");
    EXPECT_EQ(s.jobTypeWord, "");
    EXPECT_EQ(screen().Label19.backColor, kMarker);
    EXPECT_EQ(ledgerRecords(), 2);
    EXPECT_EQ(state().modifiedFlag, 0);
    app.reset();
  }
}

TEST_F(CalendarReflection, AMissingMachinesLedgerRecordIsInTheFileBeforeTheCalendarOpens) {
  HistoryEntryScreen& f = openRecord({{hf::machineNo, "NEW-1"}, {hf::machineName, "研削盤"}});
  const std::string create =
      "当保全履歴の機器番号は、設備台帳にない機番です。\r  新規に設備台帳に登録しますか？      ";
  // Kept to show that answering No leaves the index file unchanged byte for byte, not just the
  // record count.
  const std::string indexBefore = platform::readWholeFile(indexPath());

  // No: nothing made, nothing opened.
  messages.expect(kConfirm, kExplanation);
  messages.expect(kConfirm, create, screen::vbNo);
  reflect();
  EXPECT_EQ(ledgerRecords(), 1);
  EXPECT_EQ(platform::readWholeFile(indexPath()), indexBefore);
  EXPECT_FALSE(calendarOpened());
  EXPECT_EQ(f.Label19.backColor, kMarker);

  // Yes, then No to the reflection: the record stays made, the window stays closed.
  messages.expect(kConfirm, kExplanation);
  messages.expect(kConfirm, create, screen::vbYes);
  // A machine registered just now gets its own wording here; 見つかりました appears only when the lookup
  // finds it, as on the next click.
  messages.expect(kConfirm,
                  "設備台帳の対象機器番号のカレンダーに\r 定期点検 を\r"
                  "　【はい　】カレンダー管理作業項目結果●印を実績反映します。 "
                  "\r　【いいえ】カレンダー管理不要の作業項目 ",
                  screen::vbNo);
  reflect();
  // Must hold before record 2 is read below.
  ASSERT_EQ(ledgerRecords(), 2);
  EXPECT_EQ(ledgerAt(2).field(lf::machineNo), "NEW-1");
  EXPECT_EQ(ledgerAt(2).field(lf::machineName), "研削盤");
  // The new record starts with the flag at "0". It turns to "1" once the calendar window registers
  // a work item into it.
  EXPECT_EQ(ledgerAt(2).field(lf::calendarFlag), "0");
  EXPECT_NE(platform::readWholeFile(indexPath()).find("NEW-1"), std::string::npos);
  EXPECT_EQ(f.Label23.backColor, 0x0000FF);
  EXPECT_FALSE(calendarOpened());

  // Now it is found; Yes hands its number over.
  messages.expect(kConfirm, kExplanation);
  messages.expect(kConfirm,
                  "設備台帳に対象機器番号が見つかりました。\r 定期点検 を\r"
                  "　【はい　】カレンダー管理作業項目結果●印を実績反映します。\r　【いいえ】カレンダー管理不"
                  "要の作業項目 ",
                  screen::vbYes);
  // Yes this time: the item is copied into a free row, which in an empty calendar is row 1.
  messages.expect(
      kConfirm,
      "点検カレンダーに作業項目 定期点検 がありません　\r保全履歴の作業項目・件名・予算をカレンダーの空き"
      "スペース枠に引用\r　【はい　】履歴内容をカレンダーに引用し、実績●印を反映します。\r　【いいえ】"
      "カレンダー管理以外作業として◆を反映します。",
      screen::vbYes);
  reflect();
  ASSERT_TRUE(calendarOpened());
  EXPECT_EQ(state().foundLedgerNo, 2);
  EXPECT_EQ(calendarWindow()->f3Grid1.textMatrix(1, 2), "定期点検") << "the new machine's first row";
  // Until this click the row exists only in the window. Command10 writes it to the ledger record.
  calendarWindow()->Command10.click();
  EXPECT_EQ(ledgerAt(2).calendarWorkItem(1), "定期点検") << "registered into the new machine's record";
  EXPECT_EQ(ledgerAt(2).field(lf::calendarFlag), "1");
  EXPECT_EQ(ledgerRecords(), 2);
  EXPECT_EQ(ledgerRecords(), 2);
}

// Another PC adds the page's machine while "not in the ledger" is asked: はい takes that page (the
// user told), makes no second one, and the calendar reflects into it.
TEST_F(CalendarReflection, AMachineAnotherPcAddedWhileTheQuestionWasUpIsReflectedIntoItsPage) {
  openRecord({{hf::machineNo, "NEW-1"}});
  const std::string create =
      "当保全履歴の機器番号は、設備台帳にない機番です。\r  新規に設備台帳に登録しますか？      ";
  // The hook runs while the question is up, before はい takes effect, so the earlier lookup has
  // already missed the machine. Matching the text keeps other messages from adding it again.
  messages.onShow = [&](std::string_view text) {
    if (text == create) addLedger("NEW-1");  // another PC
  };
  messages.expect(kConfirm, kExplanation);
  messages.expect(kConfirm, create, screen::vbYes);
  messages.expect(kConfirm,
                  "機器番号 NEW-1 は他のPCで設備台帳に登録されました。\r"
                  "　新規登録はせず、登録済みの設備台帳を使います。");
  messages.expect(kConfirm,
                  "設備台帳に対象機器番号が見つかりました。\r 定期点検 を\r"
                  "　【はい　】カレンダー管理作業項目結果●印を実績反映します。\r　【いいえ】カレンダー管理不"
                  "要の作業項目 ",
                  screen::vbNo);
  reflect();
  // The hook refers to the local create, so it must be cleared before the test returns.
  messages.onShow = nullptr;
  // M-1 plus the other PC's page. A count of 3 would mean the screen had registered its own copy
  // too.
  EXPECT_EQ(ledgerRecords(), 2) << "a second page";
  EXPECT_EQ(state().currentLedgerNo, 2);
}

TEST_F(CalendarReflection, TheCalendarWindowClosesOverThePageAndLeavesItsPendingEditsAlone) {
  HistoryEntryScreen& f = openRecord({{hf::workItem, "故障修理"}});
  const std::string ledgerBefore = platform::readWholeFile(ledgerPath());
  reflectBreakdown();
  ASSERT_TRUE(calendarOpened());
  // From 2010/04, five years are 60 months, plus 2 for June against April, plus 1, so 63; its
  // column is 67.
  EXPECT_EQ(calendarWindow()->f3Grid1.textMatrix(6, 63 + 4), "★") << "2015/06 is month 63";
  run([&](HistoryEntryScreen& s) {
    state().modifiedFlag = 1;  // the page is edited meanwhile
    s.Label23.backColor = 0x0000FF;
  });
  // The window's own close button asks under a different title from the panel reset, and No drops
  // the marks.
  messages.expect("登録確認", calendar::text::dropEditsQuestion(), screen::vbNo);  // its marks go
  calendarWindow()->Command11.click();
  EXPECT_FALSE(calendarOpened());
  EXPECT_EQ(f.Label23.backColor, kMarker);
  EXPECT_EQ(state().modifiedFlag, 1) << "the page's edits still ask before they are left";
  // The ★ was never registered, so the ledger file must be byte for byte the same.
  EXPECT_EQ(platform::readWholeFile(ledgerPath()), ledgerBefore);
}

// The panel reset of the history screen asks before it closes the calendar window with edits not
// registered. Kept, the window stays with its own record and number, whatever the history
// screen's steps put into the shared record meanwhile, and a reflection does not start over it;
// dropped or registered, it closes.
TEST_F(CalendarReflection, ThePanelResetAsksBeforeItDropsTheCalendarWindowsEdits) {
  // Yes keeps the window open and No closes it without registering, so the answers below read the
  // opposite way to a plain "close?" question.
  const std::string kDropQuestion =
      "カレンダー実績登録の変更が登録されていません。\r【はい　】画面を残します。登録釦を押すと反映されます。"
      "\r"
      "【いいえ】反映しないでカレンダー画面を閉じます。";
  HistoryEntryScreen& f = openRecord({{hf::workItem, "故障修理"}});
  reflectBreakdown();
  ASSERT_TRUE(calendarOpened());
  const std::string ledgerBefore = platform::readWholeFile(ledgerPath());

  messages.expect(kConfirm, kDropQuestion, screen::vbYes);
  run([](HistoryEntryScreen& s) { s.Picture3_Click(); });
  ASSERT_TRUE(calendarOpened()) << "kept";
  EXPECT_TRUE(calendarWindow()->hasPendingEdits());
  EXPECT_EQ(calendarWindow()->f3Grid1.textMatrix(6, 63 + 4), "★");
  EXPECT_FALSE(f.Picture2.visible) << "the rest of the reset ran";
  // With a kept window the drop question takes the place of the explanation, so kExplanation is
  // not queued.
  messages.expect(kConfirm, kDropQuestion, screen::vbYes);
  reflect();  // kept again: no reflection starts over it
  ASSERT_TRUE(calendarOpened());

  // Spoils the shared record and number on purpose; 99 is no record in this one-record ledger. The
  // mark can reach M-1 below only if the window works from its own copy.
  run([&](HistoryEntryScreen&) {  // the history screen's steps use the shared record meanwhile
    state().ledgerRecord.clear();
    state().foundLedgerNo = 99;
  });
  calendarWindow()->Command10.click();
  EXPECT_EQ(ledgerAt(1).calendarMark(6, 63), store::CalendarMark::Breakdown);
  EXPECT_EQ(ledgerAt(1).field(lf::machineNo), "M-1");
  EXPECT_EQ(ledgerRecords(), 1);
  run([](HistoryEntryScreen& s) { s.Picture3_Click(); });  // registered: closed without a question
  EXPECT_FALSE(calendarOpened());

  // The same record is reflected again. Though its ★ is already registered, the window again
  // counts as having edits, so the drop question is due.
  reflectBreakdown();
  ASSERT_TRUE(calendarOpened());
  const std::string registered = platform::readWholeFile(ledgerPath());
  // Confirms that Command10 really changed the file, so the last comparison is made against a
  // registered state.
  ASSERT_NE(registered, ledgerBefore);
  messages.expect(kConfirm, kDropQuestion, screen::vbNo);
  run([](HistoryEntryScreen& s) { s.Picture3_Click(); });
  EXPECT_FALSE(calendarOpened()) << "dropped";
  EXPECT_EQ(platform::readWholeFile(ledgerPath()), registered) << "nothing written";
}

TEST_F(CalendarReflection, AFullLedgerMakesNoRecordAndOpensNoCalendar) {
  openRecord({{hf::machineNo, "NEW-1"}});
  // Set once the page is open. With a capacity of 2 and one record present, adding a second is
  // already refused.
  run([&](HistoryEntryScreen&) { state().recordCapacity = 2; });
  messages.expect(kConfirm, kExplanation);
  // The lookup's recount is quiet; the history's opener tells that it is full.
  messages.expect("データ容量確認", store::msg::historyCapacityMessage(1));
  // The offer to register still comes first; the full ledger is told only after Yes.
  messages.expect(kConfirm,
                  "当保全履歴の機器番号は、設備台帳にない機番です。\r  新規に設備台帳に登録しますか？      ",
                  screen::vbYes);
  messages.expect("データ容量確認", store::msg::ledgerCapacityMessage(1));
  reflect();
  EXPECT_EQ(ledgerRecords(), 1);
  EXPECT_FALSE(calendarOpened());
}

TEST_F(CalendarReflection, TheMonthlyPlanOpensTheSearchWindowInItsMode) {
  openRecord({});
  run([](HistoryEntryScreen& s) { s.Command49.click(); });
  // Stops here when no search window opened, because the next line dereferences it.
  ASSERT_NE(searchWindow(), nullptr);
  EXPECT_EQ(searchWindow()->openedFor().code, 60);
}

}  // namespace
}  // namespace history::testing
