// The column layouts of the import workbooks, the append choice of the history panel and the
// report-number option.
#include <gtest/gtest.h>

#include <string>

#include "import_fixture.h"

namespace import::testing {
namespace {

using ImportLayoutTest = ImportTest;

TEST_F(ImportLayoutTest, HistoryHeadingsPutTheMoneyAndMinuteColumnsInTheWorkbooksOrder) {
  ImportScreen& s = openWith();
  s.Command10.click();
  const screen::Grid& g = s.f10Grid1;
  EXPECT_EQ(g.cols(), 57);
  EXPECT_EQ(g.rows(), 21);
  EXPECT_EQ(g.textMatrix(0, 0), " No");
  EXPECT_EQ(g.textMatrix(0, 1), "発生年月日");
  EXPECT_EQ(g.textMatrix(0, 27), "発生年月日");
  EXPECT_EQ(g.textMatrix(0, 53), "工賃単価/Hr");
  EXPECT_EQ(g.textMatrix(0, 54), "作業賃計(\\)");
  EXPECT_EQ(g.textMatrix(0, 55), "停止時間分");
  EXPECT_EQ(g.textMatrix(0, 56), "作業時間分");
  EXPECT_EQ(g.colWidth(2), 3600);
  EXPECT_EQ(g.colWidth(13), 1800);
  EXPECT_EQ(g.colAlignment(16), screen::flexAlignRightCenter);
  EXPECT_EQ(g.colAlignment(55), screen::flexAlignCenterCenter);
  EXPECT_EQ(g.colAlignment(2), screen::flexAlignLeftCenter);
  EXPECT_EQ(g.rowHeight(5), 340);
}

TEST_F(ImportLayoutTest, ShortStopColumnShownOnlyForAnEntryWithShortStops) {
  struct Case {
    const char* count;
    int width;
  };
  ImportScreen& s = openWith();
  for (const Case& c : {Case{"0", 1}, Case{"", 1}, Case{"3", 1000}}) {
    SCOPED_TRACE(c.count);
    state().historyEntry[hf::shortStops] = c.count;
    s.Command10.click();
    EXPECT_EQ(s.f10Grid1.colWidth(22), c.width);
    s.Command39.click();
  }
}

TEST_F(ImportLayoutTest, RenamedCaptionsHeadTheLedgerAndHistoryColumns) {
  ImportScreen& s = openWith({{sh::machineNumberCaption, "設備番号"}});
  s.Command11.click();
  const screen::Grid& g = s.f10Grid1;
  EXPECT_EQ(g.cols(), 27);
  EXPECT_EQ(g.textMatrix(0, 1), "設備番号");
  EXPECT_EQ(g.textMatrix(0, 24), "ｶﾚﾝﾀﾞｰ有無");
  EXPECT_EQ(g.colWidth(24), 1200);  // kept from the history layout
  EXPECT_EQ(g.colWidth(10), 800);
  EXPECT_EQ(g.colAlignment(21), screen::flexAlignRightCenter);
  EXPECT_EQ(g.colAlignment(10), screen::flexAlignCenterCenter);
  s.Command38.click();
  s.Command10.click();
  EXPECT_EQ(g.textMatrix(0, 3), "設備番号");
}

TEST_F(ImportLayoutTest, CalendarPanelKeepsTheHeadingsOfTheLayoutBefore) {
  ImportScreen& s = openWith();
  s.Command33.click();  // right after the load: the history headings
  EXPECT_EQ(s.f10Grid1.textMatrix(0, 56), "作業時間分");
  s.Command41.click();
  s.Command11.click();
  s.Command38.click();
  s.Command33.click();
  const screen::Grid& g = s.f10Grid1;
  EXPECT_EQ(g.cols(), 57);
  EXPECT_EQ(g.textMatrix(0, 1), "機器番号");
  EXPECT_EQ(g.textMatrix(0, 26), "MTTR(分)");
  for (int c = 27; c <= 56; ++c) EXPECT_EQ(g.textMatrix(0, c), "") << c;
}

// The history import is not in this version: its bar's "追記", the first box a user meets there,
// says so at once and asks nothing (no question whether to delete the history file), and like
// the import button itself leaves every data file as it was. So do the steps of the ledger and
// calendar bars, which have no question before their import.
TEST_F(ImportLayoutTest, AStepThisVersionLacksSaysSoFirstAndAsksNothing) {
  addHistories(12);
  ImportScreen& s = openWith();
  const auto before = dataFiles();
  const struct {
    const char* what;
    screen::CommandButton& bar;
    screen::CommandButton& step;
    std::string importName;
    screen::CommandButton& close;
  } cases[] = {{"history append", s.Command10, s.Command55, "保全履歴インポート", s.Command39},
               {"history import", s.Command10, s.Command3, "保全履歴インポート", s.Command39},
               {"ledger import", s.Command11, s.Command1, "設備台帳インポート", s.Command38},
               {"calendar import", s.Command33, s.Command43, "カレンダーインポート", s.Command41}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.bar.click();
    const std::size_t shownBefore = messages.shown().size();
    messages.expect(std::string(store::title::notice), text::importNotBuiltNotice(c.importName));
    c.step.click();
    EXPECT_EQ(messages.shown().size(), shownBefore + 1) << "the notice is the first and only box";
    EXPECT_EQ(s.Command55.backColor, kPaleBlue);
    EXPECT_EQ(dataFiles(), before);  // nothing is deleted or written
    c.close.click();
  }
  EXPECT_EQ(text::importNotBuiltNotice("保全履歴インポート"),
            "保全履歴インポートはこの版では使用できません。\r　データは読み込まず、登録済みのデータも変更しま"
            "せん。");
}

TEST_F(ImportLayoutTest, ReportNumberOptionFlipsWithItsMessages) {
  openWith();
  messages.expect(
      "登録確認",
      "報告書番号は発生年月日に依存しているため\r履歴データ全体の発生年月日を変更してインポートを行う\r"
      "報告書番号変更 有り　");
  run([](ImportScreen& s) { s.toggleReportNumberChange(); });
  EXPECT_EQ(screen().reportNoStep(), 1);
  EXPECT_EQ(screen().reportNoSwitchColour(), 0x0000FFu);
  messages.expect(
      "登録確認",
      "報告書番号は発生年月日に依存しているため\r履歴データ全体の発生年月日を変更しないでインポートを行う\r"
      "報告書番号変更 無し");
  run([](ImportScreen& s) { s.toggleReportNumberChange(); });
  EXPECT_EQ(screen().reportNoStep(), 0);
  EXPECT_EQ(screen().reportNoSwitchColour(), 0xFFFFFFu);
}

}  // namespace
}  // namespace import::testing
