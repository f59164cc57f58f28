// The reverse lookup: the distinct words the history or the ledger records hold in the field of
// the chosen list, their delete and swap, and their registration as that item list. Search,
// delete and swap work in memory only; "登 録" writes the list.
#include <string>
#include <vector>

#include "import/import_screen.h"
#include "import/import_texts.h"
#include "import/record_walks.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/data_files.h"
#include "store/file_errors.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace import {

namespace {
constexpr int kSpareParts = 24;
constexpr int kWorkItemList = 16;
constexpr int kRowHeight = 350;
}  // namespace

void ImportScreen::Command48_Click() {
  const store::Context cx = context();
  if (!Label20.caption.empty() && currentListNo_ != 0) {
    searchItemsInRecords();
  } else if (currentListNo_ == kSpareParts) {
    store::ask(cx, text::sparePartsRefused, screen::Buttons::OK, store::title::confirm);
  } else {
    store::msgImportItemsNotSet(cx);
  }
}

void ImportScreen::searchItemsInRecords() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  cancelPendingSwap();
  const int k = currentListNo_;
  const bool fromHistory = attachFlag_ == 0;
  std::vector<std::string> words;
  {
    screen::BusyPointer busy(app_.screens());
    // The ledger has fields for the location and equipment lists only.
    const bool searchable = k >= 1 && k <= kListButtons && k != kSpareParts && (fromHistory || k <= 12);
    if (!searchable) {
      store::ask(cx, text::searchItemNotSet, screen::Buttons::OK, store::title::confirm);
    } else {
      const ListButtonSpec& b = listButtonSpec(k);
      importListNo_ = b.listNo;
      std::vector<std::string> seed;
      if (b.listNo == kWorkItemList)
        for (std::string_view w : store::kFirstWorkItems) seed.emplace_back(w);
      const int slot = fromHistory ? store::slot::history : store::slot::ledger;
      if (fromHistory)
        store::openHistoryFile(cx);
      else
        store::openLedgerFile(cx);
      // A file that could not be opened has told the user; nothing is read from it.
      if (s.files.isOpen(slot)) {
        const long long count = fromHistory ? s.historyCount : s.ledgerCount;
        const int historyField = b.historyField, ledgerField = b.ledgerField;
        const MemberOf memberOf = fromHistory
                                      ? MemberOf([historyField](std::string_view record) {
                                          return store::historyFieldMember(record, historyField);
                                        })
                                      : MemberOf([ledgerField](std::string_view record) {
                                          return record.substr(store::LedgerRecord::fieldOffset(ledgerField),
                                                               store::LedgerRecord::kFieldWidth);
                                        });
        try {
          words = distinctMemberValues(s.files.at(slot), count, memberOf, seed,
                                       static_cast<std::size_t>(s.wordListLimit));
        } catch (const platform::FileError& e) {
          if (!store::tellStepFailure(cx, text::searchStep, e))
            store::ask(cx, text::recordsUnreadable, screen::Buttons::OK, store::title::confirm);
          words.clear();
        }
      }
    }
  }

  const int count = static_cast<int>(words.size());
  heldCount_ = count;
  if (count >= 1) searchedList_ = store::readItemListFile(s, importListNo_);
  Label19.caption = platform::numberText(count);
  f10grid3.redraw = false;
  f10grid3.setRows(count + 2);
  f10grid3.setTextMatrix(0, 0, text::wordGridNo);
  f10grid3.setTextMatrix(0, 1, text::resultGridWord);
  for (int c = 0; c < 2; ++c) f10grid3.setTextMatrix(count + 1, c, "");
  if (count >= 1) {
    const int n = importListNo_;
    for (int i = 1; i <= count; ++i) {
      f10grid3.setTextMatrix(i, 0, platform::numberText(i));
      f10grid3.setTextMatrix(i, 1, words[static_cast<std::size_t>(i - 1)]);
      s.listCode(n, i) = store::ListCode::absent();
      s.listText(n, i) = words[static_cast<std::size_t>(i - 1)];
    }
    for (int i = count + 1; i <= s.wordListLimit; ++i) {
      s.listCode(n, i) = store::ListCode::absent();
      s.listText(n, i).clear();
    }
    f10grid3.setRow(1);
    f10grid3.setCol(1);
    f10grid3.setRowHeight(-1, kRowHeight);
  }
  f10grid3.redraw = true;
}

