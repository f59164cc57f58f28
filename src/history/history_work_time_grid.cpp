// The labour grid sf5Grid7: a click on a row opens the input of that row (the worker-count combo,
// the keypad or the hour panel), each computed value behind a question. The survey grid beside
// it only answers that its values are computed.
#include <string>

#include "history/date_time_entry.h"
#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/numbers.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace history {

namespace hf = store::historyField;

namespace {

// Edit codes the keypad and the hour panel read back.
constexpr int kLabourRate = 60;
constexpr int kLabourCost = 61;
constexpr int kWorkTime = editCode::workTime;

// A work time may run past a day: the hour list reaches a week.
constexpr int kWorkTimeTopHour = 168;

}  // namespace

void HistoryEntryScreen::warnWorkItemMissing() {
  SF5Grid3.setCol(1);
  SF5Grid3.setRow(1);
  SF5Grid3.focusRect = 0;
  store::ask(context(), text::workItemMissing, screen::Buttons::OK, store::title::confirm);
}

void HistoryEntryScreen::sf5grid5_Click() {
  resetHistoryScreen();
  store::msgAutoCalculatedField(context());
}

void HistoryEntryScreen::sf5Grid7_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  store::HistoryEntry& e = s.historyEntry;
  resetHistoryScreen();
  if (store::cutAtNulAndTrim(e[hf::workItem]).empty()) {
    store::ask(cx, text::workItemNotEntered, screen::Buttons::OK, store::title::confirm);
    SF5Grid3.setCol(1);
    SF5Grid3.setRow(1);
    SF5Grid3.focusRect = 0;
    return;
  }
  s.callerMode = kLabourRate;
  sf5Grid7.setCol(1);
  s.clickedCol = 1;
  s.clickedRow = sf5Grid7.row();

  switch (s.clickedRow) {
    case 0:  // the count is chosen in Combo7 itself
      Combo7.backColor = colour::required;
      sf5Grid7.focusRect = 0;
      if (platform::val(e[hf::workerCount]) != 0) Combo7.setText(store::cutAtNulAndTrim(e[hf::workerCount]));
      break;
    case 1: {
      const std::string rate = store::cutAtNulAndTrim(e[hf::labourRatePerHour]);
      Picture1.visible = false;
      openKeypad(&rate);
      sf5Grid7.setRow(1);
      sf5Grid7.focusRect = 0;
      break;
    }
    case 2: {
      s.callerMode = kWorkTime;
      rirekijikan(kWorkTimeTopHour);
      MSFlexGrid1.focusRect = 0;
      MSFlexGrid1.setCol(1);
      MSFlexGrid1.setRow(3);
      const std::string workTime = store::cutAtNulAndTrim(e[hf::workTime]);
      bool computed = !workTime.empty();
      for (int k : {hf::workStartDate, hf::workStartTime, hf::workEndDate, hf::workEndTime})
        computed = computed && !store::cutAtNulAndTrim(e[k]).empty();
      sf5Grid7.focusRect = 0;
      sf5Grid7.setRow(2);
      if (computed) {
        const int answer = store::ask(
            cx, store::msg::lines({text::computedWorkTimeQuestion1, text::computedWorkTimeQuestion2}),
            screen::Buttons::YesNo, store::title::confirm);
        MSFlexGrid1.focusRect = 2;
        if (answer != screen::vbYes) {
          sf5Grid7.focusRect = 2;
          return;
        }
        openWorkTimePanel(true, workTime);
        return;
      }
      MSFlexGrid1.focusRect = 2;
      if (!workTime.empty() && store::ask(cx, text::enterWorkTimeQuestion, screen::Buttons::YesNo,
                                          store::title::confirm) != screen::vbYes)
        return;
      openWorkTimePanel(false, workTime);
      break;
    }
    case 3:
      if (store::ask(cx, text::changeLabourCostQuestion, screen::Buttons::YesNo, store::title::confirm) !=
          screen::vbYes)
        return;
      Picture1.visible = false;
      s.callerMode = kLabourCost;
      openKeypad();
      sf5Grid7.setRow(3);
      sf5Grid7.focusRect = 0;
      break;
    default:
      break;
  }
}

// The hour panel over the labour grid: a computed time is changed from a panel that also offers
// to empty it; a time entered by hand, or none, from the plain panel.
void HistoryEntryScreen::openWorkTimePanel(bool withCancel, const std::string& workTime) {
  if (withCancel)
    Picture9.move(12300, 4300);
  else
    Picture9.move(13000, 5000);
  Command80.visible = withCancel;
  Picture9.visible = true;
  Picture1.visible = false;
  presetTimeCombos(workTime);
}

}  // namespace history
