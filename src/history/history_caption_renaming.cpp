// Renaming the item captions of the screen for every PC: with userSpecialNaming on, a click on one
// of eleven caption labels lays an editor over it with the stored caption; Enter asks, and only a
// Yes stores the new text in its shared entry, then in the heading table and on the screen. With
// the switch off the labels only reset the screen, and Label35 shows the labour display.
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace history {

namespace sh = store::shared;

namespace {

constexpr int kEnter = 13;
constexpr int kKeep = -1;  // a place the opening leaves as it is
// The width Text6 returns to when it closes, since other places set their own. It equals the width
// in the workComment row, which is why that target can skip the reset.
constexpr int kText6Width = 1815;

// The captions Text6 renames, by the target its opening stores.
enum Text6Target { workComment = 0, subject, stopTime, workTime, workStartDate, workEndDate, machineNumber };

struct CaptionPlace {
  int top, left, width, height;
};

// Ties one caption to its three homes: entry is its index in the shared settings, title its index
// in historyColumnTitles, and place is where the editor lies over it.
struct Text6Rename {
  int entry;
  int title;
  CaptionPlace place;
};

// Indexed directly by Text6Target, so the rows must keep the enum's order. Target subject (1)
// finds row 1, with subjectCaption and title 2.
constexpr Text6Rename kText6Renames[] = {
    {sh::workCommentCaption, 66, {1560, 12240, 1815, kKeep}},
    {sh::subjectCaption, 2, {2080, 4560, 1300, kKeep}},
    {sh::stopTimeCaption, 16, {5600, 8440, 1960, 365}},
    {sh::workTimeCaption, 52, {3920, 13480, 1800, 365}},
    {sh::workStartDateCaption, 23, {5280, 4560, 1820, 365}},
    {sh::workEndDateCaption, 25, {5980, 4560, 1820, 365}},
    {sh::machineNumberCaption, 3, {3142, 120, 1520, 300}},
};

// Tops of Text5 for detail captions 1 to 3, read with n - 1.
constexpr int kText5Tops[] = {120, 1800, 3480};

void place(screen::TextBox& t, const CaptionPlace& p) {
  t.top = p.top;
  t.left = p.left;
  if (p.width != kKeep) t.width = p.width;
  if (p.height != kKeep) t.height = p.height;
}

}  // namespace

// Returns false for an answer other than Yes, otherwise what updateSharedSettings reports. The
// callback changes this one entry in the table it is handed; callers update headings and screen
// only after true.
bool HistoryEntryScreen::confirmCaptionRename(int entry, const std::string& candidate,
                                              std::string_view questionTail) {
  const store::Context cx = context();
  if (store::ask(cx, candidate + std::string(questionTail), screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes)
    return false;
  return store::updateSharedSettings(cx, [&](store::SharedSettings& table) { table[entry] = candidate; });
}

void HistoryEntryScreen::focusCaptionEditorText5() {
  // The caret position is counted without surrounding blanks, so typing continues the caption
  // instead of starting behind its padding.
  Text5.setSelStart(screen::charCount(store::trimBlanks(Text5.text())));
  Text5.setFocus();
}

void HistoryEntryScreen::focusCaptionEditorText6() {
  Text6.setSelStart(screen::charCount(store::trimBlanks(Text6.text())));
  Text6.setFocus();
}

// ---- The detail-text captions, through Text5 on the detail panel --------------------------------

void HistoryEntryScreen::Label39_Click() {
  // The detail captions use negative targets because 0 already means workComment.
  openCaptionRename(-1);
}
void HistoryEntryScreen::Label40_Click() {
  openCaptionRename(-2);
}
void HistoryEntryScreen::Label41_Click() {
  openCaptionRename(-3);
}

void HistoryEntryScreen::Text5_KeyPress(int& keyAscii) {
  if (keyAscii != kEnter) return;
  const int n = text5RenameTarget_;
  // Target 0 means no rename is open, so Enter does nothing then; the check also keeps the label
  // index below within its three elements.
  if (n < 1 || n > 3) return;
  store::ProgramState& s = state();
  // The three detail entries and their titles must stay consecutive: n = 2 uses
  // subjectDetailCaption + 1, title 69 and Label40.
  const int entry = sh::subjectDetailCaption + n - 1;
  if (confirmCaptionRename(entry, store::trimBlanks(Text5.text()), text::renameDetailQuestionTail)) {
    const std::size_t title = static_cast<std::size_t>(68 + n - 1);
    s.historyColumnTitles[title] = s.sharedSettings[entry];
    screen::Label* labels[] = {&Label39, &Label40, &Label41};
    labels[n - 1]->caption = s.historyColumnTitles[title];
  }
  // Reached after a No or a failed store as well; the editor then closes and the old caption
  // stays.
  Text5.visible = false;
  text5RenameTarget_ = 0;
}

// ---- The captions on the screen, through Text6 --------------------------------------------------

void HistoryEntryScreen::Label59_Click() {
  openCaptionRename(subject);
}
void HistoryEntryScreen::Label34_Click() {
  openCaptionRename(stopTime);
}
// No label handler here opens the end date's caption; it follows when Enter is pressed on this
// one.
void HistoryEntryScreen::Label33_Click() {
  openCaptionRename(workStartDate);
}
void HistoryEntryScreen::Label9_Click() {
  openCaptionRename(machineNumber);
}
void HistoryEntryScreen::Label68_Click() {
  openCaptionRename(machineNumber);
}
void HistoryEntryScreen::Label36_Click() {
  openCaptionRename(workComment);
}

void HistoryEntryScreen::Label35_Click() {
  if (state().sharedSettings.isOn(sh::userSpecialNaming)) {
    openCaptionRename(workTime);
    return;
  }
  // With the switch off this click serves the labour display instead: Combo7 is shown and the
  // first two columns of sf5Grid7 are coloured.
  resetHistoryScreen();
  Combo7.visible = true;
  for (int r = 0; r <= 3; ++r) {
    setCellColour(sf5Grid7, r, 0, colour::title);
    setCellColour(sf5Grid7, r, 1, colour::required);
  }
  // Must follow the loop, which has just coloured this cell as required.
  setCellColour(sf5Grid7, 3, 1, colour::notNeeded);
}

// The spare-parts caption is edited in Text2, outside the Text6 table. Setting sparePartsEditor_
// to Rename records what the open editor is for; nothing is stored here.
void HistoryEntryScreen::Label31_Click() {
  resetHistoryScreen();
  if (!state().sharedSettings.isOn(sh::userSpecialNaming)) return;
  Text2.visible = true;
  Text2.setText(state().sharedSettings[sh::sparePartsCaption]);
  placeSparePartsEditor(120, 120);
  Text2.width = 1920;
  Text2.height = 300;
  Text2.setSelStart(screen::charCount(store::trimBlanks(Text2.text())));
  Text2.setFocus();
  sf5grid8.focusRect = 2;
  sparePartsEditor_ = SparePartsEditor::Rename;
}

// Targets 0..6 open Text6; -1..-3 open Text5 for detail caption 1..3.
void HistoryEntryScreen::openCaptionRename(int target) {
  const store::ProgramState& s = state();
  resetHistoryScreen();
  if (!s.sharedSettings.isOn(sh::userSpecialNaming)) return;
  if (target < 0) {
    // Target -3 becomes n = 3. Neither this index nor the one into kText6Renames is checked, so
    // callers must stay within -3 to 6.
    const int n = -target;
    Text5.visible = true;
    Text5.setText(s.sharedSettings[sh::subjectDetailCaption + n - 1]);
    place(Text5, {kText5Tops[n - 1], 3080, kKeep, kKeep});
    focusCaptionEditorText5();
    text5RenameTarget_ = n;
    return;
  }
  const Text6Rename& r = kText6Renames[target];
  Text6.visible = true;
  Text6.setText(s.sharedSettings[r.entry]);
  place(Text6, r.place);
  focusCaptionEditorText6();
  text6RenameTarget_ = target;
}

void HistoryEntryScreen::Text6_KeyPress(int& keyAscii) {
  if (keyAscii != kEnter) return;
  store::ProgramState& s = state();
  // A stored value outside 1 to 6, including the -1 left by closing, falls back to workComment, so
  // the table index is in range.
  const int target =
      text6RenameTarget_ >= subject && text6RenameTarget_ <= machineNumber ? text6RenameTarget_ : workComment;
  const Text6Rename& r = kText6Renames[target];
  if (confirmCaptionRename(r.entry, store::trimBlanks(Text6.text()), text::renameItemQuestionTail)) {
    // The caption is taken from the shared settings after the update, not from the editor, and the
    // same text goes to the heading table and the screen.
    const std::string& caption = s.historyColumnTitles[static_cast<std::size_t>(r.title)] =
        s.sharedSettings[r.entry];
    // Writes into column 0, where these grids hold their captions, and leaves the grid's current
    // cell there.
    auto cell = [&](screen::Grid& g, int row) {
      g.setCol(0);
      g.setRow(row);
      g.setText(caption);
    };
    switch (target) {
      case workComment:
        Label36.caption = caption;
        break;
      case subject:
        Label59.caption = caption;
        break;
      case stopTime:
        cell(SF5Grid3, 9);
        break;
      case workTime:
        cell(sf5Grid7, 2);
        break;
      case workStartDate:
        cell(MSFlexGrid1, 0);
        break;
      case workEndDate:
        cell(MSFlexGrid1, 2);
        break;
      case machineNumber:
        cell(SF5grid1, 1);
        break;
      default:
        break;
    }
  }
  // Enter on the start date moves the same editor on to the end date. The return skips the closing
  // steps, which run at the next Enter, when the target is workEndDate.
  if (target == workStartDate) {
    // The work end date's caption follows, whatever the answer.
    const Text6Rename& next = kText6Renames[workEndDate];
    Text6.visible = true;
    Text6.setText(s.sharedSettings[next.entry]);
    place(Text6, next.place);
    focusCaptionEditorText6();
    text6RenameTarget_ = workEndDate;
    return;
  }
  Text6.visible = false;
  if (target != workComment) Text6.width = kText6Width;
  text6RenameTarget_ = -1;
}

}  // namespace history
