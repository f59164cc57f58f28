// Editing the list on the item-list editor: clicks on a word or a code, typed codes and words,
// the keypad's code, swap, insert, delete, delete-below and the return of "ちょこ停".
#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "settings/initial_settings_screen.h"
#include "settings/settings_texts.h"
#include "store/item_lists.h"
#include "store/keypad_handover.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace settings {

namespace sh = store::shared;

namespace {

// The work item list, whose first rows and some of whose words are guarded below against typing,
// swapping, inserting and deleting.
constexpr int kWorkItemList = 16;

// Code and word both carry the mark, which sets such a slot apart from an empty one: an empty word
// ends the list when it is read back, while a marked slot keeps its place amid the words.
ListSlot blankSlot() {
  return {store::ListCode::ofText(std::string(text::blankSlot)), std::string(text::blankSlot)};
}

}  // namespace

// An empty string is not a blank slot; there must be something in it that trims away completely. A
// single space gives true, an empty string false, and "A" with spaces around it false.
bool isBlankSlot(std::string_view word) {
  return !word.empty() && trimAllBlanks(word).empty();
}

// Takes one blank or one mark off an end per pass, the front first, so any mixture of the two
// goes. A space, a mark, "A" and a space become "A" after three passes. Zero characters are
// dropped at the front only. text::blankSlot must not be empty, since an empty mark would match
// without removing anything and the loop would not end.
std::string trimAllBlanks(std::string_view word) {
  std::string_view w = word;
  for (;;) {
    if (!w.empty() && (w.front() == ' ' || w.front() == '\0')) {
      w.remove_prefix(1);
    } else if (w.starts_with(text::blankSlot)) {
      w.remove_prefix(text::blankSlot.size());
    } else if (!w.empty() && w.back() == ' ') {
      w.remove_suffix(1);
    } else if (w.ends_with(text::blankSlot)) {
      w.remove_suffix(text::blankSlot.size());
    } else {
      return std::string(w);
    }
  }
}

// Adds one empty slot after the last, so the list can go on growing while words are typed. With 12
// slots it clears slot 13, sets the count to 13 and gives the grid 14 rows, as row 0 is the
// header. A list that has reached kLastEntry stays as it is.
void InitialSettingsScreen::offerNextSlot() {
  store::ProgramState& s = state();
  const int n = s.currentListNo;
  const int next = listCount() + 1;
  if (next > store::ItemListTable<std::string>::kLastEntry) return;
  s.listCode(n, next) = store::ListCode::absent();
  s.listText(n, next).clear();
  // In memory only: the registration stores the count with the words.
  s.sharedSettings[sh::itemListCount(n)] = std::to_string(next);
  Label1.caption = s.sharedSettings[sh::itemListCount(n)];
  sf1Grid.setRows(next + 1);
  sf1Grid.setTextMatrix(next, 0, std::to_string(next));
  sf1Grid.setRowHeight(next, 350);
}

// Remembers the list by number, so marking it again after each edit adds nothing new.
void InitialSettingsScreen::markEdited() {
  editedLists.insert(state().currentListNo);
}

// rowAfter receives the old slot number of a word and returns its new one, or 0 when that slot is
// gone. Each operation that moves slots has to call this, or a code entered on a keypad opened
// earlier would land on another word.
void InitialSettingsScreen::keypadFollowsSlots(const std::function<int(int)>& rowAfter) {
  store::moveKeypadRow(app_, name(), kKeypadListCode, state().currentListNo, rowAfter);
}

// Element 0 stays unused so that an index is the slot number and the grid row at once; a list of
// 12 slots gives 13 elements. The copy can be rearranged freely, since the tables change only
// through takeSlots.
std::vector<ListSlot> InitialSettingsScreen::copySlots() const {
  const store::ProgramState& s = app_.state();
  const int n = s.currentListNo;
  const int count = listCount();
  std::vector<ListSlot> slots(static_cast<std::size_t>(count) + 1);
  for (int i = 1; i <= count; ++i) slots[static_cast<std::size_t>(i)] = {s.listCode(n, i), s.listText(n, i)};
  return slots;
}

