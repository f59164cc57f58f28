// The pick-list panel: the work-item change with its question, a pick from a long list, the
// recomputation after the work item only, a typed word, adding a word, closing and the
// explanation picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "store/shared_messages.h"

#include <filesystem>
#include <string>
#include <vector>

#include "field_entry_fixture.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "store/item_lists.h"
#include "store/text_routines.h"
#include "store/paths.h"
#include "support/child_processes.h"
#include "support/failing_steps.h"

namespace history::testing {
namespace {

// The tests open a record, click a grid row to show Picture1 with its list, and then pick a line,
// type into Text10 or press one of the panel's buttons. The result is read from three places that
// must agree: the field in historyEntry, the grid cell and modifiedFlag. Message boxes are planned
// with messages.expect before the step that raises them.
class PickList : public FieldEntryTest {
 protected:
  // A breakdown with its work part filled in, a direct work time and no work dates.
  Fields breakdown() {
    // The labour figures are chosen to give a cost that is easy to check: 1:30 is 1.5 hours, times
    // 6000 per hour, times 1 worker, is 9000.
    return {{hf::subject, "件名"},         {hf::workItem, "故障修理"},   {hf::phenomenon, "異音"},
            {hf::shortStops, "3"},         {hf::workTime, "1:30"},       {hf::labourRatePerHour, "6000"},
            {hf::workerCount, "1"},        {hf::subjectDetail1, "詳細"}, {hf::extraItem2, "追加2"},
            {hf::sparePart1, "ベアリング"}};
  }
};

// The phenomenon and the spare part show whether the work part was cleared. The subject detail and
// the second extra item must survive every case, and the short-stop count must survive none.
TEST_F(PickList, AWorkItemChangeAsksOnAStoredOrCopiedPageAndClearsTheWorkPartOnYesOnly) {
  enum class Page { Stored, Copied, New };
  struct Case {
    Page page;
    int answer;  // 0: no question
    bool cleared;
  } cases[] = {{Page::Stored, screen::vbYes, true},
               {Page::Stored, screen::vbNo, false},
               {Page::Copied, screen::vbNo, false},
               {Page::New, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.page)) + " answer " + std::to_string(c.answer));
    // Without this the records of earlier passes would stay in the file, and record 1 would not be
    // the one this pass adds.
    std::filesystem::remove(historyPath());
    writeListsAndSettings({{16, {"故障修理", "ちょこ停", "定期点検"}}},
                          {{sh::extraHistoryListsEnabled, "1"}});
    addHistory(breakdown());
    start();
    HistoryEntryScreen& f = openAsTheMenuDoes(c.page == Page::Copied ? 82 : 81, 1);
    if (c.page == Page::New)
      run([&](HistoryEntryScreen& s) {
        // The file holds one record, so number 2 is a page not yet stored. Its fields are filled
        // by hand and shown again, which gives the change something to clear without a question.
        state().currentHistoryNo = 2;
        for (const auto& [k, v] : breakdown()) state().historyEntry[k] = v;
        s.showHistoryEntry();
      });
    state().modifiedFlag = 0;
    f.SF5Grid3.click(1, 1);
    ASSERT_TRUE(f.Picture1.visible);
    // The new page plans no box, so a question there would fail the test as unplanned.
    if (c.answer) messages.expect("登録確認", "登録データを消去しますか？", c.answer);
    // Lines count from 0, so 1 is the second word of list 16 as written above.
    pick(1);  // ちょこ停
    const store::HistoryEntry& e = state().historyEntry;
    EXPECT_EQ(e[hf::workItem], "ちょこ停");
    EXPECT_EQ(f.SF5Grid3.textMatrix(1, 1), "ちょこ停");
    EXPECT_EQ(f.SF5Grid3.rowHeight(15), 330) << "the short-stop scheme shows its row";
    // Compared after cutting and trimming, so a field emptied to blanks or NULs counts as empty
    // too.
    EXPECT_EQ(store::cutAtNulAndTrim(e[hf::shortStops]), "") << "the count is emptied with either answer";
    EXPECT_EQ(f.SF5Grid3.textMatrix(15, 1), "");
    EXPECT_EQ(store::cutAtNulAndTrim(e[hf::phenomenon]), c.cleared ? "" : "異音");
    EXPECT_EQ(f.SF5Grid3.textMatrix(5, 1), c.cleared ? "" : "異音");
    // A copy starts without work times; a kept work time survives the recomputation.
    const bool keptWorkTime = !c.cleared && c.page != Page::Copied;
    EXPECT_EQ(e[hf::workTime], keptWorkTime ? "1:30" : "");
    EXPECT_EQ(f.sf5Grid7.textMatrix(2, 1), keptWorkTime ? "1:30" : "");
    // 1.5 hours * 6000 * 1 worker = 9000. Without a work time the recomputation leaves "0", not an
    // empty field.
    EXPECT_EQ(store::cutAtNulAndTrim(e[hf::labourCost]), keptWorkTime ? "9000" : "0");
    EXPECT_EQ(e[hf::sparePart1], c.cleared ? "" : "ベアリング");
    EXPECT_EQ(e[hf::subjectDetail1], "詳細");
    EXPECT_EQ(f.MSFlexGrid4.textMatrix(0, 0), "詳細") << "the screen shows the detail text it will register";
    EXPECT_EQ(e[hf::extraItem2], "追加2");
    EXPECT_EQ(f.SF5Grid3.textMatrix(17, 1), "追加2");
    EXPECT_EQ(state().modifiedFlag, 1);
  }
}

