// The monthly plan face: the planned calendar rows of this or next month for the machines of one
// location (or all machines), with the planned and actual budget totals. The totals are 64-bit
// and kept by the window; the grid is sized from the rows listed.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "mail/search_window.h"
#include "mail/search_window_texts.h"
#include "platform/cp932.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "platform/record_file.h"
#include "platform/record_parts.h"
#include "screen/layout.h"
#include "store/budget_totals.h"
#include "store/file_errors.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace mail {

namespace sh = store::shared;
namespace cl = store::client;
namespace lf = store::ledgerField;

namespace {

constexpr int kLevels = 4;
constexpr int kPlanCols = 13;
constexpr int kLastMonth = 235;  // five months of the 240 must follow the target
constexpr screen::Color kFixedColour = 0xE6D8AD, kBand = 0xFFFFC0;
constexpr std::string_view kSearchHeading = "設備台帳検索　";
constexpr std::string_view kWholeLedger = "全体集計";
constexpr int kFillWidths[kPlanCols] = {700,  2000, 1600, 1600, 1600, 1600, 800,
                                        1400, 2400, 1200, 1000, 1200, 1200};
constexpr int kFullWidths[kPlanCols] = {700,  2000, 1600, 1600, 1600, 1600, 800,
                                        1400, 2400, 1000, 1000, 1200, 1200};
constexpr int kTitleElements[] = {0, 3, 4, 5, 6, 7, 31, 32};
constexpr int kMachineFields[] = {lf::machineNo,   lf::factoryName, lf::processName, lf::deviceName,
                                  lf::machineName, lf::jobType,     lf::majorClass};

// The marks that list a row, as the ledger file holds them: planned ("○", "△") and done
// ("●", "▲"). "〇" and the others list nothing.
enum class MarkKind { None, Planned, Done };
MarkKind markKind(std::string_view bytes) {
  if (bytes == "\x81\x9B" || bytes == "\x81\xA2") return MarkKind::Planned;
  if (bytes == "\x81\x9C" || bytes == "\x81\xA3") return MarkKind::Done;
  return MarkKind::None;
}

int leadingInt(std::string_view text) {
  return static_cast<int>(std::clamp(platform::val(text), -1.0e6, 1.0e6));
}

// One listed calendar row of the plan, its cells made as it is listed.
struct PlanRow {
  MarkKind kind;
  double budget;
  std::array<std::string, kPlanCols> cells;
};
// Each part's rows, the parts in record order.
using PlanRows = std::vector<std::vector<PlanRow>>;

// Which records the plan lists: those whose location field of the chosen level holds the chosen
// name (or every one), with a plan mark in the target month.
struct PlanSearch {
  bool everyMachine = false;
  std::optional<std::string> chosenBytes;  // a name CP932 cannot hold is no stored machine's
  int levelField = 0;
  int monthIndex = 0;
};

// Compared on the stored bytes, cut at NUL and trimmed: a record is decoded only when listed.
bool atChosenLocation(std::string_view bytes, const PlanSearch& search) {
  if (search.everyMachine) return true;
  std::string_view level = bytes.substr(store::LedgerRecord::fieldOffset(search.levelField), 28);
  level = level.substr(0, level.find('\0'));
  const auto b = level.find_first_not_of(' '), e = level.find_last_not_of(' ');
  level = b == std::string_view::npos ? std::string_view() : level.substr(b, e - b + 1);
  return search.chosenBytes && level == *search.chosenBytes;
}

bool marksTargetMonth(std::string_view bytes, int monthIndex) {
  for (int r = 1; r <= 5; ++r)
    if (markKind(bytes.substr(store::LedgerRecord::markOffset(r, monthIndex), 2)) != MarkKind::None)
      return true;
  return false;
}

// The marked rows of a record that names a work item in any calendar row, the first of them with
// the record number and the machine columns.
void listPlanRecord(long long n, const store::LedgerRecord& record, int monthIndex,
                    std::vector<PlanRow>& rows) {
  bool anyWork = false;
  for (int r = 1; r <= 6 && !anyWork; ++r) anyWork = !record.calendarWorkItem(r).empty();
  if (!anyWork) return;
  bool first = true;
  for (int r = 1; r <= 5; ++r) {
    const MarkKind kind = markKind(record.calendarMarkBytes(r, monthIndex));
    if (kind == MarkKind::None) continue;
    PlanRow row{kind, platform::val(record.calendarBudget(r)), {}};
    if (first) {
      row.cells[0] = platform::numberText(static_cast<double>(n));
      for (int c = 1; c <= 7; ++c) row.cells[c] = record.field(kMachineFields[c - 1]);
    }
    row.cells[8] = record.calendarContent(r);
    row.cells[9] = record.calendarWorkItem(r);
    row.cells[10] = platform::amountFieldText(record.calendarBudget(r));
    row.cells[11] = record.calendarCycleMonths(r);
    row.cells[12] = platform::fromCp932(record.calendarMarkBytes(r, monthIndex));
    rows.push_back(std::move(row));
    first = false;
  }
}

// One walk over the ledger file's bytes, in parts side by side when it is large. A read failure
// reaches the caller.
PlanRows listPlanRows(const platform::RecordFile& ledger, long long count, const PlanSearch& search) {
  PlanRows parts(static_cast<std::size_t>(platform::partsFor(count)));
  platform::walkInParts(
      1, count, static_cast<int>(parts.size()), [&](int part, long long from, long long to) {
        // Filled here and handed over at the end: the lists of parts side by side would share the
        // cache lines that hold where they end.
        std::vector<PlanRow> rows;
        store::LedgerRecord record;
        ledger.forEach(from, to, [&](long long n, std::string_view bytes) {
          if (atChosenLocation(bytes, search) && marksTargetMonth(bytes, search.monthIndex)) {
            record.assign(bytes);
            listPlanRecord(n, record, search.monthIndex, rows);
          }
          return true;
        });
        parts[static_cast<std::size_t>(part)] = std::move(rows);
      });
  return parts;
}

// A ledger that cannot be opened (told by the store) or read to its end (told here) gives no rows.
bool readPlanRows(const store::Context& cx, const PlanSearch& search, PlanRows& parts) {
  store::ProgramState& s = cx.state;
  store::openLedgerFile(cx);
  if (!s.files.isOpen(store::slot::ledger)) return false;
  try {
    parts = listPlanRows(s.files.at(store::slot::ledger), s.ledgerCount, search);
    return true;
  } catch (const platform::FileError& e) {
    s.fileErrorContext = "設備台帳読込";
    store::handleFileError(cx, e);
    return false;
  }
}

// Each budget rounds as it is added, so the rows add in record order, as one walk adds them.
void addPlanTotals(const PlanRows& parts, long long& planned, long long& actual) {
  for (const std::vector<PlanRow>& part : parts)
    for (const PlanRow& row : part) {
      long long& total = row.kind == MarkKind::Planned ? planned : actual;
      total = store::addBudget(total, row.budget);
    }
}

// The grid sized from the rows listed (the heading, the rows and the two total rows) and the rows
// written from row 1 on, in record order; how many rows were listed.
int writePlanRows(screen::Grid& grid, const PlanRows& parts) {
  std::size_t listed = 0;
  for (const std::vector<PlanRow>& part : parts) listed += part.size();
  grid.setRows(static_cast<int>(listed) + 3);
  grid.setRowHeight(-1, 350);
  int at = 1;
  for (const std::vector<PlanRow>& part : parts)
    for (const PlanRow& row : part) {
      std::array<std::string_view, kPlanCols> texts;
      std::copy(row.cells.begin(), row.cells.end(), texts.begin());
      grid.setRowTexts(at++, texts.data(), kPlanCols);
    }
  return at - 1;
}

}  // namespace