// Changes the display alone. It stops at the shorter of the slots and the grid's rows, so a grid
// with fewer rows is not written past its end.
void InitialSettingsScreen::showSlots(const std::vector<ListSlot>& slots) {
  for (std::size_t i = 1; i < slots.size() && static_cast<int>(i) < sf1Grid.rows(); ++i) {
    const int r = static_cast<int>(i);
    sf1Grid.setTextMatrix(r, 1, store::cutAtNulAndTrim(slots[i].code.text));
    sf1Grid.setTextMatrix(r, 2, store::cutAtNulAndTrim(slots[i].word));
  }
}

// Writes the slots into the program's tables but leaves the count alone, so the vector has to have
// the length that copySlots gave it.
void InitialSettingsScreen::takeSlots(const std::vector<ListSlot>& slots) {
  store::ProgramState& s = state();
  const int n = s.currentListNo;
  for (std::size_t i = 1; i < slots.size(); ++i) {
    s.listCode(n, static_cast<int>(i)) = slots[i].code;
    s.listText(n, static_cast<int>(i)) = slots[i].word;
  }
}

// A row outside the list is brought to the nearest one: with 13 grid rows, 20 becomes 12 and 0
// becomes 1. The column is read first and set again afterwards, so the caller's column survives
// the move. A grid with a header alone is left untouched.
void InitialSettingsScreen::setCurrentRow(int row) {
  const int last = sf1Grid.rows() - 1;
  if (last < 1) return;
  const int col = sf1Grid.col();
  sf1Grid.setRow(std::clamp(row, 1, last));
  sf1Grid.setCol(col);
}

void InitialSettingsScreen::focusText1OnCurrentCell() {
  // A slot of blanks (the mark of an inserted or emptied slot) opens an empty box, so that what
  // is typed there is the word alone.
  const std::string cell = isBlankSlot(sf1Grid.text()) ? std::string() : sf1Grid.text();
  Text1.setText(cell);
  Text1.setFocus();
  // The caret goes behind the last real character, counted in characters and not in bytes, even
  // when the cell's text has blanks after it.
  Text1.setSelStart(screen::charCount(store::cutAtNulAndTrim(cell)));
}

// Tests for an empty string without trimming, so a marked blank slot counts as a word here. That
// is wanted: such a slot too would be cut off if the list ended before it.
bool InitialSettingsScreen::laterWordAfter(int slot) const {
  const store::ProgramState& s = app_.state();
  const int count = listCount();
  for (int i = slot + 1; i <= count; ++i)
    if (!s.listText(s.currentListNo, i).empty()) return true;
  return false;
}

// Exchanges the armed slot with the given one and tells whether it did. The caller must pass a row
// within the list; only the armed row is checked here. The arming is dropped first, so a swap that
// comes to nothing, such as a click on the armed row itself, does not stay pending.
bool InitialSettingsScreen::swapWith(int row) {
  store::ProgramState& s = state();
  const int n = s.currentListNo;
  const int armed = armedSwapRow;
  armedSwapRow = 0;
  selectedListRow = 0;
  Label1.caption = s.sharedSettings[n];
  if (armed == row || armed < 1 || armed > listCount()) return false;
  std::swap(s.listCode(n, armed), s.listCode(n, row));
  std::swap(s.listText(n, armed), s.listText(n, row));
  // With slot 3 armed and slot 7 clicked, a keypad on 3 goes to 7, one on 7 goes to 3, and the
  // others stay.
  keypadFollowsSlots([&](int k) { return k == armed ? row : k == row ? armed : k; });
  // The grid is redrawn from the swapped tables before storeListGridToTables runs, so both hold
  // the new order by then.
  showSlots(copySlots());
  storeListGridToTables();
  markEdited();
  return true;
}

