// The word-list import from the word-list workbook, and the registration of a list (its file and
// its count) that the reverse lookup's "登 録" shares.
#include <optional>
#include <string>
#include <vector>

#include "import/import_screen.h"
#include "import/import_texts.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/workbook.h"
#include "screen/palette.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace import {

namespace {

constexpr int kFirstRow = 5;  // rows 1..4 are headings
constexpr int kMaxWords = 1000;
constexpr int kGridRows = kMaxWords + 2;
constexpr std::size_t kCodeBytes = 5;
constexpr int kWorkItemList = 16;
constexpr screen::Color kFixedWord = 0xE1E4FF;  // list 16's first two entries, which must not change
constexpr screen::Color kWritten = 0x0000FF;

// A cell as a list takes it: line breaks, tabs and every other control character as blanks
// (a list line holds none), trimmed; cleaned is set when it had any.
std::string cellWord(const platform::Workbook& book, int row, int column, bool& cleaned) {
  std::string text = book.cell(row, column);
  bool any = false;
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      c = ' ';
      any = true;
    }
  if (any) cleaned = true;
  return store::trimBlanks(text);
}

// Cut at a whole character to what the list file's field holds; counts the cuts.
std::string fitted(std::string text, std::size_t bytes, int& cuts) {
  if (platform::cp932Length(text) <= bytes) return text;
  ++cuts;
  return store::trimBlanks(platform::cutToCp932Bytes(text, bytes));
}

}  // namespace

store::ListStoreOutcome ImportScreen::registerList(int n, int count, const store::ItemListFile* readBefore) {
  const store::ListEntries entries = store::itemListEntries(state(), n, count);
  return store::storeItemList(context(), n, [&](const store::ItemListFile& now) -> store::ListChange {
    if (readBefore && now != *readBefore)
      return {{},
              store::msg::itemListChangedMeanwhile(store::foreignListChange(readBefore->entries, now.entries),
                                                   text::searchAgain)};
    return {entries, {}};
  });
}

ImportScreen::ListSnapshot ImportScreen::snapshotList(int n) {
  const store::ProgramState& s = state();
  ListSnapshot kept{n, s.sharedSettings[store::shared::itemListCount(n)], {}, {}};
  for (int j = 0; j <= store::ItemListTable<std::string>::kLastEntry; ++j) {
    kept.codes.push_back(s.listCode(n, j));
    kept.words.push_back(s.listText(n, j));
  }
  return kept;
}

void ImportScreen::restoreList(const ListSnapshot& kept) {
  store::ProgramState& s = state();
  s.sharedSettings[store::shared::itemListCount(kept.listNo)] = kept.count;
  for (int j = 0; j <= store::ItemListTable<std::string>::kLastEntry; ++j) {
    s.listCode(kept.listNo, j) = kept.codes[static_cast<std::size_t>(j)];
    s.listText(kept.listNo, j) = kept.words[static_cast<std::size_t>(j)];
  }
}

