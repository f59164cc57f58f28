// The clean-up of unneeded report workbooks: every record's workbooks of every kind no larger than
// the size in the shared settings are deleted and counted; the page shown stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fault_points.h"
#include "registration_fixture.h"
#include "store/messages.h"
#include "store/paths.h"
#include "support/child_processes.h"
#include "store/settings_entries.h"
#include "support/share_client.h"

namespace history::testing {
namespace {

class ReportCleanUp : public RegistrationTest {
 protected:
  // An administrator's window on record page, its clean-up panel open, with the clean-up's
  // question for the size in kilobytes answered Yes: the next click of Command72 runs it.
  HistoryEntryScreen& cleanUpAnsweredYes(const std::string& kilobytes, long long page) {
    start({{cl::adminRights, "1"}});
    HistoryEntryScreen& f = open(81, page);
    f.Label30.click();
    messages.expect("登録確認",
                    " 全保全履歴の不要報告書Excelファイル\r 　" + kilobytes +
                        "キロバイトの指定容量以下のファイルとを削除します。\r　※実行しますか？",
                    screen::vbYes);
    return f;
  }
};

struct SizeCase {
  const char* kilobytes;
  std::vector<std::string> kept;  // of the workbooks below
  long long deleted;
};

TEST_F(ReportCleanUp, WorkbooksUpToTheSizeAreDeletedOverAllRecordsAndKinds) {
  const SizeCase cases[] = {
      {"",
       {"保全作業報告書20260401000001.xls", "保全作業依頼書20260401000001.xls",
        "保全作業報告書20260401000009.xls"},
       1},
      {"5", {"保全作業依頼書20260401000001.xls", "保全作業報告書20260401000009.xls"}, 2},
      {"10", {"保全作業報告書20260401000009.xls"}, 3},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.kilobytes);
    writeShared({{sh::unneededReportMaxKb, c.kilobytes}});
    std::filesystem::remove(historyPath());
    addHistory({{hf::subject, "一"}, {hf::reportNo, "20260401000001"}});
    addHistory({{hf::subject, "二"}, {hf::reportNo, "20260401000002"}});
    addHistory({{hf::subject, "番号なし"}});
    putWorkbook("保全作業報告書20260401000001.xls", 5000);
    putWorkbook("保全作業依頼書20260401000001.xls", 5001);
    putWorkbook("故障修理報告書20260401000002.xls", 0);
    putWorkbook("故障修理報告書20260401000003.xls", 0);  // no record has this number: not the clean-up's
    putWorkbook("保全作業報告書20260401000009.xls", 0);  // likewise
    HistoryEntryScreen& f = cleanUpAnsweredYes(c.kilobytes, 2);
    messages.expect("登録確認",
                    " " + std::to_string(c.deleted) + " 件の不要報告書Excelファイルを削除しました。 ");
    f.Command72.click();
    std::vector<std::string> kept = c.kept;
    kept.push_back("故障修理報告書20260401000003.xls");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(platform::listFolder(reportFolder(), "*"), kept);
    EXPECT_EQ(state().historyEntry[hf::subject], "二") << "the page is untouched";
    EXPECT_EQ(state().historyEntry[hf::reportNo], "20260401000002") << "records keep their numbers";
    EXPECT_EQ(f.Text8.backColor, kRecommended);
    app.reset();
    std::filesystem::remove_all(reportFolder());
  }
}

// A workbook that cannot be deleted (open in another program past the retry, the share failing
// the request) stays and is not counted; the others go, and the box tells the first failure by the
// failure table's kind, with the count deleted and the workbooks that stay.
TEST_F(ReportCleanUp, AWorkbookThatCannotBeDeletedIsToldWithWhatWentAndWhatStays) {
  const struct {
    const char* what;
    int errnoValue;
    std::string failure;
  } cases[] = {
      {"held open elsewhere", EBUSY, store::msg::fileInUseElsewhere("保全作業報告書20260401000001.xls")},
      {"the share failing it", EIO, store::msg::readFailed("不要報告書Excelを削除", "保全作業報告書20260401000001.xls")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    writeShared({{sh::unneededReportMaxKb, "1"}});
    addHistory({{hf::reportNo, "20260401000001"}});
    addHistory({{hf::reportNo, "20260401000002"}});
    putWorkbook("保全作業報告書20260401000001.xls", 10);
    putWorkbook("保全作業報告書20260401000002.xls", 10);
    HistoryEntryScreen& f = cleanUpAnsweredYes("1", 1);
    messages.expect("確認", c.failure +
                                "\r　1 件の不要報告書Excelファイルを削除しました。\r　削除していない報告書Excel：\r　　"
                                "保全作業報告書20260401000001.xls");
    {
      const testsupport::SharingRules noRetry;
      platform::testing::failNth(platform::testing::FaultOp::Delete, 1, c.errnoValue);
      f.Command72.click();
      platform::testing::clearFaults();
    }
    messages.finish();
    EXPECT_TRUE(workbookExists("保全作業報告書20260401000001.xls"));
    EXPECT_FALSE(workbookExists("保全作業報告書20260401000002.xls"));
    app.reset();
  }
}

// Another PC's update past the wait: nothing deleted, told by the failure table with the workbooks
// that stay, the first ten by name and the rest counted.
TEST_F(ReportCleanUp, ACleanUpKeptOutByAnotherPcDeletesNothingAndNamesWhatStays) {
  const testsupport::UpdateLockWait wait(200);
  writeShared({{sh::unneededReportMaxKb, "1"}});
  std::string names;
  for (int n = 1; n <= 12; ++n) {
    const std::string number = "202604010000" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    addHistory({{hf::reportNo, number}});
    putWorkbook("保全作業報告書" + number + ".xls", 10);
    if (n <= 10) names += "\r　　保全作業報告書" + number + ".xls";
  }
  HistoryEntryScreen& f = cleanUpAnsweredYes("1", 1);
  messages.expect("確認", store::msg::updateLockBusy("不要報告書Excelを削除") +
                              "\r　0 件の不要報告書Excelファイルを削除しました。\r　削除していない報告書Excel：" + names +
                              "\r　　ほか 2 件");
  {
    const testsupport::UpdateLockHeldElsewhere otherPc(store::updateLockPath(state()));
    f.Command72.click();
  }
  messages.finish();
  EXPECT_EQ(platform::listFolder(reportFolder(), "*").size(), 12u);
}

TEST_F(ReportCleanUp, EnterInTheSizeBoxSavesTheEntryForEveryPc) {
  writeShared({{sh::unneededReportMaxKb, "3"}, {sh::workRequestFunction, "0"}});
  start({{cl::adminRights, "1"}});
  HistoryEntryScreen& f = open(0);
  EXPECT_EQ(f.Text8.text(), "3");
  f.Label30.click();
  // Another PC switches a function on meanwhile; the size entry must not undo it.
  writeShared({{sh::unneededReportMaxKb, "3"}, {sh::workRequestFunction, "1"}});
  f.Text8.userEdit(" 12 ");
  f.Text8.typeKey(13);
  EXPECT_EQ(rawSharedEntry(sh::unneededReportMaxKb), "12");
  EXPECT_EQ(rawSharedEntry(sh::workRequestFunction), "1");
  EXPECT_EQ(state().sharedSettings[sh::unneededReportMaxKb], "12");
  EXPECT_EQ(f.Text8.backColor, kUnfinished);

  messages.expect(
      "登録確認",
      "保全履歴報告書不要不要Excel削除\r"
      "　保全履歴の報告書Excelを出力すると必ず、報告書フォルダーに\r　Excelが作成されます。\r"
      "　Excelを閉じる時に保存しないとしてもExcel自体不要な報告書Excelが\r"
      "　ごみとして残るので、このファイルを削除します。\r　Step1　不要報告書のファイルサイズを確認\r"
      "　 ※ファイルサイズはファイルの正味容量と、ディスク上で占有している容量\r"
      "　 　の2種類ありエクスプローラ等の表示容量は占有サイズの為、正味サイズは\r"
      "　 　容量確認の上多めに設定する。\r　Step2　サイズ枠にファイルサイズをKbｙte(キロバイト)で登録\r"
      "　Step3　実行で情報履歴1項から最後の項までファイルサイズを\r　　　　　確認しながら削除します。");
  f.Command74.click();
  f.Command73.click();
  EXPECT_FALSE(f.Picture41.visible);
}

}  // namespace
}  // namespace history::testing
