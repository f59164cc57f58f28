// The number entries copied into records and shown: a value out of its field's range counts as
// unset, on every path that copies it.
#include "store/setting_numbers.h"

#include <gtest/gtest.h>

#include <string>

#include "store/equipment_copy.h"
#include "store/ledger_calendar.h"
#include "store/program_state.h"
#include "store/settings_entries.h"

namespace store {
namespace {

// The shared settings go into the ledger record, and its rate then goes on into the history entry,
// so both copies are checked from one row. A year becomes its January, as 2012 gives "2012/01";
// 1899 and 10000 are out of range and leave the field empty.
TEST(SettingNumbers, ANewLedgerPageAndAMachineCopyTakeOnlyAWholeRateAndYear) {
  struct Case {
    const char* rate;
    const char* year;
    const char* rateField;
    const char* yearField;
  } cases[] = {
      {"3200", "2012", "3200", "2012/01"},
      {" 3200 ", " 2012", "3200", "2012/01"},
      {"9E99", "9E99", "", ""},
      {"-5", "-5", "", ""},
      {"1.5", "1899", "", ""},
      {"1000000000000000", "10000", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rate) + " / " + c.year);
    ProgramState s;
    s.sharedSettings[shared::standardLabourRate] = c.rate;
    s.sharedSettings[shared::installationYearDefault] = c.year;
    clearLedgerPageDefaults(s);
    EXPECT_EQ(s.ledgerRecord.field(ledgerField::labourRatePerHour), c.rateField);
    EXPECT_EQ(s.ledgerRecord.field(ledgerField::installYearMonth), c.yearField);
    // The old value shows that an unset rate clears the entry's field and doesn't leave the
    // previous machine's rate standing.
    s.historyEntry[historyField::labourRatePerHour] = "old";
    copyLedgerRecordToEntry(s);
    EXPECT_EQ(s.historyEntry[historyField::labourRatePerHour], c.rateField);
  }
}

// Being a number isn't enough: 3020 reads well but is not among the offered offsets, so it gives 0
// just as an empty or huge entry does.
TEST(SettingNumbers, TheLogoOffsetIsOneItsPickerOffersOrNone) {
  for (const auto& [stored, offset] : {std::pair{"600", 600}, std::pair{"9E99", 0}, std::pair{"-9E99", 0},
                                       std::pair{"3020", 0}, std::pair{"", 0}}) {
    ClientSettings t;
    t[client::userLogoOffset] = stored;
    EXPECT_EQ(userLogoOffset(t), offset) << stored;
  }
}

}  // namespace
}  // namespace store