TEST_F(PickList, APickFromAListOfMoreThanAThousandWordsStoresThatEntrysWord) {
  std::vector<std::string> words;
  // Word 100 has a text without its number, so a pick that confused the line's number with the
  // word would show up here.
  for (int j = 1; j <= 1205; ++j) words.push_back(j == 100 ? "百番" : "語" + std::to_string(j));
  writeListsAndSettings({{8, words}});
  addHistory({{hf::subject, "件名"}});
  start();
  HistoryEntryScreen& f = openAsTheMenuDoes(81, 1);
  struct Case {
    int line;
    const char* shown;
    const char* stored;
  } cases[] = {
      {999, " 1000  語1000", "語1000"}, {99, " 100   百番", "百番"}, {1204, " 1205  語1205", "語1205"}};
  for (const Case& c : cases) {
    f.SF5Grid2.click(1, 1);
    // 1205 words and one closing entry.
    ASSERT_EQ(f.List1.listCount(), 1206);
    // The number and its blanks take seven characters, whether it has three digits or four. None
    // of them may reach the stored word.
    EXPECT_EQ(f.List1.list(c.line), c.shown);
    pick(c.line);
    EXPECT_EQ(state().historyEntry[hf::majorClass], c.stored);
    EXPECT_EQ(f.SF5Grid2.textMatrix(1, 1), c.stored);
  }
  f.SF5Grid2.click(1, 1);
  EXPECT_EQ(f.List1.list(1205), " 1206  ");
  pick(1205);  // the closing entry's word is empty
  EXPECT_EQ(state().historyEntry[hf::majorClass], "");
  EXPECT_EQ(f.SF5Grid2.textMatrix(1, 1), "");
  EXPECT_FALSE(f.Picture1.visible);
}

// A pick list whose count the list's file corrects while another PC's step holds the lock shows the
// list at once, waiting for nobody and telling nothing; a later need stores the count once the lock
// is free.
TEST_F(PickList, ACountToCorrectUnderAnotherPcsHoldShowsTheListWithoutAWaitAndALaterNeedStoresIt) {
  // The settings claim 6 entries while the file gives 3: two words and the closing entry. Opening
  // the list therefore finds a count to correct.
  writeListsAndSettings({{8, {"大分類1", "大分類2"}}}, {{sh::itemListCount(8), "6"}});
  addHistory({{hf::subject, "件名"}});
  start();
  HistoryEntryScreen& f = openAsTheMenuDoes(81, 1);
  std::vector<std::string> waitWords;
  // Collects the wait word on every change, so even a wait that ended before the checks would
  // leave an entry.
  app->screens().onLockWaitChanged = [&] { waitWords.push_back(app->screens().lockWaitWord()); };
  {
    const testsupport::UpdateLockWait wait(300);
    // The hold lasts to the end of this block. The second click has to stay outside it, or the
    // count still could not be stored.
    const testsupport::UpdateLockHeldElsewhere otherPc(store::updateLockPath(state()));
    f.SF5Grid2.click(1, 1);  // no box: an unplanned one fails the test
    ASSERT_EQ(f.List1.listCount(), 3);
    EXPECT_EQ(f.List1.list(0), " 1     大分類1");
    EXPECT_EQ(f.List1.list(1), " 2     大分類2");
    EXPECT_EQ(f.List1.list(2), " 3     ");
    EXPECT_EQ(rawSharedEntry(sh::itemListCount(8)), "6") << "nothing stored under another PC's hold";
  }
  EXPECT_TRUE(waitWords.empty()) << "the pick list waited for the other PC";

  // The panel is closed first, so the next click opens the list anew and meets the wrong count
  // again.
  f.Command3.click();
  f.SF5Grid2.click(1, 1);
  EXPECT_EQ(f.List1.listCount(), 3);
  EXPECT_EQ(rawSharedEntry(sh::itemListCount(8)), "3") << "the next need stores the file's count";
  EXPECT_TRUE(waitWords.empty());
}

