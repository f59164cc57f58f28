// Report numbers and their workbooks: the number made at registration and kept free of every other
// record's and workbook's, the renaming when the occurrence date changes, the copy for a copied
// record, the typed number and the delete button.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/fault_points.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "store/messages.h"
#include "registration_fixture.h"
#include "store/text_routines.h"
#include "support/share_client.h"

namespace history::testing {
namespace {

using ReportNumbers = RegistrationTest;

const std::string kHistoryConfirm = "保全履歴確認";

// Registration looks for a number from the new date and 093000 upwards, one second at a time, and
// passes over a number that a record or a workbook of whatever kind already holds. Here
// 20260407093000 belongs to record 2 and 20260407093001 to an orphan workbook of another kind, so
// 20260407093002 is the first free one.
TEST_F(ReportNumbers, ANewDateRenamesThePresentKindsWorkbookToANumberNoRecordOrWorkbookHas) {
  writeShared({});
  addHistory({{hf::subject, "旧"}, {hf::reportNo, "20260301093000"}, {hf::workItem, "故障修理"}});
  addHistory({{hf::subject, "同じ秒の記録"}, {hf::reportNo, "20260407093000"}});
  // The size of 321 marks this workbook, so that the check after the registration can tell a
  // rename from a newly made file.
  putWorkbook("故障修理報告書20260301093000.xls", 321);
  putWorkbook("保全作業報告書20260301093000.xls");  // another kind under the old number
  putWorkbook("保全作業依頼書20260407093001.xls");  // an orphan that already holds the next second
  start();
  HistoryEntryScreen& f = open(81, 1);
  fillRequired("旧");  // the occurrence date becomes 2026/04/07
  f.Command5.click();
  EXPECT_EQ(historyAt(1)[hf::reportNo], "20260407093002");
  EXPECT_EQ(f.Label38.caption, "20260407093002");
  EXPECT_EQ(platform::fileSize(reportFolder() + "故障修理報告書20260407093002.xls"), 321);
  EXPECT_FALSE(workbookExists("故障修理報告書20260301093000.xls"));
  // The rename takes the workbook of the page's present kind alone; one of another kind keeps the
  // old number, although the record no longer holds it.
  EXPECT_TRUE(workbookExists("保全作業報告書20260301093000.xls"));
  EXPECT_EQ(historyAt(2)[hf::reportNo], "20260407093000");
}

// A number stays when it has its full length and begins with the occurrence date, 20260407 for the
// pages filled here. Its time part is free, so 120000 is kept though the number made here would
// end in 093000.
TEST_F(ReportNumbers, AMatchingNumberStaysAndAShortOneIsReplacedWithoutTouchingFiles) {
  writeShared({});
  addHistory({{hf::reportNo, "20260407120000"}});
  // Thirteen characters: the date part matches, but the rest has five digits instead of six, so
  // the length alone makes the number unfit.
  addHistory({{hf::reportNo, "2026040712000"}});
  putWorkbook("故障修理報告書20260407120000.xls");
  putWorkbook("故障修理報告書2026040712000.xls");
  start();
  for (long long n : {1, 2}) {
    HistoryEntryScreen& f = open(81, n);
    fillRequired();
    f.Command5.click();
  }
  EXPECT_EQ(historyAt(1)[hf::reportNo], "20260407120000");
  // The new number does not carry over the short one's digits 12000, and the workbook under the
  // short number is not renamed to follow it.
  EXPECT_EQ(historyAt(2)[hf::reportNo], "20260407093000");
  EXPECT_TRUE(workbookExists("故障修理報告書20260407120000.xls"));
  EXPECT_TRUE(workbookExists("故障修理報告書2026040712000.xls"));
}

TEST_F(ReportNumbers, AFailedRenameKeepsTheOldNumberAndTellsTheUser) {
  writeShared({});
  addHistory({{hf::reportNo, "20260301093000"}, {hf::workItem, "故障修理"}});
  putWorkbook("故障修理報告書20260301093000.xls");
  start();
  HistoryEntryScreen& f = open(81, 1);
  fillRequired();
  messages.expect("保全履歴管理確認",
                  "　故障修理報告書20260301093000.xls 報告書Excelの名前を変更できませんでした。\r"
                  "　報告書番号は変更しません。");
  // Planned right before the click, so that the rename it hits is the one the registration makes
  // for the workbook. The number changes together with the file or not at all; otherwise the
  // record would name a workbook that does not exist.
  platform::testing::failNth(platform::testing::FaultOp::Rename, 1, EACCES);
  f.Command5.click();
  platform::testing::clearFaults();
  EXPECT_EQ(historyAt(1)[hf::reportNo], "20260301093000") << "the number still names its workbook";
  EXPECT_EQ(historyAt(1)[hf::subject], "油漏れ修理") << "the registration stands";
  EXPECT_TRUE(workbookExists("故障修理報告書20260301093000.xls"));
}

// The copy's number has to be free among records and workbooks alike: the orphan holds
// 20260407093000 and record 2 holds 20260407093001, which leaves 20260407093002. The file's kind
// comes from the new page, not from the source's file name.
TEST_F(ReportNumbers, ACopiedRecordsWorkbookIsCopiedUnderAFreeNumberOfThePagesKind) {
  writeShared({});
  addHistory({{hf::subject, "元"}, {hf::reportNo, "20260301080000"}, {hf::completionState, "2"}});
  addHistory({{hf::subject, "同じ秒"}, {hf::reportNo, "20260407093001"}});
  putWorkbook("保全作業依頼書20260301080000.xls", 777);  // the source has only a work request report
  putWorkbook("保全作業報告書20260407093000.xls");       // an orphan under the first candidate
  start();
  HistoryEntryScreen& f = open(82, 1);
  fillRequired("写し");
  // The completion state is emptied before the registration, and the copy is then expected as a
  // 故障修理報告書 although the source workbook is a 保全作業依頼書.
  run([&](HistoryEntryScreen&) { state().historyEntry[hf::completionState] = ""; });
  messages.expect("登録確認", "保全履歴の報告書も複写しますか？　", screen::vbYes);
  f.Command5.click();
  EXPECT_EQ(storedCount(), 3);
  EXPECT_EQ(historyAt(3)[hf::reportNo], "20260407093002");
  // 777 is the source's size, which shows that the content was taken over under the new kind and
  // number.
  EXPECT_EQ(platform::fileSize(reportFolder() + "故障修理報告書20260407093002.xls"), 777);
  EXPECT_TRUE(workbookExists("保全作業依頼書20260301080000.xls")) << "the source stays";
  EXPECT_EQ(f.Label19.backColor, kRed);
  EXPECT_EQ(state().recordCopiedFlag, 0);
  EXPECT_FALSE(f.Command78.visible);
}

TEST_F(ReportNumbers, ACopyAnsweredNoOrWithoutSourceGetsItsOwnNumberAndCopiesNothing) {
  writeShared({});
  addHistory({{hf::subject, "元"}, {hf::reportNo, "20260301080000"}});
  putWorkbook("故障修理報告書20260301080000.xls");
  addHistory({{hf::subject, "元2"}, {hf::reportNo, "20260301090000"}});
  start();
  HistoryEntryScreen& f = open(82, 1);
  fillRequired();
  messages.expect("登録確認", "保全履歴の報告書も複写しますか？　", screen::vbNo);
  f.Command5.click();
  // Answering No drops the workbook, not the number: the copy still gets one made from its own
  // date instead of sharing the source's.
  EXPECT_EQ(historyAt(3)[hf::reportNo], "20260407093000");
  EXPECT_EQ(platform::listFolder(reportFolder(), "*").size(), 1u);

  // Record 2 has a number but no workbook under it. The Yes therefore leads to a second box, and
  // the registration still goes through with a new number.
  HistoryEntryScreen& g = open(82, 2);
  fillRequired();
  messages.expect("登録確認", "保全履歴の報告書も複写しますか？　", screen::vbYes);
  messages.expect("保全履歴管理確認", "20260301090000　報告書番号の複写元報告書がありません。　");
  g.Command5.click();
  EXPECT_EQ(historyAt(4)[hf::reportNo], "20260407093001") << "distinct from record 3 made in the same second";
  EXPECT_EQ(platform::listFolder(reportFolder(), "*").size(), 1u);
}

// A copied record's workbook that cannot be copied once the page is registered: a kind the failure
// table names is told by it, naming what failed, with the number the page keeps; the page stays
// registered, and nothing is left under that number.
TEST_F(ReportNumbers, AWorkbookCopyThatFailsIsToldByTheFailureTable) {
  const std::string source = "保全作業依頼書20260301080000.xls";
  // No record or workbook holds a number of 20260407 in these cases, so the first candidate,
  // 20260407093000, is the one the copy gets.
  const std::string target = "故障修理報告書20260407093000.xls";
  const struct {
    const char* what;
    // Planned as the record is written, so that it falls on the copy after it.
    std::function<void()> meanwhile;
    // Called inside the loop, after freshCaseFolder, so that a path in the text is that of the
    // running case's report folder.
    std::function<std::string()> told;
  } cases[] = {
      {"a full disk at the copy's write",
       [] { platform::testing::failNth(platform::testing::FaultOp::ShortWrite, 2, ENOSPC); },
       [this] { return store::msg::diskFull("報告書を複写", reportFolder()); }},
      {"a write error at the copy's write",
       [] { platform::testing::failNth(platform::testing::FaultOp::Write, 2, EIO); },
       [&] { return store::msg::readFailed("報告書を複写", target); }},
      {"the source workbook removed by another PC",
       [&] { platform::deleteFile(reportFolder() + source); },
       [&] { return store::msg::fileMissing(reportFolder() + source); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    writeShared({});
    addHistory({{hf::subject, "元"}, {hf::reportNo, "20260301080000"}});
    addHistory({{hf::subject, "別"}});
    putWorkbook(source, 777);
    if (&c != &cases[0]) addLedger("M-100");  // fillRequired puts the machine in the first folder only
    start();
    HistoryEntryScreen& f = open(82, 1);
    fillRequired("写し");
    messages.expect("登録確認", "保全履歴の報告書も複写しますか？　", screen::vbYes);
    messages.expect("保全履歴確認", store::msg::lines({c.told(), "　報告書番号　" + target, "　新規に出力します。"}));
    // The hook is called with a path and acts on the history file's alone. In the two write cases
    // the count of 2 lets the first write after it pass, so the record is stored and the second
    // write, the copy's, fails. Planned earlier, the fault could hit the registration itself.
    platform::testing::afterHeldCheck([&](const std::string& path) {
      if (path == historyPath()) c.meanwhile();
    });
    f.Command5.click();
    // The hook refers to this turn's c, so it has to be taken away before the turn ends; left in
    // place it would also plan faults for later writes of the history file.
    platform::testing::afterHeldCheck({});
    platform::testing::clearFaults();
    messages.finish();
    EXPECT_EQ(storedCount(), 3);
    // Compares as many bytes as 写し takes, so text that follows it in the stored subject does not
    // matter.
    EXPECT_EQ(historyAt(3)[hf::subject].substr(0, std::string("写し").size()), "写し");
    EXPECT_EQ(historyAt(3)[hf::reportNo], "20260407093000") << "the page keeps its number";
    EXPECT_FALSE(workbookExists(target));
    // When the source itself was removed the folder is empty and this loop has nothing to check;
    // after a failed write the source must be the one file left.
    for (const std::string& name : platform::listFolder(reportFolder(), "*"))
      EXPECT_EQ(name, source) << "only the source, if anything, in the report folder";
    app.reset();
  }
}

struct ManualCase {
  const char* typed;
  const char* kept;  // the number afterwards
  int message;       // 0 none, 1 the date part, 2 the rest
  // The date part that box 2 quotes; the other rows leave it empty because their texts do not use
  // it.
  const char* firstEight;
};

// The date part is checked before the length: 2026040 is too short but gets box 1, while
// 2026040712345 has the right date and gets box 2. Outer blanks are cut off, an inner one counts
// as a wrong character, full-width letters are refused, and an empty entry is accepted as no
// number.
TEST_F(ReportNumbers, ATypedNumberIsTakenOnlyAsTheDateAndSixAsciiLettersOrDigits) {
  const ManualCase cases[] = {
      {"20260407ABC123", "20260407ABC123", 0, ""},
      {"  20260407abcdef  ", "20260407abcdef", 0, ""},
      {"", "", 0, ""},
      {"20260408ABC123", "", 1, ""},
      {"2026040", "", 1, ""},
      {"2026040712345", "", 2, "20260407"},
      {"202604071234567", "", 2, "20260407"},
      {"20260407../../x", "", 2, "20260407"},
      {"20260407ab/cd1", "", 2, "20260407"},
      {"20260407ＡＢ12", "", 2, "20260407"},
      {"20260407 ab12x", "", 2, "20260407"},
  };
  writeShared({});
  addHistory({{hf::reportNo, "20260407000000"}, {hf::occurrenceDate, "2026/04/07"}});
  start();
  for (const ManualCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // Typing changes the page's entry and nothing here registers it, so opening record 1 again
    // brings back the stored 20260407000000 for the next case.
    HistoryEntryScreen& f = open(81, 1);
    f.Label38.click();
    ASSERT_TRUE(f.Text3.visible);
    EXPECT_EQ(f.Text3.text(), "20260407000000");
    f.Text3.userEdit(c.typed);
    // Box 1 quotes the entry as it is after trimming, so the expected text is built with the same
    // routine.
    const std::string trimmed = store::cutAtNulAndTrim(c.typed);
    if (c.message == 1)
      messages.expect(kHistoryConfirm, "　報告書番号は最初の半角8文字は発生年月日　" + trimmed +
                                           "　\r　の必要があります。　20260407　に修正してください。　");
    if (c.message == 2)
      messages.expect(kHistoryConfirm, "　報告書番号は半角14文字で最初の半角8文字は発生年月日　" +
                                           std::string(c.firstEight) +
                                           "\r　残り6桁は任意の半角英数字で構いません。(現表示は時刻）\r"
                                           "　　※他の報告書のダブりが無い事　");
    f.Text3.typeKey(13);
    // A refused entry does not bring the former number back: in every row with a box the page is
    // left without a number.
    EXPECT_EQ(state().historyEntry[hf::reportNo], c.kept);
    EXPECT_EQ(f.Label38.caption, c.kept);
    EXPECT_FALSE(f.Text3.visible);
    if (c.message) {
      // The box is hidden by now but already holds the next proposal, the occurrence date followed
      // by 093000.
      EXPECT_EQ(f.Text3.text(), "20260407093000") << "a fresh proposal";
    }
  }
}

TEST_F(ReportNumbers, TheDeleteButtonDeletesEveryKindOfTheNumberAndErasesIt) {
  writeShared({});
  addHistory({{hf::reportNo, "20260407111111"}});
  addHistory({{hf::reportNo, "20260407222222"}});
  addHistory({{hf::reportNo, ""}});
  putWorkbook("保全作業報告書20260407111111.xls");
  putWorkbook("保全作業依頼書20260407111111.xls");
  putWorkbook("故障修理報告書20260407999999.xls");
  start();
  const std::string question =
      " 付番の報告書Excelを削除します。\r　画面表示の保全履歴の報告書番号消去\r　削除しますか？";

  HistoryEntryScreen& f = open(81, 3);
  f.Command71.click();  // no number: nothing asked

  // The same page is asked twice: No must leave the number, and Yes then deletes both kinds under
  // 20260407111111 while the workbook of 20260407999999 stays.
  open(81, 1);
  messages.expect("登録確認", "20260407111111" + question, screen::vbNo);
  screen().Command71.click();
  EXPECT_EQ(screen().Label38.caption, "20260407111111");
  messages.expect("登録確認", "20260407111111" + question, screen::vbYes);
  screen().Command71.click();
  EXPECT_FALSE(workbookExists("保全作業報告書20260407111111.xls"));
  EXPECT_FALSE(workbookExists("保全作業依頼書20260407111111.xls"));
  EXPECT_TRUE(workbookExists("故障修理報告書20260407999999.xls"));
  EXPECT_EQ(state().historyEntry[hf::reportNo], "");
  EXPECT_EQ(screen().Label38.caption, "");
  EXPECT_EQ(state().modifiedFlag, 1) << "the erased number reaches the file with the next registration";
  EXPECT_EQ(historyAt(1)[hf::reportNo], "20260407111111");

  // Record 2 has a number without a workbook: the user is told that there is none, and the number
  // is erased all the same.
  open(81, 2);
  messages.expect("登録確認", "20260407222222" + question, screen::vbYes);
  messages.expect("保全履歴管理確認", " 報告書Excelが登録されていません。　");
  screen().Command71.click();
  EXPECT_EQ(screen().Label38.caption, "");
}

// A workbook the delete cannot remove (another PC's spreadsheet holds it open, the share refuses or
// fails the request) is told once, by the failure table's kind, with what to check, the workbooks
// deleted before it and those still there; a failure of no kind gives its number beside what to
// check. The page keeps the number that still names them, so the button is pressed again once the
// workbook is free.
TEST_F(ReportNumbers, AWorkbookTheDeleteCannotRemoveIsToldByKindWithWhatWentAndWhatStays) {
  const std::string question =
      "20260407111111 付番の報告書Excelを削除します。\r　画面表示の保全履歴の報告書番号消去\r　削除しますか？";
  const std::string first = "保全作業報告書20260407111111.xls";   // deleted first
  const std::string second = "故障修理報告書20260407111111.xls";  // the one that fails
  // The delete stops at the first workbook that fails. The planned fault hits the second delete
  // alone, so this third one would be gone if it had been tried; the box lists it among those that
  // stay.
  const std::string third = "保全作業依頼書20260407111111.xls";
  const std::string tail = "\r　削除した報告書Excel：\r　　" + first + "\r　削除していない報告書Excel：\r　　" + second +
                           "\r　　" + third + "\r　報告書番号 20260407111111 はそのまま残っています。";
  const std::string step = "報告書Excelを削除";
  const struct {
    const char* what;
    int errnoValue;  // of the failed delete; 0, held open by another mount past the retry
    // Takes the full path because the report folder is known only once the case's folder is made;
    // the first two cases name the workbook without its folder and ignore it.
    std::function<std::string(const std::string& failing)> told;
  } cases[] = {
      {"held open by another PC past the retry", 0,
       [&](const std::string&) { return store::msg::fileInUseElsewhere(second) + tail; }},
      {"the share failing the request", EIO, [&](const std::string&) { return store::msg::readFailed(step, second) + tail; }},
      {"the share refusing the request", EACCES,
       [&](const std::string& failing) { return store::msg::accessRefused(step, failing) + tail; }},
      {"a failure of no kind", ELOOP,
       [&](const std::string& failing) {
         // ELOOP stands for an error the failure table has no kind for. The box then shows 75, not
         // the value of errno, and gives the full path with what to check.
         return "報告書Excelを削除できませんでした。（エラー番号 75）\r　" + failing +
                "\r　共有フォルダーへの接続とこのファイルを確かめてから、もう一度実行してください。" + tail;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    const std::string failing = reportFolder() + second;
    writeShared({});
    addHistory({{hf::reportNo, "20260407111111"}});
    putWorkbook(first);
    putWorkbook(second);
    putWorkbook(third);
    start();
    HistoryEntryScreen& f = open(81, 1);
    messages.expect("登録確認", question, screen::vbYes);
    messages.expect("確認", c.told(failing));
    {
      const testsupport::SharingRules noRetry;
      int held = -1;
      if (c.errnoValue == 0) {
        // The other mount lasts just for the open, so the handle belongs to another PC while the
        // delete below comes from this one. The handle has to stay open across the click to be in
        // the way.
        const testsupport::OtherMount otherPc;
        held = platform::detail::openFile(AT_FDCWD, failing.c_str(), O_RDWR);
        ASSERT_GE(held, 0);
      } else {
        // The count of 2 lets the delete of the first workbook pass and fails that of the second,
        // so that the box has something to tell on both sides.
        platform::testing::failNth(platform::testing::FaultOp::Delete, 2, c.errnoValue);
      }
      f.Command71.click();
      platform::testing::clearFaults();
      // The workbook must be free before the second press further down, which expects to delete
      // it.
      if (held >= 0) platform::detail::closeFile(held);
    }
    messages.finish();
    EXPECT_FALSE(app->screens().programEnded());
    EXPECT_FALSE(workbookExists(first));
    EXPECT_TRUE(workbookExists(second));
    EXPECT_TRUE(workbookExists(third));
    EXPECT_EQ(state().historyEntry[hf::reportNo], "20260407111111") << "the number names what stays";
    EXPECT_EQ(f.Label38.caption, "20260407111111");
    // The page was not changed, so nothing waits for a registration, unlike after a successful
    // delete, which sets the flag to 1.
    EXPECT_EQ(state().modifiedFlag, 0);

    // Free again: the next press deletes what stayed and erases the number.
    messages.expect("登録確認", question, screen::vbYes);
    // The first workbook is already gone, which is no obstacle: the press deletes the two that are
    // left, and the question is the one box expected.
    f.Command71.click();
    messages.finish();
    EXPECT_FALSE(workbookExists(second));
    EXPECT_FALSE(workbookExists(third));
    EXPECT_EQ(state().historyEntry[hf::reportNo], "");
    app.reset();
  }
}

// The same click on Label30 is made with the rights at 0 and at 1, and the panel's visibility has
// to follow the right.
TEST_F(ReportNumbers, TheCleanUpPanelOpensOnlyForAnAdministrator) {
  writeShared({});
  for (const char* rights : {"0", "1"}) {
    start({{cl::adminRights, rights}});
    HistoryEntryScreen& f = open(0);
    f.Label30.click();
    EXPECT_EQ(f.Picture41.visible, std::string(rights) == "1");
  }
}

}  // namespace
}  // namespace history::testing
