// Administrator rights, the stop of all clients and its releases: on one PC, and on two PCs with
// their own program folders sharing one data folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "menu/menu_texts.h"
#include "menu/switch_texts.h"
#include "menu_fixture.h"

namespace menu::testing {
namespace {

namespace client = store::client;
namespace shared = store::shared;

constexpr const char* kStopped = " 管理者権限で全クライアントサーバ使用禁止中です。";

// Drives the stop switch, Label14, on this PC through one question for both directions: Yes sets
// the stop for all clients and No, on the PC that owns it, releases it. The tests open the
// administrator area first; a second PC is driven through its own menu and message script.
class AdminTest : public MenuTest {
 protected:
  void stopAll(int answer = screen::vbYes) {
    messages.expect("登録確認", text::stopAllClientsQuestion(), answer);
    menu()->Label14.click();
  }
};

// The stop is one entry in the shared file and its owner mark is an entry in the PC's own file, so
// the same shared 1 blocks B and lets A through. B's menu was loaded before the stop, so its
// refusals show that a button goes by the shared file as it is at the press.
TEST_F(AdminTest, StopOnOnePcRefusesTheOthersButtonsUntilTheOwnerReleasesIt) {
  laterStart({{client::adminRights, "1"}}, {});
  OtherPc b(*this, {});

  // B changes a shared switch after A's menu was loaded; A's stop must not write it back.
  b.menu()->Label5.click();
  b.menu()->Label2.click();
  b.messages.expect("登録確認", text::switchQuestion("Label11"), screen::vbYes);
  b.menu()->Label11.click();

  openAdminArea();
  stopAll();
  EXPECT_EQ(sharedEntry(dataFolder, shared::stopAllClients), "1");
  EXPECT_EQ(sharedEntry(dataFolder, shared::mailFunction), "1");
  EXPECT_EQ(clientEntry(client::stopAllClientsOwner), "1");
  EXPECT_EQ(b.clientEntry(client::stopAllClientsOwner), "");
  EXPECT_EQ(menu()->Label14.backColor, kSwitchOn);

  for (const char* button : {"Command1", "Command7", "Command2", "Command10", "Command9"}) {
    SCOPED_TRACE(button);
    b.messages.expect("管理確認", kStopped);
    dynamic_cast<screen::CommandButton*>(b.menu()->findControl(button))->click();
    EXPECT_TRUE(b.app->screens().isLoaded("ORVAmenu"));
  }

  // The owner still opens its screens, and its menu shows the stop when it comes back.
  menu()->Command7.click();
  ASSERT_TRUE(app->screens().isLoaded("Form1"));
  closeScreen("Form1");
  EXPECT_EQ(menu()->Label14.backColor, kSwitchOn);

  // Coming back from Form1 loaded the menu afresh, so the administrator area has to be opened
  // again before the switch is used.
  openAdminArea();
  stopAll(screen::vbNo);
  EXPECT_EQ(sharedEntry(dataFolder, shared::stopAllClients), "0");
  EXPECT_EQ(clientEntry(client::stopAllClientsOwner), "0");
  EXPECT_EQ(menu()->Label14.backColor, kWhite);

  b.menu()->Command7.click();
  EXPECT_TRUE(b.app->screens().isLoaded("Form1"));
}

// Label43 offers a release that needs neither administrator rights nor the owner mark, just the
// open administrator area. It clears the shared stop; A's mark lives in A's program folder and
// stays 1.
TEST_F(AdminTest, HiddenReleaseWorksOnAnyPcWithTheAdministratorAreaOpen) {
  laterStart({{client::adminRights, "1"}}, {});
  openAdminArea();
  stopAll();
  OtherPc b(*this, {{client::stopAllClientsOwner, "0"}});
  b.openAdminArea();
  ASSERT_FALSE(b.menu()->Picture9.visible);  // no administrator rights on B
  ASSERT_TRUE(b.menu()->Label43.isShown());

  b.messages.expect("登録確認", text::hiddenReleaseQuestion(), screen::vbNo);
  b.menu()->Label43.click();
  EXPECT_EQ(sharedEntry(dataFolder, shared::stopAllClients), "1");

  b.messages.expect("登録確認", text::hiddenReleaseQuestion(), screen::vbYes);
  b.menu()->Label43.click();
  EXPECT_EQ(sharedEntry(dataFolder, shared::stopAllClients), "0");
  EXPECT_EQ(b.menu()->Label14.backColor, kWhite);
  EXPECT_EQ(b.clientEntry(client::stopAllClientsOwner), "0");
  EXPECT_EQ(clientEntry(client::stopAllClientsOwner), "1");  // A's mark is A's own
  b.menu()->Command7.click();
  EXPECT_TRUE(b.app->screens().isLoaded("Form1"));
}

// On B, which carries no owner mark, the answer No changes nothing, not even B's empty mark. Yes
// marks B as an owner as well, so two PCs can hold the mark for one shared stop, and B then passes
// the gate.
TEST_F(AdminTest, ASecondAdministratorCannotReleaseAnotherPcsStopButCanJoinIt) {
  laterStart({{client::adminRights, "1"}}, {});
  openAdminArea();
  stopAll();
  OtherPc b(*this, {{client::adminRights, "1"}});
  EXPECT_EQ(b.menu()->Label14.backColor, kSwitchOn);
  b.openAdminArea();
  b.messages.expect("登録確認", text::stopAllClientsQuestion(), screen::vbNo);
  b.menu()->Label14.click();
  EXPECT_EQ(sharedEntry(dataFolder, shared::stopAllClients), "1");
  EXPECT_EQ(b.clientEntry(client::stopAllClientsOwner), "");

  b.messages.expect("登録確認", text::stopAllClientsQuestion(), screen::vbYes);
  b.menu()->Label14.click();
  EXPECT_EQ(b.clientEntry(client::stopAllClientsOwner), "1");
  b.menu()->Command7.click();
  EXPECT_TRUE(b.app->screens().isLoaded("Form1"));
}

TEST_F(AdminTest, StopSwitchRefusesAPcWithoutAdministratorRights) {
  laterStart({}, {});
  openAdminArea();
  MainMenu* m = menu();
  m->Picture9.visible = true;  // the block is hidden on such a PC; its switch still refuses
  messages.expect("確認", "管理者権限有りパソコンしかクライアント中止・解除の設定はできません。");
  m->Label14.click();
  // Empty rather than 0 shows that the refused click wrote neither entry.
  EXPECT_EQ(sharedEntry(dataFolder, shared::stopAllClients), "");
  EXPECT_EQ(clientEntry(client::stopAllClientsOwner), "");
}

// The rows and their panel appear at once, not only when the menu is shown again.
TEST_F(AdminTest, AdministratorRightsOnShowTheRowsAndTheirPanelAtOnce) {
  laterStart({{client::viewOnlyClient, "1"}}, {});
  openAdminArea();
  MainMenu* m = menu();
  // Changed in the file after the menu had read its settings: saving the menu's older copy would
  // lose this date.
  changeClientFile(client::lastHistoryExcelStartDate, "2026/01/01");
  messages.expect("登録確認", text::adminRightsQuestion(), screen::vbYes);
  m->Label44.click();
  EXPECT_EQ(clientEntry(client::adminRights), "1");
  EXPECT_EQ(clientEntry(client::lastHistoryExcelStartDate), "2026/01/01");  // reloaded first
  EXPECT_EQ(m->Label44.backColor, kSwitchOn);
  EXPECT_EQ(m->Label81.backColor, kSwitchOn);
  for (screen::Label* row : {&m->Label25, &m->Label14, &m->Label80, &m->Label81, &m->Label107, &m->Label108})
    EXPECT_TRUE(row->isShown()) << row->name();
  EXPECT_TRUE(m->Picture9.visible);

  showMenuAgain();
  EXPECT_TRUE(menu()->Picture9.visible);
}

// Turning the rights off on the owner asks twice. No to the first question means off; the second
// asks about releasing the stop. With No there, rights, mark and shared stop all stay 1; with Yes
// all three become 0. Each pass starts a new run from rewritten files, so the second answer does
// not see the result of the first.
TEST_F(AdminTest, AdministratorRightsOffOnTheOwnerPcAsksBeforeReleasingTheStop) {
  for (const int answer : {screen::vbNo, screen::vbYes}) {
    SCOPED_TRACE(answer);
    laterStart({{client::adminRights, "1"}, {client::stopAllClientsOwner, "1"}},
               {{shared::stopAllClients, "1"}});
    openAdminArea();
    MainMenu* m = menu();
    // The shared file is rewritten after the menu was loaded, with the stop still 1 and the mail
    // entry added; that entry must survive under both answers.
    writeShared(dataFolder,
                {{shared::stopAllClients, "1"}, {shared::mailFunction, "1"}});  // another PC's change
    messages.expect("登録確認", text::adminRightsQuestion(), screen::vbNo);
    messages.expect("登録確認",
                    "当クライアントで、サーバー停止の設定を行ってます。　\r　サーバー停止を解除し管理権限を無"
                    "しにしますか？　",
                    answer);
    m->Label44.click();
    const bool released = answer == screen::vbYes;
    EXPECT_EQ(clientEntry(client::adminRights), released ? "0" : "1");
    EXPECT_EQ(clientEntry(client::stopAllClientsOwner), released ? "0" : "1");
    EXPECT_EQ(sharedEntry(dataFolder, shared::stopAllClients), released ? "0" : "1");
    EXPECT_EQ(sharedEntry(dataFolder, shared::mailFunction), "1");
    EXPECT_EQ(m->Label44.backColor, released ? kWhite : kSwitchOn);
    EXPECT_EQ(m->Label14.backColor, released ? kWhite : kSwitchOn);
    EXPECT_EQ(m->Label25.visible, !released);
  }
}

// The shared stop is 1 but this PC has no owner mark, so just the rights question appears and no
// release is offered. The rights and the mark become 0, while the shared stop and the colour of
// Label14 stay on.
TEST_F(AdminTest, AdministratorRightsOffElsewhereLeavesAnotherPcsStop) {
  laterStart({{client::adminRights, "1"}}, {{shared::stopAllClients, "1"}});
  openAdminArea();
  MainMenu* m = menu();
  messages.expect("登録確認", text::adminRightsQuestion(), screen::vbNo);
  m->Label44.click();
  EXPECT_EQ(clientEntry(client::adminRights), "0");
  EXPECT_EQ(clientEntry(client::stopAllClientsOwner), "0");
  EXPECT_EQ(sharedEntry(dataFolder, shared::stopAllClients), "1");
  EXPECT_EQ(m->Label44.backColor, kWhite);
  EXPECT_EQ(m->Label14.backColor, kSwitchOn);
  for (screen::Label* row : {&m->Label25, &m->Label14, &m->Label80, &m->Label81, &m->Label107, &m->Label108})
    EXPECT_FALSE(row->visible) << row->name();
}

}  // namespace
}  // namespace menu::testing