// A recomputation would replace the stored 5:00 with the 2 hours between 09:00 and 11:00. The work
// time thus tells whether one ran, and the work item's pick comes last because it overwrites that
// value.
TEST_F(PickList, OnlyTheWorkItemPickRecomputesTimesAndCosts) {
  // Work dates that give 2 hours, against a stored work time of 5 hours.
  writeListsAndSettings({});
  addHistory({{hf::subject, "件名"},
              {hf::workItem, "定期点検"},
              {hf::workStartDate, "2026/04/01"},
              {hf::workStartTime, "09:00"},
              {hf::workEndDate, "2026/04/01"},
              {hf::workEndTime, "11:00"},
              {hf::workTime, "5:00"}});
  start();
  HistoryEntryScreen& f = openAsTheMenuDoes(81, 1);
  struct Case {
    screen::Grid HistoryEntryScreen::*grid;
    int row;
  } rowOnes[] = {{&HistoryEntryScreen::SF5grid1, 2},
                 {&HistoryEntryScreen::SF5Grid2, 1},
                 {&HistoryEntryScreen::sf5grid8, 1},
                 {&HistoryEntryScreen::SF5Grid3, 2}};
  for (const Case& c : rowOnes) {
    (f.*c.grid).click(c.row, c.grid == &HistoryEntryScreen::sf5grid8 ? 0 : 1);
    // The state a pick relies on is set by hand: the grid's row, the list line with its item data,
    // callerMode and currentListNo. Row 1 leads to sparePart2, since the rows count from 0, and
    // item data 1 stands for the first word of list 27.
    if (c.grid == &HistoryEntryScreen::sf5grid8) {
      // The spare-parts grid opens the list in its own handler; here only its pick is shown.
      run([&](HistoryEntryScreen& s) {
        s.resetHistoryScreen();
        s.sf5grid8.setRow(1);
        s.Picture1.visible = true;
        s.List1.clear();
        s.List1.addItem(" 1     部品");
        s.List1.setItemData(0, 1);
        state().callerMode = 55;
        state().currentListNo = 27;
      });
    }
    pick(0);
    EXPECT_EQ(state().historyEntry[hf::workTime], "5:00") << (f.*c.grid).name() << " row " << c.row;
  }
  EXPECT_EQ(state().historyEntry[hf::sparePart2], defaultWord(27, 1));
  f.SF5Grid3.click(1, 1);
  // Answered with No, so the new work time cannot be put down to clearing the work part.
  messages.expect("登録確認", "登録データを消去しますか？", screen::vbNo);
  pick(2);
  EXPECT_EQ(state().historyEntry[hf::workTime], "02:00") << "the work item's pick computes from the dates";
}

TEST_F(PickList, EnterStoresTheTypedWordAsTheRecordWillKeepIt) {
  const std::string long20 = "あいうえおかきくけこさしすせそたちつてと";
  struct Case {
    screen::Grid HistoryEntryScreen::*grid;
    int row, field;
    // The word is stored without its outer blanks. The third case is the longest that fits: 14
    // characters of 3 bytes each in UTF-8 make the 42 bytes cut here, and 28 bytes in CP932, the
    // size of the work kind field. The empty word is valid too and wipes the stored "消える".
    std::string typed, stored;
    // Of these cases only the major class empties the box after Enter. The others leave the text
    // as typed, outer blanks included.
    bool boxEmptied;
  } cases[] = {
      {&HistoryEntryScreen::SF5grid1, 2, hf::factoryName, "  第二工場  ", "第二工場", false},
      {&HistoryEntryScreen::SF5Grid2, 1, hf::majorClass, " 大分類 ", "大分類", true},
      {&HistoryEntryScreen::SF5Grid3, 2, hf::workKind, long20.substr(0, 14 * 3), long20.substr(0, 14 * 3), false},
      {&HistoryEntryScreen::SF5Grid3, 17, hf::extraItem2, "", "", false},
  };
  writeListsAndSettings({}, {{sh::extraHistoryListsEnabled, "1"}});
  addHistory({{hf::subject, "件名"}, {hf::workItem, "故障修理"}, {hf::extraItem2, "消える"}});
  start();
  HistoryEntryScreen& f = openAsTheMenuDoes(81, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    (f.*c.grid).click(c.row, 1);
    state().modifiedFlag = 0;
    // A key other than Enter must not mark the record as changed. The x is gone again once
    // typeAndEnter has put in the case's own word.
    f.Text10.typeKey('x');
    EXPECT_EQ(state().modifiedFlag, 0) << "other keys are typed into the box only";
    typeAndEnter(f.Text10, c.typed);
    EXPECT_EQ(state().historyEntry[c.field], c.stored);
    EXPECT_EQ((f.*c.grid).textMatrix(c.row, 1), c.stored) << "the cell shows what will be stored";
    EXPECT_EQ(f.Text10.text(), c.boxEmptied ? "" : c.typed);
    EXPECT_EQ(state().modifiedFlag, 1);
    EXPECT_FALSE(f.Picture1.visible);
  }
}

