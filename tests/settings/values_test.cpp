// The values of the initial-settings panel: the year-month panel with its decision and its
// proposal from the history, the pickers, the detail layout written at once, the labour rate's
// keypad.
#include <gtest/gtest.h>

#include <string>

#include "keypad/keypad_window.h"
#include "settings/settings_texts.h"
#include "settings_fixture.h"
#include "support/stacking.h"

namespace settings::testing {
namespace {

namespace hf = store::historyField;

// Fixture for the panel's tests: every case starts from shared settings prepared in advance and
// works the panel through its controls, then compares the values in memory, the shared file's raw
// entries and what the window shows.
class ValuesTest : public SettingsTest {
 protected:
  // The shared entries go into prepare before the window opens, so the panel starts from them;
  // with no argument the prepared defaults apply. Command39 brings the panel up.
  InitialSettingsScreen& openPanel(const std::map<int, std::string>& shared = {}) {
    prepare(shared);
    InitialSettingsScreen& w = open();
    w.Command39.click();
    return w;
  }
  // Picks by text rather than by index and stops at the first match. The failure line is reached
  // only when no entry matches; it does not end the test, and the box then keeps its value.
  void choose(screen::ComboBox& box, const std::string& item) {
    for (int i = 0; i < box.listCount(); ++i)
      if (box.list(i) == item) return box.pick(i);
    ADD_FAILURE() << item << " not offered";
  }
};

TEST_F(ValuesTest, TheYearMonthPanelShowsAndDecidesItsTarget) {
  InitialSettingsScreen& w =
      openPanel({{sh::calendarStartYearMonth, "2015/04"}, {sh::mtbfStartYearMonth, "2010/01"}});
  // The second click lands on a panel that is already open and must leave it open, not toggle it
  // shut; the checks below run after both clicks.
  for (int twice = 0; twice < 2; ++twice) w.Label12.click();
  EXPECT_TRUE(w.Picture15.visible);
  // It opens over the data-folder frame, which stays shown beneath it.
  EXPECT_TRUE(w.Picture16.visible);
  EXPECT_TRUE(testsupport::drawnOver(w, w.Picture15, w.Picture16));
  EXPECT_TRUE(testsupport::drawnOver(w, w.Combo5, w.Dir2));
  // One panel serves two targets, and callerMode tells them apart: 0 for the calendar start opened
  // by Label12, 1 for the MTBF base month opened by Label17. Command1 has to store into the entry
  // of the current target.
  EXPECT_EQ(state().callerMode, 0);
  EXPECT_EQ(w.Label20.caption, "カレンダー開始年月");
  EXPECT_TRUE(w.Command47.visible);
  EXPECT_EQ(w.Label12.backColor, 0xF5F0FFu);
  EXPECT_EQ(w.Combo5.text(), "2015");
  EXPECT_EQ(w.Combo4.text(), "04");
  EXPECT_EQ(w.Combo5.listCount(), 51);
  EXPECT_EQ(w.Combo5.list(0), "1976");
  EXPECT_EQ(w.Combo4.listCount(), 12);
  EXPECT_EQ(w.Combo9.listCount(), 51);

  choose(w.Combo5, "2016");
  choose(w.Combo4, "10");
  w.Command1.click();
  EXPECT_EQ(state().sharedSettings[sh::calendarStartYearMonth], "2016/10");
  EXPECT_EQ(w.Label12.caption, "2016/10");
  // Deciding the calendar month must leave the other target's entry alone.
  EXPECT_EQ(state().sharedSettings[sh::mtbfStartYearMonth], "2010/01");
  EXPECT_FALSE(w.Picture15.visible);
  EXPECT_EQ(w.Label22.backColor, kRed);

  // The same panel reopens for the second target. Command47, the proposal from the history, is
  // offered for the calendar start only, so it has to disappear here.
  w.Label17.click();
  EXPECT_EQ(state().callerMode, 1);
  EXPECT_EQ(w.Label20.caption, "MTBF基礎年月");
  EXPECT_FALSE(w.Command47.visible);
  choose(w.Combo5, "2011");
  w.Command32.click();  // closed without deciding
  EXPECT_EQ(state().sharedSettings[sh::mtbfStartYearMonth], "2010/01");
  EXPECT_EQ(w.Label17.backColor, 0xDCF5F5u);
}

TEST_F(ValuesTest, AYearMonthThatIsNotOneIsRefused) {
  InitialSettingsScreen& w = openPanel({{sh::calendarStartYearMonth, "2015/04"}});
  // Each pair breaks one rule: month above 12, month empty, year of two digits, month of one
  // digit, a letter in the year, month below 01. The twenty nines exceed any 64-bit integer, so
  // the check has to refuse them without failing on the conversion.
  for (const auto& [year, month] :
       std::vector<std::pair<std::string, std::string>>{{"2016", "13"},
                                                        {"2016", ""},
                                                        {"16", "10"},
                                                        {"2016", "1"},
                                                        {"20a6", "10"},
                                                        {"2016", "00"},
                                                        {"2016", "99999999999999999999"}}) {
    SCOPED_TRACE(year + "/" + month);
    w.Label12.click();
    // The values are typed, since choose could only pick what the lists offer.
    w.Combo5.userEdit(year);
    w.Combo4.userEdit(month);
    messages.expect("登録確認", "　年月は西暦4桁の年と01から12の月で入力してください。　");
    w.Command1.click();
    EXPECT_EQ(state().sharedSettings[sh::calendarStartYearMonth], "2015/04");
    // A refusal keeps the panel open, so from the second pair on Label12 is clicked while the
    // panel is already showing.
    EXPECT_TRUE(w.Picture15.visible);
  }
}

TEST_F(ValuesTest, TheProposalReadsTheFirstOrSecondHistoryRecord) {
  const std::string question =
      "カレンダー開始年を、保全履歴登録データの1項又は2項の\r　発生年月から設定します。　";
  {
    // No history record exists here: answering yes leads to a second box and the year stays 2015.
    // Answering no must raise nothing after the question.
    InitialSettingsScreen& w = openPanel({{sh::calendarStartYearMonth, "2015/04"}});
    w.Label12.click();
    messages.expect("登録確認", question, screen::vbYes);
    messages.expect("登録確認", "保全履歴のデータがありません。");
    w.Command47.click();
    EXPECT_EQ(w.Combo5.text(), "2015");
    messages.expect("登録確認", question, screen::vbNo);
    w.Command47.click();
  }
  struct Case {
    std::string first, second;
    const char* year;
    const char* month;
  };
  // A date in the first record wins, so 2019/07/15 gives 2019 and 07 although the second record
  // has one too. An empty first date falls back to the second record. With both empty there is
  // nothing to propose, which the null year marks.
  for (const Case& c : {Case{"2019/07/15", "2020/01/01", "2019", "07"}, Case{"", "2018/03/02", "2018", "03"},
                        Case{"", "", nullptr, nullptr}}) {
    SCOPED_TRACE(c.first + " " + c.second);
    // openPanel is not used because the records have to be added between prepare and open.
    prepare({{sh::calendarStartYearMonth, "2015/04"}});
    addHistory({{hf::occurrenceDateKey, c.first}, {hf::occurrenceDate, c.first}});
    addHistory({{hf::occurrenceDateKey, c.second}, {hf::occurrenceDate, c.second}});
    InitialSettingsScreen& w = open();
    w.Command39.click();
    w.Label12.click();
    messages.expect("登録確認", question, screen::vbYes);
    if (!c.year) messages.expect("登録確認", "保全履歴の年月データがありません。");
    w.Command47.click();
    EXPECT_TRUE(w.Picture15.visible);
    EXPECT_EQ(state().sharedSettings[sh::calendarStartYearMonth], "2015/04");  // nothing stored yet
    if (!c.year) continue;
    EXPECT_EQ(w.Combo5.text(), c.year);
    EXPECT_EQ(w.Combo4.text(), c.month);
    // After a proposal the year list shrinks to the proposed year and its two neighbours: 2018,
    // 2019 and 2020 for 2019.
    ASSERT_EQ(w.Combo5.listCount(), 3);
    EXPECT_EQ(w.Combo5.list(0), std::to_string(std::stoi(c.year) - 1));
    EXPECT_EQ(w.Combo5.list(2), std::to_string(std::stoi(c.year) + 1));
  }
}

TEST_F(ValuesTest, PickersStoreInMemoryAndTheDetailLayoutWritesAtOnce) {
  InitialSettingsScreen& w = openPanel();
  choose(w.Combo7, "50");
  EXPECT_EQ(state().sharedSettings[sh::detailTextRowHeight], "50");
  EXPECT_EQ(w.Label22.backColor, kRed);
  choose(w.Combo9, "2001");
  w.Combo8.userEdit("77");  // typed, not picked: not stored
  EXPECT_EQ(state().sharedSettings[sh::detailTextColumnWidth],
            store::defaultSharedSettings()[sh::detailTextColumnWidth]);
  // The picked height is 50 in memory while the file still holds the default; the red Label22 goes
  // with this state.
  EXPECT_EQ(rawSharedEntry(sh::detailTextRowHeight), store::defaultSharedSettings()[sh::detailTextRowHeight]);

  messages.expect("登録確認", joinLines(text::qOccurrenceOff), screen::vbYes);
  w.Label36.click();
  w.Label59.click();  // "一括", written at once with what was changed before
  // The single click on Label59 has to carry the earlier changes into the file too: the height 50,
  // the year 2001 picked in Combo9 and the capture switched off through Label36.
  EXPECT_EQ(rawSharedEntry(sh::historyDetailExcelLayout), "0");
  EXPECT_EQ(rawSharedEntry(sh::detailTextRowHeight), "50");
  EXPECT_EQ(rawSharedEntry(sh::installationYearDefault), "2001");
  EXPECT_EQ(rawSharedEntry(sh::occurrenceTimeCapture), "0");
  EXPECT_EQ(w.Label59.backColor, 0x8080FFu);
  EXPECT_EQ(w.Label58.backColor, 0xFFFFFFu);
  w.Label58.click();
  EXPECT_EQ(rawSharedEntry(sh::historyDetailExcelLayout), "1");

  messages.expect("登録確認", joinLines(text::detailLayoutHelp));
  w.Command60.click();
}

TEST_F(ValuesTest, TheLabourRateOpensTheKeypadWithTheRate) {
  // The blanks around the stored rate are deliberate: the keypad must show 4200 without them.
  InitialSettingsScreen& w = openPanel({{sh::standardLabourRate, " 4200 "}});
  w.Label85.click();
  auto* keypad = dynamic_cast<keypad::KeypadWindow*>(app->screens().loadedWindow(store::window::keypad));
  ASSERT_NE(keypad, nullptr);
  EXPECT_EQ(keypad->openedFor().code, 302);
  EXPECT_EQ(keypad->Text1.text(), "4200");
  keypad->Text1.click();
  keypad->Text1.userEdit("4800");
  // Key 13 is Enter: it accepts the rate, closes the keypad and writes the file at once. The label
  // groups the thousands, while the file keeps plain digits.
  keypad->Text1.typeKey(13);
  EXPECT_FALSE(app->screens().isLoaded(store::window::keypad));
  EXPECT_EQ(w.Label85.caption, "4,800");
  EXPECT_EQ(rawSharedEntry(sh::standardLabourRate), "4800");
}

// The keypad opens with the rate selected: keys typed into its box replace it, as its own buttons
// do, whether the box was clicked first or not; what the rate cannot take is refused and the
// shared file keeps the rate it had.
TEST_F(ValuesTest, TypingOnTheKeypadReplacesTheRateItShows) {
  for (const bool clickedFirst : {false, true}) {
    SCOPED_TRACE(clickedFirst);
    InitialSettingsScreen& w = openPanel({{sh::standardLabourRate, "3000"}});
    w.Label85.click();
    auto& keypad = app->screens().window<keypad::KeypadWindow>(store::window::keypad);
    // The selection covers all four characters of 3000, which is why the first key typed replaces
    // the rate instead of being inserted beside it.
    EXPECT_EQ(keypad.Text1.selStart(), 0);
    EXPECT_EQ(keypad.Text1.selLength(), 4);
    if (clickedFirst) keypad.Text1.click();
    // The comma is accepted while typing and dropped on storing, so 2,500 reaches the file as
    // 2500.
    keypad.Text1.typeText("2,500");
    EXPECT_EQ(keypad.Text1.text(), "2,500");
    keypad.Text1.typeKey(13);
    EXPECT_EQ(w.Label85.caption, "2,500");
    EXPECT_EQ(rawSharedEntry(sh::standardLabourRate), "2500");
  }

  InitialSettingsScreen& w = openPanel({{sh::standardLabourRate, "3000"}});
  w.Label85.click();
  auto& keypad = app->screens().window<keypad::KeypadWindow>(store::window::keypad);
  keypad.Text1.typeText("2x5");
  // The refusal is planned before Enter raises it. The letter in 2x5 makes the input invalid, so
  // neither the label nor the file may move from 3000.
  messages.expect("登録確認", "　工賃単価は数字のみで入力してください。　");
  keypad.Text1.typeKey(13);
  EXPECT_EQ(w.Label85.caption, "3,000");
  EXPECT_EQ(rawSharedEntry(sh::standardLabourRate), "3000");
}

}  // namespace
}  // namespace settings::testing
