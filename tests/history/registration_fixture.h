#pragma once
// The history screen with the helpers of the paging and registration tests: a page filled with
// its required fields, buttons pressed as a user presses them, and the stored records read back.
#include <string>

#include "history_fixture.h"
#include "platform/record_file.h"
#include "store/history_record.h"

namespace history::testing {

class RegistrationTest : public HistoryScreenTest {
 protected:
  // The five fields registration requires, as the pick lists and panels would set them.
  // The machine is in the ledger, so registration asks nothing about it.
  void fillRequired(const std::string& subject = "油漏れ修理", const std::string& date = "2026/04/07") {
    if (!ledgerHasMachine_) addLedger("M-100");
    ledgerHasMachine_ = true;
    run([&](HistoryEntryScreen&) {
      store::HistoryEntry& e = state().historyEntry;
      e[hf::subject] = subject;
      e[hf::machineNo] = "M-100";
      e[hf::workItem] = "故障修理";
      e[hf::occurrenceDate] = date;
      e[hf::personInCharge] = "山田太郎";
      state().modifiedFlag = 1;
    });
  }
  long long storedCount() {
    return platform::fileSize(historyPath()) / static_cast<long long>(store::HistoryRecord::kLength);
  }
  std::string reportFolder() const { return dataFolder + "M報告書/"; }
  void putWorkbook(const std::string& name, std::size_t bytes = 10) {
    platform::makeFolder(reportFolder());
    platform::writeWholeFile(reportFolder() + name, std::string(bytes, 'x'));
  }
  bool workbookExists(const std::string& name) const { return platform::fileExists(reportFolder() + name); }

 private:
  bool ledgerHasMachine_ = false;
};

}  // namespace history::testing
