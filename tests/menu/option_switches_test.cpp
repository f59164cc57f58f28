// The option switches of the menu's panels: every square as a row (question, table, entry,
// reload, colour), and the switches with steps of their own.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "menu/menu_texts.h"
#include "menu/switch_texts.h"
#include "menu_fixture.h"
#include "platform/files.h"
#include "store/messages.h"
#include "store/paths.h"

namespace menu::testing {
namespace {

namespace client = store::client;
namespace shared = store::shared;

// The panel a square sits on, which SwitchFixture::open must bring up before the square can be
// clicked.
enum class Panel { options, special, admin };

// One row per square, run through both parameterised tests. The shared flag says which settings
// the entry number counts in: the data folder's shared file when true, this PC's client file when
// false. The same number means another setting in the other file, so flag and entry must be
// changed together.
struct SwitchCase {
  const char* square;
  Panel panel;
  bool shared;
  int entry;
  // The question's text up to its first carriage return, compared exactly: leading blanks,
  // full-width ones too, belong to it.
  const char* firstLine;
  const char* title;
  // What the click reads again before it stores. For the client rows the Yes test derives from it
  // which outside changes outlive the click; the shared rows are all kBefore, and the test expects
  // the reload of them without looking here.
  SwitchReload reload;
};

// The file about to be stored is read again first, so entries changed there since the menu's load
// are kept.
constexpr SwitchReload kBefore = SwitchReload::beforeStore;
// Nothing is read again: a client row stores the settings as loaded, and the shared ones in memory
// stay old too.
constexpr SwitchReload kNone = SwitchReload::none;
// Used by client rows only: the shared settings in memory are renewed, while the client file is
// still written from the settings held since the start.
constexpr SwitchReload kShared = SwitchReload::sharedBeforeSave;
constexpr const char* kConfirm = "登録確認";

// Label56 has no row, as its Yes leads to a second question and it stores 0, 1 or 2; it has a test
// of its own below. A square's name also becomes its test's name, so it must be unique and made of
// letters, digits and underscores.
const SwitchCase kSwitches[] = {
    {"Label11", Panel::options, true, shared::mailFunction, "メール運用機能を追加します。", kConfirm,
     kBefore},
    {"Label33", Panel::options, true, shared::inspectionSheetOutput, "点検表機能を追加します。", kConfirm,
     kBefore},
    {"Label21", Panel::options, true, shared::dailyReportFunction, "保全日報運用機能を追加します。", kConfirm,
     kBefore},
    {"Label61", Panel::options, true, shared::deviceClassListMaxEnabled,
     " 機器大・中・小　項目数のMax値変更を可能にします。", kConfirm, kBefore},
    {"Label31", Panel::options, true, shared::detailSpecRegistration, "設備詳細仕様登録機能", kConfirm,
     kBefore},
    {"Label83", Panel::options, true, shared::equipmentChoiceFromData, "設備選択画面　     ", kConfirm,
     kBefore},
    {"Label48", Panel::options, true, shared::jobTypeLinkedItems, "　保全履歴登録時の紐づけ項目表示",
     kConfirm, kBefore},
    {"Label32", Panel::options, false, client::elapsedTimeDisplay, "ソフト回線Check(SPEED対策)調査", kConfirm,
     kShared},
    {"Label97", Panel::special, true, shared::personalSpecWorkbook, "設備仕様Excelは通常は原本Excelホルダ―内",
     kConfirm, kBefore},
    {"Label79", Panel::special, true, shared::reportSpecSection,
     "保全履歴報告書Excelに設備詳細仕様部を追加出力します。", kConfirm, kBefore},
    {"Label77", Panel::special, true, shared::personalLedgerHistoryWorkbooks,
     "通常は原本Excelホルダ―内のExcel【設備出力台帳xlsm】 から", kConfirm, kBefore},
    {"Label123", Panel::special, false, client::sameWorkBatchSelect,
     "保全履歴画面から同一作業機器のセット方法変更", kConfirm, kBefore},
    {"Label125", Panel::special, true, shared::sameWorkHistoryCopy,
     "保全履歴登録画面で、同一作業機器設定枠に", kConfirm, kBefore},
    {"Label121", Panel::special, true, shared::filterStartEmpty,
     "保全履歴リスト画面・設備台帳リスト画面の絞込設定方法変更", kConfirm, kBefore},
    {"Label114", Panel::special, true, shared::swapNextPrevButtons,
     "各前項・次項送りコマンドを左右入れ替えます。", kConfirm, kBefore},
    {"Label50", Panel::special, false, client::helpButtonsHidden, "画面の説明コマンドの表示、非表示設定",
     kConfirm, kNone},
    {"Label70", Panel::special, false, client::listShrinkRange,
     "保全履歴リスト表、設備台帳リスト表の縮小方法変更", kConfirm, kNone},
    {"Label108", Panel::admin, true, shared::loginPasswordRequired,
     "ログインパスワード機能　スタート時ログインパスワードが必要です。", kConfirm, kBefore},
    {"Label89", Panel::admin, true, shared::historyUrlLink, "保全履歴登録にURLリンク機能を追加します。",
     kConfirm, kBefore},
    {"Label86", Panel::admin, true, shared::plannedWorkAltOutput, "'計画予定作業出力方法変更", kConfirm,
     kBefore},
    {"Label75", Panel::admin, true, shared::explanationPictures, "保全履歴登録時", kConfirm, kBefore},
    {"Label42", Panel::admin, true, shared::extraHistoryListsEnabled, "保全作業項目2行機能枠を追加します。",
     kConfirm, kBefore},
    {"Label65", Panel::admin, true, shared::userSpecialNaming,
     " 　特殊ユーザー項目名称変更機能を追加します。", kConfirm, kBefore},
    {"Label93", Panel::admin, true, shared::machineNumberCheck, " 　ユーザー特殊", kConfirm, kBefore},
    {"Label53", Panel::admin, true, shared::userSpecialRegistration,
     "個別ユーザー登録機能を変更します。　　※某ユーザー個別特殊機能", kConfirm, kBefore},
    {"Label29", Panel::admin, false, client::commonDocumentsEnabled, "共通資料管理を追加します。", kConfirm,
     kBefore},
    {"Label73", Panel::admin, true, shared::workRequestFunction, " 作業依頼機能を追加します。", kConfirm,
     kBefore},
    {"Label81", Panel::admin, false, client::viewOnlyClient, " ユーザー特殊機能　(メニュー画面変化無し）",
     "確認", kShared},
    {"Label63", Panel::admin, false, client::restrictedMenu, " ユーザー特殊機能　(メニュー画面変化有り）",
     "確認", kShared},
    {"Label45", Panel::admin, false, client::userLogoShown, "ユーザーロゴをメニュー画面右上隅に表示",
     kConfirm, kBefore},
    {"Label95", Panel::admin, false, client::imageFolderOnDataSide, "※設備画像フォルダー配置　", kConfirm,
     kNone},
    {"Label27", Panel::admin, false, client::templateFolderOnDataSide, "※原本Excelフォルダー配置　", kConfirm,
     kNone},
};

// GoogleTest finds this by the argument's type and names the square in a failure, where it would
// otherwise dump the row's bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << c.square;
}

// Kept apart from the parameterised class below, so that the plain tests can use the same helpers
// without a row.
class SwitchFixture : public MenuTest {
 protected:
  void startAsAdministrator(const std::map<int, std::string>& sharedEntries = {}) {
    laterStart({{client::adminRights, "1"}}, sharedEntries);
  }
  // Only the admin panel takes a further click, without which the squares in its hidden rows would
  // fail the isShown check.
  void open(Panel panel) {
    if (panel == Panel::options) openOptionPanel();
    if (panel == Panel::special) openSpecialPanel();
    if (panel == Panel::admin) {
      openAdminArea();
      menu()->Label64.click();  // reveals the hidden user rows
    }
  }
  // The name must be that of a label on the menu, since the cast's result is used unchecked.
  screen::Label& square(const char* name) { return *dynamic_cast<screen::Label*>(menu()->findControl(name)); }
  // The whole file, so that a comparison notices a change in any entry and not just in the one a
  // test looks at.
  std::string sharedFileBytes() {
    return platform::readWholeFile(dataFolder + std::string(store::fileName::sharedSettings));
  }
};

class SwitchTest : public SwitchFixture, public ::testing::WithParamInterface<SwitchCase> {
 protected:
  // The question of a square on a fresh installation (empty captions).
  std::string questionOf(const SwitchCase& c) const {
    // Two questions carry values of the installation and are built here; the others are fixed
    // texts looked up by the square's name.
    if (std::string(c.square) == "Label83") return text::equipmentChoiceQuestion({"", "", "", "", "", ""});
    if (std::string(c.square) == "Label27") return text::templateFolderQuestion(programFolder);
    return text::switchQuestion(c.square);
  }
};

// Answers Yes and then No to the same square in one run. Between the menu's load and the first
// click both settings files are changed from outside, so what is left of those changes shows which
// file the click read again.
TEST_P(SwitchTest, YesStoresOnAndNoStoresOffAfterItsOwnReload) {
  const SwitchCase& c = GetParam();
  startAsAdministrator();
  open(c.panel);
  screen::Label& sq = square(c.square);
  ASSERT_TRUE(sq.isShown());

  const std::string question = questionOf(c);
  // A find from the end limited to position 0 is a test for the beginning. The added carriage
  // return makes the line end there too: Label93's first line would not pass for one that went on
  // after ユーザー特殊.
  ASSERT_EQ(question.rfind(std::string(c.firstLine) + "\r", 0), 0u) << screen::visibleText(question);

  // Since the menu's load another PC changed the shared file and this PC's file was changed too.
  writeShared(dataFolder, {{shared::subjectCaption, "他PCの件名"}});
  // An entry no square stores, empty in the settings the program has loaded; it serves as the mark
  // of an outside change.
  changeClientFile(client::lastHistoryExcelStartDate, "2026/01/01");
  // Taken after the other PC's change, so the comparison below holds a client switch to leaving
  // that change alone.
  const std::string sharedBefore = sharedFileBytes();

  messages.expect(c.title, question, screen::vbYes);
  // Turning the logo on with no picture in the folder brings a second message after the question.
  // The No further down brings none.
  if (std::string(c.square) == "Label45")
    messages.expect("登録確認", text::missingLogoMessage(programFolder + "設備画像/yuuza.jpg"));
  sq.click();
  EXPECT_EQ(sq.backColor, kSwitchOn);
  if (c.shared) {
    EXPECT_EQ(sharedEntry(dataFolder, c.entry), "1");
    EXPECT_EQ(sharedEntry(dataFolder, shared::subjectCaption), "他PCの件名");  // reloaded before the store
  } else {
    EXPECT_EQ(clientEntry(c.entry), "1");
    EXPECT_EQ(sharedFileBytes(), sharedBefore);
    // Without the reload the client file is written from the settings in memory, where this date
    // is still empty, so the outside change is gone.
    EXPECT_EQ(clientEntry(client::lastHistoryExcelStartDate), c.reload == kBefore ? "2026/01/01" : "");
    // Only kShared renews the shared settings in memory. A client row with kBefore, such as
    // Label123, reads its own file again and still holds the old, empty caption.
    EXPECT_EQ(state().sharedSettings[shared::subjectCaption], c.reload == kShared ? "他PCの件名" : "");
  }

  messages.expect(c.title, question, screen::vbNo);
  sq.click();
  EXPECT_EQ(sq.backColor, kWhite);
  // A No is stored as "0", which differs from the empty entry of a square never answered.
  EXPECT_EQ(c.shared ? sharedEntry(dataFolder, c.entry) : clientEntry(c.entry), "0");
}

// Covers both TEST_P bodies of the class, the one further down included, so a new row in kSwitches
// adds two tests.
INSTANTIATE_TEST_SUITE_P(EverySquare, SwitchTest, ::testing::ValuesIn(kSwitches),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.square; });

