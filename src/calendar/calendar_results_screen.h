#pragma once
// The calendar results window Form3: the 240-month inspection calendar of one machine, opened by
// the history screen's calendar reflection over itself. The load step reads the machine's ledger
// record and reflects the history record into the month of its occurrence; the user then marks
// and plans the rows, edits their content, work item, budget (on the keypad) and cycle, narrows
// the months, opens the inspection-sheet explanations, and registers the calendar into the
// ledger record. Every edit goes into the grid and into the window's own copy of the record
// together; only "登　録" writes the file. The window keeps its own pending-edit flag, record and
// record number, so that the history screen's steps, which share the program state, can run
// while it stays open with its edits.
#include <optional>
#include <string>
#include <string_view>

#include "screen/control.h"
#include "screen/form.h"
#include "screen/grid.h"
#include "store/app_services.h"
#include "store/file_errors.h"
#include "store/handovers.h"
#include "store/ledger_calendar.h"

namespace calendar {

namespace editCode {
// The keypad's code for the budget of a calendar row.
inline constexpr int budget = 301;
// The output-information window's code for an inspection sheet.
inline constexpr int inspectionSheet = 102;
}  // namespace editCode

class CalendarResultsScreen : public screen::Form,
                              public store::KeypadValueTaker,
                              public store::UnsavedEditsOwner {
 public:
  explicit CalendarResultsScreen(store::AppServices& app);

  void Form_Load() override;
  bool takeKeypadValue(int editCode, std::string_view value) override;
  void keypadEndedWithoutValue(int editCode) override;
  // The history screen's reset, "閉じる" and the title bar's close ask before they close the
  // window with unregistered edits.
  bool mayDropUnsavedEdits() override;

  // Opening, reflection and registration.
  void fillCalendarGridForm3();
  void tintInspectionSheetLabel(int row);
  void scrollToHistoryMonth();
  void markOtherWorkInBreakdownRow();
  void selectPlanOption();
  void selectDoneOption();
  void Command10_Click();  // "登　録"
  void Command11_Click();  // "閉じる"

  // Editing.
  void f3Grid1_Click();
  void registerPlansByCycle(store::CalendarMark first);
  void reportMissingCycle();
  void placeTextEditor();
  void Text1_KeyPress(int& keyAscii);
  void List1_Click();
  void Command14_Click();  // "決　定" of the cycle panel
  void Command15_Click();  // "閉じる" of the cycle panel
  void Command16_Click();  // "行削除"

  // Sheet labels, narrowing, help.
  void showInspectionSheetSwitch();
  void Picture10_Click();  // ＜
  void Picture3_Click();   // ＞
  void Picture7_Click();
  void Command1_Click();  // "説　明"

  // Edits made since the window opened or last registered.
  bool hasPendingEdits() const { return pending_; }
  // The ledger record this window edits; false when the history screen handed over none.
  bool hasRecord() const { return hasRecord_; }
  // The window's record with its edits, and its number in the ledger file.
  const store::LedgerRecord& record() const { return record_; }
  long long ledgerNo() const { return ledgerNo_; }
  // The month of the history record in the calendar (1..240), 0 when outside.
  int monthIndex() const { return monthIndex_; }

  screen::Grid f3Grid1{*this, "f3Grid1"};
  screen::Label Label10{*this, "Label10"};
  screen::Label Label12{*this, "Label12"};
  screen::Label Label11{*this, "Label11"};
  screen::Label Label3{*this, "Label3"};
  screen::Label Label7{*this, "Label7"};
  screen::PictureBox Picture9{*this, "Picture9"};
  screen::OptionButton Option1{*this, "Option1"};
  screen::OptionButton Option2{*this, "Option2"};
  screen::OptionButton Option3{*this, "Option3"};
  screen::OptionButton Option4{*this, "Option4"};
  screen::OptionButton Option5{*this, "Option5"};
  screen::OptionButton Option6{*this, "Option6"};
  screen::PictureBox Picture2{*this, "Picture2"};
  screen::Label Label35{*this, "Label35"};
  screen::Label Label30{*this, "Label30"};
  screen::Label Label31{*this, "Label31"};
  screen::Label Label32{*this, "Label32"};
  screen::Label Label33{*this, "Label33"};
  screen::Label Label34{*this, "Label34"};
  screen::PictureBox Picture1{*this, "Picture1"};
  screen::Label Label1{*this, "Label1"};
  screen::ListBox List1{*this, "List1"};
  screen::CommandButton pickListClose{*this, "pickListClose"};  // "閉じる" of the work-item list
  screen::PictureBox Picture8{*this, "Picture8"};
  screen::Label Label21{*this, "Label21"};
  screen::ComboBox Combo3{*this, "Combo3"};
  screen::Label Label24{*this, "Label24"};
  screen::CommandButton Command14{*this, "Command14"};
  screen::CommandButton Command15{*this, "Command15"};
  screen::TextBox Text1{*this, "Text1"};
  screen::CommandButton Command16{*this, "Command16"};
  screen::CommandButton Command1{*this, "Command1"};
  screen::PictureBox Picture10{*this, "Picture10"};
  screen::PictureBox Picture3{*this, "Picture3"};
  screen::PictureBox Picture7{*this, "Picture7"};
  screen::CommandButton Command10{*this, "Command10"};
  screen::CommandButton Command11{*this, "Command11"};
  screen::Label Label4{*this, "Label4"};
  screen::Label Label5{*this, "Label5"};
  screen::Label Label2{*this, "Label2"};
  screen::Label Label6{*this, "Label6"};
  // The arrows drawn on the narrow and restore buttons; a click on them is a click on the button.
  screen::Label narrowArrow{*this, "narrowArrow"};
  screen::Label restoreArrow{*this, "restoreArrow"};
  screen::Label closeMark{*this, "closeMark"};  // on the button that closes the two panels

 private:
  store::ProgramState& state() { return app_.state(); }
  store::Context context() { return app_.context(); }

  void layOutControls();
  void wireEvents();
  void layOutGrid();
  void headMonthColumns();
  // The reflection of the history record at monthIndex_ (column monthIndex_ + 4).
  void reflectHistoryMonth();
  void reflectIntoRow(int row);
  void askFreeRowQuestion();
  void offerCost(int row, std::string_view question);
  void setBreakdownRowItem();
  void writeMark(int row, int month, store::CalendarMark mark);
  void repaintMarks(int row, int fromMonth);
  // Refuses an edit when no ledger record was handed over, with the message; true when refused.
  bool refuseWithoutRecord();
  // With unregistered edits: asks, and whether the user keeps them (the window stays).
  bool keepsUnregisteredEdits();
  bool refuseWithoutWorkItem(std::string_view workItem, bool blankCell);
  void edited() { pending_ = true; }
  void monthClick(int row, int month, const std::string& cellText);
  screen::Label* sheetLabel(int row);
  void sheetLabelClick(int row);

  // Registration: the edits put onto the record as stored now, under the update lock.
  // LedgerShortened: another PC left the ledger without the record's number.
  enum class Registration { Written, MachineChanged, CalendarChanged, LedgerShortened, Failed };
  // Written with lostAfterWrite set: the write went while another PC took the hold over (told by
  // the caller in place of the success).
  Registration registerCalendar(std::optional<store::StepRefusal>& lostAfterWrite);
  void refillKeepingCurrentCell();

  store::AppServices& app_;
  store::LedgerRecord record_;
  // The record as read or last written: what the edits are told apart from at registration.
  store::LedgerRecord asRead_;
  long long ledgerNo_ = 0;
  bool pending_ = false;
  bool hasRecord_ = false;
  int monthIndex_ = 0;
  int reflectedRow_ = 0;  // the row that received the reflected mark, 0 when none
};

}  // namespace calendar
