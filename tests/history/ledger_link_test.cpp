// The equipment part's link to the ledger: a machine number composed from the code labels, the
// machine without ledger record, the clears and the installed count, the quote through the ledger
// list that must keep what was typed, the ledger check that makes a missing machine's record and
// the index rebuild behind the link marker.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "equipment_link_fixture.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/value_file.h"
#include "store/record_files.h"

namespace history::testing {
namespace {

// The same value as the fixture's kRed. The checks below expect it as the background of Label23
// once a ledger record has been made, and kMarker there when a full ledger stopped the write.
constexpr screen::Color kLinked = 0x0000FF;

using LedgerLink = EquipmentLinkTest;

// The label order is the order in which the number is composed, so Label10 stands last in spite of
// its low number. All five captions are overwritten, which lets a step pass "" to wipe what an
// earlier step left behind.
void setCodes(HistoryEntryScreen& f, const std::array<const char*, 5>& codes) {
  screen::Label* labels[] = {&f.Label26, &f.Label27, &f.Label28, &f.Label29, &f.Label10};
  for (std::size_t i = 0; i < 5; ++i) labels[i]->caption = codes[i];
}

// Each case opens a stored page with the number OLD, fills the labels, presses Command29 as often
// as the case asks and then reflects with Command18. Hyphens go only between codes: with AB, C1
// and D filled, D gets none. Each press adds another one, so two presses give "AB--C1--D--E--F". A
// gap ends the hyphens for good, so even D and E behind it are joined bare.
TEST_F(LedgerLink, CodeLabelsComposeTheMachineNumberWithOrWithoutHyphens) {
  const struct {
    const char* what;
    std::array<const char*, 5> codes;
    int hyphenPresses;
    const char* machineNo;
  } cases[] = {
      {"five codes, no hyphens", {"AB", "C1", "D", "E", "F"}, 0, "ABC1DEF"},
      {"five codes with hyphens", {"AB", "C1", "D", "E", "F"}, 1, "AB-C1-D-E-F"},
      {"hyphens pressed twice", {"AB", "C1", "D", "E", "F"}, 2, "AB--C1--D--E--F"},
      {"three codes with hyphens", {"AB", "C1", "D", "", ""}, 1, "AB-C1-D"},
      {"a gap stops the hyphens", {"AB", "", "D", "E", ""}, 1, "ABDE"},
      {"the first code alone", {"AB", "", "", "", ""}, 1, "AB"},
      {"blanks around codes are dropped", {" AB ", "C1 ", "", "", ""}, 1, "AB-C1"},
  };
  // The ledger holds a machine, but none with a number composed below, so reflecting a number does
  // not depend on the ledger knowing it.
  addLedger("X-1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HistoryEntryScreen& f = openStored({{hf::machineNo, "OLD"}});
    run([&](HistoryEntryScreen& s) {
      setCodes(s, c.codes);
      for (int i = 0; i < c.hyphenPresses; ++i) s.Command29.click();
    });
    // The question is shown while the click is still being handled, so text and answer have to be
    // queued before it. The number stands in the text exactly as composed.
    messages.expect(kConfirm, std::string(c.machineNo) + "  の番号を機器番号として反映しますか。　",
                    screen::vbYes);
    run([](HistoryEntryScreen& s) { s.Command18.click(); });
    // The number has to arrive both in the entry, which is what gets stored, and in the grid cell
    // the user sees. Checking one alone would miss a page that shows a different machine than it
    // holds.
    EXPECT_EQ(state().historyEntry[hf::machineNo], c.machineNo);
    EXPECT_EQ(f.SF5grid1.textMatrix(1, 1), c.machineNo);
    EXPECT_EQ(state().modifiedFlag, 1);
    for (screen::Label* l : {&f.Label26, &f.Label27, &f.Label28, &f.Label29, &f.Label10})
      EXPECT_EQ(l->caption, "");
    // The next case then starts without a history file, so its page cannot depend on the record
    // this one left.
    std::filesystem::remove(historyPath());
  }
}

// The ways out differ in what happens to the labels: answering No empties them, while the refusal
// for length keeps them so that the user can correct the codes. In both, the entry keeps OLD and
// the page stays unmarked.
TEST_F(LedgerLink, ReflectingNothingTooMuchOrNoChangesNothingButTheLabels) {
  HistoryEntryScreen& f = openStored({{hf::machineNo, "OLD"}});
  // No: the entry keeps its number, the labels are emptied all the same.
  run([&](HistoryEntryScreen& s) { setCodes(s, {"AB", "C", "", "", ""}); });
  messages.expect(kConfirm, "ABC  の番号を機器番号として反映しますか。　", screen::vbNo);
  run([](HistoryEntryScreen& s) { s.Command18.click(); });
  EXPECT_EQ(state().historyEntry[hf::machineNo], "OLD");
  EXPECT_EQ(f.Label26.caption, "");
  EXPECT_EQ(state().modifiedFlag, 0);

  // Nothing composed.
  messages.expect(kConfirm, "　機器番号が登録されてません確認してください。　　　　　　　　　　　");
  // No codes are set for this step. It relies on the No before it having emptied the labels, so
  // the two steps cannot change places.
  run([](HistoryEntryScreen& s) { s.Command18.click(); });
  EXPECT_EQ(state().historyEntry[hf::machineNo], "OLD");

  // Five codes of 5 bytes with hyphens make 29 bytes: refused, not cut, and the codes stay.
  run([&](HistoryEntryScreen& s) {
    setCodes(s, {"AAAAA", "BBBBB", "CCCCC", "DDDDD", "EEEEE"});
    s.Command29.click();
  });
  messages.expect(kConfirm,
                  "　AAAAA-BBBBB-CCCCC-DDDDD-EEEEE は機器番号枠（28バイト）を超えます。\r"
                  "　反映できません。ハイフンやコードを確認してください。");
  run([](HistoryEntryScreen& s) { s.Command18.click(); });
  EXPECT_EQ(state().historyEntry[hf::machineNo], "OLD");
  // The hyphen is still in the caption: Command29 writes the hyphens into the labels themselves,
  // and Command18 only puts the captions together. That is also why a second press doubles them.
  EXPECT_EQ(f.Label26.caption, "AAAAA-");
  EXPECT_EQ(state().modifiedFlag, 0);

  // Full-width codes count two bytes each: 14 of them fit exactly.
  run([&](HistoryEntryScreen& s) { setCodes(s, {"機械機械機械機", "械機械機械機械", "", "", ""}); });
  // Seven characters in each of two labels make 14, which is 28 bytes and exactly the limit. The
  // three empty codes also remove the rest of the refused number from the labels.
  messages.expect(kConfirm, "機械機械機械機械機械機械機械  の番号を機器番号として反映しますか。　",
                  screen::vbYes);
  run([](HistoryEntryScreen& s) { s.Command18.click(); });
  EXPECT_EQ(state().historyEntry[hf::machineNo], "機械機械機械機械機械機械機械");
}

// One page goes through all the steps in turn, each building on the state the last one left. The
// modified flag is set back to 0 between them so that every check shows the effect of its own
// step.
TEST_F(LedgerLink, NoLedgerMachineClearAndInstalledCountMarkThePageChanged) {
  HistoryEntryScreen& f = openStored({{hf::machineNo, "M-1"},
                                      {hf::factoryName, "第一工場"},
                                      {hf::machineName, "プレス"},
                                      {hf::jobType, "電気"},
                                      {hf::installedCount, "2"},
                                      {hf::actualLossPerHour, "900"}});
  run([&](HistoryEntryScreen& s) {
    // The panel is opened and Command19 painted in the kFound colour first; otherwise the closing
    // and the return to kButton checked below would hold even if Command58 did nothing.
    s.Picture2.visible = true;
    s.Command19.backColor = 0xE6D8AD;
    s.Command58.click();
  });
  // A00000 is the number that stands for a machine without ledger record. The ledger check further
  // down treats it as a case of its own.
  EXPECT_EQ(state().historyEntry[hf::machineNo], "A00000");
  EXPECT_EQ(f.SF5grid1.textMatrix(1, 1), "A00000");
  EXPECT_EQ(f.SF5grid1.row(), 1);
  EXPECT_EQ(f.Command19.backColor, kButton);
  EXPECT_EQ(f.Command60.backColor, kButton);
  EXPECT_FALSE(f.Picture2.visible);
  EXPECT_EQ(state().modifiedFlag, 1);

  // "取消" answered No keeps the equipment part but still empties the specification panel's grid.
  run([&](HistoryEntryScreen& s) {
    // The step before left the flag at 1. Without this reset the check after the No could not tell
    // whether Command35 marked the page.
    state().modifiedFlag = 0;
    s.MSFlexGrid11.setTextMatrix(0, 1, "仕様");
  });
  messages.expect(kConfirm, "設備台帳部の機器番号以外の全データーを消去しますか？", screen::vbNo);
  run([](HistoryEntryScreen& s) { s.Command35.click(); });
  EXPECT_EQ(state().historyEntry[hf::factoryName], "第一工場");
  EXPECT_EQ(f.MSFlexGrid11.textMatrix(0, 1), "");
  EXPECT_EQ(state().modifiedFlag, 0);

  messages.expect(kConfirm, "設備台帳部の機器番号以外の全データーを消去しますか？", screen::vbYes);
  run([](HistoryEntryScreen& s) { s.Command35.click(); });
  // The cleared fields are spread over both equipment grids, so the entry is checked first and
  // then cells of SF5grid1 and SF5Grid2. The machine number is the one field that must survive.
  for (int k : {hf::factoryName, hf::machineName, hf::jobType, hf::installedCount, hf::actualLossPerHour})
    EXPECT_EQ(state().historyEntry[k], "") << k;
  EXPECT_EQ(f.SF5grid1.textMatrix(2, 1), "");
  EXPECT_EQ(f.SF5Grid2.textMatrix(0, 1), "");
  EXPECT_EQ(f.SF5Grid2.textMatrix(15, 1), "");
  EXPECT_EQ(state().historyEntry[hf::machineNo], "A00000") << "the machine number stays";
  EXPECT_EQ(f.SF5grid1.focusRect, 0);
  EXPECT_EQ(state().modifiedFlag, 1);

  run([&](HistoryEntryScreen& s) {
    state().modifiedFlag = 0;
    // The clicked row decides where the count goes: 13 is the row of SF5Grid2 that is checked for
    // "12" below. The blanks around the typed " 12 " must be gone in the entry, the grid and Text1
    // alike.
    state().clickedRow = 13;
    s.Picture25.visible = true;
    s.Combo6.setText(" 12 ");
    s.Command42.click();
  });
  EXPECT_EQ(state().historyEntry[hf::installedCount], "12");
  EXPECT_EQ(f.SF5Grid2.textMatrix(13, 1), "12");
  EXPECT_EQ(f.Text1.text(), "12");
  // Taking over the count leaves the panel open; closing it is left to Command43.
  EXPECT_TRUE(f.Picture25.visible);
  EXPECT_EQ(state().modifiedFlag, 1);
  run([](HistoryEntryScreen& s) { s.Command43.click(); });
  EXPECT_FALSE(f.Picture25.visible);
}

// The entry has to outlive the screen: form5 is unloaded when the list opens and built again
// afterwards. The stored subject differs from the typed one, so a page simply read back from the
// file would be caught. Only the machine's fields may change, here from M-1 to M-2.
TEST_F(LedgerLink, AQuoteThroughTheLedgerListKeepsWhatWasTyped) {
  addLedger("M-1");
  addLedger("M-2", {{lf::jobType, "機械"}});
  HistoryEntryScreen& f = openStored({{hf::machineNo, "M-1"}, {hf::subject, "登録済みの件名"}});
  // Typed, not registered.
  run([&](HistoryEntryScreen& s) {
    state().historyEntry[hf::subject] = "入力中の件名";
    state().historyEntry[hf::phenomenon] = "異音";
    state().workCommentText = "入力中のコメント";
    state().callerMode = 51;  // the machine-number row opened the panel
    s.Picture2.visible = true;
    s.Command16.click();
  });
  EXPECT_FALSE(app->screens().isLoaded("form5")) << "the screen leaves for the list";
  ASSERT_TRUE(app->screens().isLoaded(store::window::lists));
  EXPECT_EQ(state().callerMode, 51) << "the list opened as the ledger quote";
  // The number of the history record travels along with the quote, so that the reopened screen
  // comes back to record 1 as a correction and not as a new page.
  EXPECT_EQ(state().requestedRecordNo, 1);
  EXPECT_EQ(state().reopenFlag, 0);

  // The list's decide button: the chosen ledger record, then the screen again in mode 51.
  app->screens().dispatch([&] {
    // Ledger record 2 is M-2, the second one added above.
    state().currentLedgerNo = 2;
    state().callerMode = 51;
    app->screens().show("form5");
  });
  // The screen is fetched again because the earlier one was unloaded when the list opened.
  HistoryEntryScreen& back = screen();
  EXPECT_EQ(state().currentHistoryNo, 1);
  EXPECT_EQ(back.Label6.caption, "訂 正");
  EXPECT_EQ(state().historyEntry[hf::subject], "入力中の件名");
  EXPECT_EQ(state().historyEntry[hf::phenomenon], "異音");
  EXPECT_EQ(state().workCommentText, "入力中のコメント");
  // The grid must be painted from the kept entry too, not from the stored record.
  EXPECT_EQ(back.sf5grid6.textMatrix(0, 0), "入力中の件名");
  EXPECT_EQ(state().historyEntry[hf::machineNo], "M-2") << "the quoted machine";
  EXPECT_EQ(state().historyEntry[hf::jobType], "機械");
  EXPECT_EQ(state().modifiedFlag, 1);
  // The marker for a kept entry is down again once the entry is back on the screen.
  EXPECT_FALSE(state().quoteEntryKept);
  (void)f;
}

// Command16 leaves for the list in mode 51, as the test before shows; with mode 0 the same press
// only closes the panel. Command79 opens the search window with code 62 while form5 stays loaded.
TEST_F(LedgerLink, TheQuoteButtonsLeaveOnlyFromTheMachineRowAndTheTableStaysOver) {
  HistoryEntryScreen& f = openStored({{hf::machineNo, "M-1"}});
  run([&](HistoryEntryScreen& s) {
    state().callerMode = 0;
    s.Picture2.visible = true;
    s.Command16.click();
  });
  EXPECT_TRUE(app->screens().isLoaded("form5"));
  EXPECT_FALSE(app->screens().isLoaded(store::window::lists));
  EXPECT_FALSE(f.Picture2.visible) << "the reset closed the panel";
  run([](HistoryEntryScreen& s) {
    // The press before closed the panel, so it is opened again for the second button.
    s.Picture2.visible = true;
    s.Command79.click();
  });
  EXPECT_TRUE(app->screens().isLoaded("form5"));
  // This has to be an ASSERT, since the next line goes through the pointer.
  ASSERT_NE(searchWindow(), nullptr);
  EXPECT_EQ(searchWindow()->openedFor().code, 62);
}

// The tests start from a ledger with the single record M-1 and a page whose machine may be missing
// from it. The lookup runs through check(), and its outcome is read from the ledger file,
// currentLedgerNo, specLabelBase and the colour of Label23.
class LedgerCheck : public EquipmentLinkTest {
 protected:
  // The picture, specification and MTBF values of M-1 are there to be recognised if they leak into
  // a new record. The history fields are the ones a new record is expected to take over.
  HistoryEntryScreen& openWithMachine(const std::string& machineNo) {
    addLedger("M-1", {{lf::pictureNo, "P-1.jpg"}, {lf::detailSpec1, "旧仕様"}, {lf::mtbfHours, "77"}});
    HistoryEntryScreen& f = openStored({{hf::machineNo, machineNo},
                                        {hf::factoryName, "第二工場"},
                                        {hf::machineName, "旋盤"},
                                        {hf::jobType, "機械"},
                                        {hf::installYearMonth, "2015/04"}});
    return f;
  }
  // The number to look up is handed over in workArray[2], not read from the entry. A test can
  // therefore look up M-3 or A00000 while the page still shows NEW-9.
  void check(const std::string& machineNo) {
    run([&](HistoryEntryScreen& s) {
      state().workArray[2] = machineNo;
      s.setubidaicyoukakuninn();
    });
  }
  // The tests search the whole content for a machine number and so do not depend on the layout of
  // the index. A number that is part of a longer one would match as well, so keep the numbers used
  // here distinct.
  std::string indexFile() { return platform::readWholeFile(indexPath()); }
  const std::string question =
      "当保全履歴の機器番号は、設備台帳にない機番です。\r  "
      "新規に設備台帳に機器番号と設備仕様を登録しますか？      ";
};

// The page was opened when the ledger had one record. With M-2 and M-3 added since, the new record
// must become number 4; a count remembered from the opening would put it at 2, over M-2.
TEST_F(LedgerCheck, AMissingMachineGetsABlankLedgerRecordAfterAnotherPcsAppend) {
  HistoryEntryScreen& f = openWithMachine("NEW-9");
  // Meanwhile another PC adds two machines, one of them this page's neighbour.
  addLedger("M-2");
  addLedger("M-3");
  run([&](HistoryEntryScreen&) {  // a buffer full of M-1
    store::openLedgerFile(app->context());
    store::readLedgerRecord(state(), 1);
  });
  messages.expect(kConfirm, question, screen::vbYes);
  check("NEW-9");
  // An ASSERT, because reading record 4 makes sense only if it exists.
  ASSERT_EQ(ledgerRecords(), 4);
  const store::LedgerRecord made = ledgerAt(4);
  EXPECT_EQ(made.field(lf::machineNo), "NEW-9");
  EXPECT_EQ(made.field(lf::factoryName), "第二工場");
  EXPECT_EQ(made.field(lf::machineName), "旋盤");
  EXPECT_EQ(made.field(lf::installYearMonth), "2015/04");
  EXPECT_EQ(made.field(lf::calendarFlag), "0");
  // Nothing of the machine the buffer held before.
  EXPECT_EQ(made.field(lf::pictureNo), "");
  EXPECT_EQ(made.field(lf::detailSpec1), "");
  EXPECT_EQ(made.field(lf::mtbfHours), "");
  EXPECT_EQ(state().currentLedgerNo, 4);
  // specLabelBase tells the outcomes apart: 1 after a record was made, 0 when the machine was
  // found or no record came about.
  EXPECT_EQ(state().specLabelBase, 1);
  EXPECT_EQ(f.Label23.backColor, kLinked);
  EXPECT_EQ(ledgerAt(2).field(lf::machineNo), "M-2") << "the other PC's records are kept";
  // The index file names every record, the other PC's too.
  const std::string index = indexFile();
  for (const char* m : {"M-1", "M-2", "M-3", "NEW-9"}) EXPECT_NE(index.find(m), std::string::npos) << m;

  // The other PC's machine is found, not made twice; nor is the one just made.
  check("M-3");
  // No question is queued for these two lookups, because both machines are in the ledger by now.
  // The second returns to record 4, and specLabelBase falls from 1 to 0 since nothing was made
  // this time.
  check("NEW-9");
  EXPECT_EQ(ledgerRecords(), 4);
  EXPECT_EQ(state().currentLedgerNo, 4);
  EXPECT_EQ(state().specLabelBase, 0);
}

// Another PC adds the machine while the question is up: a page of its own, or a ledger rebuild that
// renames a new ledger in with the machine taken from the history. はい then uses that page, says
// so, and never makes a second one.
TEST_F(LedgerCheck, AMachineAnotherPcAddedWhileTheQuestionWasUpGetsNoSecondPage) {
  const std::string foundSince =
      "機器番号 NEW-9 は他のPCで設備台帳に登録されました。\r"
      "　新規登録はせず、登録済みの設備台帳を使います。";
  const struct {
    const char* what;
    std::function<void()> meanwhile;
    // The place where NEW-9 is expected and the total afterwards. M-1 plus the added page gives 2
    // of 2; the rebuilt A-1, NEW-9, M-1 gives 2 of 3. One record more would be a second page for
    // the same machine.
    long long page, records;
  } cases[] = {
      {"its own page", [&] { addLedger("NEW-9"); }, 2, 2},
      {"a rebuild",
       [&] {
         // The rebuilt ledger also moves M-1 from record 1 to record 3, so neither the old count
         // nor an old record number holds any longer.
         std::string rebuilt;
         for (const char* m : {"A-1", "NEW-9", "M-1"}) {
           store::LedgerRecord r;
           r.setField(lf::machineNo, m);
           rebuilt += r.bytes();
         }
         platform::writeWholeFile(ledgerPath() + ".new", rebuilt);
         platform::keepBackup(ledgerPath(), ledgerPath() + ".rebuild1.bak");
         platform::renameFile(ledgerPath() + ".new", ledgerPath());
       },
       2, 3},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case changes the ledger in its own way and needs a folder of its own, set before the
    // page is opened on it.
    dataFolder = root.path() + "meanwhile" + std::to_string(++n) + "/";
    platform::makeFolder(dataFolder);
    HistoryEntryScreen& f = openWithMachine("NEW-9");
    // The hook runs while the question is up, after the first lookup has missed the machine and
    // before the answer counts. Comparing the text keeps the change from being made again when the
    // notice that follows is shown.
    messages.onShow = [&](std::string_view text) {
      if (text == question) c.meanwhile();
    };
    messages.expect(kConfirm, question, screen::vbYes);
    messages.expect(kConfirm, foundSince);
    check("NEW-9");
    // The hook refers to the case of this turn of the loop and must not outlive it.
    messages.onShow = nullptr;
    EXPECT_EQ(ledgerRecords(), c.records) << "a second page";
    EXPECT_EQ(ledgerAt(c.page).field(lf::machineNo), "NEW-9");
    // The factory name from the history would show that the other PC's page had been filled in
    // from this one.
    EXPECT_NE(ledgerAt(c.page).field(lf::factoryName), "第二工場") << "the other PC's page was written";
    EXPECT_EQ(state().currentLedgerNo, c.page);
    EXPECT_EQ(state().specLabelBase, 0);
    EXPECT_NE(f.Label23.backColor, kLinked);
    app.reset();
  }
}

// The record is made but the index file cannot be replaced: the user is told so.
TEST_F(LedgerCheck, AMachineRecordWhoseIndexRowCannotBeStoredIsTold) {
  HistoryEntryScreen& f = openWithMachine("NEW-9");
  // The file has to go first, as a directory cannot be created under a name that a file still
  // holds.
  std::filesystem::remove(indexPath());
  std::filesystem::create_directory(indexPath());  // neither read nor replaced
  messages.expect(kConfirm, question, screen::vbYes);
  messages.expect("設備台帳確認", store::msg::ledgerIndexNotStored(indexPath()));
  check("NEW-9");
  // The failed index does not take the record back: the machine stays in the ledger and the marker
  // shows the link.
  EXPECT_EQ(ledgerAt(2).field(lf::machineNo), "NEW-9");
  EXPECT_EQ(f.Label23.backColor, kLinked);
}

// Four ways to end without a new record, all on the same page, with the ledger staying at one
// record throughout.
TEST_F(LedgerCheck, NoNoLedgerMachineBlankNumberAndAFullLedgerMakeNoRecord) {
  HistoryEntryScreen& f = openWithMachine("NEW-9");
  messages.expect(kConfirm, question, screen::vbNo);
  check("NEW-9");
  EXPECT_EQ(state().specLabelBase, 0);
  EXPECT_EQ(ledgerRecords(), 1);

  // 7 is a value the other outcomes do not produce. It shows that A00000 leaves specLabelBase
  // alone, whereas the blank number after it sets it to 0.
  run([&](HistoryEntryScreen&) { state().specLabelBase = 7; });
  check("A00000");
  EXPECT_EQ(state().specLabelBase, 7) << "unchanged for a machine without ledger record";
  check("  ");
  EXPECT_EQ(state().specLabelBase, 0);
  EXPECT_EQ(ledgerRecords(), 1);

  // Full: the capacity notice, and nothing is written.
  run([&](HistoryEntryScreen&) { state().recordCapacity = 2; });
  // The lookup's recount is quiet; the opening before the write tells it, once.
  messages.expect(kConfirm, question, screen::vbYes);
  messages.expect("データ容量確認", store::msg::ledgerCapacityMessage(1));
  check("NEW-9");
  EXPECT_EQ(ledgerRecords(), 1);
  EXPECT_EQ(state().specLabelBase, 0);
  EXPECT_EQ(f.Label23.backColor, kMarker);
}

// M-2 is added to the ledger after the page was opened and is missing from the index until a
// rebuild. Its absence after No and presence after Yes therefore show whether the rebuild ran.
TEST_F(LedgerCheck, TheLinkMarkerRebuildsTheIndexOnYes) {
  HistoryEntryScreen& f = openWithMachine("M-1");
  addLedger("M-2");
  const std::string rebuild =
      "設備台帳仮ファイル作成しますか？　\r ※設備台帳の機器仕様の逆引きが正しく行われない時に実施";
  messages.expect(kConfirm, rebuild, screen::vbNo);
  run([](HistoryEntryScreen& s) { s.Label23_Click(); });
  EXPECT_EQ(indexFile().find("M-2"), std::string::npos);
  messages.expect(kConfirm, rebuild, screen::vbYes);
  run([](HistoryEntryScreen& s) { s.Label23_Click(); });
  EXPECT_NE(indexFile().find("M-2"), std::string::npos);
  EXPECT_EQ(f.Label58.caption, "") << "no elapsed time without its switch";
}

}  // namespace
}  // namespace history::testing