void ImportScreen::Command49_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  if (heldCount_ < 2) {
    store::ask(cx, text::noImportData, screen::Buttons::OK, store::title::confirm);
    return;
  }
  cancelPendingSwap();
  const int n = importListNo_;
  const int count = heldCount_;
  f10grid3.setRows(count + 1);
  // The empty last row stands for the last word.
  const int r = std::min(f10grid3.row(), count);
  if (r < 1) return;
  if (n == kWorkItemList && r <= 2) {
    store::msgCannotChangeFailureKinds(cx);
    return;
  }
  // The copy is as long as the result, so every result the search can give can be shortened.
  std::vector<std::string> proposal;
  for (int i = 1; i <= count; ++i)
    if (i != r) proposal.push_back(s.listText(n, i));
  proposal.emplace_back();
  for (int i = 1; i <= count; ++i) f10grid3.setTextMatrix(i, 1, proposal[static_cast<std::size_t>(i - 1)]);
  if (store::ask(cx, text::deleteQuestion, screen::Buttons::YesNo, store::title::confirm) != screen::vbYes) {
    for (int i = 1; i <= count; ++i) f10grid3.setTextMatrix(i, 1, s.listText(n, i));
    return;
  }
  for (int i = 1; i <= count; ++i) s.listText(n, i) = proposal[static_cast<std::size_t>(i - 1)];
  heldCount_ = count - 1;
  Label19.caption = platform::numberText(heldCount_);
  for (int i = heldCount_ + 1; i <= s.wordListLimit; ++i) s.listText(n, i).clear();
}

void ImportScreen::Command51_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  if (heldCount_ < 3) {
    store::ask(cx, text::noImportData, screen::Buttons::OK, store::title::confirm);
    return;
  }
  const int r = f10grid3.row();
  if (r < 1) return;
  if (r > heldCount_) return;  // the empty last row holds no word to move
  if (importListNo_ == kWorkItemList && r <= 2) {
    store::msgCannotChangeFailureKinds(cx);
    return;
  }
  const std::string shown = f10grid3.textMatrix(r, 1);
  const int answer = store::ask(cx, text::swapQuestion(store::trimBlanks(shown)), screen::Buttons::YesNo,
                                store::title::confirm);
  swapPending_ = answer == screen::vbYes;
  if (swapPending_) {
    swapRow_ = r;
    swapWord_ = s.listText(importListNo_, r);
  }
}

void ImportScreen::f10grid3_Click() {
  if (!swapPending_) return;
  store::ProgramState& s = state();
  const int target = f10grid3.mouseRow();
  // Only rows of words: not the headings, and not the empty last row, where the word would leave
  // a hole in the list.
  if (target < 1 || target > heldCount_) return;
  if (importListNo_ == kWorkItemList && target <= 2) {
    store::msgCannotChangeFailureKinds(context());
    return;
  }
  const int n = importListNo_;
  s.listText(n, swapRow_) = s.listText(n, target);
  s.listText(n, target) = swapWord_;
  f10grid3.setTextMatrix(swapRow_, 1, s.listText(n, swapRow_));
  f10grid3.setTextMatrix(target, 1, s.listText(n, target));
  swapPending_ = false;
}

void ImportScreen::Command52_Click() {
  const store::Context cx = context();
  if (heldCount_ < 1 || importListNo_ == 0) {
    store::ask(cx, text::noImportData, screen::Buttons::OK, store::title::confirm);
    return;
  }
  const int n = importListNo_;
  const std::string_view question =
      n == kWorkItemList ? text::writeWorkItemsQuestion : text::writeWordsQuestion;
  if (store::ask(cx, question, screen::Buttons::YesNo, store::title::confirm) != screen::vbYes) return;
  cancelPendingSwap();
  store::ProgramState& s = state();
  const int count = heldCount_ + 1;
  // The closing entry, and only empty codes: the codes of the old list do not belong to these words.
  for (int i = 1; i <= count; ++i) s.listCode(n, i) = store::ListCode::absent();
  s.listText(n, count).clear();
  // The found words replace the list, but only the list the search saw.
  const store::ListStoreOutcome outcome = registerList(n, count, &searchedList_);
  // Registered again, the words replace the list they were stored as.
  if (outcome.result == store::ListStored::Stored) searchedList_ = store::readItemListFile(s, n);
  if (store::tellListStoreFailure(cx, outcome)) return;
  const std::string_view told = outcome.result == store::ListStored::Stored    ? text::wordsWritten
                                : outcome.result == store::ListStored::Refused ? outcome.refusal
                                                                               : text::listNotWritten;
  store::ask(cx, told, screen::Buttons::OK, store::title::confirm);
}

}  // namespace import
