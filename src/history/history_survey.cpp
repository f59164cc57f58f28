// The survey of the page's machine: counts, MTBF, MTTR and operating rate over its whole history
// into the entry's result fields, the survey grid and, when the user agrees, the machine's ledger
// record with its calendar marks. The survey reads the history in buffers of its own, so the
// page keeps what was typed and not yet registered.
#include <string>

#include "history/equipment_link_rules.h"
#include "history/equipment_link_texts.h"
#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "store/equipment_survey.h"
#include "store/file_errors.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace history {

namespace hf = store::historyField;
namespace lf = store::ledgerField;
namespace sh = store::shared;
namespace cl = store::client;

namespace {

constexpr int kNoPanelOpen = 50;
constexpr int kFailureRow = 6;
constexpr std::string_view kFailureRowItem = "故障・作業";

store::CalendarMark markOf(std::string_view text) {
  if (text == "★") return store::CalendarMark::Breakdown;
  if (text == "◆") return store::CalendarMark::OtherWork;
  return store::CalendarMark::None;
}

}  // namespace

void HistoryEntryScreen::Command15_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  Label58.caption.clear();
  screen::BusyPointer busy(app_.screens());
  const platform::DateTime started = app_.clock().now();
  s.requestedRecordNo = s.currentHistoryNo;
  resetHistoryScreen();

  // Ends every path: the page's number as it was.
  struct RestorePage {
    store::ProgramState& s;
    ~RestorePage() { s.currentHistoryNo = s.requestedRecordNo; }
  } restore{s};

  if (Label6.caption != text::storedPage || s.currentHistoryNo > s.historyCount) {
    store::msgNewPageCannotInvestigate(cx);
    return;
  }
  const std::string machineNo = store::cutAtNulAndTrim(s.historyEntry[hf::machineNo]);
  if (machineNo == text::noLedgerMachine) {
    store::ask(cx, text::surveyNoLedgerMachine, screen::Buttons::OK, store::title::confirm);
    return;
  }
  const std::string workItem = store::cutAtNulAndTrim(s.historyEntry[hf::workItem]);
  // What the page held before the survey: a registration the user declines leaves it so.
  const store::HistoryEntry before = s.historyEntry;
  const int markBefore = s.modifiedFlag;
  // The machine's record as the survey reads it: its registration writes over nothing else.
  store::LedgerRecord asRead;
  long long asReadNo = 0;
  bool surveyed = false;
  if (machineNo.empty() || workItem.empty()) {
    store::msgCannotInvestigate(cx);
  } else {
    store::openLedgerFile(cx);
    s.keyWord = machineNo;
    s.resultText.clear();
    s.failureCountText.clear();
    s.operatingRateText.clear();
    s.machineNoArg = machineNo;
    store::findOneMachineInLedger(cx);
    s.currentLedgerNo = s.foundLedgerNo;
    s.keyWord.clear();
    if (s.lookupStatus != 2) {
      store::ask(cx, store::msg::lines({text::surveyNotRegistered1, text::surveyNotRegistered2}),
                 screen::Buttons::OK, store::title::confirm);
    } else {
      if (!store::prepareSurveyStart(cx, s.historyEntry[hf::installYearMonth])) return;
      try {
        asReadNo = s.currentLedgerNo;
        store::readRecord(s.files.at(store::slot::ledger), asReadNo, asRead);
      } catch (const platform::FileError& err) {
        s.fileErrorContext = "設備台帳読込";
        store::handleFileError(cx, err);
        return;
      }

      s.callerMode = kNoPanelOpen;
      if (!store::investigateEquipmentOrReport(cx)) return;
      store::HistoryEntry& e = s.historyEntry;
      e[hf::mtbfHours] = s.keyWord;
      e[hf::mttrMinutes] = s.resultText;
      e[hf::failureCount] = s.failureCountText;
      e[hf::operatingRatePercent] = s.operatingRateText;
      e[hf::shortStopCount] = s.shortStopCountText;
      e[hf::workCount] = s.workCountText;
      s.modifiedFlag = 1;

      store::LedgerRecord& l = s.ledgerRecord;
      l.setCalendarWorkItem(kFailureRow, kFailureRowItem);
      for (int m = 1; m <= store::LedgerRecord::kCalendarMonths; ++m)
        l.setCalendarMark(kFailureRow, m, markOf(s.monthMarks[static_cast<std::size_t>(m)]));
      const std::pair<int, int> results[] = {
          {lf::mtbfHours, hf::mtbfHours},           {lf::mttrMinutes, hf::mttrMinutes},
          {lf::failureCount, hf::failureCount},     {lf::operatingRatePercent, hf::operatingRatePercent},
          {lf::shortStopCount, hf::shortStopCount}, {lf::workCount, hf::workCount}};
      for (const auto& [ledgerField, entryField] : results) l.setField(ledgerField, e[entryField]);
      surveyed = true;
    }
  }
  if (!surveyed) {
    for (int f : {hf::mtbfHours, hf::mttrMinutes, hf::failureCount, hf::operatingRatePercent}) {
      if (!s.historyEntry[f].empty()) s.modifiedFlag = 1;  // results emptied are a change too
      s.historyEntry[f].clear();
    }
  }

  paintSurveyResults();

  if (s.clientSettings.isOn(cl::elapsedTimeDisplay)) {
    Label58.foreColor = colour::white;
    Label58.caption =
        platform::numberText(static_cast<double>(platform::diffSeconds(started, app_.clock().now()))) + "s";
  }

  if (!surveyed || platform::val(s.historyEntry[hf::workCount]) == 0 ||
      s.clientSettings.number(cl::viewOnlyClient) != 0)
    return;
  if (!store::askSurveyRegistration(cx)) {
    // いいえ holds: the figures are not stored by the page's next registration either.
    for (int f : {hf::mtbfHours, hf::mttrMinutes, hf::failureCount, hf::operatingRatePercent, hf::shortStopCount,
                  hf::workCount})
      s.historyEntry[f] = before[f];
    s.modifiedFlag = markBefore;
    paintSurveyResults();
    return;
  }
  // Written onto the record as it is now, and only while it is the record the survey read.
  std::string path;
  store::ledgerFilePath(s, path);
  try {
    store::openLedgerFileQuietly(cx);
    if (!s.files.isOpen(store::slot::ledger)) return;  // the opener has told the user
    if (store::registerSurveyResults(s, asReadNo, machineNo, asRead, s.ledgerRecord) ==
        store::Correction::ChangedMeanwhile)
      store::ask(
          cx,
          store::msg::lines({std::string(text::surveyLedgerChangedHead) + machineNo +
                                 std::string(text::surveyLedgerChangedTail),
                             "　" + path, text::surveyLedgerChangedEnd[0], text::surveyLedgerChangedEnd[1]}),
          screen::Buttons::OK, store::title::ledgerCheck);
  } catch (const platform::FileError& err) {
    s.fileErrorContext = "設備台帳登録";
    store::handleFileError(cx, err);
  }
}

void HistoryEntryScreen::paintSurveyResults() {
  const store::HistoryEntry& e = state().historyEntry;
  sf5grid5.setTextMatrix(0, 1, e[hf::mtbfHours]);
  sf5grid5.setTextMatrix(1, 1, e[hf::mttrMinutes]);
  sf5grid5.setTextMatrix(
      2, 1, platform::percentText(platform::roundHalfEven(platform::val(e[hf::operatingRatePercent]))));
  sf5grid5.setTextMatrix(3, 1, e[hf::workCount]);
  sf5grid5.setTextMatrix(4, 1, e[hf::failureCount]);
  sf5grid5.setTextMatrix(5, 1, e[hf::shortStopCount]);
}

void HistoryEntryScreen::Label24_Click() {
  for (int r = 0; r <= 4; ++r) {
    sf5grid5.setRow(r);
    sf5grid5.setCol(0);
    sf5grid5.setCellBackColor(colour::title);
    sf5grid5.setCol(1);
    sf5grid5.setCellBackColor(colour::notNeeded);
  }
}

}  // namespace history