void SearchWindow::layOutPlanFace() {
  Picture34.move(0, 0, 4160, 7580);
  Picture34.borderStyle = 0;
  screen::place(Picture35, &Picture34, 3000, 60, 1000, 600);
  screen::place(Label66, &Picture34, 120, 120, 2800, 330);
  Label66.caption = "設備計画作業";
  screen::place(Command57, &Picture34, 120, 540, 1300, 450);
  Command57.style = 1;  // its face colour tells this month from next month
  screen::place(Label62, &Picture34, 120, 1080, 2800, 330);
  screen::place(Picture36, &Picture34, 3000, 1080, 900, 330);
  screen::place(MSFlexGrid9, &Picture34, 120, 1440, 2900, 4200);
  screen::place(Label63, &Picture34, 120, 5760, 2900, 330);
  Label63.borderStyle = 1;
  screen::place(Command53, &Picture34, 120, 6240, 1300, 450);
  Command53.caption = std::string(kWholeLedger);
  screen::place(Command52, &Picture34, 1500, 6240, 1500, 450);
  Command52.caption = "計画出力開始";
  screen::place(Command51, &Picture34, 3060, 6240, 900, 450);
  Command51.caption = "閉じる";
  Picture24.move(0, 0, 14950, 10280);
  Picture24.borderStyle = 0;
  screen::place(Label60, &Picture24, 120, 120, 3000, 330);
  screen::place(Label61, &Picture24, 3300, 120, 1800, 330);
  screen::place(Label64, &Picture24, 5300, 120, 3400, 330);
  screen::place(Label65, &Picture24, 8800, 120, 3000, 330);
  screen::place(Picture33, &Picture24, 12000, 60, 700, 400);
  screen::place(Picture32, &Picture24, 12800, 60, 700, 400);
  screen::place(Command48, &Picture24, 13600, 60, 1100, 450);
  Command48.caption = "閉じる";
  screen::place(Picture31, &Picture24, 120, 9700, 1000, 400);
  screen::place(MSFlexGrid8, &Picture24, 120, 600, 14600, 9000);
  Label59.move(120, 7150, 2000, 300);

  screen::markPictureButton(levelMark, Picture36, "▶", screen::spoken::nextLevel);
  screen::markPictureButton(compactMark, Picture33, "＜", screen::spoken::compactView);
  screen::markPictureButton(fullMark, Picture32, "＞", screen::spoken::fullView);

  Command57.onClick = [this] { Command57_Click(); };
  Picture36.onClick = [this] { Picture36_Click(); };
  MSFlexGrid9.onClick = [this] { MSFlexGrid9_Click(); };
  Command53.onClick = [this] { Command53_Click(); };
  Command52.onClick = [this] { Command52_Click(); };
  Picture33.onClick = [this] { Picture33_Click(); };
  Picture32.onClick = [this] { Picture32_Click(); };
  Command51.onClick = [this] { Command51_Click(); };
  Command48.onClick = [this] { Command48_Click(); };
}

