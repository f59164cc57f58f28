// The transfer of the data into a new data folder: destinations refused before any file is
// touched, the files it would replace named, a copy failing midway, the store's list names, the
// settings file and the subfolders, the pictures the ledger names, the summary and the
// registration of the new folder, also after the folder was typed with Enter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "settings/settings_texts.h"
#include "settings_fixture.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/report_workbooks.h"
#include "store/workbook_paths.h"

namespace settings::testing {
namespace {

namespace lf = store::ledgerField;

// Drives the transfer button, Command51, on a real folder tree and checks three things together:
// the boxes that come up, the files that land in the destination and the data folder registered
// afterwards. A test opens the panel through openTransfer, picks a destination, queues the
// expected boxes with their answers and then clicks. The boxes must be queued before the click,
// because the whole transfer runs inside it. The fixture's dataFolder stays the source throughout,
// also when state().dataFolder has moved to the new folder. The last test leaves the screen out
// and calls collectPictureNames on a ledger it writes itself.
class TransferTest : public SettingsTest {
 protected:
  // Injected faults are set through free functions and so do not end with the fixture. One that
  // was armed but never reached would otherwise strike a later test.
  ~TransferTest() override { platform::testing::clearFaults(); }

  // A set-up data folder with a ledger naming pictures, and the panel open with the transfer
  // button revealed.
  InitialSettingsScreen& openTransfer() {
    prepare();
    // The five ledger rows give the picture counts used in the summaries below. P1 is named twice
    // but copied once, T00000 is the default picture, "missing" has no file and counts as one
    // skipped, and "../x" is dropped without being counted. The usual result is therefore 2 copied
    // and 1 skipped.
    addLedger("M-1", {{lf::pictureNo, "P1"}});
    addLedger("M-2", {{lf::pictureNo, "T00000"}});
    addLedger("M-3", {{lf::pictureNo, "missing"}});
    addLedger("M-4", {{lf::pictureNo, "../x"}});
    addLedger("M-5", {{lf::pictureNo, "P1"}});
    addHistories(2);
    platform::makeFolder(dataFolder + "設備画像/");
    platform::writeWholeFile(dataFolder + "設備画像/T00000.jpg", "default");
    platform::writeWholeFile(dataFolder + "設備画像/P1.jpg", "p1");
    // This file is what "../x" would reach from the picture folder's parent, so a transfer that
    // followed the name would have something to copy. Without it, the check that no x.jpg arrives
    // would prove nothing.
    platform::writeWholeFile(root.path() + "x.jpg", "outside");
    InitialSettingsScreen& w = open();
    // The transfer button is reached by this click sequence. The last two clicks are needed again
    // once a folder has been registered, as the Enter test below shows.
    w.Command39.click();
    w.Label21.click();
    w.Label38.click();
    return w;
  }
  std::string target() const { return root.path() + "new/"; }
  void choose(InitialSettingsScreen& w, const std::string& folder) {
    // The folder is made first so that the folder list is given a path that exists.
    platform::makeFolder(folder);
    w.Dir2.setPath(folder);
  }
  std::string firstQuestion(const std::string& from, const std::string& to) {
    // The question spells out source and destination in full, so expecting it also checks which
    // folder the transfer takes as its source.
    return "※フォルダー変更位置にデータ転送\r※移動元\r" + from + "\r※移動先\r" + to +
           "\r\r　　リスト項目データを転送します？　";
  }
  // The questions after the first, each answered as given.
  void expectGroups(int ledger, int history, int templates, int workbooks) {
    // Queued in the order in which the groups come up. This fits only a destination without files
    // of the same names: a replacement question would come between two of these, so the tests that
    // meet one queue their boxes by hand.
    messages.expect("登録確認", std::string(text::transferLedgerQ), ledger);
    messages.expect("登録確認", joinLines(text::transferHistoryQ), history);
    messages.expect("登録確認", std::string(text::transferTemplatesQ), templates);
    messages.expect("登録確認", std::string(text::transferWorkbooksQ), workbooks);
    // The pictures are announced, not asked about, so they are copied even when the four groups
    // before them are declined.
    messages.expect("登録確認", std::string(text::transferPicturesNotice));
  }
  std::string summary(int copied, int skipped, int failed) {
    // Declining a group at its own question adds nothing to these numbers. Declining to overwrite
    // counts the group's files as skipped.
    return "※データ転送が終了しました。\r　転送：" + std::to_string(copied) + "件　スキップ：" +
           std::to_string(skipped) + "件　失敗：" + std::to_string(failed) + "件";
  }
  std::vector<std::string> filesIn(const std::string& folder) { return platform::listFolder(folder, "*"); }
};

TEST_F(TransferTest, CopiesTheGroupsIntoTheNewFolderAndRegistersIt) {
  InitialSettingsScreen& w = openTransfer();
  choose(w, target());
  // One report workbook is put in the source so that the workbook group has exactly one file to
  // count.
  platform::makeFolder(dataFolder + std::string(store::kReportFolder));
  platform::writeWholeFile(dataFolder + std::string(store::kReportFolder) + "/故障修理報告書X.xls", "wb");
  messages.expect("登録確認", firstQuestion(dataFolder, target()), screen::vbYes);
  expectGroups(screen::vbYes, screen::vbYes, screen::vbNo, screen::vbYes);
  // After the 27 come the ledger, the history, one workbook and two pictures, 32 in all. The one
  // skipped is the picture "missing".
  messages.expect("登録確認", summary(26 + 1 + 1 + 1 + 1 + 2, 1, 0));  // 26 lists and the settings
  messages.expect("登録確認", "データ変更を登録しますか？", screen::vbYes);
  w.Command51.click();

  // The names come from the screen's own table of list buttons, so a list added there is checked
  // here as well.
  for (const ListButton& b : InitialSettingsScreen::listButtons())
    EXPECT_EQ(platform::readWholeFile(target() + store::itemListFileName(b.listNo)),
              platform::readWholeFile(listPath(b.listNo)))
        << b.listNo;
  EXPECT_EQ(platform::readWholeFile(target() + std::string(store::fileName::sharedSettings)),
            platform::readWholeFile(dataFolder + std::string(store::fileName::sharedSettings)));
  EXPECT_EQ(platform::readWholeFile(target() + std::string(store::fileName::ledger)),
            platform::readWholeFile(ledgerPath()));
  // Two histories were added and a record takes 3650 bytes, so the copy must be 7300 bytes long.
  EXPECT_EQ(platform::fileSize(target() + std::string(store::fileName::history)), 2 * 3650);
  // The template folder is expected although its group was answered No: the subfolders are made
  // whatever the answers are.
  for (std::string_view sub :
       {store::fileName::templateFolder, std::string_view("設備画像"), store::kReportFolder,
        store::kSpecWorkbookFolder, store::kInspectionSheetFolder})
    EXPECT_TRUE(platform::folderExists(target() + std::string(sub))) << sub;
  EXPECT_EQ(filesIn(target() + "設備画像/"), (std::vector<std::string>{"P1.jpg", "T00000.jpg"}));
  EXPECT_FALSE(platform::fileExists(root.path() + "new/x.jpg"));
  EXPECT_TRUE(platform::fileExists(target() + std::string(store::kReportFolder) + "/故障修理報告書X.xls"));
  // Registered as this PC's data folder, and written to the per-PC file.
  EXPECT_EQ(state().clientSettings[cl::dataFolderPath], target());
  EXPECT_EQ(state().clientSettings[cl::previousDataFolder], dataFolder);
  EXPECT_EQ(state().dataFolder, target());
  // A fresh state is filled from the per-PC file, so the value found in it cannot be a leftover of
  // the running program's memory.
  store::ProgramState s;
  s.clientFolder = programFolder;
  store::loadClientSettings(s);
  EXPECT_EQ(s.clientSettings[cl::dataFolderPath], target());
  EXPECT_EQ(w.List1.path(), target());
}

TEST_F(TransferTest, ADestinationThatCannotBeTrustedIsRefusedBeforeAnyFile) {
  InitialSettingsScreen& w = openTransfer();
  // dataFolder ends in a slash, so parent_path() only strips that slash and the link points at the
  // data folder itself. The transfer has to compare the resolved folders, as the two spellings
  // differ, while the message still shows the path as it was chosen.
  std::filesystem::create_directory_symlink(std::filesystem::path(dataFolder).parent_path(),
                                            root.path() + "link");
  const std::string readOnly = root.path() + "readonly/";
  platform::makeFolder(readOnly);
  struct Case {
    const char* what;
    std::string folder;
    std::string message;
    bool failWrite;
  };
  const std::string tail = "\r　フォルダーを確認してください。";
  const Case cases[] = {
      {"the data folder", dataFolder, std::string(text::transferSameFolder) + "\r" + dataFolder + tail,
       false},
      {"through a link", root.path() + "link/",
       std::string(text::transferSameFolder) + "\r" + root.path() + "link/" + tail, false},
      {"missing", root.path() + "missing/",
       std::string(text::folderMissing) + "\r" + root.path() + "missing/" + tail, false},
      {"read-only", readOnly, std::string(text::folderReadOnly) + "\r" + readOnly + tail, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The destination is set straight into the caption, because the folder list could not be
    // pointed at a missing folder in the same way.
    w.Label18.caption = c.folder;
    // The folder itself is an ordinary one. The fault makes the first write into it fail as on a
    // read-only disk, which is the write check made before any copying.
    if (c.failWrite) platform::testing::failNth(platform::testing::FaultOp::Write, 1, EROFS);
    messages.expect("登録確認", c.message);
    w.Command51.click();
    platform::testing::clearFaults();
  }
  w.Label18.caption = "";
  // The message has the same form as those above with an empty folder name in the middle, hence
  // the two line breaks in a row.
  messages.expect("登録確認", std::string(text::folderEmpty) + "\r" + tail);
  w.Command51.click();
  // The refused write check must not leave its trial file behind either.
  EXPECT_TRUE(filesIn(readOnly).empty());
  EXPECT_FALSE(platform::folderExists(root.path() + "missing/"));
  EXPECT_EQ(state().clientSettings[cl::dataFolderPath], dataFolder);
}

TEST_F(TransferTest, ExistingFilesAreNamedAndAFailingCopyLeavesTheOldFileWhole) {
  InitialSettingsScreen& w = openTransfer();
  choose(w, target());
  platform::writeWholeFile(target() + "Mas003.dat", "old list");
  platform::writeWholeFile(target() + std::string(store::fileName::ledger), "old ledger");
  // No to the lists' replacement: nothing of that group is copied.
  messages.expect("登録確認", firstQuestion(dataFolder, target()), screen::vbYes);
  // Only the file already there is named, but the answer holds for the whole group: Mas002.dat,
  // which nothing stood in the way of, is not copied either. The old ledger is named later, with
  // its own group.
  messages.expect("登録確認", "転送先に同じ名前のファイルがあります。\rMas003.dat\r　上書きしますか？　",
                  screen::vbNo);
  messages.expect("登録確認", std::string(text::transferLedgerQ), screen::vbYes);
  messages.expect("登録確認", "転送先に同じ名前のファイルがあります。\rMa設備台帳.dat\r　上書きしますか？　",
                  screen::vbYes);
  // The destination's write check renames once; the ledger's copy is the second rename. A refused
  // copy is told by the copy's own text, which names the rights to check.
  platform::testing::failNth(platform::testing::FaultOp::Rename, 2, EACCES);
  messages.expect("登録確認",
                  "Ma設備台帳.datのファイル転送が出来ません、\r　送信元フォルダーのUsersセキュリテー等確認");
  messages.expect("登録確認", joinLines(text::transferHistoryQ), screen::vbNo);
  messages.expect("登録確認", std::string(text::transferTemplatesQ), screen::vbNo);
  messages.expect("登録確認", std::string(text::transferWorkbooksQ), screen::vbNo);
  messages.expect("登録確認", std::string(text::transferPicturesNotice));
  // Copied are the two pictures. Skipped are the 27 files of the declined list group and the
  // picture "missing". Failed is the ledger, which could still be read at the source for its
  // picture names.
  messages.expect("登録確認", summary(2, 27 + 1, 1));
  w.Command51.click();
  EXPECT_EQ(platform::readWholeFile(target() + "Mas003.dat"), "old list");
  EXPECT_EQ(platform::readWholeFile(target() + std::string(store::fileName::ledger)), "old ledger");
  EXPECT_FALSE(platform::fileExists(target() + "Mas002.dat"));
  EXPECT_EQ(state().clientSettings[cl::dataFolderPath], dataFolder);  // no lists copied: no registration
}

// A failure the failure table names is told by it, once. A full disk or the share's error ends the
// transfer there, since every file after it would meet it too: no more questions, no summary,
// nothing registered. A file gone fails alone and the transfer goes on. The file that failed is not
// in the new folder, half or whole, and what was there stays.
TEST_F(TransferTest, AFailureTheTableNamesIsToldByItOnce) {
  using platform::testing::FaultOp;
  const std::string ledger(store::fileName::ledger);
  const struct {
    const char* what;
    std::function<void()> meanwhile;  // as the ledger's question comes up
    // The message is built by a call inside the loop, after the case's folders are set up, since
    // it contains paths.
    std::function<std::string()> told;
    bool goesOn;
  } cases[] = {
      {"a full disk at the ledger's copy",
       [] { platform::testing::failNth(FaultOp::ShortWrite, 1, ENOSPC); },
       [this] { return store::msg::diskFull("データを転送", target()); }, false},
      {"a write error at the ledger's copy", [] { platform::testing::failNth(FaultOp::Write, 1, EIO); },
       [&] { return store::msg::readFailed("データを転送", ledger); }, false},
      {"the ledger gone from the source", [this] { platform::deleteFile(ledgerPath()); },
       [this] { return store::msg::missingLedgerFileMessage(ledgerPath()); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    std::filesystem::remove_all(target());
    InitialSettingsScreen& w = openTransfer();
    choose(w, target());
    platform::writeWholeFile(target() + "Mas003.dat", "old list");
    // The lists are declined through the overwrite question, so the ledger is the first file to be
    // copied and the fault meets that copy.
    messages.expect("登録確認", firstQuestion(dataFolder, target()), screen::vbYes);
    messages.expect("登録確認", "転送先に同じ名前のファイルがあります。\rMas003.dat\r　上書きしますか？　",
                    screen::vbNo);
    messages.expect("登録確認", std::string(text::transferLedgerQ), screen::vbYes);
    messages.expect(std::string(store::title::notice), c.told());
    if (c.goesOn) {
      messages.expect("登録確認", joinLines(text::transferHistoryQ), screen::vbNo);
      messages.expect("登録確認", std::string(text::transferTemplatesQ), screen::vbNo);
      messages.expect("登録確認", std::string(text::transferWorkbooksQ), screen::vbNo);
      messages.expect("登録確認", std::string(text::transferPicturesNotice));
      messages.expect("登録確認", joinLines(text::transferNoLedger));
      // Without a ledger no picture is named, so nothing is copied and "missing" is not counted.
      // The 27 skipped are the declined lists and settings, and the one failed is the ledger.
      messages.expect("登録確認", summary(0, 27, 1));
    }
    // The fault is armed only when the ledger's question appears. Armed earlier, the write check
    // of the destination would use it up. The same moment suits the deletion, as the ledger is
    // still there when the transfer begins.
    messages.onShow = [&](std::string_view shown) {
      if (shown == text::transferLedgerQ) c.meanwhile();
    };
    w.Command51.click();
    // The hook refers to this round's case and must not outlive it.
    messages.onShow = nullptr;
    platform::testing::clearFaults();
    // Checked here, within the round, so that a box that failed to appear is reported under its
    // own case.
    messages.finish();
    EXPECT_EQ(filesIn(target()), std::vector<std::string>{"Mas003.dat"});
    EXPECT_EQ(platform::readWholeFile(target() + "Mas003.dat"), "old list");
    EXPECT_EQ(state().clientSettings[cl::dataFolderPath], dataFolder);
    app.reset();
  }
}

// In .xls mode the ledger workbook and its macro twin are one file: a missing one is told once
// and counted once, a present one copied once.
TEST_F(TransferTest, TheXlsLedgerWorkbookIsOneTemplate) {
  InitialSettingsScreen& w = openTransfer();
  // The test rests on both extensions being equal, for only then do the two workbooks share one
  // name. If the defaults change, it stops here instead of failing on the counts.
  ASSERT_EQ(state().excelExt, ".xls");
  ASSERT_EQ(state().excelMacroExt, ".xls");
  const std::string templates = dataFolder + std::string(store::fileName::templateFolder) + "/";
  platform::makeFolder(templates);
  platform::writeWholeFile(templates + "設備点検表00.xls", "sheet");
  platform::writeWholeFile(templates + "保全報告書00.xls", "report");
  choose(w, target());
  messages.expect("登録確認", firstQuestion(dataFolder, target()), screen::vbYes);
  messages.expect("登録確認", std::string(text::transferLedgerQ), screen::vbNo);
  messages.expect("登録確認", joinLines(text::transferHistoryQ), screen::vbNo);
  messages.expect("登録確認", std::string(text::transferTemplatesQ), screen::vbYes);
  // A missing file is told by the failure table, naming it.
  messages.expect(std::string(store::title::notice), store::msg::fileMissing(templates + "設備出力台帳.xls"));
  messages.expect("登録確認", std::string(text::transferWorkbooksQ), screen::vbNo);
  messages.expect("登録確認", std::string(text::transferPicturesNotice));
  // Copied are the 27 lists and settings, the two templates present and two pictures. The failed
  // one is the ledger workbook, which would count as 2 if its macro twin were tried separately.
  messages.expect("登録確認", summary(27 + 2 + 2, 1, 1));
  messages.expect("登録確認", "データ変更を登録しますか？", screen::vbNo);
  w.Command51.click();
  EXPECT_EQ(filesIn(target() + std::string(store::fileName::templateFolder) + "/"),
            (std::vector<std::string>{"保全報告書00.xls", "設備点検表00.xls"}));
}

TEST_F(TransferTest, ListsAreFoundWhateverTheirCaseAndCopiedUnderTheStoresName) {
  InitialSettingsScreen& w = openTransfer();
  choose(w, target());
  platform::renameFile(listPath(2), dataFolder + "mas002.dat");
  platform::deleteFile(listPath(29));
  messages.expect("登録確認", firstQuestion(dataFolder, target()), screen::vbYes);
  expectGroups(screen::vbNo, screen::vbNo, screen::vbNo, screen::vbNo);
  // 26 lists less the deleted one make 25, then the settings and two pictures. The deleted list
  // counts neither as skipped nor as failed; the skipped one is again the picture "missing".
  messages.expect("登録確認", summary(25 + 1 + 2, 1, 0));
  messages.expect("登録確認", "データ変更を登録しますか？", screen::vbNo);
  w.Command51.click();
  EXPECT_TRUE(platform::fileExists(target() + "Mas002.dat"));
  const auto names = filesIn(target());
  // The listing is searched for the exact lower-case spelling, so a copy that kept the source's
  // spelling would be found.
  EXPECT_EQ(std::count(names.begin(), names.end(), "mas002.dat"), 0);
  EXPECT_FALSE(platform::fileExists(target() + "Mas029.dat"));
  EXPECT_FALSE(platform::fileExists(target() + "Mas006.dat"));
  EXPECT_TRUE(platform::fileExists(target() + "Mas028.dat"));
  EXPECT_EQ(state().clientSettings[cl::dataFolderPath], dataFolder);
}

TEST_F(TransferTest, AfterAnEnterRegistrationTheSourceIsThePreviousFolder) {
  InitialSettingsScreen& w = openTransfer();
  platform::makeFolder(target());
  addDataFiles(target());  // a folder with data files is registered by Enter without a question
  w.Label18.click();
  w.Text4.userEdit(target());
  w.Text4.typeKey(13);
  // From here on the current data folder is the destination itself. Taking it as the source would
  // be refused as the same folder, so the transfer must fall back on the previous one.
  ASSERT_EQ(state().dataFolder, target());
  w.Label21.click();
  w.Label38.click();
  messages.expect("登録確認", firstQuestion(dataFolder, target()), screen::vbYes);
  expectGroups(screen::vbYes, screen::vbNo, screen::vbNo, screen::vbNo);
  // The 27 lists and settings, the ledger and two pictures. The dummy files already in the
  // destination share no name with them, so no overwrite question comes up.
  messages.expect("登録確認", summary(27 + 1 + 2, 1, 0));
  messages.expect("登録確認", "データ変更を登録しますか？", screen::vbYes);
  w.Command51.click();
  EXPECT_EQ(platform::readWholeFile(target() + std::string(store::fileName::ledger)),
            platform::readWholeFile(ledgerPath()));
  EXPECT_EQ(platform::readWholeFile(target() + "Mas016.dat"), platform::readWholeFile(listPath(16)));
  EXPECT_EQ(state().clientSettings[cl::dataFolderPath], target());
}

TEST_F(TransferTest, AnEmptyLedgerCopiesNoPicture) {
  InitialSettingsScreen& w = openTransfer();
  platform::writeWholeFile(ledgerPath(), "");
  choose(w, target());
  // No to the first question ends the transfer: no further question, no summary and no subfolder's
  // files.
  messages.expect("登録確認", firstQuestion(dataFolder, target()), screen::vbNo);
  w.Command51.click();
  EXPECT_TRUE(filesIn(target()).empty());

  messages.expect("登録確認", firstQuestion(dataFolder, target()), screen::vbYes);
  expectGroups(screen::vbNo, screen::vbNo, screen::vbNo, screen::vbNo);
  messages.expect("登録確認", joinLines(text::transferNoLedger));
  // Even the default picture stays behind when the ledger has no rows, and nothing counts as
  // skipped, because no name was looked for.
  messages.expect("登録確認", summary(27, 0, 0));
  messages.expect("登録確認", "データ変更を登録しますか？", screen::vbNo);
  w.Command51.click();
  EXPECT_TRUE(filesIn(target() + "設備画像/").empty());
}

TEST(PictureNames, AreCollectedOnceSafeAndWithoutTheDefault) {
  testsupport::TempFolder root;
  const std::string path = root.path() + "ledger.dat";
  platform::RecordFile f;
  f.open(path, store::LedgerRecord::kLength);
  // The second "A1" is dropped as a duplicate, the empty name and the default T00000 are passed
  // over, and "../x", "a/b" and ".." are refused as paths. " B2 " is kept without its blanks,
  // which leaves A1, B2 and C3 in ledger order.
  for (const char* name : {"A1", "", "T00000", "../x", "a/b", "A1", " B2 ", "..", "C3"}) {
    store::LedgerRecord r;
    r.setField(lf::pictureNo, name);
    f.append(r.bytes());
  }
  EXPECT_EQ(collectPictureNames(path), (std::vector<std::string>{"A1", "B2", "C3"}));
  // A ledger that does not exist gives an empty list, not an error.
  EXPECT_TRUE(collectPictureNames(root.path() + "none.dat").empty());
}

}  // namespace
}  // namespace settings::testing
