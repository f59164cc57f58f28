/*
 * Carries a machine's fields between the history entry and the ledger record as runs of
 * consecutive field numbers, and blanks one calendar row of the record. The two directions are not
 * mirror images: values are cut at a NUL and trimmed only on the way to the ledger, and the way
 * back takes the labour rate from the shared settings.
 */
#include "store/equipment_copy.h"

#include "store/heading_tables.h"
#include "store/setting_numbers.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace store {
namespace {

constexpr int kSpecFields = 16;  // entry 31..46 <-> ledger 5..20
constexpr int kFailureRow = 6;

}  // namespace

void copyEntryToLedgerRecord(ProgramState& s) {
  copyEntryToLedgerRecord(s.historyEntry, s.ledgerRecord);
}

void copyEntryToLedgerRecord(HistoryEntry& entry, LedgerRecord& ledger) {
  for (int k = 0; k <= 4; ++k)
    ledger.setField(ledgerField::machineNo + k, cutAtNulAndTrim(entry[equipmentFieldBase + k]));
  // Both numbers advance together: j = 15, the last, pairs entry 46 with ledger 20.
  for (int j = 0; j < kSpecFields; ++j)
    ledger.setField(ledgerField::jobType + j, cutAtNulAndTrim(entry[specFieldBase + j]));
  // Must come before the labour rate is stored below, or a blank entry would wipe the ledger's
  // rate. With a blank entry and "3500" in the ledger, the entry becomes "3500" and the same value
  // is written back.
  if (cutAtNulAndTrim(entry[historyField::labourRatePerHour]).empty() &&
      !ledger.field(ledgerField::labourRatePerHour).empty())
    entry[historyField::labourRatePerHour] = ledger.field(ledgerField::labourRatePerHour);
  ledger.setField(ledgerField::opportunityLossPerHour,
                  cutAtNulAndTrim(entry[historyField::opportunityLossPerHour]));
  ledger.setField(ledgerField::actualLossPerHour, cutAtNulAndTrim(entry[historyField::actualLossPerHour]));
  ledger.setField(ledgerField::labourRatePerHour, cutAtNulAndTrim(entry[historyField::labourRatePerHour]));
}

// Values are copied as they stand, so an empty ledger field empties the entry's.
void copyLedgerRecordToEntry(ProgramState& s) {
  HistoryEntry& entry = s.historyEntry;
  const LedgerRecord& ledger = s.ledgerRecord;
  for (int k = 0; k <= 4; ++k) entry[equipmentFieldBase + k] = ledger.field(ledgerField::machineNo + k);
  for (int j = 0; j < kSpecFields; ++j) entry[specFieldBase + j] = ledger.field(ledgerField::jobType + j);
  entry[historyField::labourRatePerHour] = standardLabourRate(s.sharedSettings);
  entry[historyField::mtbfHours] = ledger.field(ledgerField::mtbfHours);
  entry[historyField::mttrMinutes] = ledger.field(ledgerField::mttrMinutes);
}

void clearFailureRowMarks(ProgramState& s) {
  for (int m = 1; m <= LedgerRecord::kCalendarMonths; ++m)
    s.ledgerRecord.setCalendarMark(kFailureRow, m, CalendarMark::None);
}

}  // namespace store