void SearchWindow::showPlanChoice() {
  Picture34.visible = true;
  Picture24.visible = false;
  placeOverOpener(13000, 2500);
  width = 4160;
  height = 7580;
}

void SearchWindow::showPlanLevel() {
  for (int c = 0; c < kLevels; ++c) MSFlexGrid9.setColWidth(c, c == planLevel_ - 1 ? 2500 : 0);
  Label62.caption =
      std::string(kSearchHeading) + state().sharedSettings[sh::locationLevel1Caption + planLevel_ - 1];
}

void SearchWindow::fillPlanEquipmentList() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  MSFlexGrid9.redraw = false;
  MSFlexGrid9.setFixedRows(0);
  MSFlexGrid9.setFixedCols(0);
  MSFlexGrid9.clear();
  MSFlexGrid9.setCols(kLevels);
  MSFlexGrid9.setRow(0);
  MSFlexGrid9.setCol(0);
  MSFlexGrid9.setColWidth(0, 2000);
  const platform::DateTime start = app_.clock().now();
  {
    screen::BusyPointer busy(app_.screens());
    store::openLedgerFile(cx);
    if (s.files.isOpen(store::slot::ledger)) store::ensureLedgerIndexOrTell(cx);
    const long long count = std::clamp<long long>(s.ledgerCount, 0, store::LedgerIndex::kLastRow - 1);
    if (count == 0) {
      app_.screens().setMousePointer(screen::MousePointer::Default);
      store::ask(cx, text::noLedgerData, screen::Buttons::OK, store::title::ledgerCheck);
      MSFlexGrid9.setRows(2);
    } else {
      std::array<std::vector<std::string>, kLevels> names;
      for (int k = 0; k < kLevels; ++k) names[k] = store::distinctIndexValues(s.ledgerIndex, count, k + 2);
      std::size_t most = 0;
      for (const auto& n : names) most = std::max(most, n.size());
      MSFlexGrid9.setRows(static_cast<int>(most) + 2);
      for (int k = 0; k < kLevels; ++k)
        for (std::size_t j = 0; j < names[k].size(); ++j)
          MSFlexGrid9.setTextMatrix(static_cast<int>(j), k, names[k][j]);
    }
    planLevel_ = 1;
    MSFlexGrid9.setRow(std::min(1, MSFlexGrid9.rows() - 1));
    MSFlexGrid9.setColAlignment(-1, screen::flexAlignLeftCenter);
    MSFlexGrid9.setRowHeight(-1, 320);
    showPlanLevel();
    if (s.clientSettings.isOn(cl::elapsedTimeDisplay))
      Label59.caption =
          platform::numberText(static_cast<double>(platform::diffSeconds(start, app_.clock().now()))) + "s";
    Picture34.visible = true;
  }
  MSFlexGrid9.redraw = true;
}

