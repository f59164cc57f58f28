// The output options of the history workbook: the period (from the first and last record by
// default, or the start of the previous output), which date of a record it applies to, and the
// cell format. Each choice is saved at the click; "開 始" turns the period into day numbers and
// opens the output-information window.
#include <algorithm>
#include <string>

#include "history/date_time_entry.h"
#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/numbers.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace history {

namespace sh = store::shared;
namespace cl = store::client;

namespace {

// Not one of the editCode values: Command44_Click leaves it in callerMode when it opens the
// output-information window.
constexpr int kHistoryWorkbookOutput = 103;
// The help in explanationFormat calls this button colour pink and quotes both captions below, so
// change them together.
constexpr screen::Color kGeneralFormat = 0xC1B6FF;
constexpr std::string_view kGeneralCaption = "G/標準";
constexpr std::string_view kTextCaption = "文字列 ＠";
// Years offered at most: a damaged date must not fill the combo with centuries.
constexpr int kMaxYears = 200;

std::string characters(const std::string& text, std::size_t from, std::size_t count) {
  // Without the test, substr would throw when from lies beyond the end. A date that is too short
  // therefore gives empty parts instead of an exception. Positions count bytes, which suits dates
  // written in digits and slashes.
  return from < text.size() ? text.substr(from, count) : std::string();
}

void fillNumbers(screen::ComboBox& combo, int last) {
  combo.clear();
  for (int n = 1; n <= last; ++n) combo.addItem(twoDigitText(n));
}

std::string explanationFormat() {
  // Besides the formats, this help describes the default period and the previous-output button, so
  // it has to follow changes in Command11_Click and Command81_Click.
  return "①保全履歴のExcel出力モードの変更\r"
         "文字列 ＠ 全て文字列モードExcel出力　　　　　通常釦色　\r"
         "G/標準 文字列＋数値モーﾄﾞﾞ(ユーザー編集用)Excel出力　釦色ピンク　\r"
         "全て文字列モードは当システムのインポート用Excelです。\r"
         "注意：当システムのデータインポートは文字列 ＠  全て文字列モード\r"
         "　Excelしかできません。\r"
         "　　　※設定はクライアント単独設定で記憶されます。\r"
         "②出力開始年月日設定\r"
         "　最初,登録保全履歴の最初のページが開始年月日として設定\r"
         "　最後のページが終了年月日として設定されます。\r"
         "　前回出力日クリックで記憶されている前回出力開始年月日が設定されます。";
}

std::string explanationPeriod() {
  // The four dates are numbered in the same order as the squares in choosePeriodDate.
  return "保全履歴のExcel出力年月日抽出設定\r"
         "①発生年月日　　　②完了年月日　　\r"
         "③作業始年月日　　④作業終了年月日　で選択可能です。";
}

}  // namespace

double HistoryEntryScreen::dayNumberOf(std::string_view year, std::string_view month, std::string_view day) {
  // Uses average lengths (365.25 / 12 = 30.4375), not the calendar: 2023/04/15 gives 738900.75 +
  // 121.75 + 15 = 739037.5. Real dates keep their order, since even from a 31st to the next 1st
  // the number rises by 0.4375. Differences are not exact day counts: 28 February to 1 March gives
  // 3.4375. Compare the result only with numbers from this same formula.
  return platform::val(year) * 365.25 + platform::val(month) * 30.4375 + platform::val(day);
}

void HistoryEntryScreen::Command11_Click() {
  store::ProgramState& s = state();
  resetHistoryScreen();
  Picture29.visible = true;
  const bool general = s.clientSettings.isOn(cl::excelGeneralFormat);
  Command82.backColor = general ? kGeneralFormat : colour::button;
  Command82.caption = std::string(general ? kGeneralCaption : kTextCaption);

  // Has to run before historyCount is used below, both for the empty check and as the number of
  // the last record.
  recountHistoryFile();
  s.requestedRecordNo = s.currentHistoryNo;
  Label56.caption = "Excel形式";
  Label56.width = 1150;
  Label56.visible = true;
  Label47.width = 915;
  Label47.left = 3680;
  Label47.caption = s.sharedSettings[sh::excelExtensionMode] == "1" ? ".xlsm" : ".xls";
  Label47.visible = true;
  // With no records there is no first or last date to offer. The panel is already open by now, but
  // the combos and the period numbers keep their previous contents.
  if (s.historyCount < 1) return;

  // Records 1 and last by number, each into a buffer of its own: the page shown stays as it is.
  const std::string first = occurrenceKeyOf(1);
  const std::string last = occurrenceKeyOf(s.historyCount);
  // The parts are cut from a yyyy/mm/dd text at 0, 5 and 8. The first record's date is kept in
  // members because Command81_Click falls back on it later; the last one is needed only here.
  firstYear_ = characters(first, 0, 4);
  firstMonth_ = characters(first, 5, 2);
  firstDay_ = characters(first, 8, 2);
  const std::string lastYear = characters(last, 0, 4), lastMonth = characters(last, 5, 2),
                    lastDay = characters(last, 8, 2);
  s.historyOutputPeriodStart = dayNumberOf(firstYear_, firstMonth_, firstDay_);
  s.historyOutputPeriodEnd = dayNumberOf(lastYear, lastMonth, lastDay);

  Combo11.clear();
  Combo14.clear();
  long long from = platform::floorToLong(platform::val(firstYear_));
  // One year beyond the last record is offered too. If the range is too long, the early years are
  // dropped: from 1023 to 2024 it becomes 1825 to 2024, exactly 200 entries. A first or last year
  // that does not read as at least 1 leaves both year lists empty.
  long long to = std::min(platform::floorToLong(platform::val(lastYear)), 1000000LL) + 1;
  if (from >= 1 && to > 1 && to - from >= kMaxYears) from = to - kMaxYears + 1;
  if (from >= 1 && to > 1)
    for (long long y = from; y <= to; ++y) {
      Combo11.addItem(std::to_string(y));
      Combo14.addItem(std::to_string(y));
    }
  fillNumbers(Combo12, 12);
  fillNumbers(Combo15, 12);
  fillNumbers(Combo13, 31);
  fillNumbers(Combo16, 31);
  Combo11.setText(firstYear_);
  Combo12.setText(firstMonth_);
  Combo13.setText(firstDay_);
  Combo14.setText(lastYear);
  Combo15.setText(lastMonth);
  Combo16.setText(lastDay);
}

