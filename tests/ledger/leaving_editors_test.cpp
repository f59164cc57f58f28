// Typed text is never dropped without a word: leaving an editor of the ledger page (Tab, a click
// elsewhere) stores what was typed as Enter does, without closing the pick list or moving on to
// the next cell; what the field cannot hold is refused with a message.
#include <gtest/gtest.h>

#include <string>

#include "ledger_entry_fixture.h"
#include "store/shared_messages.h"

namespace ledger::testing {
namespace {

using LeavingEditors = LedgerEntryTest;

TEST_F(LeavingEditors, LeavingThePickListBoxStoresTheWordAndKeepsTheListOpen) {
  writeLedgerShared();
  addLedgers(1);
  start();
  LedgerScreen& f = open();
  setLedgerLists();
  f.f1grid2.click(2, 1);
  ASSERT_TRUE(f.Picture1.visible);
  state().modifiedFlag = 0;
  f.Text2.userEdit("手入力工程");
  f.Text2.leave();
  EXPECT_EQ(state().ledgerRecord.field(2), "手入力工程");
  EXPECT_EQ(f.f1grid2.textMatrix(2, 1), "手入力工程");
  EXPECT_EQ(state().modifiedFlag, 1);
  EXPECT_TRUE(f.Picture1.visible) << "the list stays open for 追加";
}

TEST_F(LeavingEditors, LeavingTheCalendarEditorStoresWithoutMovingOnAndRefusesTooLongText) {
  writeLedgerShared();
  addLedgers(1);
  start();
  LedgerScreen& f = open();
  f.f1Grid1.click(2, 1);
  ASSERT_TRUE(f.Text1.visible);
  f.Text1.userEdit("油圧ユニット点検");
  f.Text1.leave();
  EXPECT_EQ(state().ledgerRecord.calendarContent(2), "油圧ユニット点検");
  EXPECT_EQ(f.f1Grid1.row(), 2) << "no moving on to the next row";

  f.Text1.userEdit(std::string(31, 'x'));
  messages.expect("登録確認", store::msg::typedTextTooLong(30));
  f.Text1.typeKey(13);
  EXPECT_EQ(state().ledgerRecord.calendarContent(2), "油圧ユニット点検");
  EXPECT_EQ(f.f1Grid1.row(), 2);
}

}  // namespace
}  // namespace ledger::testing
