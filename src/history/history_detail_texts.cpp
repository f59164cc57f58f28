// The detail-text panel Picture20: three texts of three lines (subject, cause and action details),
// each a one-column grid. A click lays the editor Text4 over the row; Enter commits the line into
// the grid and the entry and moves the editor to the next row of the same grid, from the last
// back to the first. Only the entry in memory changes; registration writes it.
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "store/history_record.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace history {

namespace hf = store::historyField;
namespace sh = store::shared;

namespace {

constexpr int kEnter = 13;

// Text4's Top over each row of grids 1..3.
constexpr int kEditorTops[3][3] = {{600, 950, 1300}, {2280, 2630, 2980}, {3950, 4290, 4660}};
constexpr int kFirstField[3] = {hf::subjectDetail1, hf::causeDetail1, hf::actionDetail1};

}  // namespace

screen::Grid& HistoryEntryScreen::detailGrid(int n) {
  return n == 1 ? MSFlexGrid4 : n == 2 ? MSFlexGrid5 : MSFlexGrid6;
}

void HistoryEntryScreen::Command37_Click() {
  store::ProgramState& s = state();
  resetHistoryScreen();
  hideForm5Pictures();
  Picture20.visible = true;
  // Captions are taken from the settings at every opening, so a rename shows at once.
  screen::Label* labels[] = {&Label39, &Label40, &Label41};
  for (int k = 0; k < 3; ++k) {
    s.historyColumnTitles[static_cast<std::size_t>(68 + k)] = s.sharedSettings[sh::subjectDetailCaption + k];
    labels[k]->caption = s.historyColumnTitles[static_cast<std::size_t>(68 + k)];
  }
}

void HistoryEntryScreen::Command38_Click() {
  Picture20.visible = false;
  detailEditorGrid_ = 0;
}

void HistoryEntryScreen::MSFlexGrid4_Click() {
  detailGridClicked(1);
}
void HistoryEntryScreen::MSFlexGrid5_Click() {
  detailGridClicked(2);
}
void HistoryEntryScreen::MSFlexGrid6_Click() {
  detailGridClicked(3);
}

void HistoryEntryScreen::detailGridClicked(int n) {
  detailEditorGrid_ = n;
  screen::Grid& g = detailGrid(n);
  if (g.row() >= 0 && g.row() <= 2) Text4.setText(g.textMatrix(g.row(), 0));
  placeDetailEditorOnGrid(n);
}

void HistoryEntryScreen::placeDetailEditorOnGrid(int n) {
  const int row = detailGrid(n).row();
  if (row >= 0 && row <= 2) Text4.top = kEditorTops[n - 1][row];
  showDetailEditor();
}

void HistoryEntryScreen::showDetailEditor() {
  Text5.visible = false;
  Text4.backColor = colour::recommended;
  Text4.visible = true;
  Text4.setSelStart(screen::charCount(store::trimBlanks(Text4.text())));
  Text4.setFocus();
}

void HistoryEntryScreen::Text4_KeyPress(int& keyAscii) {
  if (keyAscii != kEnter) return;
  const int n = detailEditorGrid_;
  if (n < 1 || n > 3) return;
  store::ProgramState& s = state();
  screen::Grid& g = detailGrid(n);
  const int row = g.row();
  if (row < 0 || row > 2) return;
  const std::string line = store::trimBlanks(Text4.text());
  if (refuseTypedText(kFirstField[n - 1] + row, line)) return;  // the editor keeps the text
  g.setTextMatrix(row, 0, line);
  Text4.setText(line);
  s.historyEntry[kFirstField[n - 1] + row] = line;
  Text4.setFocus();
  s.modifiedFlag = 1;
  g.setRow((row + 1) % 3);
  Text4.setText(g.textMatrix(g.row(), 0));
  placeDetailEditorOnGrid(n);
}

}  // namespace history
