// The mail address panel: Enter on the last row of each grid, an empty Enter, "取り消し" then
// "登録", the recipient table and the per-PC file afterwards.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "settings/settings_texts.h"
#include "settings_fixture.h"

namespace settings::testing {
namespace {

class MailPanelTest : public SettingsTest {
 protected:
  InitialSettingsScreen& openMail() {
    prepare({{sh::mailFunction, "1"}}, {{cl::adminRights, "1"},
                                        {cl::importantWorkMailAddress(1), "a@example.jp"},
                                        {cl::importantWorkMailAddress(8), "h@example.jp"},
                                        {cl::dailyReportMailAddress(3), "c@example.jp"}});
    InitialSettingsScreen& w = open();
    w.Command4.click();
    return w;
  }
  std::string fileEntry(int k) {
    store::ProgramState s;
    s.clientFolder = programFolder;
    store::loadClientSettings(s);
    return s.clientSettings[k];
  }
};

TEST_F(MailPanelTest, EnterStoresTheRowAndMovesOnWrappingToRowOne) {
  InitialSettingsScreen& w = openMail();
  EXPECT_TRUE(w.Picture19.visible);
  EXPECT_EQ(w.MS2Grid5.textMatrix(8, 1), "h@example.jp");
  EXPECT_EQ(w.MS2Grid4.textMatrix(3, 1), "c@example.jp");

  w.MS2Grid5.click(8, 1);
  EXPECT_TRUE(w.Text3.visible);
  EXPECT_EQ(w.Text3.text(), "h@example.jp");
  EXPECT_EQ(w.Text3.top, 3510);
  w.Text3.userEdit(" hh@example.jp ");
  w.Text3.typeKey(13);
  EXPECT_EQ(state().clientSettings[17], "hh@example.jp");
  EXPECT_EQ(w.MS2Grid5.textMatrix(8, 1), "hh@example.jp");
  EXPECT_EQ(w.MS2Grid5.row(), 1);
  EXPECT_EQ(w.Text3.top, 1100);
  EXPECT_EQ(w.Text3.text(), "a@example.jp");
  EXPECT_EQ(state().modifiedFlag, 1);

  w.MS2Grid4.click(3, 0);
  EXPECT_EQ(w.MS2Grid4.col(), 1);
  EXPECT_EQ(w.Text3.top, 5870);
  w.Text3.userEdit("cc@example.jp");
  w.Text3.typeKey(13);
  EXPECT_EQ(state().clientSettings[22], "cc@example.jp");
  EXPECT_EQ(w.MS2Grid4.row(), 1);
  EXPECT_EQ(w.Text3.top, 5180);

  w.Text3.userEdit("");  // an empty Enter clears the row's address
  w.Text3.typeKey(13);
  EXPECT_EQ(state().clientSettings[20], "");
  EXPECT_EQ(w.MS2Grid4.textMatrix(1, 1), "");
  EXPECT_EQ(fileEntry(22), "c@example.jp");  // nothing written before the registration
}

TEST_F(MailPanelTest, ClearingThenRegisteringStoresEveryRowAndTheRecipientTable) {
  InitialSettingsScreen& w = openMail();
  w.MS2Grid5.click(1, 1);
  w.Command45.click();
  EXPECT_FALSE(w.Text3.visible);
  EXPECT_EQ(w.MS2Grid5.textMatrix(1, 1), "");
  EXPECT_EQ(state().clientSettings[10], "a@example.jp");  // until the registration
  w.Command44.click();
  EXPECT_EQ(w.noticeNumber(), 1u);  // said on the window, without a box
  EXPECT_EQ(fileEntry(10), "");
  EXPECT_EQ(fileEntry(17), "h@example.jp");
  EXPECT_EQ(fileEntry(22), "c@example.jp");
  EXPECT_EQ(state().mailList[4], "");
  EXPECT_EQ(state().mailList[11], "h@example.jp");
  EXPECT_EQ(state().mailList[3], "c@example.jp");
  EXPECT_EQ(w.Label30.backColor, 0xFFu);
  EXPECT_EQ(state().modifiedFlag, 0);

  messages.expect("登録確認", joinLines(text::mailHelp));
  w.Command46.click();
  w.Command42.click();
  EXPECT_FALSE(w.Picture19.visible);
  EXPECT_EQ(w.Label30.backColor, 0xC0C0FFu);
  w.Command5.click();  // registered: no question
  EXPECT_FALSE(app->screens().isLoaded(store::window::initialSettings));
}

// Enter on a malformed address says so and keeps the row, its table entry and the edit as they
// were; a plain one is taken, and an empty one clears the row.
TEST_F(MailPanelTest, EnterRefusesAMalformedAddressInEitherGrid) {
  constexpr std::string_view kBad =
      "メールアドレスの形式が違います。\r　空白・「,」「;」を含まず「@」のある宛先を入力してください。";
  struct Case {
    const char* typed;
    bool taken;
    const char* stored;
  };
  const Case cases[] = {
      {"new@example.jp", true, "new@example.jp"},
      {"a@x.jp\r\nBcc: spy@evil.example", false, ""},
      {"a@x.jp\nb@y.jp", false, ""},
      {"a@x.jp,b@y.jp", false, ""},
      {"a@x.jp;spy@evil.example", false, ""},
      {"a b@x.jp", false, ""},
      {"a　b@x.jp", false, ""},  // a full-width blank
      {"no-at-sign.example.jp", false, ""},
      {"a@b@x.jp", false, ""},
      {"@x.jp", false, ""},
      {"", true, ""},
  };
  struct Grid {
    bool important;
    int row, entry;
    const char* before;
  };
  InitialSettingsScreen& w = openMail();
  for (const Grid g : {Grid{true, 1, cl::importantWorkMailAddress(1), "a@example.jp"},
                       Grid{false, 3, cl::dailyReportMailAddress(3), "c@example.jp"}}) {
    screen::Grid& grid = g.important ? w.MS2Grid5 : w.MS2Grid4;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(g.important ? "important " : "daily ") + c.typed);
      grid.setTextMatrix(g.row, 1, g.before);
      state().clientSettings[g.entry] = g.before;
      grid.click(g.row, 1);
      state().modifiedFlag = 0;
      w.Text3.userEdit(c.typed);
      if (!c.taken) messages.expect("登録確認", std::string(kBad));
      w.Text3.typeKey(13);
      messages.finish();  // the box was shown, or was not, at this Enter
      const std::string cell = c.taken ? c.stored : g.before;
      EXPECT_EQ(grid.textMatrix(g.row, 1), cell);
      EXPECT_EQ(state().clientSettings[g.entry], cell);
      EXPECT_EQ(state().modifiedFlag, c.taken ? 1 : 0);
      if (!c.taken) {
        EXPECT_EQ(grid.row(), g.row);
        EXPECT_EQ(w.Text3.text(), c.typed) << "the typed address stays to be mended";
      }
    }
  }
  EXPECT_EQ(fileEntry(cl::importantWorkMailAddress(1)), "a@example.jp")
      << "nothing written before the registration";
}