void HistoryEntryScreen::saveStartDate() {
  store::ProgramState& s = state();
  // Only the start of the period is remembered. Command81_Click accepts the text again only at ten
  // characters, so "2023/04/15" comes back, while "2023/4/15" is stored but passed over.
  s.clientSettings[cl::lastHistoryExcelStartDate] = store::trimBlanks(Combo11.text()) + "/" +
                                                    store::trimBlanks(Combo12.text()) + "/" +
                                                    store::trimBlanks(Combo13.text());
  store::saveClientSettings(context());
}

void HistoryEntryScreen::Combo11_Click() {
  saveStartDate();
}
void HistoryEntryScreen::Combo12_Click() {
  saveStartDate();
}
void HistoryEntryScreen::Combo13_Click() {
  saveStartDate();
}

void HistoryEntryScreen::choosePeriodDate(int entry) {
  const std::pair<int, screen::Label*> squares[] = {{sh::excelPeriodByOccurrence, &Label79},
                                                    {sh::excelPeriodByCompletion, &Label80},
                                                    {sh::excelPeriodByWorkStart, &Label75},
                                                    {sh::excelPeriodByWorkEnd, &Label76}};
  // Painted once stored: a refused save leaves the squares as the file holds them.
  if (!store::updateSharedSettings(context(), [&](store::SharedSettings& fresh) {
        // All four entries are written in one update, so exactly one of them is "1" afterwards.
        // This holds only if entry is one of the four; any other value would switch them all off.
        for (const auto& [e, square] : squares) fresh[e] = e == entry ? "1" : "0";
      }))
    return;
  for (const auto& [e, square] : squares) square->backColor = e == entry ? colour::switchOn : colour::white;
}

void HistoryEntryScreen::Label79_Click() {
  choosePeriodDate(sh::excelPeriodByOccurrence);
}
void HistoryEntryScreen::Label80_Click() {
  choosePeriodDate(sh::excelPeriodByCompletion);
}
void HistoryEntryScreen::Label75_Click() {
  choosePeriodDate(sh::excelPeriodByWorkStart);
}
void HistoryEntryScreen::Label76_Click() {
  choosePeriodDate(sh::excelPeriodByWorkEnd);
}

void HistoryEntryScreen::Command82_Click() {
  store::ProgramState& s = state();
  // Setting, colour and caption change together, and Command11_Click paints the same pair from the
  // setting when the panel opens. The choice goes into the client settings, unlike the period
  // date, which is shared.
  if (s.clientSettings.isOn(cl::excelGeneralFormat)) {
    s.clientSettings[cl::excelGeneralFormat] = "0";
    Command82.backColor = colour::button;
    Command82.caption = std::string(kTextCaption);
  } else {
    Command82.backColor = kGeneralFormat;
    Command82.caption = std::string(kGeneralCaption);
    s.clientSettings[cl::excelGeneralFormat] = "1";
  }
  store::saveClientSettings(context());
}

void HistoryEntryScreen::Command81_Click() {
  const std::string& stored = state().clientSettings[cl::lastHistoryExcelStartDate];
  // Ten characters is the length of yyyy/mm/dd, which the fixed positions below need. Otherwise
  // the combos return to the first record's date as Command11_Click read it.
  if (screen::charCount(stored) == 10) {
    Combo11.setText(characters(stored, 0, 4));
    Combo12.setText(characters(stored, 5, 2));
    Combo13.setText(characters(stored, 8, 2));
    return;
  }
  Combo11.setText(firstYear_);
  Combo12.setText(firstMonth_);
  Combo13.setText(firstDay_);
}

void HistoryEntryScreen::Command44_Click() {
  store::ProgramState& s = state();
  // Calculated again from the combos, because the numbers from Command11_Click describe only the
  // default period. Both numbers and callerMode are set before the window is shown, so it finds
  // them ready.
  s.historyOutputPeriodStart =
      dayNumberOf(store::trimBlanks(Combo11.text()), store::trimBlanks(Combo12.text()),
                  store::trimBlanks(Combo13.text()));
  s.historyOutputPeriodEnd = dayNumberOf(store::trimBlanks(Combo14.text()), store::trimBlanks(Combo15.text()),
                                         store::trimBlanks(Combo16.text()));
  Picture29.visible = false;
  s.callerMode = kHistoryWorkbookOutput;
  app_.screens().show(store::window::outputInfo);
}

void HistoryEntryScreen::Command45_Click() {
  // Closes without starting the output: edits in the combos do not reach the period numbers, but
  // choices already saved by their own clicks remain.
  Picture29.visible = false;
  SF5grid1.setRow(1);
  SF5grid1.setCol(1);
}

void HistoryEntryScreen::Command83_Click() {
  const store::Context cx = context();
  store::ask(cx, explanationFormat(), screen::Buttons::OK, store::title::confirm);
  store::ask(cx, explanationPeriod(), screen::Buttons::OK, store::title::confirm);
}

}  // namespace history