void SearchWindow::Command57_Click() {
  nextMonth_ = !nextMonth_;
  Command57.caption = nextMonth_ ? "来 月" : "今 月";
  Command57.backColor = nextMonth_ ? 0xE6D8AD : 0xFFC0C0;
}

void SearchWindow::Picture36_Click() {
  planLevel_ = planLevel_ % kLevels + 1;
  showPlanLevel();
}

void SearchWindow::MSFlexGrid9_Click() {
  MSFlexGrid9.setCol(planLevel_ - 1);
  Label63.caption = MSFlexGrid9.textMatrix(MSFlexGrid9.row(), planLevel_ - 1);
}

void SearchWindow::Command53_Click() {
  Label63.caption = Command53.caption;
}

void SearchWindow::Command52_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const std::string& startText = s.sharedSettings[sh::calendarStartYearMonth];
  const int startYear = leadingInt(startText.substr(0, std::min<std::size_t>(4, startText.size())));
  const int startMonth = startText.size() > 5 ? leadingInt(startText.substr(5, 2)) : 0;
  const platform::DateTime today = app_.clock().now();
  int year = today.year, month = today.month;
  if (nextMonth_ && ++month == 13) {
    month = 1;
    ++year;
  }
  const int monthIndex = (12 * year + month) - (12 * startYear + startMonth) + 1;
  if (store::trimBlanks(Label63.caption).empty()) {
    store::ask(cx, text::planNoLocation, screen::Buttons::OK,
               store::title::historyCheck);
    return;
  }
  store::openLedgerFile(cx);
  if (s.ledgerCount == 0) {
    store::ask(cx, text::planNoLedger, screen::Buttons::OK,
               store::title::historyCheck);
    return;
  }
  Label60.caption = std::to_string(year) + "/" + std::to_string(month) + " 計画作業";
  MSFlexGrid8.clear();
  MSFlexGrid8.redraw = false;
  Picture34.visible = false;
  fillMonthlyPlanGrid(year, month, monthIndex);
}

void SearchWindow::fillMonthlyPlanGrid(int targetYear, int targetMonth, int monthIndex) {
  const store::ProgramState& s = state();
  MSFlexGrid8.redraw = false;
  placeOverOpener(4000, 400);
  width = 14950;
  height = 10280;
  screen::BusyPointer busy(app_.screens());
  preparePlanGrid();
  const platform::DateTime start = app_.clock().now();
  if (monthIndex + 5 > s.calendarMonths || monthIndex < 0 || monthIndex > kLastMonth) {
    refusePlanMonth();
    return;
  }
  MSFlexGrid8.setColAlignment(12, screen::flexAlignCenterCenter);
  MSFlexGrid8.setTextMatrix(0, 12, std::to_string(targetYear) + "/" + std::to_string(targetMonth) + "月");

  const std::string chosen = store::trimBlanks(Label63.caption);
  PlanSearch search;
  search.everyMachine = chosen == store::trimBlanks(s.historyColumnTitles[81]);
  search.chosenBytes = platform::cp932IfFits(chosen);
  search.levelField = lf::factoryName + planLevel_ - 1;
  search.monthIndex = monthIndex;
  plannedTotal_ = actualTotal_ = 0;
  PlanRows parts;
  if (!readPlanRows(context(), search, parts)) {
    refusePlanRead();
    return;
  }
  addPlanTotals(parts, plannedTotal_, actualTotal_);
  showPlanTotals(writePlanRows(MSFlexGrid8, parts));
  showPlanHeading(chosen, search.everyMachine, start);
  finishPlanFill();
  app_.screens().setMousePointer(screen::MousePointer::Default);
  store::ask(context(), text::planFilled, screen::Buttons::OK, store::title::historyCheck);
  MSFlexGrid8.setRow(1);
  MSFlexGrid8.setCol(1);
}