// The column decides what a click does: a code opens the keypad, a word goes into Text1 or
// completes a swap armed by Command53. The work item list has its own path when special
// registration is on.
void InitialSettingsScreen::sf1Grid_Click() {
  store::ProgramState& s = state();
  const int n = s.currentListNo;
  resetPanelHighlights();
  Label1.caption = s.sharedSettings[n];
  const int r = sf1Grid.row();
  if (r < 1 || r > listCount()) return;
  selectedListRow = r;
  const std::string w = store::cutAtNulAndTrim(s.listText(n, r));
  const auto notice = [&](std::initializer_list<std::string_view> lines) {
    ask(store::msg::lines(lines), screen::Buttons::OK, store::title::confirm);
  };

  if (sf1Grid.col() == 1) {
    Text1.setText(sf1Grid.text());
    // The clicked row is kept in the program state because the keypad's answer comes back later
    // through takeKeypadValue, which finds its slot by this number. It has to be set before the
    // keypad opens.
    s.clickedRow = r;
    s.clickedCol = 1;
    s.callerMode = kKeypadListCode;
    const std::string preload = Text1.text();
    store::openKeypad(app_, name(), &preload);
    return;
  }
  if (sf1Grid.col() != 2) return;

  if (n == kWorkItemList && s.sharedSettings.isOn(sh::userSpecialRegistration)) {
    if (r == 1) {
      notice({w, text::m1Tail});
      setCurrentRow(2);
    } else if (w == text::shortStop && armedSwapRow == 0) {
      notice({w, text::m2Tail, text::m3Tail2});
    } else if (w == text::shortStop && armedSwapRow == 1) {
      notice({w, text::m4Tail1, text::m3Tail2});
    }
    // The special mode loads no word at a click, but a swap moves the current row.
    if (armedSwapRow != 0 && swapWith(r)) focusText1OnCurrentCell();
    return;
  }

  if (w == text::breakdownRepair) {
    notice({w, text::m1Tail});
    setCurrentRow(3);
  } else if (w == text::shortStop) {
    notice({w, text::m2Tail});
    setCurrentRow(3);
    // Dropping the armed swap keeps this item in its place: the test below then finds nothing to
    // exchange, and the box opens on row 3 instead.
    armedSwapRow = 0;
  }
  if (armedSwapRow != 0) swapWith(r);
  focusText1OnCurrentCell();
  s.modifiedFlag = 1;
}

// Acts on Enter alone. In the code column it stores the code and goes on to the word of the same
// row; in the word column it stores the word and goes on to the next row. A refused text leaves
// the tables unchanged.
void InitialSettingsScreen::Text1_KeyPress(int& keyAscii) {
  if (keyAscii != 13) return;
  store::ProgramState& s = state();
  const int n = s.currentListNo;
  const int row = sf1Grid.row();
  if (!store::isItemList(n) || row < 1 || row > listCount()) return;
  const std::string typed = Text1.text();
  // The blanks that mark an inserted or emptied slot are no part of what is typed into it, and
  // such a slot left empty stays as it is.
  const auto typedInto = [&](std::string_view stored) {
    // For an ordinary slot the result is the trimmed text, which may be empty. For a marked slot "
    // A" gives "A", while typing nothing gives the mark back, so that Enter on it does not turn it
    // into an empty slot.
    const std::string value = store::cutAtNulAndTrim(typed);
    if (!isBlankSlot(stored)) return value;
    const std::string typedAlone = trimAllBlanks(value);
    return typedAlone.empty() ? std::string(stored) : typedAlone;
  };
  // The byte limits count what is typed, blanks around it included, but not a slot's mark.
  const auto tooLong = [&](std::string_view stored, std::size_t maxBytes) {
    return refusedAsTooLong(isBlankSlot(stored) ? typedInto(stored) : typed, maxBytes);
  };

  if (refusedAsNotStorable(typed)) return;
  if (sf1Grid.col() == 1) {
    if (tooLong(s.listCode(n, row).text, text::codeBytes)) {
      // The box keeps the beginning of the text and the current cell does not move, so the user
      // can correct the entry and press Enter again.
      Text1.setText(store::firstChars(typed, text::codeKeptChars));
      return;
    }
    storeCode(row, typedInto(s.listCode(n, row).text));
    sf1Grid.setCol(2);
    focusText1OnCurrentCell();
    return;
  }

  // The first two work items keep their words. Their codes can still be changed, because the code
  // column has already returned above.
  if (n == kWorkItemList && row <= 2) {
    ask(text::m11, screen::Buttons::OK, store::title::historyCheck);
    setCurrentRow(3);
    focusText1OnCurrentCell();
    return;
  }
  // Has to be worked out before the word is stored below, since afterwards the slot no longer
  // looks blank.
  const bool blankSlotTyped = isBlankSlot(s.listText(n, row)) && !trimAllBlanks(typed).empty();
  const std::string value = typedInto(s.listText(n, row));
  if (tooLong(s.listText(n, row), text::wordBytes)) {
    Text1.setText(store::firstChars(typed, text::wordKeptChars));
    return;
  }
  // An empty word ends the list when it is read back: amid the list it becomes a blank slot.
  const std::string word = value.empty() && laterWordAfter(row) ? std::string(text::blankSlot) : value;
  // A word that matches the stored one after trimming is not written again, so the stored form
  // stays exactly as it was.
  if (word != store::cutAtNulAndTrim(s.listText(n, row))) s.listText(n, row) = word;
  sf1Grid.setText(word);
  // A word in a slot the insert marked makes it an ordinary slot, without the marking code.
  if (blankSlotTyped && isBlankSlot(s.listCode(n, row).text)) {
    s.listCode(n, row) = store::ListCode::absent();
    sf1Grid.setTextMatrix(row, 1, "");
  }
  // Must come before the row count is read. With 12 slots, a word typed in slot 12 adds slot 13
  // and the cursor goes there; had no slot been added, row 12 would be the last and the cursor
  // would return to row 1.
  if (row == listCount() && !word.empty()) offerNextSlot();
  const int last = sf1Grid.rows() - 1;
  sf1Grid.setRow(row >= last ? 1 : row + 1);
  // Lists from 8 on continue in the word column, the lower ones start the next row at its code.
  sf1Grid.setCol(n >= 8 ? 2 : 1);
  focusText1OnCurrentCell();
  s.modifiedFlag = 1;
  markEdited();
}