void ImportScreen::importListItemsFromExcel() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const int k = currentListNo_;
  if (k < 1 || k > kListButtons) {
    store::msgImportItemsNotSet(cx);
    return;
  }
  const ListButtonSpec& b = listButtonSpec(k);
  const int n = b.listNo;
  const std::string workbookName = std::string(text::wordListWorkbook) + s.excelExt;
  Label3.caption = importFolderPath_ + workbookName;

  // A path without a folder would read the working directory: refused as a missing workbook.
  std::optional<platform::Workbook> book;
  bool tooLarge = false;
  if (!importFolderPath_.empty()) {
    screen::BusyPointer busy(app_.screens());
    // The name as the folder writes it: a workbook copied from another system may differ in case.
    const std::vector<std::string> found = platform::listFolder(importFolderPath_, workbookName);
    try {
      book = platform::Workbook::open(importFolderPath_ + (found.empty() ? workbookName : found.front()));
    } catch (const platform::WorkbookTooLarge&) {
      tooLarge = true;
    } catch (const platform::WorkbookError&) {
    }
  }
  if (!book) {
    store::ask(cx, tooLarge ? text::workbookTooLarge(workbookName) : text::missingWorkbook(workbookName),
               screen::Buttons::OK, store::title::confirm);
    Label9.visible = false;
    Picture10.visible = false;
    Picture2.visible = true;
    return;
  }

  struct Entry {
    std::string code, word;
  };
  std::vector<Entry> entries;
  int cuts = 0, leftOut = 0, cleanedWords = 0;
  for (int i = 1;; ++i) {
    const int row = i + kFirstRow - 1;
    bool cleaned = false;
    if (i > kMaxWords) {
      // Only a word beyond the thousandth is one too many.
      if (!cellWord(*book, row, b.wordColumn, cleaned).empty())
        store::ask(cx, text::tooManyWords(i), screen::Buttons::OK, store::title::confirm);
      break;
    }
    std::string word = cellWord(*book, row, b.wordColumn, cleaned);
    if (word.empty()) break;
    std::string code = b.codeColumn ? cellWord(*book, row, b.codeColumn, cleaned) : std::string(" ");
    // A word the list file cannot hold as it is stays out rather than be stored changed.
    if (!platform::fitsCp932(word) || !platform::fitsCp932(code)) {
      ++leftOut;
      continue;
    }
    if (cleaned) ++cleanedWords;
    entries.push_back(
        {fitted(std::move(code), kCodeBytes, cuts), fitted(std::move(word), store::kListWordBytes, cuts)});
  }
  const int count = static_cast<int>(entries.size()) + 1;

  S10Grid2.redraw = false;
  if (S10Grid2.rows() < kGridRows) S10Grid2.setRows(kGridRows);
  const ListSnapshot kept = snapshotList(n);
  for (int i = 1; i < S10Grid2.rows(); ++i) {
    const bool filled = i < count;
    S10Grid2.setTextMatrix(i, 0, filled ? platform::numberText(i) : "");
    S10Grid2.setTextMatrix(i, 1, filled ? entries[static_cast<std::size_t>(i - 1)].code : "");
    S10Grid2.setTextMatrix(i, 2, filled ? entries[static_cast<std::size_t>(i - 1)].word : "");
    if (!filled) continue;
    const screen::Color colour = n == kWorkItemList && i <= 2 ? kFixedWord : screen::palette::white;
    for (int c = 0; c < 3; ++c) {
      S10Grid2.setRow(i);
      S10Grid2.setCol(c);
      S10Grid2.setCellBackColor(colour);
    }
  }
  S10Grid2.redraw = true;
  for (int j = 1; j <= store::ItemListTable<std::string>::kLastEntry; ++j) {
    const bool filled = j < count;
    s.listCode(n, j) = filled ? store::ListCode::ofText(entries[static_cast<std::size_t>(j - 1)].code)
                              : store::ListCode::absent();
    s.listText(n, j) = filled ? entries[static_cast<std::size_t>(j - 1)].word : std::string();
  }
  // With its sign blank, as the count label shows it; the settings file's writer cleans every
  // entry, so the file holds it without.
  s.sharedSettings[store::shared::itemListCount(n)] = platform::numberText(count);
  s.currentListNo = n;
  Label13.caption = platform::numberText(count);
  Label3.backColor = screen::palette::required;
  Label9.visible = false;
  Picture10.visible = false;

  if (cuts > 0) store::ask(cx, text::wordsCut(cuts), screen::Buttons::OK, store::title::confirm);
  const std::string_view question =
      n == kWorkItemList ? text::writeWorkItemsQuestion : text::writeWordsQuestion;
  if (store::ask(cx, question, screen::Buttons::YesNo, store::title::confirm) == screen::vbYes) {
    S10Grid2.focusRect = 2;
    Label9.caption = std::string(text::writingWords);
    Label9.visible = true;
    // The workbook's words replace the list, whatever it holds.
    const store::ListStoreOutcome outcome = registerList(n, count, nullptr);
    if (outcome.result == store::ListStored::Stored) {
      Label8.backColor = kWritten;
      store::ask(cx, text::wordsWrittenWith(leftOut, cleanedWords), screen::Buttons::OK,
                 store::title::confirm);
    } else {
      restoreList(kept);
      if (!store::tellListStoreFailure(cx, outcome))
        store::ask(cx, text::listNotWritten, screen::Buttons::OK, store::title::confirm);
    }
  } else {
    // No keeps the list as it was, in memory too, so no later save of the table registers it.
    restoreList(kept);
  }
  Label9.visible = false;
  Label3.caption = importFolderPath_ + workbookName;
  Label1.caption.clear();
}

}  // namespace import