// A Yes whose save fails ("変更した設定は保存されていません", or the shared file's disk full)
// leaves the file as it was, and the square shows that, not the answer.
TEST_P(SwitchTest, AFailedSaveLeavesTheSquareShowingWhatTheFileHolds) {
  const SwitchCase& c = GetParam();
  startAsAdministrator();
  open(c.panel);
  screen::Label& sq = square(c.square);
  ASSERT_NE(sq.backColor, kSwitchOn);

  const std::string question = questionOf(c);
  messages.expect(c.title, question, screen::vbYes);
  if (c.shared) {
    // Set only after the start and the panel's opening, so that the first write and the first
    // rename to fail are those of the click.
    platform::testing::failNth(platform::testing::FaultOp::Write, 1, ENOSPC);
    platform::testing::failNth(platform::testing::FaultOp::Rename, 1, ENOSPC);
    // Told once as what it is, no retry question offering to stop the program.
    messages.expect(std::string(store::title::notice),
                    store::msg::diskFull(store::msg::settingsUpdateStep, dataFolder));
  } else {
    platform::testing::failNth(platform::testing::FaultOp::Rename, 1, ENOSPC);
    messages.expect(
        std::string(store::title::fileError),
        store::msg::clientSettingsNotSaved(programFolder + std::string(store::fileName::clientSettings)));
  }
  sq.click();
  // A fault the click did not use up would otherwise strike a later file operation.
  platform::testing::clearFaults();
  EXPECT_EQ(sq.backColor, kWhite);
  if (c.shared) {
    // Empty and not "0": the file never had the entry. The setting in memory must be empty as
    // well, or a later save would store the Yes that failed.
    EXPECT_EQ(sharedEntry(dataFolder, c.entry), "");
    EXPECT_EQ(state().sharedSettings[c.entry], "");
  } else {
    EXPECT_EQ(clientEntry(c.entry), "");
    EXPECT_EQ(state().clientSettings[c.entry], "");
  }
}

