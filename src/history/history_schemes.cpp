// The work-item colour schemes: which cells of the work grid a breakdown repair, a short stop or
// other work needs, should have or can leave empty, painted as cell colours. They only paint.
#include <array>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "store/history_record.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace history {

namespace sh = store::shared;

namespace {

// Paints the cells of the history entry from a role table with one row per grid row and one column
// per scheme. The three scheme methods only choose the column; applyScheme does the work, then
// lets the date and time colours and last the user-special colours paint over it, so that order
// decides the final look. The later steps read the shared settings and the entry's work item from
// the program state, so both must be current before a scheme is applied. Texts are emptied in the
// grid alone; the stored entry keeps its fields.
enum class Role { Unchanged, Required, Recommended, Plain, NotNeeded, NotNeededEmptied };

// The values are the column indexes into kRoles, so the two must keep the same order.
enum Scheme { Breakdown = 0, ShortStop = 1, OtherWork = 2 };

// Rows 1..15 of the work grid under each scheme.
constexpr std::array<std::array<Role, 3>, 16> kRoles = {{
    {},
    {Role::Unchanged, Role::Required, Role::Unchanged},
    {Role::Recommended, Role::Plain, Role::Recommended},
    {Role::Recommended, Role::Plain, Role::Recommended},
    {Role::Recommended, Role::Plain, Role::NotNeeded},
    {Role::Required, Role::Recommended, Role::NotNeeded},
    {Role::Recommended, Role::Recommended, Role::NotNeeded},
    {Role::Recommended, Role::Recommended, Role::NotNeeded},
    {Role::Recommended, Role::Recommended, Role::NotNeeded},
    {Role::Required, Role::Recommended, Role::NotNeeded},
    {Role::Required, Role::Required, Role::Required},
    {Role::Recommended, Role::Plain, Role::Recommended},
    {Role::Recommended, Role::Recommended, Role::NotNeededEmptied},
    {Role::Recommended, Role::Plain, Role::Recommended},
    {Role::Recommended, Role::Recommended, Role::Recommended},
    {Role::NotNeededEmptied, Role::Required, Role::NotNeededEmptied},
}};

screen::Color colourOf(Role r) {
  switch (r) {
    case Role::Required:
      return colour::required;
    case Role::Recommended:
      return colour::recommended;
    case Role::Plain:
      return colour::plain;
    default:
      return colour::notNeeded;
  }
}

}  // namespace

// Expects 0, 1 or 2, since the value indexes kRoles unchecked. Both grids stop drawing until the
// end, so the changes appear together.
void HistoryEntryScreen::applyScheme(int scheme) {
  MSFlexGrid2.redraw = false;
  SF5Grid3.redraw = false;
  // Height 0 hides row 15 outside the short stop; the table also empties its text there.
  SF5Grid3.setRowHeight(15, scheme == ShortStop ? 330 : 0);
  if (scheme == ShortStop)
    setSf5Grid3HeightB();
  else
    setSf5Grid3HeightA();
  for (int r = 1; r <= 15; ++r) {
    const Role role = kRoles[static_cast<std::size_t>(r)][static_cast<std::size_t>(scheme)];
    if (role == Role::Unchanged) continue;
    setCellColour(SF5Grid3, r, 1, colourOf(role));
    if (role == Role::NotNeededEmptied) SF5Grid3.setTextMatrix(r, 1, "");
  }
  // Must run before the user-special step, which may turn rows 1 to 3 of sf5grid4 from recommended
  // to required.
  applyDateTimeRoleColours();
  Label21.caption = std::string(scheme == OtherWork ? text::eventOccurrence : text::breakdownOccurrence);
  setCellColour(sf5Grid7, 2, 1, scheme == ShortStop ? colour::recommended : colour::required);
  applyUserSpecialColours();
  MSFlexGrid2.redraw = true;
  SF5Grid3.redraw = true;
}

void HistoryEntryScreen::applyBreakdownRepairScheme() {
  applyScheme(Breakdown);
}
void HistoryEntryScreen::applyShortStopScheme() {
  applyScheme(ShortStop);
}
void HistoryEntryScreen::applyOtherWorkScheme() {
  applyScheme(OtherWork);
}

void HistoryEntryScreen::setSf5Grid3HeightA() {
  SF5Grid3.height = state().sharedSettings.isOn(sh::extraHistoryListsEnabled) ? 5740 : 5060;
}

// Taller than variant A to make room for row 15: without the extra lists, 5390 - 5060 is exactly
// its height of 330.
void HistoryEntryScreen::setSf5Grid3HeightB() {
  SF5Grid3.height = state().sharedSettings.isOn(sh::extraHistoryListsEnabled) ? 6040 : 5390;
}

void HistoryEntryScreen::applyDateTimeRoleColours() {
  const store::ProgramState& s = state();
  const std::string workItem = store::cutAtNulAndTrim(s.historyEntry[store::historyField::workItem]);
  setCellColour(sf5grid4, 0, 1, colour::required);
  // The setting alone is not enough: for other work items the times stay recommended even with it
  // on.
  const bool timesRequired =
      s.sharedSettings.isOn(sh::occurrenceTimeCapture) && workItem == text::breakdownRepair;
  for (int r = 1; r <= 3; ++r)
    setCellColour(sf5grid4, r, 1, timesRequired ? colour::required : colour::recommended);
  // The short stop is tested first, so its work cells are not needed even when work time capture
  // is on.
  const screen::Color work = workItem == text::shortStop                  ? colour::notNeeded
                             : s.sharedSettings.isOn(sh::workTimeCapture) ? colour::required
                                                                          : colour::recommended;
  for (int r = 0; r <= 3; ++r) setCellColour(MSFlexGrid1, r, 1, work);
}

void HistoryEntryScreen::applyUserSpecialColours() {
  const store::ProgramState& s = state();
  if (s.sharedSettings.isOn(sh::userSpecialRegistration)) {
    Command33.visible = false;
    Command36.visible = false;
    for (int r = 0; r <= 3; ++r) setCellColour(sf5grid4, r, 1, colour::required);
    for (int r = 2; r <= 13; ++r) setCellColour(SF5Grid3, r, 1, colour::recommended);
    // Has to follow the recommended range above, which covers these rows too. Row 10, required
    // under all three schemes, stays recommended here.
    for (int r : {5, 7, 9, 8}) setCellColour(SF5Grid3, r, 1, colour::required);
    for (int r : {6, 10}) setCellColour(SF5Grid3, r, 1, colour::recommended);
    SF5Grid3.setTextMatrix(15, 1, "");
    for (int r = 0; r <= 2; ++r) maskRow(MSFlexGrid2, r);
    for (int r : {12, 15, 14}) maskRow(SF5Grid3, r);
  } else {
    Command33.visible = true;
    for (int r : {1, 2}) setCellColour(MSFlexGrid2, r, 1, colour::recommended);
    setCellColour(SF5Grid3, 14, 1, colour::recommended);
  }
  // Row 0 counts too, so rows 16 and 17 exist only from 18 rows on.
  if (s.sharedSettings.isOn(sh::extraHistoryListsEnabled) && SF5Grid3.rows() >= 18)
    for (int r : {16, 17}) setCellColour(SF5Grid3, r, 1, colour::recommended);
}

}  // namespace history
