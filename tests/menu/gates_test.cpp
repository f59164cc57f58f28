// The menu buttons: their gates with the exact refusals, the opening of a screen and the return
// to the menu, the login shown once per run, the cache step of the history button, the end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menu/login_codes.h"
#include "menu/menu_texts.h"
#include "menu_fixture.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/history_record.h"
#include "store/paths.h"

namespace menu::testing {
namespace {

namespace client = store::client;
namespace shared = store::shared;

struct MenuButton {
  const char* name;
  const char* opens;
  bool refusesViewOnly;
};
const MenuButton kButtons[] = {{"Command1", "form5", false},
                               {"Command7", "Form1", false},
                               {"Command2", "form2", true},
                               {"Command10", "Form4", false},
                               {"Command9", "Form10", true}};

class GateTest : public MenuTest {
 protected:
  void press(const char* button) {
    auto* b = dynamic_cast<screen::CommandButton*>(menu()->findControl(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
  }
  bool opened(const char* window) {
    return app->screens().isLoaded(window) && !app->screens().isLoaded("ORVAmenu");
  }
};

TEST_F(GateTest, EveryButtonOpensItsScreenAndTheScreenReturnsToTheMenu) {
  laterStart({}, {});
  createDataFiles();
  for (const MenuButton& b : kButtons) {
    SCOPED_TRACE(b.name);
    const auto firstLoad = menu()->loadNumber();
    menu()->Label4.click();  // shows the data-folder label, which the next load hides again
    press(b.name);
    ASSERT_TRUE(opened(b.opens));
    EXPECT_EQ(state().menuLeftOnce, 1);
    screen::Form* screen = app->screens().loadedWindow(b.opens);
    EXPECT_TRUE(screen->visible);
    EXPECT_NE(screen->caption.find(state().editionText), std::string::npos);
    closeScreen(b.opens);
    ASSERT_NE(menu(), nullptr);
    EXPECT_FALSE(app->screens().isLoaded(b.opens));
    EXPECT_GT(menu()->loadNumber(), firstLoad);  // the load step ran again
    EXPECT_FALSE(menu()->Label18.visible);
  }
  EXPECT_EQ(app->screens().loadedWindow("form5"), nullptr);
}

TEST_F(GateTest, ViewOnlyPcIsRefusedBySettingsAndImportBeforeAnyReload) {
  laterStart({{client::viewOnlyClient, "1"}}, {});
  // Without the shared file a reload would ask to retry: the refusal must come first.
  platform::deleteFile(dataFolder + std::string(store::fileName::sharedSettings));
  messages.expect("登録確認",
                  "当クライアントはデータ登録・訂正は出来ません。\r 初期設定等の操作はできません。");
  press("Command2");
  messages.expect("登録確認",
                  "当クライアントはデータ登録・訂正は出来ません。\rデータのインポート等の操作はできません。");
  press("Command9");
  EXPECT_NE(menu(), nullptr);
  EXPECT_EQ(state().menuLeftOnce, 0);

  writeShared(dataFolder, {});
  for (const char* button : {"Command1", "Command7", "Command10"}) {
    press(button);
    EXPECT_EQ(state().menuLeftOnce, 1) << button;
    closeScreen(button == std::string("Command1")   ? "form5"
                : button == std::string("Command7") ? "Form1"
                                                    : "Form4");
  }
}

TEST_F(GateTest, StopOfAllClientsRefusesEveryButtonOnOtherPcsAndNotOnTheOwner) {
  laterStart({}, {});
  writeShared(dataFolder, {{shared::stopAllClients, "1"}});  // set by another PC meanwhile
  for (const MenuButton& b : kButtons) {
    messages.expect("管理確認", " 管理者権限で全クライアントサーバ使用禁止中です。");
    press(b.name);
    EXPECT_NE(menu(), nullptr) << b.name;
  }
  EXPECT_EQ(state().menuLeftOnce, 0);

  laterStart({{client::stopAllClientsOwner, "1"}}, {{shared::stopAllClients, "1"}});
  createDataFiles();
  for (const MenuButton& b : kButtons) {
    press(b.name);
    EXPECT_TRUE(opened(b.opens)) << b.name;
    closeScreen(b.opens);
  }
}

TEST_F(GateTest, TheEndButtonWorksWhileAllClientsAreStopped) {
  laterStart({}, {{shared::stopAllClients, "1"}});
  press("Command6");
  EXPECT_TRUE(app->screens().programEnded());
  EXPECT_EQ(app->screens().exitStatus(), screen::exitSuccess);
  EXPECT_TRUE(app->screens().loadedWindows().empty());
}

TEST_F(GateTest, LoginIsAskedOnTheFirstShowingOnlyAndItsGateShowsTheBox) {
  laterStart({}, {{shared::loginPasswordRequired, "1"}});
  MainMenu* m = menu();
  EXPECT_TRUE(m->Picture15.visible);
  EXPECT_EQ(state().loginRequired, 1);
  EXPECT_EQ(m->Label108.backColor, kSwitchOn);

  m->Picture1.click();  // hiding the panels hides the box, the login stays required
  EXPECT_FALSE(m->Picture15.visible);
  messages.expect("管理確認", " パスワード認証が必要です。");
  press("Command7");
  EXPECT_TRUE(m->Picture15.visible);
  EXPECT_FALSE(app->screens().isLoaded("Form1"));

  // Empty, wrong and too long codes are refused; the box empties each time.
  for (const std::string typed : {"", "123456", "2604070"}) {
    messages.expect("確認", "パスワードが違います。。");
    m->Text7.typeText(typed);
    m->Text7.typeKey(13);
    EXPECT_EQ(m->Text7.text(), "");
    EXPECT_EQ(state().loginRequired, 1) << typed;
  }
  m->Text7.typeText(" 260407 ");
  m->Text7.typeKey(13);
  EXPECT_EQ(state().loginRequired, 0);
  EXPECT_FALSE(m->Picture15.visible);

  press("Command7");
  ASSERT_TRUE(opened("Form1"));
  closeScreen("Form1");
  EXPECT_FALSE(menu()->Picture15.visible);  // not asked again in this run
  EXPECT_EQ(menu()->Label108.backColor, kSwitchOn);
  press("Command10");
  EXPECT_TRUE(opened("Form4"));
}

TEST_F(GateTest, TheLoginCaptionShowsTheTypedCharacters) {
  laterStart({}, {{shared::loginPasswordRequired, "1"}});
  EXPECT_EQ(menu()->Text7.passwordChar, "*");
  menu()->Label101.click();
  EXPECT_EQ(menu()->Text7.passwordChar, "");
}

TEST_F(GateTest, HistoryButtonRebuildsTheCacheWhenJobTypeLinkedItemsIsOn) {
  const std::string cache = dataFolder + std::string(store::fileName::simpleHistoryCache);
  laterStart({}, {{shared::jobTypeLinkedItems, "0"}});
  press("Command1");
  EXPECT_TRUE(opened("form5"));
  EXPECT_FALSE(platform::fileExists(cache));
  closeScreen("form5");

  laterStart({{client::elapsedTimeDisplay, "1"}}, {{shared::jobTypeLinkedItems, "1"}});
  press("Command1");
  ASSERT_TRUE(opened("form5"));
  EXPECT_TRUE(platform::fileExists(cache));
  auto* label = dynamic_cast<screen::Label*>(app->screens().loadedWindow("form5")->findControl("Label58"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->caption, " 0s");
  EXPECT_EQ(label->foreColor, kWhite);
}

// The cache the history button asks for is the rows for the history as it is now: a cache file
// whose proof stands is read, not the history walked again at each opening (183 MB at full size).
TEST_F(GateTest, HistoryButtonTakesAStandingCacheWithoutWalkingTheHistory) {
  const std::string history = dataFolder + std::string(store::fileName::history);
  const std::string cache = dataFolder + std::string(store::fileName::simpleHistoryCache);
  {
    platform::RecordFile file;
    file.open(history, store::HistoryRecord::kLength);
    for (int n = 1; n <= 40; ++n) file.append(std::string(store::HistoryRecord::kLength, ' '));
  }
  laterStart({}, {{shared::jobTypeLinkedItems, "1"}});
  press("Command1");  // no cache file yet: made from the history
  ASSERT_TRUE(opened("form5"));
  ASSERT_TRUE(platform::fileExists(cache));
  closeScreen("form5");
  const platform::FileStamp made = platform::fileStamp(cache);

  laterStart({}, {{shared::jobTypeLinkedItems, "1"}});  // a new run: no rows in memory
  const std::uint64_t before = platform::testing::recordBytesRead();
  press("Command1");
  const std::uint64_t read = platform::testing::recordBytesRead() - before;
  ASSERT_TRUE(opened("form5"));
  EXPECT_LT(read, static_cast<std::uint64_t>(platform::fileSize(history)) / 2) << "the history walked";
  EXPECT_EQ(platform::fileStamp(cache), made) << "the cache file written again";
  EXPECT_TRUE(state().simpleHistoryCacheProof.known()) << "the rows stand for the history";
}

TEST(LoginCodes, FollowFromTodaysDate) {
  const platform::DateTime today{2026, 4, 7, 23, 59, 0};
  struct Case {
    std::string code;
    bool login, admin;
  };
  const Case cases[] = {{"260407", true, false},    {"0704", false, true}, {"0407", false, false},
                        {"20260407", false, false}, {"", false, false},    {"26047", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(isValidLoginCode(c.code, today), c.login) << c.code;
    EXPECT_EQ(isValidAdminCode(c.code, today), c.admin) << c.code;
  }
  EXPECT_EQ(passwordLine(today), "PW  260407          ORVAPW   ");
  EXPECT_EQ(passwordLine(today).size(), 29u);
}

}  // namespace
}  // namespace menu::testing