// Yes and Yes store "2" and show 10, Yes and No store "1" and show 5, and a first No stores "0",
// clears the count and asks nothing more.
TEST_F(SwitchFixture, SameWorkMachineCountAsksTwiceAndStoresZeroOneOrTwo) {
  const struct {
    std::vector<int> answers;
    const char* stored;
    const char* count;
    screen::Color colour;
  } cases[] = {{{screen::vbYes, screen::vbYes}, "2", "10", kSwitchOn},
               {{screen::vbYes, screen::vbNo}, "1", "5", kSwitchOn},
               {{screen::vbNo}, "0", "", kWhite}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    startAsAdministrator({{shared::sameWorkMachineCount, "1"}});
    openSpecialPanel();
    // The count is the one already loaded, so the other PC's caption is the only difference; it
    // outlives the click only if the file is read again before the store.
    writeShared(dataFolder, {{shared::sameWorkMachineCount, "1"}, {shared::subjectCaption, "他PCの件名"}});
    messages.expect("登録確認", text::switchQuestion("Label56"), c.answers[0]);
    if (c.answers.size() > 1)
      messages.expect("登録確認",
                      "同一作業選択機器数を設定\r　機器数 10台　【はい】　\r　機器数 5台 【いいえ】　",
                      c.answers[1]);
    menu()->Label56.click();
    EXPECT_EQ(sharedEntry(dataFolder, shared::sameWorkMachineCount), c.stored);
    EXPECT_EQ(sharedEntry(dataFolder, shared::subjectCaption), "他PCの件名");
    EXPECT_EQ(menu()->Label116.caption, c.count);
    EXPECT_EQ(menu()->Label56.backColor, c.colour);
  }
}

