// A data folder this PC may only read (a share that gives it read rights only): the ledger screen
// opens and shows its page, and a page save is refused, telling the folder as one this PC may not
// write, nothing changed.
#include <gtest/gtest.h>

#include <string>

#include "ledger/ledger_entry_texts.h"
#include "ledger_entry_fixture.h"
#include "platform/files.h"
#include "store/messages.h"
#include "support/read_only_folder.h"

namespace ledger::testing {
namespace {

using ReadOnlyFolder = LedgerEntryTest;

TEST_F(ReadOnlyFolder, TheLedgerScreenShowsItsPageAndASaveIsToldTheFolderIsReadOnly) {
  writeLedgerShared();
  addLedgers(5);
  const std::string ledger = platform::readWholeFile(ledgerPath());
  testsupport::runWhereFolderIsReadOnly(dataFolder, programFolder, [&] {
    start();
    LedgerScreen& f = open(21, 3);
    EXPECT_EQ(f.Label5.caption, " P-3");
    EXPECT_EQ(state().currentLedgerNo, 3);
    f.f1Grid1.click(3, 1);
    typeAndEnter(f.Text1, "点検");
    messages.expect("登録確認", std::string(text::saveEditedQuestion), screen::vbYes);
    messages.expect(std::string(store::title::notice), store::msg::dataFolderReadOnly(dataFolder),
                    screen::vbOK);
    f.Command5.click();
    app.reset();
  });
  EXPECT_TRUE(platform::readWholeFile(ledgerPath()) == ledger);
}

}  // namespace
}  // namespace ledger::testing
