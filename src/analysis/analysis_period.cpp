// The period panel (start year-month, month keys, the start saved per PC) and the option boxes
// (extraction scope, unfinished subjects, graph type).
#include <string>

#include "analysis/analysis_screen.h"
#include "analysis/analysis_texts.h"
#include "store/ledger_calendar.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace analysis {

namespace cl = store::client;

namespace {

// Turns a start year-month into twelve consecutive month keys and records the option choices.
// Command28_Click parses the two boxes, then writes the start to the condition grid, the program
// state and the client settings; putSavedStartIntoBoxes goes the other way, filling the boxes from
// the saved entry. An option click lights one label of its pair and stores the choice, which only
// the Label23 and Label24 pair also saves with the client settings.
constexpr int kFocusHeavy = 2;

std::string twoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

bool allDigits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// Pads to four digits, 987 giving "0987". The min caps the length at 4, since the unsigned
// subtraction would wrap round for a longer year.
std::string yearText(int year) {
  std::string y = std::to_string(year);
  return std::string(4 - std::min<std::size_t>(4, y.size()), '0') + y;
}

}  // namespace

// The widths are checked before the calendar parser sees the text, so "2024" with "5" is refused
// here and needs "05". Inside, the parameter yearText hides the helper of that name.
std::optional<StartMonth> parseStartBoxes(std::string_view yearText, std::string_view monthText) {
  const std::string year = store::cutAtNulAndTrim(yearText);
  const std::string month = store::cutAtNulAndTrim(monthText);
  if (year.size() != 4 || !allDigits(year) || month.size() != 2 || !allDigits(month)) return std::nullopt;
  const auto start = store::parseCalendarStart(year + "/" + month);
  if (!start) return std::nullopt;
  return StartMonth{start->year, start->month};
}

// Expects a month of 1 to 12. From 2024/11 the second key is "2024/12"; then m reaches 13, falls
// back to 1 and the year steps up, so the twelfth key is "2025/10".
std::vector<std::string> monthKeysFrom(StartMonth start) {
  std::vector<std::string> keys;
  int y = start.year, m = start.month;
  for (int j = 1; j <= 12; ++j) {
    keys.push_back(yearText(y) + "/" + twoDigits(m));
    if (++m > 12) {
      m = 1;
      ++y;
    }
  }
  return keys;
}

std::optional<StartMonth> parseSavedStart(std::string_view saved) {
  const auto start = store::parseCalendarStart(saved);
  if (!start) return std::nullopt;
  return StartMonth{start->year, start->month};
}

void AnalysisScreen::putSavedStartIntoBoxes() {
  // An empty or damaged entry empties both boxes.
  const auto saved = parseSavedStart(state().clientSettings[cl::lastAnalysisStartYearMonth]);
  Combo1.setText(saved ? yearText(saved->year) : std::string());
  Combo2.setText(saved ? twoDigits(saved->month) : std::string());
}

void AnalysisScreen::Command28_Click() {
  store::ProgramState& s = state();
  const auto start = parseStartBoxes(Combo1.text(), Combo2.text());
  // A refused start returns before anything is written: the panel stays open and the earlier month
  // keys and saved start remain in force.
  if (!start) {
    store::ask(context(), text::badStart, screen::Buttons::OK, text::conditionCheck);
    return;
  }
  const std::string year = yearText(start->year), month = twoDigits(start->month);
  MSFlexGrid1.setTextMatrix(0, 1, year);
  MSFlexGrid1.setTextMatrix(1, 1, month);
  Picture10.visible = false;
  MSFlexGrid1.focusRect = kFocusHeavy;
  const std::vector<std::string> keys = monthKeysFrom(*start);
  // monthKeys is filled from index 1 to 12 while keys counts from 0, hence the j - 1.
  for (int j = 1; j <= 12; ++j)
    s.analysis.monthKeys[static_cast<std::size_t>(j)] = keys[static_cast<std::size_t>(j - 1)];
  s.clientSettings[cl::lastAnalysisStartYearMonth] = year + "/" + month;
  store::saveClientSettings(context());
}

void AnalysisScreen::Command25_Click() {
  putSavedStartIntoBoxes();
}

void AnalysisScreen::Command29_Click() {
  Picture10.visible = false;
}

void AnalysisScreen::Label20_Click() {
  lightOption(Label20, Label21);
  state().analysis.hintShownFlag = 0;
}

void AnalysisScreen::Label21_Click() {
  lightOption(Label21, Label20);
  state().analysis.hintShownFlag = 1;
}

void AnalysisScreen::Label23_Click() {
  lightOption(Label23, Label24);
  // Stored as text and saved at once, unlike the choices of the other two pairs, which go only
  // into the program state.
  state().clientSettings[cl::analysisExcludeUnfinished] = "0";
  store::saveClientSettings(context());
}

void AnalysisScreen::Label24_Click() {
  lightOption(Label24, Label23);
  state().clientSettings[cl::analysisExcludeUnfinished] = "1";
  store::saveClientSettings(context());
}

void AnalysisScreen::Label27_Click() {
  lightOption(Label27, Label28);
  state().analysis.timeValue = 0;
}

void AnalysisScreen::Label28_Click() {
  lightOption(Label28, Label27);
  state().analysis.timeValue = 1;
}

}  // namespace analysis
