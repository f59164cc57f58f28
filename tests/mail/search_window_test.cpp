// The window as a whole: the face, caption, size and place of every opening code, a code it does
// not know, and a second opening for another code while it is loaded.
#include <gtest/gtest.h>

#include "search_window_fixture.h"

namespace mail::testing {
namespace {

// Runs one table row at a time: the opener is placed at (1000, 600), the search window is opened
// over it, and its position must be the opener's plus the row's offsets. For code 61 that gives
// left 1000 + 13000 = 14000 and top 600 + 2500 = 3100. Both windows are unloaded at the end of a
// pass, so no row inherits a window or a position.
TEST_F(SearchWindowTest, EachCodeOpensItsFaceCaptionedSizedAndPlacedOverItsOpener) {
  struct Case {
    int code;
    std::string_view opener;
    std::string caption;
    int width, height, leftOffset, topOffset;
    Face face;
    int afterLoad;  // callerMode after the load step
  } cases[] = {
      {61, "form5", "送信先メール設定", 5680, 4800, 13000, 2500, Face::Mail, 61},
      {60, "form5", "今月予定表出力", 4160, 7580, 13000, 2500, Face::Plan, 60},
      {62, "form5", "設備台帳一覧リスト", 9900, 10100, 5000, 500, Face::EquipmentList, 62},
      {66, "form5", "設備台帳一覧リスト", 9900, 10100, 9000, 500, Face::EquipmentList, 66},
      {63, "Form1", "設備台帳一覧リスト", 9900, 10100, 5000, 500, Face::EquipmentList, 63},
      {15, "Form8", "設備情報リスト", 3780, 7220, 15000, 3700, Face::LocationList, 15},
      {64, "Form8", "設備情報リスト", 3780, 7220, 15000, 3700, Face::LocationList, 81},
  };
  addHistories(1);
  addMachines(2);
  writeShared({});
  start({{cl::helpButtonsHidden, "1"}, {cl::elapsedTimeDisplay, "0"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    if (c.opener == "form5") openEntry(1000, 600);
    if (c.opener == "Form1") openLedger(1000, 600);
    // For code 64 the list is opened with 81, and 81 is also what callerMode must hold after the
    // search window's load, so the last row expects 81 and not 64.
    if (c.opener == "Form8") openList(c.code == 64 ? 81 : 15, 1000, 600);
    SearchWindow& w = openSearch(c.opener, c.code);
    EXPECT_EQ(w.face(), c.face);
    EXPECT_EQ(w.caption, c.caption);
    EXPECT_EQ(w.width, c.width);
    EXPECT_EQ(w.height, c.height);
    EXPECT_EQ(w.left, 1000 + c.leftOffset);
    EXPECT_EQ(w.top, 600 + c.topOffset);
    EXPECT_EQ(w.Picture46.visible, c.face == Face::Mail);
    EXPECT_EQ(w.Picture34.visible, c.face == Face::Plan);
    EXPECT_EQ(w.Picture41.visible, c.face == Face::EquipmentList);
    EXPECT_EQ(w.Picture1.visible, c.face == Face::LocationList);
    EXPECT_FALSE(w.Command34.visible) << "help buttons hidden on this PC";
    EXPECT_TRUE(w.Command80.visible);
    EXPECT_FALSE(w.Label10.visible);
    EXPECT_FALSE(w.Label59.visible);
    EXPECT_EQ(state().callerMode, c.afterLoad);
    app->screens().dispatch([&] { app->screens().unload(store::window::searchAndMail); });
    app->screens().dispatch([&] { app->screens().unload(c.opener); });
  }
}

// Command4 appears for code 63 alone and takes the place at 1800, which moves the three buttons
// after it to 3480, 5160 and 6800. Code 66 uses the same moved places although Command4 is hidden,
// so only code 62 has the closed-up row 1800, 3480, 5160.
TEST_F(SearchWindowTest, TheEquipmentListButtonsSitByCode) {
  struct Case {
    int code;
    bool copy;
    // A copyLeft of -1 marks a row whose Command4 is hidden; its position is then not compared.
    int decide, copyLeft, filter, unfilter, close;
  } cases[] = {{62, false, 120, -1, 1800, 3480, 5160},
               {63, true, 120, 1800, 3480, 5160, 6800},
               {66, false, 120, -1, 3480, 5160, 6800}};
  addHistories(1);
  addMachines(1);
  writeShared({});
  start();
  openEntry();
  openLedger();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The window from the previous pass is still loaded, so from the second row on this also
    // relies on a different code causing a fresh load.
    SearchWindow& w = openSearch(c.code == 63 ? "Form1" : "form5", c.code);
    EXPECT_EQ(w.Command4.visible, c.copy);
    EXPECT_EQ(w.Command72.left, c.decide);
    if (c.copy) {
      EXPECT_EQ(w.Command4.left, c.copyLeft);
    }
    EXPECT_EQ(w.Command74.left, c.filter);
    EXPECT_EQ(w.Command71.left, c.unfilter);
    EXPECT_EQ(w.Command73.left, c.close);
  }
}

TEST_F(SearchWindowTest, AnUnknownCodeGivesTheBareCentredWindow) {
  writeShared({});
  start();
  SearchWindow& w = openSearch("", 0);
  EXPECT_EQ(w.face(), Face::None);
  EXPECT_EQ(w.caption, "メール送信先設定");
  for (auto* p : {&w.Picture46, &w.Picture34, &w.Picture24, &w.Picture41, &w.Picture1})
    EXPECT_FALSE(p->visible);
  EXPECT_EQ(w.left, (app->screens().screenWidth() - w.width) / 2);
}

TEST_F(SearchWindowTest, OpenedAgainForAnotherCodeItLoadsAfreshAndTheSameCodeKeepsIt) {
  addHistories(1);
  addMachines(3);
  writeShared({});
  start();
  auto& entry = openEntry();
  SearchWindow& first = openSearch("form5", 62);
  const auto firstLoad = first.loadNumber();
  run([](SearchWindow& w) { w.f5Grid9.click(2, 1); });
  // The same opening only brings it to the front: the clicked row stays.
  EXPECT_EQ(openSearch("form5", 62).loadNumber(), firstLoad);
  EXPECT_EQ(search().f5Grid9.row(), 2);
  // The same-work grid for its row 1: a new load, whose decision goes into that row.
  SearchWindow& again = openSearch("form5", 66, 1);
  EXPECT_NE(again.loadNumber(), firstLoad);
  EXPECT_EQ(again.openedFor().code, 66);
  // Three machines were added, so row 3 is M-3. Deciding closes the window and writes the choice
  // to row 1 of the entry's grid, the row given as the last argument of openSearch.
  run([](SearchWindow& w) {
    w.f5Grid9.setRow(3);
    w.Command72_Click();
  });
  EXPECT_FALSE(searchLoaded());
  EXPECT_EQ(entry.MSFlexGrid12.textMatrix(1, 1), "M-3");
  // The stored field carries a leading 0 before the machine number, while the grid cell shows M-3
  // alone.
  EXPECT_EQ(state().historyEntry[hf::sameWorkMachineNo1], "0M-3");
  EXPECT_EQ(store::cutAtNulAndTrim(state().historyEntry[hf::machineNo]), "M-1")
      << "the entry's own machine stays";
}

TEST_F(SearchWindowTest, TheExplanationsShowTheirLines) {
  addHistories(1);
  writeShared({});
  start();
  openEntry();
  openSearch("form5", 61);
  // The box is queued before the click because it comes up during the click. The test has no
  // EXPECT of its own: the title and text given here are the check.
  messages.expect(
      "登録確認",
      "メールアドレスは\r　クライアントパソコン毎に８個の宛名設定が可能です。\r"
      "　①個別設定 左□をクリックで個別宛名送信アドレス設定\r　②【全て選択】全送信アドレス設定を行います。\r"
      "　※メールアドレス編集は\r　　初期設定のメールアドレス編集で可能ですが\r"
      "　　この画面でもアドレス編集が可能です。\r　　アドレス枠をクリックすると編集画面となります。\r"
      "　　閉じるで送信画面に戻ります。");
  search().Command80.click();
}

}  // namespace
}  // namespace mail::testing