// Only arms the swap; the exchange happens at the next click on a word, in sf1Grid_Click.
// Answering anything but Yes also cancels a swap armed before. The column is set to 2 first so
// that the question quotes the word and not the code.
void InitialSettingsScreen::Command53_Click() {
  store::ProgramState& s = state();
  resetPanelHighlights();
  const int r = sf1Grid.row();
  if (r < 1 || r > listCount()) return;
  sf1Grid.setCol(2);
  const std::string w = store::cutAtNulAndTrim(sf1Grid.text());
  if (s.currentListNo == kWorkItemList && r == 1) {
    ask(w + std::string(text::m5Tail), screen::Buttons::OK, store::title::confirm);
    return;
  }
  if (ask(store::msg::lines({w + std::string(text::m6Tail1), text::m6Tail2, text::m6Tail3}),
          screen::Buttons::YesNo, store::title::confirm) == screen::vbYes) {
    armedSwapRow = r;
    Label1.caption = std::string(text::swapArmed);
  } else {
    armedSwapRow = 0;
  }
}

bool InitialSettingsScreen::refusedAsNotStorable(std::string_view typed) {
  // An empty answer means the text can be stored; otherwise the answer is itself the message to
  // show.
  const std::string refusal = store::typedTextRefusal(typed, 0);
  if (refusal.empty()) return false;
  ask(refusal, screen::Buttons::OK, store::title::confirm);
  return true;
}

// The limit counts CP932 bytes and includes the limit itself: five full-width characters make 10
// bytes and pass a limit of 10, while one more half-width character is refused.
bool InitialSettingsScreen::refusedAsTooLong(std::string_view typed, std::size_t maxBytes) {
  if (platform::cp932Length(typed) <= maxBytes) return false;
  ask(text::m10, screen::Buttons::OK, store::title::confirm);
  return true;
}

// Writes the grid through its current cell, so the caller must already have the code cell of this
// row selected. An unchanged code keeps its stored ListCode instead of being built anew from text.
void InitialSettingsScreen::storeCode(int row, const std::string& code) {
  store::ProgramState& s = state();
  store::ListCode& stored = s.listCode(s.currentListNo, row);
  if (code != store::cutAtNulAndTrim(stored.text)) stored = store::ListCode::ofText(code);
  sf1Grid.setText(code);
  s.modifiedFlag = 1;
  markEdited();
}

