// Registering an item list: the bytes of its file and its count in the shared file, another
// PC's newer entries kept, a list the store could not load, a write that fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "settings/settings_texts.h"
#include "settings_fixture.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/paths.h"
#include "support/child_processes.h"
#include "support/pc_run.h"

namespace settings::testing {
namespace {

class ListRegistrationTest : public SettingsTest {
 protected:
  ~ListRegistrationTest() override { platform::testing::clearFaults(); }
};

TEST_F(ListRegistrationTest, WritesTheListAndItsCountKeepingWhatAnotherPcSavedMeanwhile) {
  prepare({}, {{cl::adminRights, "1"}});
  InitialSettingsScreen& w = open();
  w.Command39.click();  // a switch changed on the panel goes with the list's count
  messages.expect("登録確認", joinLines(text::qOccurrenceOff), screen::vbYes);
  w.Label36.click();
  w.Command31.click();
  typeInto(w, 3, 2, "定期点検");  // into the closing entry: the list grows by one

  testsupport::PcRun other(root.path(), 2, dataFolder, clock);
  ASSERT_TRUE(store::updateSharedSettings(other.app().context(), [](store::SharedSettings& t) {
    t[sh::stopAllClients] = "1";
    t[sh::locationLevel2Caption] = "ライン名";
  }));
  other.expectNoMessage();

  w.Command3.click();
  EXPECT_EQ(platform::readWholeFile(listPath(16)),
            platform::toCp932(",\"故障修理\"\r\n,\"ちょこ停\"\r\n,\"定期点検\"\r\n,\"\"\r\n"));
  EXPECT_EQ(rawSharedEntry(sh::itemListCount(16)), "4");
  EXPECT_EQ(rawSharedEntry(sh::stopAllClients), "1");
  EXPECT_EQ(rawSharedEntry(sh::locationLevel2Caption), "ライン名");
  EXPECT_EQ(rawSharedEntry(sh::occurrenceTimeCapture), "0");
  EXPECT_EQ(w.Label7.backColor, kRed);
  EXPECT_EQ(w.noticeNumber(), 1u);  // said without a box
  EXPECT_EQ(w.notice(), store::notice::registered);
  EXPECT_EQ(state().modifiedFlag, 0);
  EXPECT_TRUE(w.editedLists.empty());
  EXPECT_EQ(w.sf1Grid.rows(), 5);  // the closing entry the file now has

  // The words reach the pick lists of the other screens: a new load reads them.
  state().currentListNo = 16;
  ASSERT_TRUE(store::loadItemList(state()));
  EXPECT_EQ(state().listText(16, 3), "定期点検");
}

// A count no list can have ("-5", "9E99", "1.5") is taken from the list file, as a load takes
// every count: the editor and the pick lists show the list, and it registers.
TEST_F(ListRegistrationTest, ACountOutOfRangeIsTakenFromTheListFile) {
  for (const char* count : {"-5", "9E99", "1.5", "abc"}) {
    SCOPED_TRACE(count);
    prepare();
    writeList(16, {{"", "故障修理"}, {"", "ちょこ停"}});
    ASSERT_TRUE(store::updateSharedSettings(
        app->context(), [&](store::SharedSettings& t) { t[sh::itemListCount(16)] = count; }));
    InitialSettingsScreen& w = open();
    EXPECT_EQ(rawSharedEntry(sh::itemListCount(16)), "3") << "the load stores the file's count";
    w.Command31.click();
    EXPECT_EQ(gridWords(w), (std::vector<std::string>{"故障修理", "ちょこ停", ""}));
    typeInto(w, 3, 2, "定期点検");
    w.Command3.click();
    EXPECT_EQ(platform::readWholeFile(listPath(16)),
              platform::toCp932(",\"故障修理\"\r\n,\"ちょこ停\"\r\n,\"定期点検\"\r\n,\"\"\r\n"));
    EXPECT_EQ(rawSharedEntry(sh::itemListCount(16)), "4");
    EXPECT_EQ(w.notice(), store::notice::registered);
    // A count another PC stored out of range after the load: the pick lists go by the list held.
    state().sharedSettings[sh::itemListCount(16)] = count;
    EXPECT_EQ(store::itemListCount(state(), 16), 4);
  }
}

// A count the list's file corrects while another PC's step holds the lock: the opening waits for
// nobody, tells nothing and shows the list as its file holds it; the count is stored by a later
// opening once the lock is free.
TEST_F(ListRegistrationTest, ACountToCorrectUnderAnotherPcsHoldIsLeftToALaterOpeningWithoutAWait) {
  prepare();
  writeList(16, {{"", "故障修理"}, {"", "ちょこ停"}});
  ASSERT_TRUE(store::updateSharedSettings(app->context(),
                                          [](store::SharedSettings& t) { t[sh::itemListCount(16)] = "5"; }));
  std::vector<std::string> waitWords;
  app->screens().onLockWaitChanged = [&] { waitWords.push_back(app->screens().lockWaitWord()); };
  {
    const testsupport::UpdateLockWait wait(300);
    const testsupport::UpdateLockHeldElsewhere otherPc(store::updateLockPath(state()));
    InitialSettingsScreen& w = open();  // no box: an unplanned one fails the test
    w.Command31.click();
    EXPECT_EQ(gridWords(w), (std::vector<std::string>{"故障修理", "ちょこ停", ""}));
    EXPECT_EQ(store::itemListCount(state(), 16), 3);
    EXPECT_EQ(rawSharedEntry(sh::itemListCount(16)), "5") << "nothing stored under another PC's hold";
  }
  EXPECT_TRUE(waitWords.empty()) << "the opening waited for the other PC";

  open();
  EXPECT_EQ(rawSharedEntry(sh::itemListCount(16)), "3") << "a later opening stores the file's count";
  EXPECT_TRUE(waitWords.empty());
}

TEST_F(ListRegistrationTest, CodesAndWordsNobodyChangedKeepTheirBytes) {
  prepare();
  platform::writeWholeFile(listPath(3), platform::toCp932("12,\" 第一 \"\r\n\"A\",\"第二\"\r\n,\"\"\r\n"));
  InitialSettingsScreen& w = open();
  w.Command9.click();
  typeInto(w, 2, 2, "第二改");
  w.Command3.click();
  EXPECT_EQ(listFileText(3), "12,\" 第一 \"\r\n\"A\",\"第二改\"\r\n,\"\"\r\n");
}

TEST_F(ListRegistrationTest, AListTheStoreCouldNotLoadIsNeverSavedOver) {
  prepare();
  const std::string bytes = platform::toCp932(",\"a\"\r\n,\"\"\r\n,\"b\"\r\n");
  platform::writeWholeFile(listPath(20), bytes);
  InitialSettingsScreen& w = open();
  w.Command22.click();
  EXPECT_EQ(gridWords(w), (std::vector<std::string>{"a", ""}));  // shown all the same
  typeInto(w, 2, 2, "c");
  messages.expect("登録確認",
                  " 項目リストのファイルが読み込めなかったため登録できません。\r"
                  "　データフォルダーのMas***.datファイルを確認してください。");
  w.Command3.click();
  EXPECT_EQ(platform::readWholeFile(listPath(20)), bytes);
  EXPECT_EQ(w.Label7.backColor, kAtRest);
  EXPECT_EQ(w.editedLists.count(20), 1u);
  EXPECT_EQ(state().modifiedFlag, 1);
}

// The list is written beside its file, then its count stored, then the list renamed into place:
// whichever step fails, the list file and the shared file keep every byte they had.
TEST_F(ListRegistrationTest, AFailedWriteIsToldAndTheListStaysUnregistered) {
  using platform::testing::FaultOp;
  struct Case {
    const char* step;
    FaultOp op;
    int nth;
    bool count;  // the shared settings failed, not the list's file: the table names that file
  } cases[] = {
      {"the list's write", FaultOp::Write, 1, false},   {"the list's flush", FaultOp::Fsync, 1, false},
      {"the count's write", FaultOp::Write, 2, true},   {"the count's flush", FaultOp::Fsync, 2, true},
      {"the count's rename", FaultOp::Rename, 1, true}, {"the list's rename", FaultOp::Rename, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    prepare();
    writeList(20, {{"", "異音"}});
    const std::string before = platform::readWholeFile(listPath(20));
    InitialSettingsScreen& w = open();
    w.Command22.click();
    const std::string sharedBefore =
        platform::readWholeFile(dataFolder + std::string(store::fileName::sharedSettings));
    typeInto(w, 1, 2, "振動");
    // A failure no kind of the failure table names (a full disk is told as that, by the table).
    platform::testing::failNth(c.op, c.nth, EINVAL);
    if (c.count)
      messages.expect("確認", store::msg::readFailed(store::msg::itemListStoreStep, store::fileName::sharedSettings));
    else
      messages.expect("登録確認",
                      " 項目リストのファイルに書き込めなかったため登録できません。\r"
                      "　データフォルダーを確認して、もう一度登録してください。");
    w.Command3.click();
    platform::testing::clearFaults();
    EXPECT_EQ(platform::readWholeFile(listPath(20)), before);
    EXPECT_EQ(platform::readWholeFile(dataFolder + std::string(store::fileName::sharedSettings)),
              sharedBefore);
    EXPECT_EQ(platform::listFolder(dataFolder, ".*"), std::vector<std::string>{}) << "a staged file was left";
    EXPECT_EQ(gridWords(w), (std::vector<std::string>{"振動", ""}));
    EXPECT_EQ(w.Label7.backColor, kAtRest);
    EXPECT_EQ(w.noticeNumber(), 0u);  // the box told it, and nothing says otherwise
    EXPECT_EQ(w.editedLists.count(20), 1u);

    // Leaving asks, and a Yes now registers it.
    messages.expect("登録確認", "データ変更を登録しますか？", screen::vbYes);
    w.Command5.click();
    EXPECT_EQ(listFileText(20), ",\"振動\"\r\n,\"\"\r\n");
  }
}

}  // namespace
}  // namespace settings::testing
