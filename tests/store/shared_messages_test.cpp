/*
 * Checks the shared message boxes by running each show function against the fixture's context,
 * with the expected title and text registered beforehand. Single boxes are compared with literals
 * spelled out here, blanks and carriage returns included. The help series take their expected
 * texts from the msg builders, so only their headings, box counts and one caption are pinned by
 * literals.
 */
#include "store/shared_messages.h"

#include <gtest/gtest.h>

#include "store/messages.h"
#include "store_fixture.h"

namespace store {
namespace {

class SharedMessagesTest : public testing::StoreTest {};

TEST_F(SharedMessagesTest, SingleBoxesHaveTheirExactTextAndTitle) {
  // The cases below hold references to these strings, so they must outlive the array.
  const std::string historyCheck(title::historyCheck), confirm(title::confirm);
  const struct {
    void (*show)(const Context&);
    const std::string& title;
    const char* text;
  } cases[] = {
      {msgWorkItemRequired, historyCheck, "  作業項目が入力されてないと登録できません。　　　"},
      {msgNoHistoryData, historyCheck, "　　  保全履歴データがありません。　　　　"},
      {msgDataNotSet, historyCheck, " データが正く設定されてません。　　　　"},
      {msgDuplicateCalendarItem, confirm,
       "　カレンダーの作業項目は同一語句項目は登録できません。　\r 　同項目が必要であれば作業項目の語句を\r "
       "　少し変えて作業項目を追加し行ってください。     "},
      {msgCannotInvestigate, confirm,
       " 機器番号か作業項目が不明でMTTR MTBF \r　過去の故障件数を調査できません。　　確認を！　"},
      {msgCalendarShrinkHelp, confirm,
       " 縮小は上部　年月枠をｸﾘｯｸし "
       "　＜　をｸﾘｯｸすると縮小できます。　戻しは　＞　で初期表示に戻ります\r　尚この操作は繰り返し実行できま"
       "す。　"},
      {msgMailFailure, confirm,
       "メール送信機能異常です。\r　①当ソフトはMicrosoft製OutLookアカウント設定が必須です。 "
       "\r　　Microsoft製OutLookを確認してください."
       "。\r　②ソフト使用中の発生はメールアドレス間違い有無含め確認 　"},
      {msgAutoCalculatedField, confirm, "　自動計算枠または自動集計枠です！"},
  };
  for (const auto& c : cases) {
    rt.expect(c.title, c.text);
    c.show(cx);
  }
  // The expectations carry only title and text, so the buttons are checked afterwards on the
  // recorded boxes.
  for (const auto& box : rt.shown) EXPECT_EQ(box.buttons, screen::Buttons::OK);
}

TEST_F(SharedMessagesTest, HelpSeriesShowEachBoxInTurn) {
  const auto calendar = msg::calendarHelp();
  // Stops the test here on another count, since the loop indexes the six headings by box number.
  ASSERT_EQ(calendar.size(), 6u);
  const char* headings[] = {"ORVAシステムの特筆機能、カレンダー管理",
                            "ORVAシステムの特筆機能、カレンダー管理",
                            "ORVAシステムの特筆機能、カレンダー管理",
                            "カレンダー反映（登録）",
                            "カレンダー反映（登録）",
                            "カレンダー任意操作"};
  for (std::size_t i = 0; i < calendar.size(); ++i) {
    // The heading is the text before the first carriage return; "A\rB" gives "A", and a text
    // without one is compared whole.
    EXPECT_EQ(calendar[i].text.substr(0, calendar[i].text.find('\r')), headings[i]);
    rt.expect(std::string(title::confirm), calendar[i].text);
  }
  showCalendarHelp(cx);

  // showInvestigationHelp gets only the context, so the caption set here must equal the one passed
  // to the builder for the texts to match.
  state.sharedSettings[shared::machineNumberCaption] = "設備番号";
  const auto survey = msg::investigationHelp("設備番号");
  ASSERT_EQ(survey.size(), 3u);
  EXPECT_EQ(survey[0].text.substr(0, survey[0].text.find('\r')), "【 調　査 】  　　");
  EXPECT_NE(survey[0].text.find("設備番号"), std::string::npos);
  EXPECT_EQ(survey[1].text.substr(0, survey[1].text.find('\r')), "④故障件数：設備台帳の同一全保全履歴の");
  EXPECT_EQ(survey[2].text.substr(0, survey[2].text.find('\r')),
            " ※設備管理の基本：故障発生時いかに早く、その設備の");
  for (const auto& box : survey) rt.expect(std::string(title::confirm), box.text);
  showInvestigationHelp(cx);
}

}  // namespace
}  // namespace store
