// The survey of the page's machine over the whole history: counts, MTBF, MTTR and operating rate
// into the page's status fields, the breakdown and other-work marks into calendar row 6, then, on
// Yes, the page registered at its number as the register button writes it. The survey starts
// from the stored record; a start setting that is not a year-month refuses it before anything of
// the page is replaced.
#include <string>

#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/equipment_survey.h"
#include "store/file_errors.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace ledger {

namespace cl = store::client;
namespace lf = store::ledgerField;

namespace {

constexpr int kFailureRow = 6;

store::CalendarMark surveyMark(std::string_view text) {
  if (text == "★") return store::CalendarMark::Breakdown;
  if (text == "◆") return store::CalendarMark::OtherWork;
  return store::CalendarMark::None;
}

}  // namespace

void LedgerScreen::showElapsedSince(const platform::DateTime& started) {
  if (!state().clientSettings.isOn(cl::elapsedTimeDisplay)) return;
  const long long seconds = platform::diffSeconds(started, app_.clock().now());
  Label44.foreColor = colour::white;
  Label44.caption = platform::numberText(static_cast<double>(seconds)) + "s";
}

void LedgerScreen::Command24_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  Picture32.visible = false;
  Picture7.visible = true;
  Label44.caption.clear();
  const platform::DateTime started = app_.clock().now();
  Label9.backColor = colour::marker;
  s.requestedRecordNo = s.currentLedgerNo;
  const long long page = s.currentLedgerNo;
  // Every way out leaves the page's number as it was: the file's opening and the survey may
  // move it (the capacity notice, the survey's own lookups).
  struct RestorePage {
    store::ProgramState& s;
    long long page;
    ~RestorePage() { s.currentLedgerNo = page; }
  } restore{s, page};

  bool surveyed = false;
  store::LedgerRecord stored;
  {
    const screen::BusyPointer busy(app_.screens());
    store::openLedgerFile(cx);
    s.currentLedgerNo = page;
    if (Label6.caption != text::storedPage || page > s.ledgerCount || page < 1 ||
        !s.files.isOpen(store::slot::ledger)) {
      store::msgNewPageCannotInvestigate(cx);
      return;
    }
    try {
      store::readRecord(s.files.at(store::slot::ledger), page, stored);
    } catch (const platform::FileError& e) {
      s.fileErrorContext = s.filePath;
      store::handleFileError(cx, e);
      return;
    }
    const bool known = !stored.field(lf::machineNo).empty() && !stored.field(lf::factoryName).empty();
    // The start settings are checked before the page is replaced: a refused survey loses nothing.
    if (known && !store::prepareSurveyStart(cx, stored.field(lf::installYearMonth))) return;
    takeStoredPage(page, stored);
    if (!known) {
      store::msgCannotInvestigate(cx);
      for (int f : {lf::operatingRatePercent, lf::mtbfHours, lf::mttrMinutes, lf::failureCount,
                    lf::shortStopCount, lf::workCount})
        s.ledgerRecord.setField(f, "");
    } else {
      s.machineNoArg = stored.field(lf::machineNo);
      if (!store::investigateEquipmentOrReport(cx)) return;
      s.currentLedgerNo = page;
      store::LedgerRecord& r = s.ledgerRecord;
      for (int m = 1; m <= store::LedgerRecord::kCalendarMonths; ++m)
        r.setCalendarMark(kFailureRow, m, surveyMark(s.monthMarks[static_cast<std::size_t>(m)]));
      r.setField(lf::mtbfHours, s.keyWord);
      r.setField(lf::mttrMinutes, s.resultText);
      r.setField(lf::failureCount, s.failureCountText);
      r.setField(lf::shortStopCount, s.shortStopCountText);
      r.setField(lf::workCount, s.workCountText);
      r.setField(lf::operatingRatePercent, s.operatingRateText);
      surveyed = true;
    }
    // Unsaved edits are gone with the stored record; what the run changed is the page's edit.
    s.modifiedFlag = s.ledgerRecord.bytes() != stored.bytes() ? 1 : 0;
    showLedgerRecord();
  }
  showElapsedSince(started);

  if (!surveyed || platform::val(s.ledgerRecord.field(lf::workCount)) == 0 ||
      s.clientSettings.number(cl::viewOnlyClient) != 0)
    return;
  if (!store::askSurveyRegistration(cx)) return;
  if (saveStoredPage()) afterSave();
}

}  // namespace ledger
