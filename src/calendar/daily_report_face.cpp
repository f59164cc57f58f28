// The daily face of the planned-work screen.
#include <string>

#include "calendar/schedule_screen.h"
#include "calendar/schedule_texts.h"
#include "store/messages.h"

namespace calendar {

void PlannedWorkScreen::loadDailyFace() {
  caption = std::string(text::dailyCaption) + state().editionText;
  Picture6.visible = true;
  Picture8.visible = true;
}

void PlannedWorkScreen::fillHistoryDateList() {}
void PlannedWorkScreen::setupDailyReportGrid() {}
void PlannedWorkScreen::Combo6_Click() {}
void PlannedWorkScreen::Combo7_Click() {}
void PlannedWorkScreen::Combo8_Click() {}
void PlannedWorkScreen::Command2_Click() {}
void PlannedWorkScreen::Command10_Click() {}
void PlannedWorkScreen::Command11_Click() {}
void PlannedWorkScreen::Picture12_Click() {}
void PlannedWorkScreen::Picture13_Click() {}
void PlannedWorkScreen::Command7_Click() {}
void PlannedWorkScreen::Command14_Click() {}
void PlannedWorkScreen::writeDailyReportRow() {}
void PlannedWorkScreen::dailyReportListing() {}

void PlannedWorkScreen::Command12_Click() {
  app_.screens().show(store::window::historyEntry);
  app_.screens().unload(name());
}

}  // namespace calendar