void SearchWindow::preparePlanGrid() {
  const store::ProgramState& s = state();
  MSFlexGrid8.clear();
  MSFlexGrid8.setFixedRows(0);
  MSFlexGrid8.setFixedCols(0);
  MSFlexGrid8.setCols(kPlanCols);
  MSFlexGrid8.setRows(2);
  MSFlexGrid8.setFixedRows(1);
  MSFlexGrid8.setFixedCols(1);
  MSFlexGrid8.setRowHeight(-1, 320);
  MSFlexGrid8.backColorFixed = kFixedColour;
  for (int c = 0; c < kPlanCols; ++c) MSFlexGrid8.setColWidth(c, kFillWidths[c]);
  for (int c = 0; c <= 7; ++c)
    MSFlexGrid8.setTextMatrix(0, c, s.historyColumnTitles[static_cast<std::size_t>(kTitleElements[c])]);
  for (int c = 8; c <= 11; ++c)
    MSFlexGrid8.setTextMatrix(0, c, s.calendarHeaders[static_cast<std::size_t>(c - 7)]);
  MSFlexGrid8.setColAlignment(1, screen::flexAlignLeftCenter);
}

void SearchWindow::finishPlanFill() {
  state().files.closeAll();
  MSFlexGrid8.redraw = true;
  if (MSFlexGrid8.rows() > 1) MSFlexGrid8.setRow(1);
}

void SearchWindow::refusePlanMonth() {
  for (int c = 1; c < kPlanCols; ++c) MSFlexGrid8.setTextMatrix(1, c, "");
  app_.screens().setMousePointer(screen::MousePointer::Default);
  store::ask(context(), text::planOutsideCalendar, screen::Buttons::OK, store::title::historyCheck);
  finishPlanFill();
}

void SearchWindow::refusePlanRead() {
  // Part of the ledger is no plan and its totals no totals: nothing is listed, and the choice
  // stays to try again.
  plannedTotal_ = actualTotal_ = 0;
  MSFlexGrid8.setRows(1);
  showPlanChoice();
  finishPlanFill();
  app_.screens().setMousePointer(screen::MousePointer::Default);
  store::ask(context(), text::planNotRead, screen::Buttons::OK, store::title::historyCheck);
}

void SearchWindow::showPlanTotals(int n) {
  const store::ProgramState& s = state();
  if (n > 0) Label61.caption = "件数" + platform::numberText(n);
  MSFlexGrid8.setTextMatrix(n + 1, 11, s.sharedSettings[sh::plannedBudgetCaption]);
  MSFlexGrid8.setTextMatrix(n + 1, 12, platform::amountFieldText(std::to_string(plannedTotal_)));
  MSFlexGrid8.setTextMatrix(n + 2, 11, s.sharedSettings[sh::actualBudgetCaption]);
  MSFlexGrid8.setTextMatrix(n + 2, 12, platform::amountFieldText(std::to_string(actualTotal_)));
  MSFlexGrid8.setStripeBackColor(2, n + 2, 2, 1, kPlanCols - 1, kBand);
  // The current cell at the first row and column before the grid is shown, so that the list
  // opens at its left edge, not scrolled to the marks.
  MSFlexGrid8.setRow(1);
  MSFlexGrid8.setCol(1);
}

void SearchWindow::showPlanHeading(const std::string& chosen, bool everyMachine,
                                   const platform::DateTime& start) {
  const store::ProgramState& s = state();
  Label64.visible = !everyMachine;
  if (!everyMachine)
    Label64.caption =
        std::string(kSearchHeading) + s.sharedSettings[sh::locationLevel1Caption + planLevel_ - 1];
  else
    Label64.caption.clear();
  Label65.caption = chosen;
  Picture24.visible = true;
  if (s.clientSettings.isOn(cl::elapsedTimeDisplay))
    Label59.caption =
        platform::numberText(static_cast<double>(platform::diffSeconds(start, app_.clock().now()))) + "s";
}

void SearchWindow::Picture33_Click() {
  for (int c : {4, 5, 6, 7, 8, 10, 11}) MSFlexGrid8.setColWidth(c, 0);
}

void SearchWindow::Picture32_Click() {
  for (int c = 0; c < kPlanCols; ++c) MSFlexGrid8.setColWidth(c, kFullWidths[c]);
}

void SearchWindow::Command51_Click() {
  MSFlexGrid8.setRows(1);
  MSFlexGrid8.setCols(1);
  Picture24.visible = false;
  Picture34.visible = false;
  state().callerMode = 0;
  app_.screens().unload(name());
}

void SearchWindow::Command48_Click() {
  MSFlexGrid8.setRows(1);
  MSFlexGrid8.setCols(1);
  Picture24.visible = false;
  state().callerMode = 0;
  app_.screens().unload(name());
}

}  // namespace mail
