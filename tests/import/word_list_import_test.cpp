// The word-list import from the word-list workbook (.xlsx and .xls fixtures of the same cells,
// made by tools/make-word-list-fixtures.py): the lists read, their end, the limit of 1000 words,
// the cleaning of odd cells, the question and what Yes and No leave on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "import_fixture.h"
#include "platform/cp932.h"
#include "store/shared_messages.h"
#include "support/child_processes.h"
#include "support/inflating_workbook.h"
#include "support/pc_run.h"

namespace import::testing {
namespace {

// Drives the import screen by clicks and compares the message boxes, the grid, the shared settings
// and the files on disk with what the workbook cells should give. A test opens the screen, clicks
// Command13, picks a list button, queues the boxes it expects with their answers, and clicks
// Command22, which runs the import. The boxes have to be queued before that click, because the
// answers come from the queue while the import runs. The parameterised suite repeats its tests for
// both workbook formats; the failure suite sets up its own folders and settings.
struct Format {
  const char* mode;
  const char* ext;
};

class WordListImport : public ImportTest, public ::testing::WithParamInterface<Format> {
 protected:
  // The extension mode goes in as the screen opens and has to match the fixture's extension: "1"
  // goes with .xlsx and "0" with .xls. The folder is kept so that a test can check the full path
  // shown.
  ImportScreen& openOnWorkbook() {
    ImportScreen& s = openWith({{sh::excelExtensionMode, GetParam().mode}});
    folder = useWordListWorkbook(GetParam().ext);
    s.Command13.click();
    return s;
  }
  // Chooses list button k and imports, answering the question as given.
  void importList(int k, int answer, const std::string& question = " 項目を書き込みますか？　",
                  const std::string& done = "　項目の書き込みを完了しました。　　") {
    // Queues the boxes in the order they appear: the question, then the completion box, which
    // comes on Yes alone. Imports that show a box before the question cannot use this and queue
    // their own.
    ImportScreen& s = screen();
    s.listButton(k).click();
    messages.expect("登録確認", question, answer);
    if (answer == screen::vbYes) messages.expect("登録確認", done);
    s.Command22.click();
  }
  std::string workbook() const { return "Mb設備台帳項目INP" + std::string(GetParam().ext); }
  std::string folder;
};

TEST_P(WordListImport, TwoColumnListEndsAtACodeWithoutAWordAndIsStoredOnYes) {
  ImportScreen& s = openOnWorkbook();
  importList(1, screen::vbYes);
  EXPECT_EQ(listFile(2), "\"01\",\"第一工場\"\r\n\"02\",\"第二工場\"\r\n,\"\"\r\n");
  // The count includes the closing entry: two words and the ,"" line make 3.
  EXPECT_EQ(rawSharedEntry(store::shared::itemListCount(2)), "3");
  EXPECT_EQ(s.S10Grid2.textMatrix(1, 0), " 1");
  EXPECT_EQ(s.S10Grid2.textMatrix(2, 2), "第二工場");
  EXPECT_EQ(s.S10Grid2.textMatrix(3, 2), "");
  EXPECT_EQ(s.Label13.caption, " 3");
  EXPECT_EQ(s.Label3.caption, folder + workbook());
  EXPECT_EQ(s.Label8.backColor, 0x0000FFu);
  EXPECT_FALSE(s.Label9.visible);
  EXPECT_EQ(state().currentListNo, 2);
}

// The question comes with the words shown; whatever the answer, the strip over the grid is
// emptied afterwards, as the import ends.
TEST_P(WordListImport, TheQuestionComesWithTheWordsShownAndTheStripIsEmptiedAfter) {
  ImportScreen& s = openOnWorkbook();
  for (const int answer : {screen::vbNo, screen::vbYes}) {
    SCOPED_TRACE(answer);
    s.listButton(1).click();
    const std::string name = s.Label1.caption;
    ASSERT_FALSE(name.empty());
    std::string shownAtQuestion;
    // The hook runs for the completion box too, so it filters on the question's text; otherwise a
    // Yes would overwrite the snapshot with a later state of the grid.
    messages.onShow = [&](std::string_view text) {
      if (text != " 項目を書き込みますか？　") return;
      // Reading the cell alone would not show that the user can see it, so a hidden grid or one
      // with redraw off yields "(hidden)" and fails the comparison.
      shownAtQuestion = s.S10Grid2.isShown() && s.S10Grid2.redraw ? s.S10Grid2.textMatrix(2, 2) : "(hidden)";
    };
    messages.expect("登録確認", " 項目を書き込みますか？　", answer);
    if (answer == screen::vbYes) messages.expect("登録確認", "　項目の書き込みを完了しました。　　");
    s.Command22.click();
    // The hook holds references to locals of this pass, so it is cleared before they go out of
    // scope.
    messages.onShow = nullptr;
    EXPECT_EQ(shownAtQuestion, "第二工場");
    EXPECT_EQ(s.Label1.caption, "");
  }
}

// The count goes into the shared table with its sign blank (" 3") while the question is asked;
// the settings file, whose writer cleans every entry, holds it as "3", and the count label shows it
// as the table held it.
TEST_P(WordListImport, TheCountIsSetWithItsSignBlankAndStoredCleaned) {
  ImportScreen& s = openOnWorkbook();
  std::string atQuestion;
  messages.onShow = [&](std::string_view text) {
    if (text == " 項目を書き込みますか？　")
      atQuestion = state().sharedSettings[store::shared::itemListCount(2)];
  };
  importList(1, screen::vbYes);
  messages.onShow = nullptr;
  EXPECT_EQ(atQuestion, " 3");
  EXPECT_EQ(s.Label13.caption, atQuestion);
  const std::string file = platform::readWholeFile(dataFolder + std::string(store::fileName::sharedSettings));
  EXPECT_EQ(rawSharedEntry(store::shared::itemListCount(2)), "3");
  EXPECT_EQ(file.find("\" 3\""), std::string::npos) << "no entry keeps a blank before its value";
}

TEST_P(WordListImport, EmptyListGetsOnlyItsClosingEntry) {
  openOnWorkbook();
  importList(6, screen::vbYes);
  // Button and list numbers have no fixed offset: button 1 fills list 2, button 6 list 8 and
  // button 13 list 16.
  EXPECT_EQ(listFile(8), ",\"\"\r\n");
  EXPECT_EQ(rawSharedEntry(store::shared::itemListCount(8)), "1");
}

TEST_P(WordListImport, AWordAfterAnEmptyRowIsNotRead) {
  openOnWorkbook();
  importList(9, screen::vbYes);
  // A word without a code is stored with a single blank as its code, while the closing entry has
  // nothing before its comma.
  EXPECT_EQ(listFile(11), "\" \",\"A\"\r\n,\"\"\r\n");
}

TEST_P(WordListImport, LineBreaksAndTabsBecomeBlanksAndQuotesStay) {
  openOnWorkbook();
  // Two of the four words count as cleaned, the one with the line break and the one with the tab;
  // inner quotes are kept and not counted.
  importList(7, screen::vbYes, " 項目を書き込みますか？　",
             "　項目の書き込みを完了しました。　　\r 2 件の項目の改行・制御文字を空白にしました。");
  EXPECT_EQ(listFile(9),
            "\" \",\"油圧 ユニット\"\r\n\" \",\"モーター\"A\"\"\r\n\" \",\"前後空白\"\r\n\" \",\"タブ "
            "あり\"\r\n,\"\"\r\n");
  // Reads the file back into a fresh state, to show that the undoubled inner quotes survive
  // loading. The count is given by hand as "5": four words and the closing entry.
  store::ProgramState s;
  s.dataFolder = dataFolder;
  s.currentListNo = 9;
  s.sharedSettings[store::shared::itemListCount(9)] = "5";
  ASSERT_TRUE(store::loadItemList(s));
  EXPECT_EQ(s.listText(9, 2), "モーター\"A\"");
}

// No word is stored changed: a word or code with a character CP932 lacks is left out, control
// characters become blanks as line breaks do, and the completion box counts both; the list file
// holds only what reads back as it is shown.
TEST_P(WordListImport, WordsTheListCannotHoldAreLeftOutAndControlCharactersCleanedAndTold) {
  struct Case {
    int k, listNo;
    std::string file, done;
  };
  // The arguments of wordsWrittenWith are the entries left out, then the entries cleaned. A
  // cleaned code counts like a cleaned word: "0 3" is the one cleaned entry of list 4.
  const Case cases[] = {
      {3, 4, "\"01\",\"一\"\r\n\"0 3\",\"三\"\r\n,\"\"\r\n", text::wordsWrittenWith(1, 1)},
      {10, 12, "\" \",\"前\"\r\n\" \",\"制 御\"\r\n\" \",\"後\"\r\n,\"\"\r\n", text::wordsWrittenWith(2, 1)},
  };
  ImportScreen& s = openOnWorkbook();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    importList(c.k, screen::vbYes, " 項目を書き込みますか？　", c.done);
    EXPECT_EQ(listFile(c.listNo), c.file);
    EXPECT_EQ(rawSharedEntry(store::shared::itemListCount(c.listNo)), c.k == 3 ? "3" : "4");
    // Row 2 holds the next word kept, so a word left out leaves no gap in the grid.
    EXPECT_EQ(s.S10Grid2.textMatrix(2, 2), c.k == 3 ? "三" : "制 御");
  }
  // The cases above take their expected text from the same function the program offers, so the
  // wording is spelled out once here.
  EXPECT_EQ(text::wordsWrittenWith(2, 1),
            "　項目の書き込みを完了しました。　　\r 2 件の項目は登録できない文字を含むため除きました。\r 1 "
            "件の項目の改行・制御文字を空白にしました。");
}

TEST_P(WordListImport, OverLongWordsAndCodesAreCutAtWholeCharactersAndCounted) {
  openOnWorkbook();
  ImportScreen& s = screen();
  s.listButton(8).click();
  // The notice of cut words comes before the question, so the user knows of the cuts when
  // answering.
  messages.expect("登録確認", text::wordsCut(2));
  messages.expect("登録確認", " 項目を書き込みますか？　", screen::vbYes);
  messages.expect("登録確認", "　項目の書き込みを完了しました。　　");
  s.Command22.click();
  // Words are held to 28 bytes in CP932: 14 two-byte characters or 28 letters fill them. The word
  // ending in Z1 has 27 bytes, and the one byte left cannot take a two-byte character.
  EXPECT_EQ(listFile(10),
            "\" \",\"あいうえおかきくけこさしすせ\"\r\n\" \",\"ABCDEFGHIJKLMNOPQRSTUVWXYZ1\"\r\n\" \",\"" +
                std::string(28, 'a') + "\"\r\n,\"\"\r\n");
  s.listButton(2).click();
  messages.expect("登録確認", text::wordsCut(1));
  messages.expect("登録確認", " 項目を書き込みますか？　", screen::vbYes);
  messages.expect("登録確認", "　項目の書き込みを完了しました。　　");
  s.Command22.click();
  // The one entry cut here is a code, shortened to the five characters 12345.
  EXPECT_EQ(listFile(3), "\"12345\",\"プレス工程\"\r\n\"P2\",\"塗装工程\"\r\n,\"\"\r\n");
}

TEST_P(WordListImport, ExactlyAThousandWordsNeedNoWarningAndOneMoreIsWarnedAndLeftOut) {
  ImportScreen& s = openOnWorkbook();
  importList(13, screen::vbYes, " 項目を書き込みますか？　薄赤の部分は変更できません。");
  EXPECT_EQ(rawSharedEntry(store::shared::itemListCount(16)), "1001");
  EXPECT_EQ(s.S10Grid2.textMatrix(1000, 2), "作業1000");
  // The question names light red for the rows that cannot be changed. Colours carry red in the low
  // byte, so 0xE1E4FF is that light red; row 1 has it and row 3 is white.
  EXPECT_EQ(s.S10Grid2.cellBackColorAt(1, 2), std::optional<screen::Color>(0xE1E4FF));
  EXPECT_EQ(s.S10Grid2.cellBackColorAt(3, 2), std::optional<screen::Color>(0xFFFFFF));

  s.listButton(14).click();
  messages.expect("登録確認",
                  " 1001 項目読み込み　1000件の許容値を超えましたので\r 最大値を1000件とします。　　");
  messages.expect("登録確認", " 項目を書き込みますか？　", screen::vbYes);
  messages.expect("登録確認", "　項目の書き込みを完了しました。　　");
  s.Command22.click();
  // With 1001 words read and 1000 kept, the count is again 1001 because of the closing entry,
  // whose empty word is at position 1001.
  EXPECT_EQ(rawSharedEntry(store::shared::itemListCount(17)), "1001");
  EXPECT_EQ(state().listText(17, 1000), "種別1000");
  EXPECT_EQ(state().listText(17, 1001), "");
}

TEST_P(WordListImport, NoLeavesTheFilesAndTheListInMemoryAsTheyWere) {
  openOnWorkbook();
  const auto before = dataFiles();
  // Differs from the workbook's first word, 第一工場, so an overwritten list in memory would show.
  state().listText(2, 1) = "旧工場";
  importList(1, screen::vbNo);
  EXPECT_EQ(dataFiles(), before);
  EXPECT_EQ(state().listText(2, 1), "旧工場");
  // The count is already in the shared table while the question is asked, so an empty entry here
  // means that No took it back.
  EXPECT_EQ(state().sharedSettings[store::shared::itemListCount(2)], "");
}

INSTANTIATE_TEST_SUITE_P(Formats, WordListImport,
                         ::testing::Values(Format{"1", ".xlsx"}, Format{"0", ".xls"}), [](const auto& info) {
                           // Names the runs by format; GoogleTest allows only letters, digits and
                           // underscores here, so the extension with its dot would not do.
                           return std::string(info.param.mode) == "1" ? "xlsx" : "xls";
                         });

using WordListImportFailures = ImportTest;

TEST_F(WordListImportFailures, MissingOrDamagedWorkbookIsNamedAndTheFolderPanelOpens) {
  ImportScreen& s = openWith({{sh::excelExtensionMode, "1"}});
  const std::string folder = folderWith("import", {});
  run([&](ImportScreen& f) { f.Dir3.setPath(folder); });
  s.Command13.click();
  s.listButton(1).click();
  const std::string missing =
      "Mb設備台帳項目INP.xlsx インポートExcelがありません。\r 読み込みフォルダーに読み込み\r "
      "Excelファイルがあるかを確認!してください。";
  // Missing, then damaged.
  for (const std::string bytes : {"", "PK\x03\x04 not a workbook"}) {
    if (!bytes.empty()) platform::writeWholeFile(folder + "Mb設備台帳項目INP.xlsx", bytes);
    const auto before = dataFiles();
    // Hidden again on each pass, so that the panel seen afterwards was opened by this import.
    s.Picture2.visible = false;
    messages.expect("登録確認", missing);
    s.Command22.click();
    EXPECT_TRUE(s.Picture2.visible);
    EXPECT_EQ(dataFiles(), before);
  }
}

// A word-list workbook of 2 MiB whose sheet inflates to 1.8 GB is refused as too large with its
// own message, by a program that has 1 GB of address space; nothing is written.
TEST_F(WordListImportFailures, AWorkbookInflatingToGigabytesIsRefusedWithinAGigabyte) {
  ImportScreen& s = openWith({{sh::excelExtensionMode, "1"}});
  const std::string folder = folderWith("import", {});
  testsupport::writeInflatingWorkbook(folder + "Mb設備台帳項目INP.xlsx", 1800);
  run([&](ImportScreen& f) { f.Dir3.setPath(folder); });
  s.Command13.click();
  const auto before = dataFiles();
  // The address space limit holds for the whole process, so it is set in a child and the test
  // program keeps its own memory.
  testsupport::runInChildProcesses(1, [&](int) {
    testsupport::limitAddressSpace(rlim_t{1} << 30);
    const std::size_t mismatches = messages.mismatches().size();
    messages.expect("登録確認", text::workbookTooLarge("Mb設備台帳項目INP.xlsx"));
    s.listButton(1).click();
    s.Command22.click();
    // A GoogleTest failure recorded in the child would not reach the parent, so the checks throw
    // instead. They catch both a wrong box and an expected box that never came.
    if (messages.mismatches().size() != mismatches || messages.pending() != 0)
      throw std::runtime_error("not refused with the message");
    if (!s.Picture2.visible) throw std::runtime_error("the folder panel is not open");
  });
  // The child's memory is separate but the disk is shared, so the parent can check here that the
  // child wrote nothing.
  EXPECT_EQ(dataFiles(), before);
  EXPECT_EQ(text::workbookTooLarge("Mb設備台帳項目INP.xlsx"),
            "Mb設備台帳項目INP.xlsx インポートExcelが大きすぎて読み込めません。\r "
            "項目リストだけのExcelファイルかを\r 確認!してください。");
}

TEST_F(WordListImportFailures, WorkbookNameIsFoundWithoutRegardToCase) {
  ImportScreen& s = openWith({{sh::excelExtensionMode, "1"}});
  const std::string folder = folderWith("import", {});
  platform::copyFile(std::string(ORVA_TEST_DATA_DIR) + "/word_list/words.xlsx",
                     folder + "MB設備台帳項目inp.XLSX");
  run([&](ImportScreen& f) { f.Dir3.setPath(folder); });
  s.Command13.click();
  s.listButton(9).click();
  messages.expect("登録確認", " 項目を書き込みますか？　", screen::vbNo);
  s.Command22.click();
  // The grid still holds the words read after a No, which shows that the differently cased file
  // was opened.
  EXPECT_EQ(s.S10Grid2.textMatrix(1, 2), "A");
}

TEST_F(WordListImportFailures, WithoutAFolderTheWorkingDirectoryIsNeverRead) {
  openWith();
  // The data folder is moved away only while the screen is shown again, which leaves the screen
  // without an import folder; it is put back before the import.
  std::filesystem::rename(dataFolder, root.path() + "moved");
  messages.expect("登録確認", dataFolder + " \r 原本データフォルダーが不明です。\r 確認!してください。");
  ImportScreen& s = showAgain();
  std::filesystem::rename(root.path() + "moved", dataFolder);
  ASSERT_EQ(s.importFolderPath(), "");
  const std::string cwd = std::filesystem::current_path();
  platform::writeWholeFile(root.path() + "Mb設備台帳項目INP.xls", "");
  // The working directory belongs to the whole process, so it is changed just for the import and
  // restored for the tests that follow.
  std::filesystem::current_path(root.path());
  s.Command13.click();
  s.listButton(1).click();
  messages.expect("登録確認",
                  "Mb設備台帳項目INP.xls インポートExcelがありません。\r 読み込みフォルダーに読み込み\r "
                  "Excelファイルがあるかを確認!してください。");
  s.Command22.click();
  std::filesystem::current_path(cwd);
}

TEST_F(WordListImportFailures, AListTheStoreKeepsAsNotLoadedIsNotWrittenOver) {
  ImportScreen& s = openWith({{sh::excelExtensionMode, "1"}});
  useWordListWorkbook(".xlsx");
  platform::writeWholeFile(dataFolder + store::itemListFileName(2),
                           platform::toCp932("\"01\",\"残す工場\"\r\n"));
  // Set after the screen has opened, to mark list 2 as one whose file could not be loaded. The
  // question still comes, but Yes ends in the refusal instead of the completion box.
  state().itemListLoadFailed[2] = true;
  s.Command13.click();
  s.listButton(1).click();
  messages.expect("登録確認", " 項目を書き込みますか？　", screen::vbYes);
  messages.expect("登録確認", std::string(text::listNotWritten));
  s.Command22.click();
  EXPECT_EQ(listFile(2), "\"01\",\"残す工場\"\r\n");
  // The count stays unset along with the file, so the settings never announce a list that was not
  // written.
  EXPECT_EQ(rawSharedEntry(store::shared::itemListCount(2)), "");
}

TEST_F(WordListImportFailures, NoListChosenIsRefused) {
  ImportScreen& s = openWith();
  s.Command13.click();
  // This test lays down no workbook, yet the box is about the list not chosen.
  messages.expect("保全履歴管理確認", store::msg::importItemsNotSet());
  s.Command22.click();
}

}  // namespace
}  // namespace import::testing
