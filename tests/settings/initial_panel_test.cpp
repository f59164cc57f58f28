// The initial-settings panel: its opening and painting, the switch boxes with their questions,
// the register button beside another PC's writes, the per-PC changes on leaving, the help.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "settings/settings_texts.h"
#include "settings_fixture.h"
#include "support/pc_run.h"

namespace settings::testing {
namespace {

// Tests the panel that Command39 opens, comparing three places a setting can be: the running
// state, the colours of the boxes and the files on disk. A switch asks first and changes the state
// on Yes; the file follows later, when the panel closes, the register button is pressed or the
// screen is left. Shared settings lie in the data folder for several PCs, client settings in this
// PC's program folder, and the two are checked separately. As boxes are announced before the click
// that raises them, expect lines must stay ahead of their clicks.
class InitialPanelTest : public SettingsTest {
 protected:
  // Starts from fresh settings and opens the panel. A client map passed in replaces the default as
  // a whole, so it has to name adminRights itself; without that right Command39 is hidden.
  InitialSettingsScreen& openPanel(const std::map<int, std::string>& shared = {},
                                   const std::map<int, std::string>& client = {{cl::adminRights, "1"}}) {
    prepare(shared, client);
    InitialSettingsScreen& w = open();
    w.Command39.click();
    return w;
  }
  // Loads the settings into a new state and so returns what is in the file, not what the running
  // program has in memory. clientFolder must be set before the load, as it tells where to read.
  std::string clientFileEntry(int k) {
    store::ProgramState s;
    s.clientFolder = programFolder;
    store::loadClientSettings(s);
    return s.clientSettings[k];
  }
};

// One row is one click: the box, the partner that turns white, and the value stored on Yes. perPc
// decides whether entry is an index into the client or the shared settings, so the two must fit
// together.
struct Box {
  const char* box;
  const char* partner;
  bool perPc;
  int entry;
  const char* value;
  // Only a view of the lines; the text it points to must outlive the table.
  std::span<const std::string_view> question;
};
// Both boxes of a pair have a row, with box and partner exchanged and the opposite value. The rows
// run on one open panel, so the second row of a pair starts from what the first stored: Label35
// leaves "1", then Label36 keeps it on No and makes it "0" on Yes.
const Box kBoxes[] = {
    {"Label35", "Label36", false, sh::occurrenceTimeCapture, "1", text::qOccurrenceOn},
    {"Label36", "Label35", false, sh::occurrenceTimeCapture, "0", text::qOccurrenceOff},
    {"Label74", "Label75", false, sh::workTimeCapture, "1", text::qWorkTimeOn},
    {"Label75", "Label74", false, sh::workTimeCapture, "0", text::qWorkTimeOff},
    {"Label43", "Label44", false, sh::workItemRestriction, "1", text::qRestrictionOn},
    {"Label44", "Label43", false, sh::workItemRestriction, "0", text::qRestrictionOff},
    {"Label27", "Label28", false, sh::entryScreenInitialMode, "1", text::qNewPage},
    {"Label28", "Label27", false, sh::entryScreenInitialMode, "0", text::qLastRecord},
    {"Label46", "Label47", false, sh::dailyReportDateBasis, "1", text::qReportByOccurrence},
    {"Label47", "Label46", false, sh::dailyReportDateBasis, "0", text::qReportByWork},
    {"Label40", "Label41", true, cl::dataBackupEnabled, "1", text::qBackupOn},
    {"Label41", "Label40", true, cl::dataBackupEnabled, "0", text::qBackupOff},
    {"Label83", "Label84", false, sh::excelExtensionMode, "0", text::qXls},
    {"Label84", "Label83", false, sh::excelExtensionMode, "1", text::qXlsx},
};

TEST_F(InitialPanelTest, EverySwitchStoresItsValueOnYesOnly) {
  InitialSettingsScreen& w = openPanel();
  for (const Box& b : kBoxes) {
    SCOPED_TRACE(b.box);
    auto& box = *dynamic_cast<screen::Label*>(w.findControl(b.box));
    auto& partner = *dynamic_cast<screen::Label*>(w.findControl(b.partner));
    // Returns a copy read at the moment of the call, so before keeps the old value while later
    // calls see the new one.
    auto entry = [&] { return b.perPc ? state().clientSettings[b.entry] : state().sharedSettings[b.entry]; };
    const std::string before = entry();
    const screen::Color boxBefore = box.backColor, partnerBefore = partner.backColor;
    // Set to 1 by hand so that both answers can be told apart: No must leave it at 1, Yes must
    // bring it to 0.
    state().modifiedFlag = 1;
    messages.expect("登録確認", joinLines(b.question), screen::vbNo);
    box.click();
    EXPECT_EQ(entry(), before);
    EXPECT_EQ(box.backColor, boxBefore);
    EXPECT_EQ(partner.backColor, partnerBefore);
    EXPECT_EQ(state().modifiedFlag, 1);
    // From the second row on, Label22 is still red from the Yes before, so this also shows that a
    // click answered No puts it back at rest.
    EXPECT_EQ(w.Label22.backColor, kAtRest);
    for (int again = 0; again < 2; ++again) {  // the second time the box is already chosen
      messages.expect("登録確認", joinLines(b.question), screen::vbYes);
      box.click();
      EXPECT_EQ(entry(), b.value);
      EXPECT_EQ(box.backColor, kChosen);
      EXPECT_EQ(partner.backColor, kWhite);
      EXPECT_EQ(w.Label22.backColor, kRed);
      EXPECT_EQ(state().modifiedFlag, 0);
    }
  }
}

// Spells the texts out, while the other switch tests take them from the same constants as the
// screen and would not notice a wrong word there.
TEST_F(InitialPanelTest, QuestionsAreTheSystemsOwnTexts) {
  InitialSettingsScreen& w = openPanel({{sh::mtbfStartYearMonth, "2012/04"}});
  messages.expect(
      "登録確認",
      " 事象発生年月日,時刻、完了年月日,時刻登録が必須です。\r　※標準設定です。\r　　設定しますか？",
      screen::vbNo);
  w.Label35.click();
  messages.expect(
      "登録確認",
      "クライアントパソコン毎の設定です。\r DATA buckup の無設定です。\r "
      "※ネットワーク上エラー発生の報告が有ります。\r"
      "　この時は無しでマニュアルで\r　Ma保全履歴.datとMa設備台帳.datを定期的にバックアップしてください。",
      screen::vbNo);
  w.Label41.click();
  // Unlike the paired switches, No is a choice here as well: it stores "0" and paints the box
  // white, and Yes stores "1". Label22 stays at rest both times.
  for (const int answer : {screen::vbYes, screen::vbNo}) {
    messages.expect("登録確認",
                    "MTBFの算出基礎年月設定　\rはい＝全機器MTBF開始年月2012/04 のみで算出\r"
                    "いいえ＝設備台帳機器仕様に登録された設置年月を\r　　　MTBF開始年月として集計、但し機器仕"
                    "様の年月が、\r"
                    "　　　登録無し、年月不備時、ここに登録された\r　　　2012/04年月値を使用して集計する。\r"
                    "　　　　※注意：保全履歴の設置年月と設備台帳の設置年が　\r　　　　　変わるとMTBF算出結果"
                    "が変わるので注意。",
                    answer);
    // The question quotes the start month twice, so the 2012/04 set at the opening has to appear
    // in both places.
    w.Label33.click();
    EXPECT_EQ(state().sharedSettings[sh::mtbfBasis], answer == screen::vbYes ? "1" : "0");
    EXPECT_EQ(w.Label33.backColor, answer == screen::vbYes ? kChosen : kWhite);
    EXPECT_EQ(w.Label22.backColor, kAtRest);
  }
}

// Only 1 counts as on. "2" is not zero, yet it leaves Label35 white and paints Label36 as chosen.
TEST_F(InitialPanelTest, ABoxIsPaintedChosenOnlyWhenItsEntryReadsAsOne) {
  for (const char* value : {"", "1", " 1 ", "2"}) {
    SCOPED_TRACE(value);
    InitialSettingsScreen& w = openPanel({{sh::occurrenceTimeCapture, value}, {sh::mtbfBasis, value}},
                                         {{cl::adminRights, "1"}, {cl::dataBackupEnabled, value}});
    // The entry is judged by its number, not its text, so spaces around the 1 make no difference.
    const bool on = platform::val(value) == 1;
    EXPECT_EQ(w.Label35.backColor, on ? kChosen : kWhite);
    EXPECT_EQ(w.Label36.backColor, on ? kWhite : kChosen);
    EXPECT_EQ(w.Label33.backColor, on ? kChosen : kWhite);
    EXPECT_EQ(w.Label40.backColor, on ? kChosen : kWhite);
    EXPECT_TRUE(w.Picture7.visible);
    EXPECT_TRUE(w.Picture11.visible);
  }
}

TEST_F(InitialPanelTest, RegisterWritesBothTablesAndKeepsWhatAnotherPcSaved) {
  InitialSettingsScreen& w = openPanel({{sh::standardLabourRate, "3500"}});
  // The rate is stored as plain digits and shown with a thousands separator.
  EXPECT_EQ(w.Label85.caption, "3,500");
  messages.expect("登録確認", joinLines(text::qOccurrenceOff), screen::vbYes);
  w.Label36.click();
  messages.expect("登録確認", joinLines(text::qBackupOn), screen::vbYes);
  w.Label40.click();

  // A second PC on the same data folder. It saves after this panel was loaded and changed but
  // before it registers, which is when an old copy of the table could overwrite newer entries.
  testsupport::PcRun other(root.path(), 2, dataFolder, clock);
  ASSERT_TRUE(store::updateSharedSettings(other.app().context(), [](store::SharedSettings& t) {
    t[sh::stopAllClients] = "1";
    t[sh::locationLevel1Caption] = "工場";
  }));

  // Must write this PC's own change and leave the two entries of the other PC alone. Writing back
  // the whole table as it was loaded would lose them.
  w.Command35.click();
  EXPECT_EQ(rawSharedEntry(sh::occurrenceTimeCapture), "0");
  EXPECT_EQ(rawSharedEntry(sh::stopAllClients), "1");
  EXPECT_EQ(rawSharedEntry(sh::locationLevel1Caption), "工場");
  EXPECT_EQ(clientFileEntry(cl::dataBackupEnabled), "1");
  EXPECT_EQ(w.Label22.backColor, kRed);
  EXPECT_EQ(w.noticeNumber(), 1u);  // said on the window, without a box
  EXPECT_TRUE(w.Picture7.visible);
  w.Command5.click();  // nothing unwritten: no question
  EXPECT_FALSE(app->screens().isLoaded(store::window::initialSettings));
}

// A table that could not be written is told in its box; the panel is not marked registered and
// says nothing else, and leaving asks again.
TEST_F(InitialPanelTest, ARegistrationWhoseWriteFailedIsNotMarkedRegistered) {
  InitialSettingsScreen& w = openPanel();
  messages.expect("登録確認", joinLines(text::qBackupOn), screen::vbYes);
  w.Label40.click();
  const screen::Color before = w.Label22.backColor;
  // Makes the first rename fail as if the disk were full. The save depends on that rename, so the
  // client settings file is not replaced.
  platform::testing::failNth(platform::testing::FaultOp::Rename, 1, ENOSPC);
  messages.expect(std::string(store::title::fileError),
                  store::msg::clientSettingsNotSaved(state().clientFolder +
                                                     std::string(store::fileName::clientSettings)));
  w.Command35.click();
  // Removed before leaving, so that the second attempt below can succeed.
  platform::testing::clearFaults();
  EXPECT_EQ(w.Label22.backColor, before);
  EXPECT_EQ(w.noticeNumber(), 0u);
  // The failed change still counts as unwritten, so the question comes again, and Yes now brings
  // "1" into the file.
  messages.expect("登録確認", "データ変更を登録しますか？", screen::vbYes);
  w.Command5.click();
  EXPECT_EQ(clientFileEntry(cl::dataBackupEnabled), "1");
}

// A per-PC change stays in memory until it is registered. With No the file entry stays empty, as
// prepared; the menu comes back either way.
TEST_F(InitialPanelTest, APerPcChangeNotRegisteredIsAskedAboutOnLeaving) {
  for (const int answer : {screen::vbNo, screen::vbYes}) {
    InitialSettingsScreen& w = openPanel();
    messages.expect("登録確認", joinLines(text::qBackupOn), screen::vbYes);
    w.Label40.click();
    messages.expect("登録確認", "データ変更を登録しますか？", answer);
    w.Command5.click();
    EXPECT_EQ(clientFileEntry(cl::dataBackupEnabled), answer == screen::vbYes ? "1" : "");
    EXPECT_NE(app->screens().loadedWindow(store::window::mainMenu), nullptr);
  }
}

TEST_F(InitialPanelTest, AShiftedSwitchReachesTheFileWhenThePanelCloses) {
  InitialSettingsScreen& w = openPanel();
  messages.expect("登録確認", joinLines(text::qOccurrenceOff), screen::vbYes);
  w.Label36.click();
  // The click has changed the state but not yet the file, whose entry is still empty.
  EXPECT_EQ(rawSharedEntry(sh::occurrenceTimeCapture), "");
  // Closing the panel writes the shared entry without a question, whereas a per-PC change is asked
  // about on leaving the screen.
  w.Command34.click();
  EXPECT_FALSE(w.Picture7.visible);
  EXPECT_EQ(rawSharedEntry(sh::occurrenceTimeCapture), "0");
  w.Command39.click();
  EXPECT_EQ(w.Label36.backColor, kChosen);
}

// The order counts: Label38 does nothing until Label21 has been clicked, and a click on Label38
// beforehand is not remembered.
TEST_F(InitialPanelTest, TheTransferControlsShowOnlyAfterBothLabels) {
  InitialSettingsScreen& w = openPanel();
  w.Label38.click();
  EXPECT_FALSE(w.Command51.visible);
  w.Label21.click();
  w.Label38.click();
  EXPECT_TRUE(w.Command51.visible);
  EXPECT_TRUE(w.Command54.visible);
  EXPECT_EQ(w.Label69.caption, dataFolder);
  w.Command54.click();
  EXPECT_FALSE(w.Command51.visible);
  // Showing the controls used up the click on Label21, so Label38 alone does not bring them back.
  w.Label38.click();  // consumed
  EXPECT_FALSE(w.Command51.visible);
}

// One click raises five boxes in this order. The third is put together at run time, with the start
// month inserted in two places and a fixed tail, so its first part is written out here.
TEST_F(InitialPanelTest, HelpShowsFiveBoxesNamingTheMtbfStart) {
  InitialSettingsScreen& w = openPanel({{sh::mtbfStartYearMonth, "2013/10"}});
  messages.expect("登録確認", joinLines(text::panelHelp1));
  messages.expect("登録確認", joinLines(text::panelHelp2));
  messages.expect("登録確認",
                  " ⑤MTBF開始年月\r　MTBFの初回故障年月を決定します\r　MTBF開始年月左□枠クリックで算出方法を"
                  "設定可能です。\r"
                  "　はい＝MTBFの開始年度設定2013/10 "
                  "のみで算出\r　いいえ＝保全履歴登録時の設置年月または設備台帳設置年月の値と\r"
                  "　MTBF開始年月設定2013/10と比較し,より新しい年月を使用し\r" +
                      joinLines(text::panelHelp3Tail));
  messages.expect("登録確認", joinLines(text::panelHelp4));
  messages.expect("登録確認", joinLines(text::panelHelp5));
  w.Command40.click();
}

}  // namespace
}  // namespace settings::testing
