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

TEST_F(ImportLayoutTest, AppendQuestionCountsTheHistoryAndKeepsOnlyTheChoice) {
  struct Case {
    int records;
    int answer;
    int state;
    screen::Color colour;
  };
  EXPECT_EQ(text::appendQuestion(0),
            " 0件　の保全履歴が登録されています。 \r保全履歴を追加登録しますか？\r"
            "はい　＝追記釦ピンク  0件に追加登録されます。\r"
            "いいえ＝追記釦通常色　既設Ma保全履歴.datを削除し最初から登録されます。　  \r"
            "※上記設定で後は通常の保全履歴インポート操作でインポートを行います。 ");
  for (const Case& c : {Case{0, screen::vbYes, 1, kRest}, Case{0, screen::vbNo, 0, kPaleBlue},
                        Case{12, screen::vbYes, 1, kRest}, Case{12, screen::vbNo, 0, kPaleBlue}}) {
    SCOPED_TRACE(::testing::Message() << c.records << " " << c.answer);
    platform::writeWholeFile(historyPath(), "");  // the count's opening would create it
    addHistories(c.records);
    ImportScreen& s = openWith();
    const auto before = dataFiles();
    s.Command10.click();
    messages.expect("登録確認", text::appendQuestion(c.records), c.answer);
    s.Command55.click();
    EXPECT_EQ(s.folderState(), c.state);
    EXPECT_EQ(s.Command55.backColor, c.colour);
    EXPECT_EQ(dataFiles(), before);  // nothing is deleted or written
  }
  // Yes, then No: back to start anew.
  ImportScreen& s = reopen();
  s.Command10.click();
  messages.expect("登録確認", text::appendQuestion(12), screen::vbYes);
  s.Command55.click();
  messages.expect("登録確認", text::appendQuestion(12), screen::vbNo);
  s.Command55.click();
  EXPECT_EQ(s.folderState(), 0);
  EXPECT_EQ(s.Command55.backColor, kPaleBlue);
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
