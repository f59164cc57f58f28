// The values of the initial-settings panel: the two start year-months with their panel and the
// proposal from the history, the three pickers, the labour rate from the keypad and the history
// workbook's detail layout.
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/numbers.h"
#include "settings/initial_settings_screen.h"
#include "settings/settings_texts.h"
#include "store/history_record.h"
#include "store/keypad_handover.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/setting_numbers.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"
#include "store/time_computations.h"

namespace settings {

namespace sh = store::shared;

namespace {

// These two values travel in callerMode: openYearMonthPanel stores one there, and Command1_Click
// reads it back to decide which shared setting the confirmed year-month goes to.
constexpr int kCalendarStart = 0;
constexpr int kMtbfStart = 1;

// Empty text gives false, so callers that need a number don't have to test for emptiness as well.
bool allDigits(std::string_view t) {
  return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
}

// Pads to the two-character month that Command1_Click insists on: 4 gives "04", 12 stays "12".
std::string twoDigits(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

}  // namespace

void InitialSettingsScreen::Label12_Click() {
  openYearMonthPanel(kCalendarStart);
}

void InitialSettingsScreen::Label17_Click() {
  openYearMonthPanel(kMtbfStart);
}

void InitialSettingsScreen::openYearMonthPanel(int target) {
  store::ProgramState& s = state();
  s.callerMode = target;
  // Called before the box gets its entry colour below, so that the colour reset cannot undo the
  // highlight.
  closePickersAndResetColours();
  Picture15.visible = true;
  Label20.caption =
      std::string(target == kCalendarStart ? text::calendarStartHeading : text::mtbfStartHeading);
  screen::Label& box = target == kCalendarStart ? Label12 : Label17;
  box.backColor = colour::entryBox;
  Combo5.clear();
  Combo4.clear();
  const std::string shown = store::trimBlanks(box.caption);
  Combo5.setText(store::firstChars(shown, 4));
  // The last two characters: what follows all the others.
  const int chars = screen::charCount(shown);
  // For "2024/04", seven characters, the prefix is the first five, "2024/", and the rest is "04".
  // The prefix's byte size is the cut position, so the cut falls between characters. Text of two
  // characters or fewer is kept whole.
  Combo4.setText(shown.substr(store::firstChars(shown, chars > 2 ? chars - 2 : 0).size()));
  // The proposal from the history is offered for the calendar start only.
  Command47.visible = target == kCalendarStart;
  fillYearMonthLists();
}

void InitialSettingsScreen::fillYearMonthLists() {
  const int thisYear = app_.clock().now().year;
  // Both texts are read before the lists are cleared and put back after the refill, so the year
  // and month that openYearMonthPanel has just set stay on show.
  const std::string year = Combo5.text(), month = Combo4.text();
  Combo5.clear();
  for (int y = thisYear - 50; y <= thisYear; ++y) Combo5.addItem(std::to_string(y));
  Combo4.clear();
  for (int m = 1; m <= 12; ++m) Combo4.addItem(twoDigits(m));
  Combo5.setText(year);
  Combo4.setText(month);
}

void InitialSettingsScreen::Command1_Click() {
  store::ProgramState& s = state();
  const std::string year = store::trimBlanks(Combo5.text());
  const std::string month = store::trimBlanks(Combo4.text());
  // The calendars and the MTBF count read "yyyy/mm": anything else would shift them all.
  const int m = allDigits(month) ? platform::truncateToInt(platform::val(month)) : 0;
  if (year.size() != 4 || !allDigits(year) || month.size() != 2 || m < 1 || m > 12) {
    ask(text::yearMonthNotValid, screen::Buttons::OK, store::title::confirm);
    // The panel stays open and callerMode is unchanged, so the entry can be corrected and
    // confirmed again.
    return;
  }
  closePickersAndResetColours();
  const std::string value = year + "/" + month;
  bool stored = true;
  if (s.callerMode == kCalendarStart) {
    setShared(sh::calendarStartYearMonth, value);
    Label12.caption = value;
    Label17.caption = store::trimBlanks(s.sharedSettings[sh::mtbfStartYearMonth]);
  } else if (s.callerMode == kMtbfStart) {
    setShared(sh::mtbfStartYearMonth, value);
    Label17.caption = value;
    Label12.caption = store::trimBlanks(s.sharedSettings[sh::calendarStartYearMonth]);
  } else {
    // callerMode is shared with other steps, such as the keypad opened by Label85_Click. With any
    // other value in it, no setting is written, but the panel still closes.
    stored = false;
  }
  if (stored) s.modifiedFlag = 0;
  Picture15.visible = false;
  Label22.backColor = colour::red;
}

// Closes the panel without storing anything. Both boxes get their normal colour back, so it need
// not know which one was being edited.
void InitialSettingsScreen::Command32_Click() {
  Picture15.visible = false;
  Label17.backColor = Label12.backColor = colour::valueBox;
}

// Fills the year and month boxes from the history's occurrence date. Nothing is stored here: the
// proposal takes effect only when Command1_Click accepts it.
void InitialSettingsScreen::Command47_Click() {
  store::ProgramState& s = state();
  if (ask(joinLines(text::proposeQuestion), screen::Buttons::YesNo, store::title::confirm) != screen::vbYes)
    return;
  store::openHistoryFile(context());
  if (s.historyCount == 0) {
    ask(text::noHistory, screen::Buttons::OK, store::title::confirm);
    return;
  }
  std::string year, month;
  // The second record is read only when the first gives no usable year. A failed read ends the
  // search, and the year test after the loop decides on what was found.
  for (long long n = 1; n <= 2 && n <= s.historyCount; ++n) {
    try {
      store::readHistoryRecord(s, n);
    } catch (const platform::FileError&) {
      break;
    }
    store::unpackHistoryRecord(s.historyRecord, s.historyEntry, s.workCommentText);
    const std::string key = s.historyEntry[store::historyField::occurrenceDateKey];
    year = store::firstChars(key, 4);
    // A key such as "2024/04/15" gives "04". The length test keeps substr within the text; a
    // shorter key leaves the month empty, which Command1_Click refuses until one is chosen.
    month = key.size() >= 7 ? key.substr(5, 2) : std::string();
    if (platform::val(year) != 0) break;
  }
  // Tested before the lists are cleared, so a failed proposal leaves the panel's entries as they
  // were.
  if (!allDigits(year) || platform::val(year) == 0) {
    ask(text::noHistoryYearMonth, screen::Buttons::OK, store::title::confirm);
    return;
  }
  const int found = platform::truncateToInt(platform::val(year));
  Combo5.clear();
  Combo4.clear();
  // Only the found year and its neighbours are listed: 2019 offers 2018 to 2020.
  for (int y = found - 1; y <= found + 1; ++y) Combo5.addItem(std::to_string(y));
  for (int m = 1; m <= 12; ++m) Combo4.addItem(twoDigits(m));
  Combo5.setText(year);
  Combo4.setText(month);
}

void InitialSettingsScreen::pickerClicked(screen::ComboBox& picker, int entry) {
  closePickersAndResetColours();
  // A negative index means no list entry is selected, so the stored setting is left alone.
  if (picker.listIndex() < 0) return;
  setShared(entry, store::trimBlanks(picker.text()));
  Label22.backColor = colour::red;
  state().modifiedFlag = 0;
}

void InitialSettingsScreen::Label85_Click() {
  store::ProgramState& s = state();
  // Replaces any year-month target left in callerMode, so the mode now stands for the labour rate.
  s.callerMode = kKeypadLabourRate;
  const std::string preload = store::standardLabourRate(s.sharedSettings);
  store::openKeypad(app_, name(), &preload);
}

void InitialSettingsScreen::detailLayoutClicked(bool split) {
  closePickersAndResetColours();
  setShared(sh::historyDetailExcelLayout, split ? "1" : "0");
  // The layout is written out at once, whereas pickerClicked and Command1_Click stop at setShared.
  writeSharedChanges();
  Label58.backColor = split ? colour::chosen : colour::white;
  Label59.backColor = split ? colour::white : colour::chosen;
  Label22.backColor = colour::red;
  state().modifiedFlag = 0;
}

void InitialSettingsScreen::Command60_Click() {
  ask(joinLines(text::detailLayoutHelp), screen::Buttons::OK, store::title::confirm);
}

// Returns true only once the rate is stored and written. Each refusal shows its message and
// returns before setShared, leaving the earlier rate and its label in place.
bool InitialSettingsScreen::storeLabourRate(std::string_view value) {
  store::ProgramState& s = state();
  // The rate is computed with everywhere: anything but digits would count as another number.
  // Separators are taken as every other amount takes them, and left out of the stored rate.
  const std::optional<std::string> digits = platform::plainAmountDigits(store::cutAtNulAndTrim(value));
  if (!digits || digits->empty()) {
    ask(text::labourRateNotDigits, screen::Buttons::OK, store::title::confirm);
    return false;
  }
  // A rate no labour cost could be computed with would be refused on every new history page.
  if (!store::labourCostOf(platform::val(*digits), 60, 1)) {
    ask(store::msg::labourAmountTooLarge(), screen::Buttons::OK, store::title::confirm);
    return false;
  }
  const std::string& rate = *digits;
  setShared(sh::standardLabourRate, rate);
  // The label shows the rate formatted as an amount, while the setting keeps the bare digits.
  Label85.caption = platform::amountFieldText(rate);
  writeSharedChanges();
  Label22.backColor = colour::red;
  s.modifiedFlag = 1;
  return true;
}

}  // namespace settings
