// The machine specification panel: it opens only for a stored record whose machine is in the
// ledger, edits captions (saved for every PC on Yes) and values, and "登　録" writes the values
// into the ledger record the panel was opened on, even after a repaint loaded another machine,
// and refuses when that record no longer belongs to the machine.
#include <gtest/gtest.h>

#include <string>

#include "history_fixture.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "support/failing_steps.h"

namespace history::testing {
namespace {

class SpecPanel : public HistoryScreenTest {
 protected:
  // Ledger: M-1 (record 1), M-2 (record 2); history: record 1 on M-1, record 2 on M-2.
  HistoryEntryScreen& openOnFirstMachine() {
    writeShared({{sh::detailSpecRegistration, "1"}});
    addLedger("M-1", {{lf::detailSpec1, "旧仕様1"}, {lf::detailSpec8, "旧仕様8"}});
    addLedger("M-2", {{lf::detailSpec1, "別機仕様"}});
    addHistory({{hf::subject, "点検"}, {hf::machineNo, "M-1"}});
    addHistory({{hf::subject, "修理"}, {hf::machineNo, "M-2"}});
    start();
    HistoryEntryScreen& f = open(81, 1);
    f.Command62.click();
    return f;
  }
  void type(screen::TextBox& t, const std::string& text) {
    t.userEdit(text);
    t.typeKey(kEnter);
  }
};

TEST_F(SpecPanel, WritesTheRecordItWasOpenedOnAfterARepaintToAnotherMachine) {
  HistoryEntryScreen& f = openOnFirstMachine();
  ASSERT_TRUE(f.Picture38.visible);
  EXPECT_EQ(f.MSFlexGrid11.textMatrix(0, 1), "旧仕様1");
  EXPECT_EQ(f.MSFlexGrid11.textMatrix(3, 3), "旧仕様8");
  const std::string first = ledgerRecordBytes(1), second = ledgerRecordBytes(2);

  f.MSFlexGrid11.click(0, 1);
  ASSERT_TRUE(f.Text7.visible);
  EXPECT_EQ(f.Text7.text(), "旧仕様1");
  type(f.Text7, "新仕様1");
  EXPECT_EQ(f.MSFlexGrid11.textMatrix(0, 1), "新仕様1");
  f.MSFlexGrid11.click(3, 3);
  type(f.Text7, "");

  // Another machine comes onto the page; the painter reloads the shared ledger buffer with it.
  run([&](HistoryEntryScreen& s) {
    state().historyEntry[hf::machineNo] = "M-2";
    s.showHistoryEntry();
  });
  ASSERT_EQ(state().ledgerRecord.field(lf::machineNo), "M-2");

  messages.expect(kConfirm, "M-1 の設備詳細仕様を設備台帳に登録しました。");
  f.Command63.click();

  const store::LedgerRecord written = ledgerAt(1);
  EXPECT_EQ(written.field(lf::machineNo), "M-1");
  EXPECT_EQ(written.field(lf::detailSpec1), "新仕様1");
  EXPECT_EQ(written.field(lf::detailSpec8), "");
  // Only the eight values changed in record 1; record 2 is untouched.
  std::string expected = first;
  const std::size_t from = store::LedgerRecord::fieldOffset(lf::detailSpec1);
  const std::size_t width = 8 * store::LedgerRecord::kFieldWidth;
  expected.replace(from, width, written.bytes().substr(from, width));
  EXPECT_EQ(ledgerRecordBytes(1), expected);
  EXPECT_EQ(ledgerRecordBytes(2), second);
}

TEST_F(SpecPanel, RefusesWhenTheRecordNoLongerBelongsToTheMachine) {
  HistoryEntryScreen& f = openOnFirstMachine();
  f.MSFlexGrid11.click(0, 1);
  type(f.Text7, "新仕様1");
  // Another PC re-sorted the ledger meanwhile: record 1 is now another machine.
  store::LedgerRecord other;
  other.setField(lf::machineNo, "M-9");
  other.setField(lf::detailSpec1, "M-9の仕様");
  {
    platform::RecordFile file;
    file.open(ledgerPath(), store::LedgerRecord::kLength);
    file.write(1, other.bytes());
  }
  const std::string S = state().sharedSettings[sh::machineNumberCaption];
  messages.expect("設備台帳確認", "設備台帳の1件目は" + S +
                                      " M-1 "
                                      "の設備ではなくなっています。\r　詳細仕様は登録されていません。\r　機器"
                                      "詳細仕様を開き直してください。");
  f.Command63.click();
  EXPECT_EQ(ledgerRecordBytes(1), std::string(other.bytes()));
}

// A registration whose write went while another PC took this PC's hold over is registered: told
// with its page in place of the success, and the panel's next registration compares what this PC
// wrote, so it is not refused as another PC's change.
TEST_F(SpecPanel, ARegistrationWrittenAfterItsHoldWasLostIsToldAndTheNextOneGoesOn) {
  HistoryEntryScreen& f = openOnFirstMachine();
  f.MSFlexGrid11.click(0, 1);
  type(f.Text7, "新仕様1");
  messages.expect(std::string(store::title::notice), store::msg::holdLostAfterWrite(store::fileName::ledger, 1));
  {
    const testsupport::HoldTakenOverRightAfterWrite takenOver(dataFolder, ledgerPath());
    f.Command63.click();
    EXPECT_TRUE(takenOver.took());
  }
  messages.finish();
  EXPECT_EQ(ledgerAt(1).field(lf::detailSpec1), "新仕様1");

  f.MSFlexGrid11.click(0, 1);
  type(f.Text7, "新仕様1改");
  messages.expect(kConfirm, "M-1 の設備詳細仕様を設備台帳に登録しました。");
  f.Command63.click();
  messages.finish();
  EXPECT_EQ(ledgerAt(1).field(lf::detailSpec1), "新仕様1改");
}

// Another PC corrects record 1 while the panel is open: a change to another field stays under the
// panel's values; a change to a detail value the panel would overwrite refuses the registration.
TEST_F(SpecPanel, KeepsWhatAnotherPcStoredInTheRecordMeanwhile) {
  HistoryEntryScreen& f = openOnFirstMachine();
  const auto otherPcSets = [&](int field, const std::string& value) {
    store::LedgerRecord other = ledgerAt(1);
    other.setField(field, value);
    platform::RecordFile file;
    file.open(ledgerPath(), store::LedgerRecord::kLength);
    file.write(1, other.bytes());
  };
  f.MSFlexGrid11.click(0, 1);
  type(f.Text7, "新仕様1");
  otherPcSets(lf::factoryName, "他PCの工場");
  messages.expect(kConfirm, "M-1 の設備詳細仕様を設備台帳に登録しました。");
  f.Command63.click();
  EXPECT_EQ(ledgerAt(1).field(lf::factoryName), "他PCの工場");
  EXPECT_EQ(ledgerAt(1).field(lf::detailSpec1), "新仕様1");

  f.MSFlexGrid11.click(0, 1);
  type(f.Text7, "新仕様1改");
  otherPcSets(lf::detailSpec8, "他PCの仕様8");
  const std::string before = ledgerRecordBytes(1);
  messages.expect("設備台帳確認",
                  "設備台帳の1件目の詳細仕様は、開いた後に他のPCで変更されました。\r"
                  "　詳細仕様は登録されていません。\r　機器詳細仕様を開き直してください。");
  f.Command63.click();
  EXPECT_EQ(ledgerRecordBytes(1), before);
  EXPECT_EQ(f.MSFlexGrid11.textMatrix(0, 1), "新仕様1改");  // the edit stays on the panel
}

// Another PC's sort register moves the machine to another record number while the panel is open:
// the registration finds another machine at the number it looked up, and writes nothing.
TEST_F(SpecPanel, AMachineMovedByAnotherPcsSortIsNotWrittenOverAnotherMachine) {
  HistoryEntryScreen& f = openOnFirstMachine();
  const std::string S = state().sharedSettings[sh::machineNumberCaption];
  f.MSFlexGrid11.click(0, 1);
  type(f.Text7, "新仕様1");
  {
    // The other PC's register: M-2 first now.
    const std::string m1 = ledgerRecordBytes(1), m2 = ledgerRecordBytes(2);
    platform::writeWholeFile(ledgerPath() + ".new", m2 + m1);
    platform::keepBackup(ledgerPath(), ledgerPath() + ".bak");
    platform::renameFile(ledgerPath() + ".new", ledgerPath());
  }
  const std::string sorted = platform::readWholeFile(ledgerPath());
  messages.expect("設備台帳確認",
                  "設備台帳の1件目は" + S +
                      " M-1 の設備ではなくなっています。\r"
                      "　詳細仕様は登録されていません。\r　機器詳細仕様を開き直してください。");
  f.Command63.click();
  EXPECT_EQ(platform::readWholeFile(ledgerPath()), sorted);
}

TEST_F(SpecPanel, EnterMovesThroughTheValueCellsAndWrapsToTheFirst) {
  HistoryEntryScreen& f = openOnFirstMachine();
  struct Case {
    int row, col, nextRow, nextCol, left;
  };
  const Case cases[] = {{0, 1, 0, 3, 7160}, {1, 3, 2, 1, 2160}, {3, 3, 0, 1, 2160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    f.MSFlexGrid11.click(c.row, c.col);
    type(f.Text7, "値");
    EXPECT_EQ(state().clickedRow, c.nextRow);
    EXPECT_EQ(state().clickedCol, c.nextCol);
    EXPECT_EQ(f.Text7.left, c.left);
    const int tops[] = {640, 990, 1330, 1680};
    EXPECT_EQ(f.Text7.top, tops[c.nextRow]);
    EXPECT_TRUE(f.Text7.visible);
  }
}

TEST_F(SpecPanel, ACaptionIsSavedForEveryPcOnlyOnYes) {
  HistoryEntryScreen& f = openOnFirstMachine();
  // No job type on the entry: the fourth template and "その他".
  EXPECT_EQ(f.Label67.caption, "その他");
  const int entry = sh::detailSpecCaption(4, 2);
  const std::string old = state().sharedSettings[entry];

  f.MSFlexGrid11.click(0, 2);
  EXPECT_EQ(f.Text7.text(), old);
  messages.expect(kConfirm, "新項目　項目名称を変更しますか？　", screen::vbNo);
  type(f.Text7, "新項目");
  EXPECT_EQ(f.MSFlexGrid11.textMatrix(0, 2), old);
  EXPECT_EQ(rawSharedEntry(entry), old);
  EXPECT_FALSE(f.Text7.visible);

  f.MSFlexGrid11.click(0, 2);
  messages.expect(kConfirm, "新項目　項目名称を変更しますか？　", screen::vbYes);
  type(f.Text7, "新項目");
  EXPECT_EQ(f.MSFlexGrid11.textMatrix(0, 2), "新項目");
  EXPECT_EQ(rawSharedEntry(entry), "新項目");
}

TEST_F(SpecPanel, OpeningIsRefusedWithoutAStoredRecordOnALedgerMachine) {
  writeShared({{sh::detailSpecRegistration, "1"}, {sh::entryScreenInitialMode, "1"}});
  addLedger("M-1");
  addHistory({{hf::subject, "点検"}, {hf::machineNo, "A00000"}});
  addHistory({{hf::subject, "修理"}, {hf::machineNo, "M-7"}});
  start();
  const std::string S = state().sharedSettings[sh::machineNumberCaption];
  struct Case {
    long long record;  // 0: a new page
    std::string text;
  };
  const Case cases[] = {
      {0, " 保全履歴の登録後かつ設備台帳に" + S + "有でないと\r　編集できません。"},
      {1, "A00000 当設備は" + S + "無しで\r　保全履歴に登録され\r　設備台帳に対象" + S +
              "が登録されていません。"},
      {2, "M-7" + S + "の設備台帳がありません。\r※" + S +
              "と主設備仕様を入力【設備台帳登録】で設備台帳追加後\r　 設備の詳細仕様を登録してください。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    HistoryEntryScreen& f = c.record == 0 ? open(0) : open(81, c.record);
    if (c.record == 0) {
      ASSERT_EQ(f.Label6.caption, "新 規");
    }
    messages.expect(kHistoryCheck, c.text);
    f.Command62.click();
    EXPECT_FALSE(f.Picture38.visible);
  }
}

}  // namespace
}  // namespace history::testing
