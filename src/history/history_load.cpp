// The load step of the history entry screen: it builds the screen afresh, brings the shared data up
// to date (column titles, word lists, the ledger index once a day), applies the feature switches of
// both settings tables and opens the page the opener asked for through callerMode.
#include <algorithm>
#include <string>
#include <utility>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/equipment_copy.h"
#include "store/file_errors.h"
#include "store/heading_tables.h"
#include "store/item_lists.h"
#include "store/ledger_index.h"
#include "store/overwrite_notices.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace history {

namespace sh = store::shared;
namespace cl = store::client;

namespace {

// Open modes: what the opener stored in callerMode.
constexpr int kQuoteEquipment = 51;  // an equipment chosen in the ledger list
constexpr int kBackFromEquipment = 85;
constexpr int kCorrect = 81;  // a record chosen for correction
constexpr int kCopyAsNew = 82;
constexpr int kBackFromHistoryList = 84;

}  // namespace

void HistoryEntryScreen::Form_Load() {
  store::ProgramState& s = state();
  const store::Context cx = context();

  height = 10760;
  store::centerForm(*this, 200);

  s.modifiedFlag = 0;
  s.currentListNo = 0;
  s.rowKind = 0;
  s.lookupStatus = 0;
  Label58.caption.clear();
  s.timingStart = app_.clock().now();

  caption = std::string(text::caption) + s.editionText;

  store::initHistoryListColumns(s);
  store::readItemListsAtNeed(cx);
  setForm5GridsRedrawOff();
  layOutFieldGrids();
  for (screen::Control* c :
       std::initializer_list<screen::Control*>{&Picture29, &Picture20, &Text5, &Text6, &Text7, &Command75})
    c->visible = false;
  setForm5GridsRedrawOn();

  Label21.caption = std::string(text::eventOccurrence);
  clearMachineNoPartsForm5();
  for (screen::Control* c : std::initializer_list<screen::Control*>{
           &Picture1, &Picture10, &Picture22, &Picture9, &Picture8, &Picture38, &Picture42, &Text1, &Text2,
           &Command61, &Command46, &Command78})
    c->visible = false;
  for (screen::Control* c : std::initializer_list<screen::Control*>{&Command25, &Command33, &Command36})
    c->visible = true;

  applyLoadSwitches();
  Text8.setText(s.sharedSettings[sh::unneededReportMaxKb]);
  Picture41.visible = false;

  fillCombos();
  paintPeriodLabels();
  store::rebuildOrLoadLedgerIndexAfterPaint(cx);
  store::tellOverwriteNoticesAfterPaint(cx, name(), store::fileName::history);

  if (s.clientSettings.isOn(cl::elapsedTimeDisplay)) {
    Label58.foreColor = colour::white;
    const long long seconds = platform::diffSeconds(s.timingStart, app_.clock().now());
    Label58.caption = platform::numberText(static_cast<double>(seconds)) + "s";
  }

  s.recordCopiedFlag = 0;
  app_.screens().setMousePointer(screen::MousePointer::Default);
  resetHistoryScreen();
  store::openHistoryFile(cx);
  openRequestedPage();
  showHistoryEntry();
  s.callerMode = 0;
  finishLayoutAfterLoad();
}

void HistoryEntryScreen::applyLoadSwitches() {
  const store::ProgramState& s = state();
  const bool fromEquipmentTable = s.clientSettings.number(cl::machineSelectFromEquipmentTable) != 0;
  Label81.backColor = fromEquipmentTable ? colour::equipmentTable : colour::white;
  Label64.caption = std::string(fromEquipmentTable ? text::equipmentTableList : text::ledgerList);

  const bool urlLink = s.sharedSettings.isOn(sh::historyUrlLink);
  Command77.visible = urlLink;
  Picture24.visible = false;
  if (urlLink) Picture24.move(8440, 1200);

  Command62.visible = s.sharedSettings.isOn(sh::detailSpecRegistration);
  const bool sameWork = s.sharedSettings.number(sh::sameWorkMachineCount) >= 1;
  Command50.visible = sameWork;
  // Without same-work machines there is nothing to copy histories to.
  Command67.visible = sameWork && s.sharedSettings.isOn(sh::sameWorkHistoryCopy);

  if (s.sharedSettings.isOn(sh::swapNextPrevButtons)) {
    Command1.left = 2160;
    Command2.left = 120;
  }
  const bool helpHidden = s.clientSettings.isOn(cl::helpButtonsHidden);
  for (screen::CommandButton* b : {&Command27, &Command39, &Command12, &Command36, &Command14, &Command31,
                                   &Command59, &Command68, &Command22})
    b->visible = !helpHidden;
  Label71.visible = s.clientSettings.isOn(cl::dataBackupEnabled);
  Label58.visible = s.clientSettings.isOn(cl::elapsedTimeDisplay);
  applyMailAndDailyReportButtons();
}

void HistoryEntryScreen::applyMailAndDailyReportButtons() {
  const store::ProgramState& s = state();
  Picture7.width = 8820;
  const double mail = s.sharedSettings.number(sh::mailFunction);
  const double daily = s.sharedSettings.number(sh::dailyReportFunction);
  if ((mail != 0 && mail != 1) || (daily != 0 && daily != 1)) return;  // left as designed
  Command28.visible = mail == 1;
  Command32.visible = daily == 1;
  if (mail == 0 && daily == 1) {
    Command32.left = 5880;
    Command30.left = 4440;
  }
  if (mail == 0 && daily == 0) Picture7.width = 7380;
}

