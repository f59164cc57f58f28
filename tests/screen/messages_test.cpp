#include "screen/messages.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/file_lock.h"
#include "support/scripted_messages_check.h"
#include "support/temp_folder.h"

namespace {

using screen::Buttons;
using screen::ScriptedMessages;

TEST(ScriptedMessagesTest, PlannedBoxesGetTheirAnswersInOrder) {
  ScriptedMessages m;
  m.expect("登録確認", "登録しますか？", screen::vbNo);
  m.expect("確認", "終了", screen::vbOK);
  EXPECT_EQ(m.show("登録しますか？", Buttons::YesNo, "登録確認"), screen::vbNo);
  EXPECT_EQ(m.show("終了", Buttons::OK, "確認"), screen::vbOK);
  m.finish();
  EXPECT_TRUE(m.mismatches().empty());
  ASSERT_EQ(m.shown().size(), 2u);
  EXPECT_EQ(m.shown()[0].answer, screen::vbNo);
}

TEST(ScriptedMessagesTest, AWrongTextIsReportedAsAReadableDiff) {
  ScriptedMessages m;
  std::vector<std::string> reported;
  m.onMismatch = [&](const std::string& r) { reported.push_back(r); };
  m.expect("異常確認", "ファイルエラー\r終了します", screen::vbOK);
  m.show("ファイルエラー\r\n終了します", Buttons::OK, "異常確認");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0],
            "message box 1 differs from the script:\n"
            "  expected: title \"異常確認\", OK, text \"ファイルエラー\\r終了します\"\n"
            "  shown:    title \"異常確認\", OK, text \"ファイルエラー\\r\\n終了します\"\n"
            "  text first difference at byte 22: expected \"終了します\", got \"\\n終了します\"");
}

TEST(ScriptedMessagesTest, UnexpectedMissingAndWrongButtonBoxesAreMismatches) {
  ScriptedMessages m;
  m.expect("登録確認", "削除しますか？", screen::vbYes);
  m.expect("確認", "完了", screen::vbOK);
  // Shown as an OK box although a Yes/No question was planned: no Yes is given.
  EXPECT_EQ(m.show("削除しますか？", Buttons::OK, "登録確認"), screen::vbOK);
  m.finish();  // "完了" never came
  EXPECT_EQ(m.show("余分", Buttons::YesNo, "確認"), screen::vbNo);
  ASSERT_EQ(m.mismatches().size(), 3u);
  EXPECT_NE(m.mismatches()[0].find("expected: title \"登録確認\", Yes/No"), std::string::npos);
  EXPECT_EQ(m.mismatches()[1], "expected message box was not shown: title \"確認\", text \"完了\"");
  EXPECT_EQ(m.mismatches()[2].rfind("message box 2 was not expected:", 0), 0u);
}

// A box shown while this thread holds the update lock fails the test that shows it, planned or
// not, so that no step comes back to keep every other PC waiting on a user; the same box once the
// lock is let go passes.
TEST(ScriptedMessagesTest, ABoxShownUnderTheUpdateLockFailsTheTest) {
  testsupport::TempFolder folder;
  ScriptedMessages m;
  m.expect("保全履歴管理確認", "登録していません。", screen::vbOK);
  m.expect("保全履歴管理確認", "登録していません。", screen::vbOK);
  {
    testsupport::ScriptedMessagesCheck check(m);
    {
      const platform::UpdateLock lock(folder.file("update.lock"));
      EXPECT_NONFATAL_FAILURE(m.show("登録していません。", Buttons::OK, "保全履歴管理確認"),
                              "was shown while this PC held the update lock");
    }
    m.show("登録していません。", Buttons::OK, "保全履歴管理確認");
  }
  ASSERT_EQ(m.mismatches().size(), 1u);
  EXPECT_EQ(m.mismatches()[0].rfind("message box 1 ", 0), 0u);
}

}  // namespace