// Returns 0 when the current row is the header or lies beyond the list, and the callers then do
// nothing.
int InitialSettingsScreen::slotRowForAction() {
  resetPanelHighlights();
  const int r = sf1Grid.row();
  return r >= 1 && r <= listCount() ? r : 0;
}

// The protected work item refuses insert, delete and delete-below on its row.
bool InitialSettingsScreen::refusedOnProtectedRow(int row, std::string_view tail) {
  const store::ProgramState& s = state();
  if (s.currentListNo != kWorkItemList) return false;
  // Compares the word and not the row number, so the protection goes with the item when a swap
  // moves it.
  if (store::cutAtNulAndTrim(s.listText(kWorkItemList, row)) != text::protectedWorkItem) return false;
  ask(std::string(text::protectedWorkItem) + std::string(tail), screen::Buttons::OK,
      store::title::historyCheck);
  return true;
}

// Shows the proposed list first, so the user answers with the result in view. On a No the tables
// are unchanged but the grid still shows the proposal; callers must therefore run fillListGrid
// whatever the answer.
bool InitialSettingsScreen::offerSlots(const std::vector<ListSlot>& slots, std::string_view question) {
  showSlots(slots);
  if (ask(question, screen::Buttons::YesNo, store::title::confirm) != screen::vbYes) return false;
  takeSlots(slots);
  state().modifiedFlag = 1;
  markEdited();
  return true;
}

void InitialSettingsScreen::Command37_Click() {
  const int r = slotRowForAction();
  if (r == 0) return;
  if (refusedOnProtectedRow(r, text::noInsertTail)) {
    fillListGrid();
    setCurrentRow(r);
    focusText1OnCurrentCell();
    return;
  }
  state().clickedRow = r;
  const int c = listCount();
  std::vector<ListSlot> slots = copySlots();
  // The last slot leaves the list: a word there would be lost without a word.
  const std::string lastWord = trimAllBlanks(slots[static_cast<std::size_t>(c)].word);
  if (!lastWord.empty()) {
    ask(store::msg::lines({lastWord + std::string(text::listFullForInsert1), text::listFullForInsert2}),
        screen::Buttons::OK, store::title::confirm);
    return;
  }
  // An empty last slot is the open end of the list and differs from a marked one, which trims to
  // nothing but is not empty. Only the former has to be replaced when the insert pushes it out.
  const bool closedByEmptySlot = slots[static_cast<std::size_t>(c)].word.empty();
  for (int i = c - 1; i >= r; --i)
    slots[static_cast<std::size_t>(i) + 1] = slots[static_cast<std::size_t>(i)];
  // The slots above were moved from the bottom up so that none was overwritten before it was
  // copied: with r = 3 and c = 6, 5 goes to 6, 4 to 5 and 3 to 4. Slot 3 is then free for the
  // mark.
  slots[static_cast<std::size_t>(r)] = blankSlot();
  // The empty slot that closed the list comes back after the last slot, with the count.
  const bool closingSlotPushedOut = closedByEmptySlot && !slots[static_cast<std::size_t>(c)].word.empty();
  if (offerSlots(slots, text::m7)) {
    storeListGridToTables();
    if (closingSlotPushedOut) offerNextSlot();
    // A keypad follows its word down, so that its code never lands in the blank slot.
    const int count = listCount();
    // The count is read after a closing slot may have been added. Inserting at 3 in a list that
    // now has 7 slots sends a keypad on 3 to 4, leaves one on 2, and gives 0 for one on 7.
    keypadFollowsSlots([r, count](int k) { return k < r ? k : k + 1 <= count ? k + 1 : 0; });
  }
  fillListGrid();
  setCurrentRow(r);
  focusText1OnCurrentCell();
}