void HistoryEntryScreen::paintPeriodLabels() {
  const store::Context cx = context();
  store::ProgramState& s = state();
  const std::pair<int, screen::Label*> periods[] = {{sh::excelPeriodByOccurrence, &Label79},
                                                    {sh::excelPeriodByCompletion, &Label80},
                                                    {sh::excelPeriodByWorkStart, &Label75},
                                                    {sh::excelPeriodByWorkEnd, &Label76}};
  bool anyOn = false;
  for (const auto& [entry, l] : periods) l->backColor = colour::white;
  for (const auto& [entry, l] : periods)
    if (s.sharedSettings.isOn(entry)) {
      l->backColor = colour::switchOn;
      anyOn = true;
    }
  if (anyOn) return;
  // Only a default: where it cannot be stored now (another PC's step, a folder this PC may only
  // read) the screen opens with it all the same, and a later opening stores it.
  store::updateSharedSettings(
      cx,
      [](store::SharedSettings& fresh) {
        fresh[sh::excelPeriodByOccurrence] = "1";
        for (int entry : {sh::excelPeriodByCompletion, sh::excelPeriodByWorkStart, sh::excelPeriodByWorkEnd})
          fresh[entry] = "0";
      },
      store::SharedSettingsUpdate::Quietly);
  Label79.backColor = colour::switchOn;
}

bool HistoryEntryScreen::readStoredRecord(long long n) {
  // A number from a list or the search window is taken only when it names a stored record: 0 or
  // one beyond the count would show an empty record as a correction and register past the end.
  store::ProgramState& s = state();
  if (n < 1 || n > s.historyCount) return false;
  s.currentHistoryNo = n;
  try {
    store::readHistoryRecord(s, s.currentHistoryNo);
  } catch (const platform::FileError& e) {
    s.fileErrorContext = "保全履歴読込";
    store::handleFileError(context(), e);
    return false;
  }
  recordAsShown_ = s.historyRecord.bytes();
  store::unpackHistoryRecord(s);
  Label6.caption = std::string(text::storedPage);
  return true;
}

void HistoryEntryScreen::showNewPage(bool clear) {
  store::ProgramState& s = state();
  s.currentHistoryNo = s.historyCount + 1;
  Label6.caption = std::string(text::newPage);
  if (clear) clearHistoryEntry();
}

void HistoryEntryScreen::openRequestedPage() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const bool entryKept = std::exchange(s.quoteEntryKept, false);
  switch (s.callerMode) {
    case kQuoteEquipment:
    case kBackFromEquipment:
      // A reopen that names no stored record comes back to a new page; the entry typed before
      // leaving stays on it.
      if (s.reopenFlag != 0 || !readStoredRecord(s.requestedRecordNo)) showNewPage(false);
      if (s.callerMode == kQuoteEquipment) {
        // The quote changes the equipment part of the entry as it was typed, not as stored.
        if (entryKept) {
          s.historyEntry = s.quoteKeptEntry;
          s.workCommentText = s.quoteKeptComment;
          s.modifiedFlag = s.quoteKeptModified;
        }
        if (s.currentLedgerNo != 0) {
          store::openLedgerFile(cx);
          try {
            store::readLedgerRecord(s, s.currentLedgerNo);
            store::copyLedgerRecordToEntry(s);
            s.modifiedFlag = 1;
          } catch (const platform::FileError& e) {
            s.fileErrorContext = "設備台帳読込";
            store::handleFileError(cx, e);
          }
        }
        setSf5Grid3HeightB();
      }
      return;
    case kCorrect:
      if (!readStoredRecord(s.requestedRecordNo)) showNewPage(true);
      return;
    case kCopyAsNew: {
      if (!readStoredRecord(s.requestedRecordNo)) {
        showNewPage(true);
        return;
      }
      clearOccurrenceAndAnalysisFields();
      clearWorkTimeFields();
      s.historyEntry[store::historyField::workerCount] = "1";
      showNewPage(false);
      Command78.visible = true;
      s.recordCopiedFlag = 1;
      s.copiedReportNo = store::cutAtNulAndTrim(s.historyEntry[store::historyField::reportNo]);
      return;
    }
    case kBackFromHistoryList:
      if (s.reopenFlag != 0 || !readStoredRecord(s.requestedRecordNo)) showNewPage(true);
      return;
    default:
      if (s.sharedSettings.isOn(sh::entryScreenInitialMode) || s.historyCount == 0) {
        showNewPage(true);
        return;
      }
      if (!readStoredRecord(s.historyCount)) showNewPage(true);
      return;
  }
}

void HistoryEntryScreen::finishLayoutAfterLoad() {
  const store::ProgramState& s = state();
  Picture14.visible = true;
  Picture1.move(4560, 1800);
  Picture15.move(13180, 6000);
  Picture2.move(4560, 3000);
  Picture10.move(8500, 3000);
  Command34.visible = true;
  Command30.visible = true;
  Command50.visible = s.sharedSettings.number(sh::sameWorkMachineCount) >= 1;
  Command37.visible = true;
  Command49.visible = true;
  Picture18.visible = true;
}

}  // namespace history
