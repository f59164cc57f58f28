// The recipients panel: toggles, select all, and the editing of this PC's addresses, which stay
// in the grid until they are registered.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/files.h"
#include "search_window_fixture.h"
#include "store/shared_messages.h"

namespace mail::testing {
namespace {

constexpr screen::Color kRed = 0xFF, kWhite = 0xFFFFFF;
constexpr std::string_view kCloseQuestion = "メールアドレスが変更されてます。 登録しますか？";

class Recipients : public SearchWindowTest {
 protected:
  // Addresses of recipients 1, 4 and 8 only.
  void SetUp() override {
    addHistories(1);
    writeShared({});
    start({{cl::importantWorkMailAddress(1), "a1@example.jp"},
           {cl::importantWorkMailAddress(4), " a4@example.jp "},
           {cl::importantWorkMailAddress(8), "a8@example.jp"}});
    openEntry();
    openSearch("form5", 61);
  }
  std::string savedAddress(int k) {
    store::ProgramState fresh;
    fresh.clientFolder = programFolder;
    store::loadClientSettings(fresh);
    return fresh.clientSettings[cl::importantWorkMailAddress(k)];
  }
  void enterAddress(int r, const std::string& address) {
    editRow(r);
    search().Text3.userEdit(address);
    search().Text3.typeKey(13);
  }
  void editRow(int r) {
    messages.expect("登録確認", "メールアドレスを編集しますか？。 ", screen::vbYes);
    search().MSFlexGrid10.click(r, 1);
  }
};

TEST_F(Recipients, TogglesSelectOnlyRecipientsWithAnAddressAndSelectAllLeavesTheOthers) {
  SearchWindow& w = search();
  EXPECT_EQ(w.MSFlexGrid10.textMatrix(3, 0), " 4");
  EXPECT_EQ(w.MSFlexGrid10.textMatrix(3, 1), "a4@example.jp");
  for (int i = 0; i < 2; ++i) {
    w.Label1.click();  // recipient 2 has no address
    EXPECT_FALSE(w.recipientSelected(2));
    EXPECT_EQ(w.Label1.backColor, kWhite);
  }
  w.Label30.click();
  EXPECT_TRUE(w.recipientSelected(1));
  EXPECT_EQ(w.Label30.backColor, kRed);
  w.Label30.click();
  EXPECT_FALSE(w.recipientSelected(1));
  w.Command2.click();
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(w.recipientSelected(k), k == 1 || k == 4 || k == 8) << k;
  EXPECT_EQ(w.Label7.backColor, kRed);
  // The edit question answered Yes clears the selection; toggles only deselect while editing.
  editRow(0);
  for (int k = 1; k <= 8; ++k) EXPECT_FALSE(w.recipientSelected(k)) << k;
  w.Label3.click();
  EXPECT_FALSE(w.recipientSelected(4));
}

TEST_F(Recipients, EnterKeepsTheAddressInTheGridRefusesAMalformedOneAndWrapsFromTheLastRow) {
  SearchWindow& w = search();
  editRow(7);
  EXPECT_TRUE(w.Picture7.visible);
  EXPECT_FALSE(w.Picture8.visible);
  EXPECT_EQ(w.Text3.top, 2540);
  EXPECT_EQ(w.Text3.text(), "a8@example.jp");
  for (const char* bad : {"a@x.jp;spy@evil.example", "a b@x.jp", "no-at-sign", "a@x.jp,b@y.jp"}) {
    SCOPED_TRACE(bad);
    w.Text3.userEdit(bad);
    messages.expect(
        "登録確認",
        "メールアドレスの形式が違います。\r　空白・「,」「;」を含まず「@」のある宛先を入力してください。");
    w.Text3.typeKey(13);
    EXPECT_EQ(w.MSFlexGrid10.row(), 7);
    EXPECT_EQ(w.MSFlexGrid10.textMatrix(7, 1), "a8@example.jp");
  }
  w.Text3.userEdit(" new8@example.jp ");
  w.Text3.typeKey(13);
  EXPECT_EQ(w.MSFlexGrid10.textMatrix(7, 1), "new8@example.jp");
  EXPECT_EQ(w.MSFlexGrid10.row(), 0);
  EXPECT_EQ(w.Text3.top, 140);
  EXPECT_EQ(w.Text3.text(), "a1@example.jp");
  EXPECT_TRUE(w.addressesEdited());
  EXPECT_EQ(state().clientSettings[cl::importantWorkMailAddress(8)], "a8@example.jp")
      << "the per-PC table holds registered addresses only";
  EXPECT_EQ(state().mailList[11], "a8@example.jp");
}

TEST_F(Recipients, DeleteAndCloseAnsweredNoKeepsTheRegisteredAddressAndAsksAgain) {
  SearchWindow& w = search();
  editRow(3);
  w.Command7.click();
  EXPECT_EQ(w.MSFlexGrid10.textMatrix(3, 1), "");
  EXPECT_FALSE(w.Text3.visible);
  for (int i = 0; i < 2; ++i) {
    if (i == 1) editRow(3);
    messages.expect("登録確認", "メールアドレスが変更されてます。 登録しますか？", screen::vbNo);
    w.Command8.click();
    EXPECT_TRUE(w.Picture8.visible);
    EXPECT_EQ(w.MSFlexGrid10.textMatrix(3, 1), "");
    EXPECT_EQ(state().mailList[7], "a4@example.jp");
    EXPECT_TRUE(w.addressesEdited());
  }
  // The emptied row can still be selected: the toggles follow the registered addresses.
  w.Label3.click();
  EXPECT_TRUE(w.recipientSelected(4));
  // Another window saving the per-PC table now writes no abandoned edit.
  store::saveClientSettings(app->context());
  EXPECT_EQ(savedAddress(4), "a4@example.jp");

  editRow(3);
  messages.expect("登録確認", "メールアドレスが変更されてます。 登録しますか？", screen::vbYes);
  w.Command8.click();
  EXPECT_EQ(savedAddress(4), "");
  EXPECT_EQ(state().mailList[7], "");
  EXPECT_FALSE(w.addressesEdited());
  EXPECT_EQ(w.Label11.backColor, kRed);
}

TEST_F(Recipients, RegisterSavesTheGridAndReadsItBackTrimmed) {
  SearchWindow& w = search();
  editRow(1);
  w.Text3.userEdit("a2@example.jp");
  w.Text3.typeKey(13);
  w.Command1.click();
  EXPECT_EQ(savedAddress(2), "a2@example.jp");
  EXPECT_EQ(savedAddress(4), "a4@example.jp") << "saved trimmed";
  EXPECT_EQ(state().mailList[5], "a2@example.jp");
  EXPECT_EQ(w.MSFlexGrid10.textMatrix(3, 1), "a4@example.jp");
  EXPECT_EQ(w.Label11.backColor, kRed);
  EXPECT_FALSE(w.addressesEdited());
  EXPECT_FALSE(w.editingAddresses());
  EXPECT_TRUE(w.Picture7.visible) << "the edit strip stays";
  w.Label1.click();
  EXPECT_TRUE(w.recipientSelected(2));
}

TEST_F(Recipients, EndClosesWithoutAskingAndLeavesTheFile) {
  SearchWindow& w = search();
  editRow(0);
  w.Text3.userEdit("changed@example.jp");
  w.Text3.typeKey(13);
  messages.expect("登録確認", "メールアドレスが変更されてます。 登録しますか？", screen::vbNo);
  w.Command8.click();
  w.Command9.click();
  EXPECT_FALSE(searchLoaded());
  EXPECT_EQ(savedAddress(1), "a1@example.jp");
  // Opened again: no recipient selected, the registered addresses shown.
  SearchWindow& again = openSearch("form5", 61);
  EXPECT_EQ(again.MSFlexGrid10.textMatrix(0, 1), "a1@example.jp");
  for (int k = 1; k <= 8; ++k) EXPECT_FALSE(again.recipientSelected(k));
}

// The panel keeps its own mark: entering and registering addresses neither sets nor clears the
// history page's, so an edited page still asks before the history list replaces it.
TEST_F(Recipients, AddressesKeepTheirOwnMarkAndLeaveTheHistoryPagesAlone) {
  SearchWindow& w = search();
  enterAddress(1, "a2@example.jp");
  EXPECT_TRUE(w.addressesEdited());
  EXPECT_EQ(state().modifiedFlag, 0) << "the history page was not edited";
  state().modifiedFlag = 1;  // the user edits the history page meanwhile
  w.Command1.click();
  EXPECT_EQ(savedAddress(2), "a2@example.jp");
  EXPECT_FALSE(w.addressesEdited());
  EXPECT_EQ(state().modifiedFlag, 1);
  w.Command8.click();  // nothing unregistered: no question

  auto& page = app->screens().window<history::HistoryEntryScreen>(store::window::historyEntry);
  messages.expect("登録確認", store::msg::unsavedChangesQuestion(), screen::vbYes);
  page.Command7.click();
  EXPECT_TRUE(app->screens().isLoaded(store::window::historyEntry));
  EXPECT_FALSE(app->screens().isLoaded(store::window::lists));
}

// A registration whose save fails keeps the panel unsaved: the lamp stays unlit, memory keeps the
// registered addresses, the grid the edited ones, and the close asks and can register them.
TEST_F(Recipients, AFailedSaveStaysUnsavedAndTheCloseAsks) {
  SearchWindow& w = search();
  enterAddress(1, "a2@example.jp");
  for (auto* press : {&w.Command1, &w.Command8}) {
    SCOPED_TRACE(press->name());
    if (press == &w.Command8) messages.expect("登録確認", std::string(kCloseQuestion), screen::vbYes);
    platform::testing::failNth(platform::testing::FaultOp::Rename, 1, ENOSPC);
    messages.expect(
        std::string(store::title::fileError),
        store::msg::clientSettingsNotSaved(programFolder + std::string(store::fileName::clientSettings)));
    press->click();
    EXPECT_EQ(savedAddress(2), "");
    EXPECT_EQ(w.Label11.backColor, screen::kButtonFace);
    EXPECT_TRUE(w.addressesEdited());
    EXPECT_EQ(w.MSFlexGrid10.textMatrix(1, 1), "a2@example.jp");
    EXPECT_EQ(state().clientSettings[cl::importantWorkMailAddress(2)], "");
    EXPECT_EQ(state().mailList[5], "");
    EXPECT_TRUE(w.Picture7.visible) << "the edit strip stays to try again";
  }
  messages.expect("登録確認", std::string(kCloseQuestion), screen::vbYes);
  w.Command8.click();
  EXPECT_EQ(savedAddress(2), "a2@example.jp");
  EXPECT_EQ(state().mailList[5], "a2@example.jp");
  EXPECT_EQ(w.Label11.backColor, kRed);
  EXPECT_FALSE(w.addressesEdited());
  EXPECT_TRUE(w.Picture8.visible);
}

// An address typed in the box without Enter is asked about at the close: No drops it, Yes takes
// it as Enter would (a malformed one is refused and the edit stays) and registers.
TEST_F(Recipients, TheCloseAsksForAnAddressTypedButNotEntered) {
  SearchWindow& w = search();
  editRow(1);
  w.Text3.userEdit("typed@example.jp");
  messages.expect("登録確認", std::string(kCloseQuestion), screen::vbNo);
  w.Command8.click();
  EXPECT_TRUE(w.Picture8.visible);
  EXPECT_EQ(w.MSFlexGrid10.textMatrix(1, 1), "");
  EXPECT_FALSE(w.addressesEdited());

  editRow(1);
  w.Text3.userEdit("a b@x.jp");
  messages.expect("登録確認", std::string(kCloseQuestion), screen::vbYes);
  messages.expect("登録確認", std::string(store::msg::badMailAddress));
  w.Command8.click();
  EXPECT_TRUE(w.Picture7.visible);
  EXPECT_EQ(w.Text3.text(), "a b@x.jp") << "kept to be mended";

  w.Text3.userEdit("typed@example.jp");
  messages.expect("登録確認", std::string(kCloseQuestion), screen::vbYes);
  w.Command8.click();
  EXPECT_TRUE(w.Picture8.visible);
  EXPECT_EQ(savedAddress(2), "typed@example.jp");
  EXPECT_EQ(savedAddress(1), "a1@example.jp");
  EXPECT_FALSE(w.addressesEdited());

  editRow(1);  // the box shows the row's own address: nothing typed, no question
  w.Command8.click();
}

}  // namespace
}  // namespace mail::testing