void InitialSettingsScreen::Command38_Click() {
  const int r = slotRowForAction();
  if (r == 0) return;
  const store::ProgramState& s = state();
  const int n = s.currentListNo;
  const std::string w = s.listText(n, r);
  if (n == kWorkItemList && store::cutAtNulAndTrim(w) == text::shortStop) {
    ask(text::m9, screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  if (refusedOnProtectedRow(r, text::noDeleteTail)) return;
  const int c = listCount();
  std::vector<ListSlot> slots = copySlots();
  // Moves from the top down, the opposite of the insert, since each slot takes the one below it.
  // The last slot is then emptied and the count stays the same.
  for (int i = r; i < c; ++i) slots[static_cast<std::size_t>(i)] = slots[static_cast<std::size_t>(i) + 1];
  slots[static_cast<std::size_t>(c)] = ListSlot{};
  if (offerSlots(slots, w + std::string(text::m8Tail))) {
    storeListGridToTables();
    // The deleted slot gives 0 and those below it move up by one: after deleting 4, a keypad on 6
    // belongs to 5.
    keypadFollowsSlots([r](int k) { return k == r ? 0 : k > r ? k - 1 : k; });
  }
  fillListGrid();
  setCurrentRow(r);
  focusText1OnCurrentCell();
}

// Puts the blank mark into the current slot and all below it. The list keeps its length, so the
// slots can be filled again.
void InitialSettingsScreen::Command36_Click() {
  const int r = slotRowForAction();
  if (r == 0) return;
  state().clickedRow = r;
  sf1Grid.setCol(1);
  if (refusedOnProtectedRow(r, text::noDeleteBelowTail)) {
    fillListGrid();
    return;
  }
  const int c = listCount();
  std::vector<ListSlot> slots = copySlots();
  for (int i = r; i <= c; ++i) slots[static_cast<std::size_t>(i)] = blankSlot();
  if (offerSlots(slots, text::m7)) {
    keypadFollowsSlots([r](int k) { return k >= r ? 0 : k; });
    // Clearing may have taken the short-stop item out of the work item list. It is put back before
    // the grid is filled, so that the user sees it at once.
    if (state().currentListNo == kWorkItemList) restoreShortStopItem();
  }
  fillListGrid();
}

// Leaves the list alone if the item is still somewhere in it. Otherwise the item goes right after
// the last word: with 10 slots and words up to slot 4 it gets slot 5. The pending swap and the
// selection are dropped first, as their rows may now hold other contents.
void InitialSettingsScreen::restoreShortStopItem() {
  store::ProgramState& s = state();
  armedSwapRow = 0;
  selectedListRow = 0;
  const int n = s.currentListNo;
  const int c = listCount();
  int lastWord = 0;
  for (int i = 1; i <= c; ++i) {
    const std::string w = trimAllBlanks(s.listText(n, i));
    if (w == text::shortStop) return;
    if (!w.empty()) lastWord = i;
  }
  // The first free slot after the words, so that no word is written over.
  for (int i = lastWord + 1; i <= c; ++i) {
    if (!trimAllBlanks(s.listText(n, i)).empty()) continue;
    // The code becomes absent in place of the blank mark, which makes this an ordinary slot again.
    s.listCode(n, i) = store::ListCode::absent();
    s.listText(n, i) = std::string(text::shortStop);
    return;
  }
}

// Receives the keypad's value; the edit code tells whether it is the labour rate or a list code.
// False means that nothing was stored.
bool InitialSettingsScreen::takeKeypadValue(int editCode, std::string_view value) {
  store::ProgramState& s = state();
  if (editCode == kKeypadLabourRate) return storeLabourRate(value);
  if (editCode != kKeypadListCode) return false;
  const int n = s.currentListNo;
  const int r = s.clickedRow;
  // The list on display or its length may have changed while the keypad was open, so the
  // remembered row is checked against both the list and the grid.
  if (!store::isItemList(n) || r < 1 || r > listCount() || r >= sf1Grid.rows()) return false;
  const std::string code = store::cutAtNulAndTrim(value);
  if (refusedAsNotStorable(code) || refusedAsTooLong(code, text::codeBytes)) return false;
  // storeCode writes into the current cell, which the user may have moved meanwhile, so the cell
  // is selected again first.
  sf1Grid.setRow(r);
  sf1Grid.setCol(1);
  storeCode(r, code);
  Text1.setText(sf1Grid.text());
  Text1.setFocus();
  return true;
}

}  // namespace settings
