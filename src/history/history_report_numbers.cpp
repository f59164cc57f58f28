// Report numbers and the report workbooks that follow them: the number made at registration, the
// copy of a copied record's workbook, the renaming when the occurrence date changes, the typed
// number, the delete button and the two buttons that lead to the output and clean-up panels.
// A number chosen by the program is free: no record has it and no workbook is named by it.
#include <optional>
#include <string>
#include <vector>

#include "history/history_entry_screen.h"
#include "history/history_registration_texts.h"
#include "history/history_texts.h"
#include "platform/files.h"
#include "screen/control.h"
#include "store/file_errors.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/report_workbooks.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace history {

namespace hf = store::historyField;

namespace {

constexpr screen::Color kRenumbered = 0x400040;
constexpr int kEnter = 13;

}  // namespace

std::set<std::string> HistoryEntryScreen::reportNumbersInUse(std::string_view datePart) {
  store::ProgramState& s = state();
  try {
    if (s.files.isOpen(store::slot::history))
      return store::reportNumbersWithDatePart(s.files.at(store::slot::history), datePart);
  } catch (const platform::FileError&) {
    // The record about to be written is the one that fails then; the workbook test still holds.
  }
  return {};
}

std::string HistoryEntryScreen::freeReportNumberForEntry() {
  const std::string& date = state().historyEntry[hf::occurrenceDate];
  return store::freeReportNumber(state(), date, app_.clock().now(),
                                 reportNumbersInUse(store::reportDatePart(date)))
      .value_or(std::string());
}

std::string HistoryEntryScreen::proposedReportNumber() {
  return store::makeReportNumber(state().historyEntry[hf::occurrenceDate], app_.clock().now());
}

HistoryEntryScreen::CopyPlan HistoryEntryScreen::askCopyReports() {
  CopyPlan plan;
  plan.wanted = store::ask(context(), text::copyReportQuestion, screen::Buttons::YesNo,
                           store::title::confirm) == screen::vbYes;
  // Without the copy the page still holds the source's number; it gets one of its own.
  if (!plan.wanted) state().historyEntry[hf::reportNo].clear();
  return plan;
}

void HistoryEntryScreen::chooseCopyNumber(CopyPlan& plan) {
  store::ProgramState& s = state();
  const std::string number = freeReportNumberForEntry();
  s.historyEntry[hf::reportNo] = number;
  Label38.caption = number;
  if (number.empty()) {
    plan.searchFailed = true;
    return;
  }
  plan.target = store::reportWorkbookPath(s, store::reportKindOfEntry(s.historyEntry), number);
  plan.source = store::existingReportForCopy(s, s.copiedReportNo);
}

void HistoryEntryScreen::copyReportWorkbookFile(const CopyPlan& plan) {
  store::ProgramState& s = state();
  const store::Context cx = context();
  if (plan.searchFailed) {
    store::ask(cx, text::reportCopySearchFailed, screen::Buttons::OK, text::historyConfirmTitle);
    return;
  }
  if (plan.source.empty()) {
    store::ask(cx, s.copiedReportNo + std::string(text::noCopySourceTail), screen::Buttons::OK,
               store::title::historyCheck);
    return;
  }
  s.recordCopiedFlag = 0;
  try {
    // Never over a workbook of that name another PC made meanwhile.
    platform::copyWithoutReplacing(plan.source, plan.target);
    Label19.backColor = colour::markerSet;
  } catch (const platform::FileError& e) {
    // A kind the failure table names is told by it; a name another PC took meanwhile, or what it
    // cannot name, by the copy's own text.
    const std::optional<store::StepRefusal> refused = store::refusalOf(s, e);
    const std::string target = text::fileNameOf(plan.target);
    store::ask(cx,
               refused ? text::reportCopyRefused(store::refusalText(s, text::reportCopyStep, *refused), target)
                       : text::reportCopyFailed(text::fileNameOf(plan.source), target),
               screen::Buttons::OK, text::historyConfirmTitle);
  }
}

