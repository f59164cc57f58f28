/*
 * Exercises checks that read and write the shared program state: each test fills state fields,
 * scripts the box it expects together with its answer, calls one check through cx and reads the
 * outcome back from state. The outcome lands in general-purpose fields such as lookupStatus,
 * distinctCount, specLabelBase and keyWord, so inputs are set again before each call. The caption
 * reset also goes through the shared settings file, where a second ProgramState plays another PC
 * working on the same data folder.
 */
#include "store/field_checks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "screen/form.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_files.h"
#include "store/shared_messages.h"
#include "store_fixture.h"

namespace store {
namespace {

class FieldChecksTest : public testing::StoreTest {};

// A number is four capital half-width letters followed by digits. Blanks pass in either half, as
// in "A B 1 2 ", and so does a wholly blank number. Lower case and full-width characters are
// refused although they look alike on screen.
TEST_F(FieldChecksTest, MachineNumberFormat) {
  state.sharedSettings[shared::machineNumberCaption] = "機番";
  const std::string letters = "機番 の最初の4桁の英文字構成が違います。";
  const std::string digits = "機番 の5桁目からの数字構成が違います。";
  const struct {
    const char* no;
    // The references to the "" temporaries stay valid because brace-initialising the array extends
    // those temporaries to its own lifetime.
    const std::string& message;  // empty: none
  } cases[] = {
      {"ABCD1234", ""},      {"        ", ""},     {"A B 1 2 ", ""},       {"abcd1234", letters},
      {"AB001234", letters}, {"ABCD12X4", digits}, {"ＡBCD1234", letters}, {"ABCD123４", digits},
  };
  for (const auto& c : cases) {
    state.keyWord = c.no;
    if (!c.message.empty()) rt.expect(std::string(title::notice), c.message);
    checkMachineNoFormat(cx);
    EXPECT_EQ(state.lookupStatus, c.message.empty() ? 0 : 1) << c.no;
  }
  // Both halves wrong: only the digits message.
  state.keyWord = "abcdWXYZ";
  rt.expect(std::string(title::notice), digits);
  checkMachineNoFormat(cx);
  EXPECT_EQ(state.lookupStatus, 1);
}

// Answering No must leave both the captions in memory and the disk untouched, so no settings file
// may exist yet at that point.
TEST_F(FieldChecksTest, RestoreDefaultItemNames) {
  const std::string question =
      "ORVA設備管理システムの\r　項目名称を初期名称に戻します。\r　はい（初期名称書き換え）　　いいえ（現状維"
      "持）";
  state.sharedSettings[shared::locationLevel1Caption] = "工場";
  rt.expect(std::string(title::confirm), question, screen::vbNo);
  restoreDefaultItemNames(cx);
  EXPECT_EQ(state.sharedSettings[shared::locationLevel1Caption], "工場");
  EXPECT_FALSE(std::filesystem::exists(dataFolder + std::string(fileName::sharedSettings)));

  // Puts a file in place for the second PC to read. After that PC saves its stop flag, this PC's
  // table in memory is out of date, so a restore that wrote the whole table back would lose the
  // "1" checked at the end.
  writeSharedSettingsFile(state);
  ProgramState otherPc;  // stops all clients after this PC read the table
  otherPc.dataFolder = dataFolder;
  readSharedSettingsFile(otherPc);
  otherPc.sharedSettings[shared::stopAllClients] = "1";
  writeSharedSettingsFile(otherPc);
  rt.expect(std::string(title::confirm), question, screen::vbYes);
  restoreDefaultItemNames(cx);
  EXPECT_EQ(kDefaultItemNames.size(), 39u);
  // Saved: the save trims every value, the leading blank of " 工場名" too, and a fresh table
  // reads the defaults back.
  EXPECT_EQ(state.sharedSettings[shared::locationLevel1Caption], "工場名");
  ProgramState other;
  other.dataFolder = dataFolder;
  readSharedSettingsFile(other);
  EXPECT_EQ(other.sharedSettings[shared::subjectCaption], "件 名");
  EXPECT_EQ(other.sharedSettings[shared::actionDetailCaption], "処置対策詳細");
  EXPECT_EQ(other.sharedSettings[shared::equipmentMakerCaption], "設備ﾒｰｶｰ");
  EXPECT_EQ(other.sharedSettings[shared::causeHardCaption], "原因(ハ-ド)");
  EXPECT_EQ(other.sharedSettings[shared::workTimeCaption], "作業時間") << "no caption is left empty";
  EXPECT_EQ(other.sharedSettings[shared::stopAllClients], "1") << "another PC's entry was set back";
}

// An entry matches when, once trimmed, it equals "0" followed by the machine number. Six grid rows
// give five slots, so fields 78 to 82 are searched and 83 is ignored.
TEST_F(FieldChecksTest, LedgerMachineInSameWorkList) {
  screen::Form form5{"form5"};
  screen::Grid msFlexGrid12{form5, "MSFlexGrid12"};
  msFlexGrid12.setRows(6);  // five slots
  state.ledgerRecord.setField(ledgerField::machineNo, "AB001234");
  const struct {
    int field;
    const char* entry;
    int found;
  } cases[] = {
      {78, "0AB001234", 1}, {82, "0AB001234", 1}, {83, "0AB001234", 0},  // slot 6 is beyond the grid
      {78, "AB001234", 0},  {78, "", 0},          {78, " 0AB001234 ", 1},
  };
  for (const auto& c : cases) {
    for (int k = 78; k <= 87; ++k) state.historyEntry[k].clear();
    state.historyEntry[c.field] = c.entry;
    // Neither 0 nor 1, so a call that left the count alone would fail in both kinds of case.
    state.distinctCount = 7;
    isLedgerMachineInSameWorkList(cx, msFlexGrid12);
    EXPECT_EQ(state.distinctCount, c.found) << c.field << " " << c.entry;
  }
}

// The base is 96 plus 8 for each place in list 7: the third job type gives 96 + 2 * 8 = 112. The
// fifth entry is not matched although it is in the list; it shares base 120 with the fourth, and
// the keyword changed to その他 tells the two apart.
TEST_F(FieldChecksTest, DetailSpecTemplateByJobType) {
  const char* jobTypes[] = {"電気", "機械", "計装", "建築", "配管"};
  for (int k = 1; k <= 5; ++k) state.listText(7, k) = jobTypes[k - 1];
  const struct {
    const char* word;
    int base;
    const char* wordAfter;
  } cases[] = {{"電気", 96, "電気"},  {"機械", 104, "機械"},   {"計装", 112, "計装"},
               {"建築", 120, "建築"}, {"配管", 120, "その他"}, {"", 120, "その他"}};
  for (const auto& c : cases) {
    state.keyWord = c.word;
    selectDetailSpecTemplate(cx);
    EXPECT_EQ(state.specLabelBase, c.base) << c.word;
    EXPECT_EQ(state.keyWord, c.wordAfter);
  }
}

}  // namespace
}  // namespace store