// A typed word the field cannot hold is refused with a message; the field, the cell and the mark
// stay, and the list stays open with the word in its box.
TEST_F(PickList, EnterRefusesAWordTooLongOrWithACharacterTheFilesCannotHold) {
  const std::string long15 = "あいうえおかきくけこさしすせそ";  // 30 bytes in a 28-byte field
  writeListsAndSettings({});
  addHistory({{hf::subject, "件名"}, {hf::workItem, "故障修理"}, {hf::workKind, "点検"}});
  start();
  HistoryEntryScreen& f = openAsTheMenuDoes(81, 1);
  // The first word is one character over the limit: 15 characters need 30 bytes. The second is
  // short enough but ends in a character of four UTF-8 bytes that CP932 does not have, so it gets
  // the other message.
  for (const auto& [typed, message] : {std::pair{long15, store::msg::typedTextTooLong(28)},
                                        std::pair{std::string("点検\xF0\x9F\x94\xA7"), store::msg::notInCodePage()}}) {
    SCOPED_TRACE(typed);
    // The first refusal leaves the panel open, so the second pass clicks the row with the list
    // still showing.
    f.SF5Grid3.click(2, 1);
    state().modifiedFlag = 0;
    messages.expect("登録確認", message);
    typeAndEnter(f.Text10, typed);
    EXPECT_EQ(state().historyEntry[hf::workKind], "点検");
    EXPECT_EQ(f.SF5Grid3.textMatrix(2, 1), "点検");
    EXPECT_EQ(state().modifiedFlag, 0);
    EXPECT_TRUE(f.Picture1.visible);
  }
}

// "追加" adds the word the box shows now: typed after the list opened, it is no longer refused as
// empty.
TEST_F(PickList, AddingAddsTheWordTypedIntoTheBox) {
  writeListsAndSettings({});
  addHistory({{hf::subject, "件名"}, {hf::workItem, "故障修理"}});
  start();
  HistoryEntryScreen& f = openAsTheMenuDoes(81, 1);
  f.SF5Grid3.click(2, 1);
  // The record has no work kind, so the box starts empty and the word added below can only be the
  // typed one.
  ASSERT_EQ(f.Text10.text(), "");
  const int before = f.List1.listCount();
  f.Text10.typeText("配管修理");
  messages.expect("登録確認",
                  "項目リストに 配管修理 を追加しますか？\r※リスト最下部に追加され\r"
                  "　登録確認は入力枠再クリックで確認できます。",
                  screen::vbYes);
  f.Command70.click();
  ASSERT_EQ(f.List1.listCount(), before + 1);
  const auto& lines = f.List1.items();
  // Searched as a part of the line, because the list puts a number before each word.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("配管修理") != std::string::npos; }));
}

class PickListCountFailures : public testsupport::FailingSteps<FieldEntryTest> {};

// A word whose count cannot be stored after it (a full disk, the shared settings unreadable there,
// the hold taken over): told once as what it was, neither the word nor its count stored, the panel
// as it stood.
TEST_F(PickListCountFailures, AWordWhoseCountCannotBeStoredIsToldByTheTableAndNotAdded) {
  for (testsupport::Failure kind : testsupport::kListCountFailures) {
    SCOPED_TRACE(testsupport::failureName(kind));
    // Each kind of failure gets its own folder, so that nothing left by one case can change the
    // next.
    freshCaseFolder();
    writeListsAndSettings({});
    addHistory({{hf::subject, "件名"}, {hf::workItem, "故障修理"}});
    // Set by the first step below. The look and the click use it, so neither may run before that
    // step.
    HistoryEntryScreen* f = nullptr;
    // Puts the panel's visibility, the stored count of list 17 and all list lines into one string,
    // so a change in any of them shows as a difference.
    const auto look = [&] {
      std::string shown = std::to_string(f->Picture1.visible) + "|" + state().sharedSettings[sh::itemListCount(17)];
      for (const std::string& line : f->List1.items()) shown += "|" + line;
      return shown;
    };
    // Opening, typing and planning the confirmation make up the first step, and the second is the
    // Command70 click alone. The click still gets its Yes, so what fails is the storing and not
    // the question.
    playAgainst(kind,
                {[&] {
                   start();
                   f = &openAsTheMenuDoes(81, 1);
                   f->SF5Grid3.click(2, 1);
                   f->Text10.typeText("配管修理");
                   messages.expect("登録確認",
                                   "項目リストに 配管修理 を追加しますか？\r※リスト最下部に追加され\r"
                                   "　登録確認は入力枠再クリックで確認できます。",
                                   screen::vbYes);
                 },
                 [&] { f->Command70.click(); }, look,
                 testsupport::tableBox(kind, store::msg::itemListStoreStep, dataFolder), ""},
                2);
  }
}

