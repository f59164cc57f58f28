#include "store/item_lists.h"

#include <array>
#include <string>

#include "platform/cp932.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text_file.h"
#include "platform/value_file.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace store {
namespace {

using RawValue = platform::RawValueReader::Value;

// A bare value that is a plain decimal number, with the exponent that large numbers are
// written with ("1E+15"), so that a code written bare reads back as a number.
bool isBareNumber(std::string_view raw) {
  std::size_t i = 0;
  if (i < raw.size() && (raw[i] == '+' || raw[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < raw.size(); ++i) {
    if (raw[i] >= '0' && raw[i] <= '9') {
      digits = true;
    } else if (raw[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < raw.size() && (raw[i] == 'E' || raw[i] == 'e')) {
    ++i;
    if (i < raw.size() && (raw[i] == '+' || raw[i] == '-')) ++i;
    if (i == raw.size()) return false;
    while (i < raw.size() && raw[i] >= '0' && raw[i] <= '9') ++i;
  }
  return i == raw.size();
}

ListCode codeOf(const RawValue& v) {
  if (v.quoted) return ListCode::ofText(platform::fromCp932(v.bytes));
  if (v.bytes.empty()) return ListCode::absent();
  if (isBareNumber(v.bytes)) {
    std::string text = platform::numberText(platform::val(v.bytes));
    return ListCode::ofNumber(text[0] == ' ' ? text.substr(1) : text);
  }
  return ListCode::ofText(platform::fromCp932(v.bytes));
}

constexpr std::array<int, 26> kLists = {2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 14, 16,
                                        17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

std::string listPath(ProgramState& s) {
  return itemListFilePath(s, s.filePath);
}

}  // namespace

int itemListCount(const ProgramState& s, int n) {
  const double v = s.sharedSettings.number(shared::itemListCount(n));
  constexpr int kLast = ItemListTable<std::string>::kLastEntry;
  return v < 0 ? 0 : v > kLast ? kLast : static_cast<int>(v);
}

bool isItemList(int n) {
  for (int k : kLists)
    if (k == n) return true;
  return false;
}

bool saveItemList(ProgramState& s) {
  const int n = s.currentListNo;
  if (!isItemList(n)) return false;
  const std::string path = listPath(s);
  if (!staysInOurFolders(s, path)) return false;
  // The table of a list that could not be read is not what its file holds.
  if (s.itemListLoadFailed[n] && platform::fileExists(path)) return false;
  platform::ValueWriter out;
  const int count = itemListCount(s, n);
  for (int j = 1; j <= count; ++j) {
    const ListCode& code = s.listCode(n, j);
    switch (code.kind) {
      case ListCode::Kind::Absent:
        out.absent();
        break;
      case ListCode::Kind::Text:
        out.text(code.text);
        break;
      case ListCode::Kind::Number:
        out.bare(code.text);
        break;
    }
    out.textEndingLine(s.listText(n, j));
    out.endLine();
  }
  try {
    platform::writeWholeFile(path, out.bytes());
  } catch (const platform::FileError&) {
    return false;
  }
  return true;
}

namespace {

// Whether the file holds words after the closing entry just read (an empty word amid the list):
// the table then holds fewer words than the file. A rest that cannot be read, or entries beyond
// the last a list can have, count as words too.
bool wordsFollow(platform::RawValueReader& in, int closing) {
  RawValue value;
  try {
    for (int j = closing + 1; j <= ItemListTable<std::string>::kLastEntry; ++j) {
      if (!in.next(value) || !in.nextEndingLine(value)) return false;
      if (!value.bytes.empty()) return true;
    }
    return !in.atEnd();
  } catch (const platform::FileError&) {
    return true;
  }
}

}  // namespace

bool loadItemList(ProgramState& s) {
  const int n = s.currentListNo;
  if (!isItemList(n)) return false;
  try {
    platform::TextFileLines file(listPath(s));
    platform::RawValueReader in(file);
    RawValue value;
    for (int j = 1; j <= ItemListTable<std::string>::kLastEntry; ++j) {
      if (!in.next(value)) break;
      s.listCode(n, j) = codeOf(value);  // before the word: its bytes go with the next line read
      if (!in.nextEndingLine(value)) break;
      s.listText(n, j) = platform::fromCp932(value.bytes);
      if (value.bytes.empty()) {
        s.sharedSettings[shared::itemListCount(n)] = std::to_string(j);
        // Never saved over words it did not load; adding to it is refused as for an unread list.
        s.itemListLoadFailed[n] = wordsFollow(in, j);
        return true;
      }
    }
  } catch (const platform::FileError&) {
    s.lookupStatus = 1;
  }
  s.itemListLoadFailed[n] = true;
  return false;
}

void loadAllItemLists(const Context& cx) {
  ProgramState& s = cx.state;
  countDataFiles(s);
  if (s.datFileCount < 20) return;
  s.lookupStatus = 0;
  s.listCode.clearAll();
  s.listText.clearAll();

  std::array<std::string, 31> newCount;
  bool changed = false;
  for (int n : kLists) {
    s.currentListNo = n;
    s.itemListLoadFailed[n] = false;
    const std::string before = s.sharedSettings[shared::itemListCount(n)];
    if (itemListCount(s, n) == 0) {
      // Left empty, but words in a file the count does not know of (a shared file made anew
      // beside old lists) must not be written over by a save of the empty list.
      s.itemListLoadFailed[n] = platform::fileExists(listPath(s));
      if (!s.itemListLoadFailed[n]) s.lookupStatus = 1;
      continue;
    }
    if (!loadItemList(s)) continue;
    newCount[n] = s.sharedSettings[shared::itemListCount(n)];
    if (newCount[n] != before) changed = true;
  }
  if (!changed) return;

  // Store only the counts into the newest table, so that entries another PC saved meanwhile
  // (an administrator's stop of all clients, say) are not undone.
  updateSharedSettings(cx, [&](SharedSettings& table) {
    for (int n : kLists)
      if (!newCount[n].empty()) table[shared::itemListCount(n)] = newCount[n];
  });
}

namespace {

// Puts keyWord into list n as its file holds it now; the caller holds the update lock. Returns
// the refusal to show, or nothing when the word was stored in the list file and its count in the
// shared settings.
std::string addWordToListFile(const Context& cx, int n) {
  ProgramState& s = cx.state;
  const std::string path = listPath(s);
  // Words other PCs added since this PC loaded the list are in the file, not in memory.
  if (platform::fileExists(path) && !loadItemList(s)) return msg::itemListNotLoadedMessage();
  for (int j = 1; j <= ItemListTable<std::string>::kLastEntry; ++j) {
    const std::string word = cutAtNulAndTrim(s.listText(n, j));
    if (s.keyWord == word) return std::string(msg::sameWordInList);
    if (!word.empty()) continue;
    // Entry j + 1 becomes the closing entry, so the last word can sit at 2599.
    if (j > kMaxListWords) break;
    const std::string countBefore = s.sharedSettings[shared::itemListCount(n)];
    const std::string count = std::to_string(j + 1);
    s.listText(n, j) = s.keyWord;
    s.sharedSettings[shared::itemListCount(n)] = count;
    if (!saveItemList(s)) {
      s.listText(n, j).clear();
      s.sharedSettings[shared::itemListCount(n)] = countBefore;
      throw platform::FileError(75, "Cannot write " + path);
    }
    updateSharedSettings(cx, [&](SharedSettings& table) { table[shared::itemListCount(n)] = count; });
    s.wordAddedFlag = 1;
    return {};
  }
  return msg::itemListFullMessage();
}

}  // namespace

void addWordToItemList(const Context& cx) {
  ProgramState& s = cx.state;
  const int n = s.currentListNo;
  s.wordAddedFlag = 0;
  auto notice = [&](std::string_view text) { ask(cx, text, screen::Buttons::OK, title::confirm); };
  if (s.keyWord.empty()) return notice(msg::emptyWordNotAdded);
  if (platform::cp932Length(s.keyWord) > kListWordBytes) return notice(msg::wordTooLongMessage(s.keyWord));
  if (!isItemList(n) || s.itemListLoadFailed[n]) return notice(msg::itemListNotLoadedMessage());
  if (ask(cx, msg::addWordQuestion(s.keyWord), screen::Buttons::YesNo, title::confirm) != screen::vbYes)
    return;

  std::string refusal;
  {
    screen::BusyPointer busy(cx.rt);
    // Held from the reload of the list to the save of its count; let go before any message.
    platform::UpdateLock lock(updateLockPath(s));
    refusal = addWordToListFile(cx, n);
  }
  if (!refusal.empty()) notice(refusal);
}

namespace msg {

std::string addWordQuestion(std::string_view word) {
  return "項目リストに " + std::string(word) +
         " を追加しますか？\r※リスト最下部に追加され\r"
         "　登録確認は入力枠再クリックで確認できます。";
}

std::string wordTooLongMessage(std::string_view word) {
  return " " + std::string(word) +
         " は長すぎるため項目リストに追加できません。\r"
         "　語句は半角28文字（全角14文字）までです。";
}

std::string itemListFullMessage() {
  return " 項目リストが一杯のため追加できません。\r"
         "　登録できる語句は2599件までです。";
}

std::string itemListNotLoadedMessage() {
  return " 項目リストのファイルが読み込めなかったため追加できません。\r"
         "　データフォルダーのMas***.datファイルを確認してください。";
}

}  // namespace msg
}  // namespace store
