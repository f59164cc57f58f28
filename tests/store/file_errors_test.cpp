#include "store/file_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "store/messages.h"
#include "store/overwrite_notices.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/settings_files.h"
#include "store_fixture.h"

namespace store {
namespace {

class FileErrorsTest : public testing::StoreTest {
 protected:
  FileErrorsTest() { state.fileErrorContext = "次項データ読み込み"; }
  void openFiles() {
    std::string path;
    state.files.open(slot::history, historyFilePath(state, path), HistoryRecord::kLength);
    state.files.open(slot::ledger, ledgerFilePath(state, path), LedgerRecord::kLength);
  }
  bool anyOpen() const {
    for (int n = 1; n <= platform::FileSlots::kSlots; ++n)
      if (state.files.isOpen(n)) return true;
    return false;
  }
};

TEST_F(FileErrorsTest, SeriousErrorsAreToldThenEndTheProgramWithAllFilesClosed) {
  for (int number : {7, 51, 52, 53, 61, 70, 71, 480}) {
    openFiles();
    rt.expect(std::string(title::fileError), "次項データ読み込み ディスクの容量が不足しています。");
    EXPECT_THROW(handleFileError(cx, number, "ディスクの容量が不足しています。"), screen::ProgramEnded)
        << number;
    EXPECT_TRUE(rt.ended);
    EXPECT_EQ(rt.exitStatus, screen::exitDataFailure) << number;
    EXPECT_FALSE(anyOpen());
    rt.ended = false;
    rt.exitStatus = -1;
  }
}

TEST_F(FileErrorsTest, PathNotFoundAddsTheDriveTail) {
  rt.expect(std::string(title::fileError),
            "次項データ読み込み パスが見つかりません。初期設定でﾄﾞﾗｲﾌﾞを選択して下さい,終了します。");
  EXPECT_THROW(handleFileError(cx, platform::FileError(76, "パスが見つかりません。")), screen::ProgramEnded);
}

// A printer error and any error the handler does not know are told and handed back to the
// caller, which must not take its operation as done; files are closed either way.
TEST_F(FileErrorsTest, OtherErrorsAreToldAndReturnWithFilesClosed) {
  for (int number : {482, 13, 75, 57}) {
    openFiles();
    rt.expect(std::string(title::fileError), "次項データ読み込み 失敗");
    EXPECT_NO_THROW(handleFileError(cx, number, "失敗")) << number;
    EXPECT_FALSE(rt.ended);
    EXPECT_FALSE(anyOpen());
  }
  EXPECT_FALSE(fileErrorEndsProgram(482));
}

// Another PC's update lock held past the wait is no fault of the data: told as the step to run
// again, named by its context, and the program goes on.
TEST_F(FileErrorsTest, AnUpdateLockHeldElsewhereIsToldAsAStepToRunAgain) {
  openFiles();
  rt.expect(std::string(title::notice),
            "他のPCが更新中のため、次項データ読み込みできませんでした。\r　しばらくしてからもう一度実行してく"
            "ださい。");
  EXPECT_NO_THROW(handleFileError(cx, platform::UpdateLockBusy(updateLockPath(state))));
  EXPECT_FALSE(rt.ended);
  EXPECT_FALSE(anyOpen());
}

// A page written while another PC took this PC's hold over went, and may lie over the other PC's:
// one box naming the file and the page, never a disk failure that ends the program.
TEST_F(FileErrorsTest, APageWrittenWhileTheHoldWasTakenOverIsToldByItsFileAndNumber) {
  openFiles();
  rt.expect(std::string(title::notice),
            "このPCが止まっている間に、他のPCが更新を引き継ぎました。\r　【Ma保全履歴.dat】の 42 番目のページは、"
            "他のPCが登録したページの上に書き込まれた可能性があります。\r　42 番目のページを開いて、内容を確かめて"
            "ください。");
  EXPECT_NO_THROW(handleFileError(cx, platform::UpdateLockLostAfterWrite(dataFolder + "Ma保全履歴.dat", 42)));
  EXPECT_FALSE(rt.ended);
  EXPECT_FALSE(anyOpen());
}

// A hold past its trust whose data folder did not answer is the share's failure, not another PC's:
// told as the file the step was to write failing to be read or written, nothing ended.
TEST_F(FileErrorsTest, AHoldWhoseDataFolderDidNotAnswerIsToldAsTheFilesFailureNotAnotherPcs) {
  openFiles();
  const std::string text = msg::readFailed("次項データ読み込み", "Ma保全履歴.dat");
  EXPECT_EQ(text.find("他のPC"), std::string::npos);
  rt.expect(std::string(title::notice), text);
  EXPECT_NO_THROW(handleFileError(cx, platform::UpdateLockUnanswered(dataFolder + "Ma保全履歴.dat")));
  EXPECT_FALSE(rt.ended);
  EXPECT_FALSE(anyOpen());
}

// A change the share refused where the data folder itself takes writes (a workbook open in another
// PC's spreadsheet, a folder's rights) names the file and what to check, and ends nothing; without
// a file to name it stays a number that ends the program (SeriousErrors... above).
TEST_F(FileErrorsTest, AChangeTheShareRefusedNamesTheFileAndWhatToCheck) {
  openFiles();
  const std::string path = dataFolder + "M報告書/保全作業報告書20260407111111.xls";
  rt.expect(std::string(title::notice),
            path + "\r　このPCからの変更を拒否されたため、次項データ読み込みできませんでした。\r　他のPCやExcelでこのファイルを"
                   "開いていないか、フォルダーのアクセス権を確かめてから、もう一度実行してください。");
  EXPECT_NO_THROW(handleFileError(cx, platform::FileError(70, "Cannot delete", path)));
  EXPECT_FALSE(rt.ended);
  EXPECT_FALSE(anyOpen());
}

// An owner folder of a layout this program does not make stops every step's take: the step is told
// the folder to look at (never another PC's update), nothing ends, nothing in the folder changes;
// a reader's quiet take goes on without the lock, telling nothing.
TEST_F(FileErrorsTest, AnUpdateLocksFolderOfAnUnknownLayoutIsToldNamingItAndLeftAsItWas) {
  const std::string owner = platform::ownerFolderPath(updateLockPath(state));
  platform::makeFolder(owner);
  const std::string line = "OTHER-PC\t4242\t99\tcafe\t0000000000000000\n";  // an earlier build's
  platform::writeWholeFile(owner + "/holder", line);
  EXPECT_FALSE(lockSharedFilesQuietly(state).has_value());
  try {
    const auto lock = lockSharedFilesForStep(state);
    ADD_FAILURE() << "taken";
  } catch (const platform::FileError& e) {
    const std::optional<StepRefusal> refusal = refusalOf(state, e);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->kind, StepFailure::LockFolderUnknown);
    const std::string text = refusalText(state, "設備台帳登録", *refusal);
    EXPECT_EQ(text, msg::updateLockFolderUnknown(owner));
    EXPECT_EQ(text.find("他のPCが更新中"), std::string::npos);
    rt.expect(std::string(title::notice), text);
    EXPECT_TRUE(tellStepFailure(cx, "設備台帳登録", e));
  }
  EXPECT_FALSE(rt.ended);
  EXPECT_EQ(platform::readWholeFile(owner + "/holder"), line);
}

// A registration refused keeps its edits on the screen and says so once: a lost hold's "nothing
// written" is that same line, not a second one beside it.
TEST_F(FileErrorsTest, ARegistrationRefusedForALostHoldSaysOnceThatNothingWasRegistered) {
  rt.expect("保全履歴確認",
            "このPCが止まっている間に他のPCが更新を始めたため、保全履歴を登録できませんでした。\r"
            "　もう一度実行してください。\r　登録していません。画面の内容はそのまま残っています。");
  tellRegistrationRefused(cx, "保全履歴を登録", StepRefusal{StepFailure::HoldLost, {}}, "保全履歴確認");
}

// On a folder whose PCs only byte locks keep apart, a write told lost after it went leaves its
// notice at once, quietly; the telling that the folder cannot keep PCs apart is kept for the first
// step the user then runs.
TEST_F(FileErrorsTest, AnOverwriteNoticeLeavesTheUnkeptFoldersTellingToTheUsersNextStep) {
  struct Refused {
    Refused() { platform::testing::refuseOwnerFolders(ENOTSUP); }
    ~Refused() { platform::testing::refuseOwnerFolders(0); }
  } refused;
  rt.expect(std::string(title::notice), msg::holdLostAfterWrite(fileName::history, 2));
  tellRefusal(cx, "保全履歴を登録",
              StepRefusal{StepFailure::HoldLostAfterWrite, std::string(fileName::history), 2});
  const std::string path = dataFolder + std::string(fileName::overwriteNotices);
  ASSERT_TRUE(platform::fileExists(path)) << "left at once, not owed";
  const std::vector<OverwriteNotice> left = parseOverwriteNotices(platform::readWholeFile(path));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].record, 2);
  EXPECT_THROW(lockSharedFilesForStep(state), platform::UpdateLockBusy);
  EXPECT_EQ(updateLockBusyText(state, "設備台帳登録"), msg::pcsNotKeptApart(dataFolder));
}

TEST_F(FileErrorsTest, AdminStopEndsOnlyAClientThatDidNotSetIt) {
  const struct {
    const char *stop, *owner;
    bool ends;
  } cases[] = {{"1", "0", true}, {"1", "", true}, {"1", "1", false}, {"0", "0", false}, {"", "", false}};
  for (const auto& c : cases) {
    state.sharedSettings[shared::stopAllClients] = c.stop;
    writeSharedSettingsFile(state);
    state.sharedSettings[shared::stopAllClients] = std::string(1, '0');  // what this PC read earlier
    state.clientSettings[client::stopAllClientsOwner] = c.owner;
    rt.ended = false;
    if (c.ends) {
      rt.expect(std::string(title::admin),
                " 管理者権限で全クライアントサーバが停止設定されました。 \r ソフトを停止します。 ");
      EXPECT_THROW(checkAdminStop(cx), screen::ProgramEnded) << c.stop << "/" << c.owner;
    } else {
      EXPECT_NO_THROW(checkAdminStop(cx)) << c.stop << "/" << c.owner;
    }
    EXPECT_EQ(rt.ended, c.ends);
  }
}

}  // namespace
}  // namespace store