TEST_F(PickList, AddingAWordAppendsItAndRefillsTheList) {
  writeListsAndSettings({});
  // The stored work kind is not in the list yet. Opening the panel puts it into the box, which is
  // why the question below names it though nothing was typed.
  addHistory({{hf::subject, "件名"}, {hf::workItem, "故障修理"}, {hf::workKind, "新しい作業"}});
  start();
  HistoryEntryScreen& f = openAsTheMenuDoes(81, 1);
  f.SF5Grid3.click(2, 1);
  // Three words and the closing entry.
  ASSERT_EQ(f.List1.listCount(), 4);
  messages.expect("登録確認",
                  "項目リストに 新しい作業 を追加しますか？\r※リスト最下部に追加され\r"
                  "　登録確認は入力枠再クリックで確認できます。",
                  screen::vbYes);
  f.Command70.click();
  ASSERT_EQ(f.List1.listCount(), 5);
  // The new word takes number 4, the place of the closing entry, which moves on to 5.
  EXPECT_EQ(f.List1.list(3), " 4     新しい作業");
  EXPECT_TRUE(f.Picture1.visible) << "the panel stays open";
  // The file holds the word in quotes and in CP932, so the text is converted before the bytes are
  // searched.
  EXPECT_NE(platform::readWholeFile(dataFolder + "Mas017.dat").find(platform::toCp932("\"新しい作業\"")),
            std::string::npos);
  pick(3);
  EXPECT_EQ(state().historyEntry[hf::workKind], "新しい作業");
}

TEST_F(PickList, CloseAndTheExplanationPictureOfTheList) {
  writeListsAndSettings({}, {{sh::explanationPictures, "1"}});
  addHistory({{hf::subject, "件名"}, {hf::workItem, "故障修理"}});
  const std::string pictures = programFolder + "設備画像/";
  platform::makeFolder(pictures);
  // Only the common picture is created. The work items' own picture, with a 0 at the end of its
  // name, stays missing for the second half.
  platform::writeWholeFile(pictures + "sagyousyubetu.jpg", "\xFF\xD8\xFF\xE0 list");
  start();
  HistoryEntryScreen& f = openAsTheMenuDoes(81, 1);

  f.SF5Grid3.click(2, 1);  // list 17: the common picture
  f.Command75.click();
  EXPECT_TRUE(f.Picture39.visible);
  EXPECT_EQ(f.Picture40.picturePath(), pictures + "sagyousyubetu.jpg");
  f.Command56.click();
  EXPECT_FALSE(f.Picture39.visible);

  f.SF5Grid3.click(1, 1);  // the work items have their own picture, missing here, as is the fallback
  messages.expect("登録確認",
                  "説明画像がありません。 \r\nユーザ特殊機能：設備画像フォルダーにユーザーで表示画像\r\n" +
                      pictures + "sagyousyubetu0.jpg" + "の名称で説明画像登録の必要があります。");
  // After the message the picture panel opens all the same, with an empty path and the caption of
  // Label2.
  f.Command75.click();
  EXPECT_TRUE(f.Picture39.visible);
  EXPECT_EQ(f.Picture40.picturePath(), "");
  EXPECT_EQ(f.Label69.caption, f.Label2.caption);

  f.SF5Grid3.click(3, 1);
  f.Command3.click();
  EXPECT_FALSE(f.Picture1.visible);
  // Back to 0, so no opener is left behind for a later pick to store into.
  EXPECT_EQ(state().callerMode, 0);
  EXPECT_EQ(f.sf5grid8.focusRect, 2);
  EXPECT_EQ(state().historyEntry[hf::planKind], "") << "closing stores nothing";
}

}  // namespace
}  // namespace history::testing