// "閉じる" with addresses not registered (entered, cleared, or typed without Enter) asks: No gives
// them up, so the entries hold the registered addresses again and "終      了" asks nothing; Yes
// registers them (a typed one taken as Enter takes it).
TEST_F(MailPanelTest, TheCloseAsksBeforeUnregisteredAddressesAreDropped) {
  constexpr std::string_view kQuestion = "メールアドレスが変更されてます。 登録しますか？";
  enum class Edit { Entered, Cleared, Typed };
  for (const Edit edit : {Edit::Entered, Edit::Cleared, Edit::Typed}) {
    for (const int answer : {screen::vbNo, screen::vbYes}) {
      SCOPED_TRACE(static_cast<int>(edit) * 10 + answer);
      InitialSettingsScreen& w = openMail();
      w.MS2Grid5.click(8, 1);
      if (edit == Edit::Cleared) {
        w.Command45.click();
      } else {
        w.Text3.userEdit("new@example.jp");
        if (edit == Edit::Entered) w.Text3.typeKey(13);
      }
      const std::string changed = edit == Edit::Cleared ? "" : "new@example.jp";
      messages.expect("登録確認", std::string(kQuestion), answer);
      w.Command42.click();
      EXPECT_FALSE(w.Picture19.visible);
      const std::string kept = answer == screen::vbYes ? changed : "h@example.jp";
      EXPECT_EQ(fileEntry(cl::importantWorkMailAddress(8)), kept);
      EXPECT_EQ(state().clientSettings[cl::importantWorkMailAddress(8)], kept);
      EXPECT_EQ(fileEntry(cl::importantWorkMailAddress(1)), "a@example.jp");
      w.Command4.click();
      EXPECT_EQ(w.MS2Grid5.textMatrix(8, 1), kept);
      w.Command42.click();  // nothing left to register: no question
      w.Command5.click();
      EXPECT_FALSE(app->screens().isLoaded(store::window::initialSettings));
      app.reset();
    }
  }
}

// A registration that is not written keeps the panel unregistered: the marker stays unlit, the
// close asks, and "終      了" asks too.
TEST_F(MailPanelTest, AFailedRegistrationStaysUnregistered) {
  InitialSettingsScreen& w = openMail();
  w.MS2Grid4.click(1, 1);
  w.Text3.userEdit("new@example.jp");
  w.Text3.typeKey(13);
  const std::string notSaved =
      store::msg::clientSettingsNotSaved(programFolder + std::string(store::fileName::clientSettings));
  platform::testing::failNth(platform::testing::FaultOp::Rename, 1, ENOSPC);
  messages.expect(std::string(store::title::fileError), notSaved);
  w.Command44.click();
  EXPECT_EQ(fileEntry(cl::dailyReportMailAddress(1)), "");
  EXPECT_NE(w.Label30.backColor, 0xFFu);

  platform::testing::failNth(platform::testing::FaultOp::Rename, 1, ENOSPC);
  messages.expect("登録確認", "メールアドレスが変更されてます。 登録しますか？", screen::vbYes);
  messages.expect(std::string(store::title::fileError), notSaved);
  w.Command42.click();
  EXPECT_TRUE(w.Picture19.visible) << "the panel stays to try again";

  messages.expect("登録確認", std::string(text::registerChangesQuestion), screen::vbYes);
  w.Command5.click();
  EXPECT_EQ(fileEntry(cl::dailyReportMailAddress(1)), "new@example.jp");
  EXPECT_EQ(fileEntry(cl::importantWorkMailAddress(8)), "h@example.jp");
  EXPECT_FALSE(app->screens().isLoaded(store::window::initialSettings));
}

}  // namespace
}  // namespace settings::testing