std::optional<HistoryEntryScreen::Renamed> HistoryEntryScreen::renumberReportsOnDateChange(
    std::string& unrenamed) {
  store::ProgramState& s = state();
  std::string& reportNo = s.historyEntry[hf::reportNo];
  const std::string n = store::cutAtNulAndTrim(reportNo);
  if (screen::charCount(n) != 14) {
    reportNo = freeReportNumberForEntry();
    return std::nullopt;
  }
  if (n.substr(0, 8) == store::reportDatePart(s.historyEntry[hf::occurrenceDate])) return std::nullopt;
  std::string next = freeReportNumberForEntry();
  Label38.backColor = kRenumbered;
  if (next.empty()) return std::nullopt;  // the whole day is taken: the number stays
  const store::ReportKind kind = store::reportKindOfEntry(s.historyEntry);
  const std::string from = store::reportWorkbookPath(s, kind, n);
  std::string to = store::reportWorkbookPath(s, kind, next);
  if (from.empty() || !platform::fileExists(from)) {
    reportNo = next;
    return std::nullopt;
  }
  // Renamed only onto a free name: another PC that took the number in the same second keeps
  // its workbook, and this one takes the next free number.
  for (int attempt = 0;; ++attempt) {
    try {
      platform::renameWithoutReplacing(from, to);
      break;
    } catch (const platform::FileError& e) {
      if (platform::isNameTaken(e) && attempt < 10) {
        next = freeReportNumberForEntry();
        if (!next.empty()) {
          to = store::reportWorkbookPath(s, kind, next);
          continue;
        }
      }
      // The record keeps the number that still names its workbook.
      unrenamed = text::fileNameOf(from);
      return std::nullopt;
    }
  }
  reportNo = next;
  return Renamed{from, to};
}

void HistoryEntryScreen::Label38_Click() {
  const std::string n = store::cutAtNulAndTrim(state().historyEntry[hf::reportNo]);
  Text3.top = 1080;
  Text3.backColor = colour::recommended;
  Text3.setText(n.empty() ? proposedReportNumber() : n);
  Text3.visible = true;
}

void HistoryEntryScreen::Text3_KeyPress(int& keyAscii) {
  if (keyAscii != kEnter) return;
  store::ProgramState& s = state();
  std::string& reportNo = s.historyEntry[hf::reportNo];
  const std::string previous = store::cutAtNulAndTrim(reportNo);
  const std::string typed = store::cutAtNulAndTrim(Text3.text());
  const std::string datePart = store::reportDatePart(s.historyEntry[hf::occurrenceDate]);
  reportNo = typed;
  Text3.backColor = colour::required;
  Label38.caption = typed;
  const store::ManualReportNumber check = store::checkManualReportNumber(typed, datePart);
  if (check == store::ManualReportNumber::WrongDatePart)
    store::ask(context(), text::reportNumberDateWrong(typed, datePart), screen::Buttons::OK,
               text::historyConfirmTitle);
  if (check == store::ManualReportNumber::WrongRest)
    store::ask(context(), text::reportNumberLengthWrong(typed.substr(0, 8)), screen::Buttons::OK,
               text::historyConfirmTitle);
  if (check != store::ManualReportNumber::Accepted) {
    reportNo.clear();
    Label38.caption.clear();
    if (check != store::ManualReportNumber::Empty) Text3.setText(proposedReportNumber());
  }
  // The number reaches the file with the next registration.
  if (reportNo != previous) s.modifiedFlag = 1;
  Text3.visible = false;
}

void HistoryEntryScreen::Command71_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const std::string n = store::cutAtNulAndTrim(s.historyEntry[hf::reportNo]);
  if (n.empty()) return;
  if (store::ask(cx, text::deleteReportsQuestion(n), screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes)
    return;
  // Under the update lock, as the renumbering renames them, so that no other PC's registration
  // moves a workbook of this number meanwhile.
  std::vector<std::string> deleted;
  std::optional<std::string> failure;
  try {
    const auto lock = store::lockSharedFilesForStep(s);
    store::deleteReportWorkbooks(s, n, deleted);
  } catch (const platform::FileError& e) {
    failure = store::stepFailureText(s, text::reportDeleteStep, e);
  }
  if (!deleted.empty()) Command6.backColor = colour::button;
  if (failure) {
    // The page keeps its number, which still names what is left: the user runs it again.
    std::vector<std::string> deletedNames, left;
    for (const std::string& path : deleted) deletedNames.push_back(text::fileNameOf(path));
    for (const std::string& path : store::reportWorkbooksOf(s, n)) left.push_back(text::fileNameOf(path));
    store::ask(cx, text::reportDeleteStopped(*failure, deletedNames, left, n), screen::Buttons::OK,
               store::title::notice);
    return;
  }
  s.historyEntry[hf::reportNo].clear();
  Label38.caption.clear();
  s.modifiedFlag = 1;
  if (deleted.empty()) store::ask(cx, text::noReportWorkbooks, screen::Buttons::OK, store::title::historyCheck);
}

void HistoryEntryScreen::Command6_Click() {
  Command6.backColor = colour::title;
  store::ask(context(), text::reportButtonHint(), screen::Buttons::OK, store::title::confirm);
  state().callerMode = 104;
  app_.screens().show(store::window::outputInfo);
}

void HistoryEntryScreen::Label30_Click() {
  if (state().clientSettings.number(store::client::adminRights) == 1) Picture41.visible = true;
}

}  // namespace history