// The question is put together before the reload: it names 工場 although the file already says 新工場,
// and memory has the new caption only after the Yes.
TEST_F(SwitchFixture, EquipmentChoiceQuestionNamesTheCaptionsHeldBeforeTheReload) {
  startAsAdministrator({{shared::locationLevel1Caption, "工場"},
                        {shared::locationLevel2Caption, "工程"},
                        {shared::locationLevel3Caption, "ライン"},
                        {shared::locationLevel4Caption, "装置"},
                        {shared::middleClassCaption, ""},
                        {shared::minorClassCaption, "小分類"}});
  openOptionPanel();
  writeShared(dataFolder, {{shared::locationLevel1Caption, "新工場"}});
  const std::string question =
      text::equipmentChoiceQuestion({"工場", "工程", "ライン", "装置", "", "小分類"});
  // An empty caption keeps its place, hence the two blanks between 装置 and 小分類.
  EXPECT_EQ(question.substr(0, question.find('\r')), "設備選択画面　工場 工程 ライン 装置  小分類");
  messages.expect("登録確認", question, screen::vbYes);
  menu()->Label83.click();
  EXPECT_EQ(state().sharedSettings[shared::locationLevel1Caption], "新工場");
  EXPECT_EQ(sharedEntry(dataFolder, shared::equipmentChoiceFromData), "1");
}

