/*
 * Fills a screen's pick-list box from the tables in memory for the list currentListNo selects. The
 * three fillers clear their box and end in addItems, which has pickListItem compose each row; two
 * of them first set the panel's heading, count and visibility. The caller must set currentListNo
 * beforehand.
 */
#include "store/pick_lists.h"

#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace store {

namespace {

void addItems(const ProgramState& s, screen::ListBox& list, PickListLayout layout) {
  const int n = s.currentListNo;
  // An out-of-range number adds nothing, so the box its filler has just cleared stays empty.
  if (n < 0 || n > ItemListTable<std::string>::kLastList) return;
  const int count = itemListCount(s, n);
  for (int j = 1; j <= count; ++j) {
    list.addItem(pickListItem(j, s.listText(n, j), layout));
    list.setItemData(list.newIndex(), j);
  }
}

// Heading index of the history field that list n fills; -1 for a number that is no list.
int historyHeadingOfList(int n) {
  // Offsets into historyColumnTitles: list 2 gives heading 4, list 7 gives 31, list 16 gives 8.
  if (n >= 2 && n <= 5) return n + 2;
  if (n >= 7 && n <= 14) return n + 24;
  if (n == 24) return 20;
  if (n == 27) return 62;
  if (n == 28) return 67;
  if (n == 29) return 71;
  if ((n >= 16 && n <= 23) || n == 25 || n == 26) return n - 8;
  return -1;
}

}  // namespace

std::string pickListItem(int j, const std::string& word, PickListLayout layout) {
  int blanks;
  if (j <= 9)
    blanks = layout == PickListLayout::HistoryScreen ? 5 : 4;
  else if (j <= 99)
    blanks = layout == PickListLayout::HistoryScreen ? 4 : 3;
  else if (j <= 999)
    blanks = 3;
  else
    blanks = 2;
  // On the history layout digits and blanks total six, so words line up; on the ledger layout they
  // total five up to 99 and six from 100.
  return " " + std::to_string(j) + std::string(static_cast<std::size_t>(blanks), ' ') + word;
}

void fillItemListBoxForm5(const ProgramState& s, const HistoryPickListControls& c) {
  const int n = s.currentListNo;
  c.Picture1.visible = true;
  c.Picture24.visible = false;
  c.List1.clear();
  // A list without a heading leaves the captions as they were.
  if (const int h = historyHeadingOfList(n); h >= 0) {
    c.Label2.caption = s.historyColumnTitles[static_cast<std::size_t>(h)];
    if (n <= 5) c.Label69.caption = c.Label2.caption;
  }
  if (n >= 0 && n <= SharedSettings::kLastEntry)
    c.Label14.caption = trimBlanks(s.sharedSettings[shared::itemListCount(n)]);
  addItems(s, c.List1, PickListLayout::HistoryScreen);
}

void fillItemListBoxForm1(ProgramState& s, const LedgerPickListControls& c) {
  const int n = s.currentListNo;
  c.Picture1.visible = true;
  c.Text2.visible = false;
  c.List1.clear();
  c.Label41.caption =
      std::to_string(n >= 0 && n <= ItemListTable<std::string>::kLastList ? itemListCount(s, n) : 0);
  if (n == 16) {
    c.Label2.caption = "作業項目";
    c.Command53.visible = false;
  } else if (n > 5 && n <= 61) {
    // Lists 5 and 6 both read title 5; list 61 reads 60, the array's last.
    c.Label2.caption = s.ledgerColumnTitles[static_cast<std::size_t>(n - 1)];
  } else if (n >= 0 && n <= 5) {
    c.Label2.caption = s.ledgerColumnTitles[static_cast<std::size_t>(n)];
  }
  if (s.lookupStatus == 2) {
    c.Label2.caption += " カレンダー出力";
    // Cleared so that the next fill shows the plain heading.
    s.lookupStatus = 0;
  }
  addItems(s, c.List1, PickListLayout::LedgerScreen);
}

void fillItemListBoxForm3(const ProgramState& s, screen::ListBox& List1) {
  List1.clear();
  addItems(s, List1, PickListLayout::HistoryScreen);
}

}  // namespace store
