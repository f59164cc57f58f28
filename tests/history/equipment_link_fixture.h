#pragma once
// The history screen with what the equipment-link tests read back: the ledger and history files
// as another program would read them, and the windows the screen opened in their stand-ins.
#include <gtest/gtest.h>

#include <string>

#include "history_fixture.h"
#include "store/messages.h"

namespace history::testing {

class EquipmentLinkTest : public HistoryScreenTest {
 protected:
  std::string ledgerPath() const { return dataFolder + std::string(store::fileName::ledger); }
  long long ledgerRecords() const {
    return platform::fileExists(ledgerPath())
               ? platform::fileSize(ledgerPath()) / static_cast<long long>(store::LedgerRecord::kLength)
               : 0;
  }
  long long historyRecords() const {
    return platform::fileExists(historyPath())
               ? platform::fileSize(historyPath()) / static_cast<long long>(store::HistoryRecord::kLength)
               : 0;
  }
  // A stored record with its machine, opened for correction.
  HistoryEntryScreen& openStored(const Fields& fields, const std::map<int, std::string>& shared = {},
                                 std::map<int, std::string> client = {}) {
    writeShared(shared);
    addHistory(fields);
    start(std::move(client));
    return open(81, historyRecords());
  }
};

}  // namespace history::testing