TEST_F(SwitchFixture, TemplateFolderQuestionNamesTheProgramFolder) {
  const std::string question = text::templateFolderQuestion("/srv/orva/");
  EXPECT_NE(question.find("※現在のExcel原本ホルダー配置は以下の通りです。\r　/srv/orva/\r"),
            std::string::npos);
}

// Off takes effect at once, hiding the login box and clearing the flags. On only stores the
// setting: the box stays hidden until the menu is shown again.
TEST_F(SwitchFixture, LoginSwitchOffLiftsTheLoginAtOnceAndOnAsksAtTheNextShowing) {
  startAsAdministrator({{shared::loginPasswordRequired, "1"}});
  ASSERT_TRUE(menu()->Picture15.visible);
  openAdminArea();
  state().loginRequired = 1;  // the login still stands, its box shown again
  menu()->Picture15.visible = true;
  // Set so that the zero expected after the click proves that the switch cleared it.
  state().modifiedFlag = 1;

  messages.expect("登録確認", text::switchQuestion("Label108"), screen::vbNo);
  menu()->Label108.click();
  EXPECT_FALSE(menu()->Picture15.visible);
  EXPECT_EQ(state().loginRequired, 0);
  EXPECT_EQ(state().modifiedFlag, 0);

  messages.expect("登録確認", text::switchQuestion("Label108"), screen::vbYes);
  menu()->Label108.click();
  EXPECT_FALSE(menu()->Picture15.visible);  // nothing is asked now
  EXPECT_EQ(state().loginRequired, 0);
  // The switch itself leaves this at 0; the login is asked for by the showing below.
  EXPECT_EQ(state().menuLeftOnce, 0);

  showMenuAgain();
  EXPECT_TRUE(menu()->Picture15.visible);
  EXPECT_EQ(state().loginRequired, 1);
}

// The mode label follows the last answer at once, while the buttons wait for the next showing of
// the menu.
TEST_F(SwitchFixture, ModeLabelAndButtonsFollowTheClientSwitches) {
  startAsAdministrator();
  openAdminArea();
  MainMenu* m = menu();
  messages.expect("確認", text::switchQuestion("Label81"), screen::vbYes);
  m->Label81.click();
  EXPECT_TRUE(m->Label7.visible);
  EXPECT_EQ(m->Label7.caption, "確認のみ");
  messages.expect("確認", text::switchQuestion("Label63"), screen::vbYes);
  m->Label63.click();
  EXPECT_TRUE(m->Label7.visible);
  EXPECT_EQ(m->Label7.caption, "確認のみ特殊");
  // Both switches are on by now, and the caption goes back to 確認のみ: it names the switch answered
  // last, not the two together.
  messages.expect("確認", text::switchQuestion("Label81"), screen::vbYes);
  m->Label81.click();
  EXPECT_EQ(m->Label7.caption, "確認のみ");
  messages.expect("登録確認", text::switchQuestion("Label29"), screen::vbYes);
  m->Label29.click();
  // The buttons follow at the next showing only.
  EXPECT_TRUE(m->Command2.visible);
  EXPECT_TRUE(m->Command9.visible);
  EXPECT_FALSE(m->Command8.visible);

  showMenuAgain();
  // The menu is fetched anew after the showing, not carried over from before it.
  m = menu();
  // Both switches are still stored as on, yet a new showing starts with the label hidden; only a
  // click brings it up.
  EXPECT_FALSE(m->Label7.visible);
  EXPECT_FALSE(m->Command2.visible);
  EXPECT_FALSE(m->Command9.visible);
  EXPECT_TRUE(m->Command8.visible);

  openAdminArea();
  messages.expect("確認", text::switchQuestion("Label63"), screen::vbNo);
  m->Label63.click();
  EXPECT_FALSE(m->Label7.visible);
  // The Yes brings the label up again first, so that the No after it has something to hide.
  messages.expect("確認", text::switchQuestion("Label81"), screen::vbYes);
  m->Label81.click();
  messages.expect("確認", text::switchQuestion("Label81"), screen::vbNo);
  m->Label81.click();
  EXPECT_FALSE(m->Label7.visible);
}

}  // namespace
}  // namespace menu::testing
