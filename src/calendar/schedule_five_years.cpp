// The five-year schedule ("5年間出力").
#include "calendar/schedule_screen.h"

namespace calendar {

void PlannedWorkScreen::Command16_Click() {}

void PlannedWorkScreen::listScheduleFiveYears(long long, int, const std::string&) {}

}  // namespace calendar
