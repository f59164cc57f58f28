#include "store/item_lists.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text_file.h"
#include "platform/value_file.h"
#include "store/data_files.h"
#include "store/messages.h"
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
// Threads that ask for the list files at a load, the caller's among them: they wait on the file
// server, not on a processor.
constexpr int kListAskers = 4;

std::string listPath(ProgramState& s) {
  return itemListFilePath(s, s.filePath);
}

}  // namespace

int itemListCount(const ProgramState& s, int n) {
  constexpr int kLast = ItemListTable<std::string>::kLastEntry;
  if (const auto count = s.sharedSettings.wholeNumber(shared::itemListCount(n), 0, kLast))
    return static_cast<int>(*count);
  if (cutAtNulAndTrim(s.sharedSettings[shared::itemListCount(n)]).empty()) return 0;
  // Out of range ("-5", "9E99"): the list as the tables hold it from its file, to its closing entry.
  for (int j = 1; j < kLast; ++j)
    if (s.listText(n, j).empty()) return j;
  return kLast;
}

bool isItemList(int n) {
  for (int k : kLists)
    if (k == n) return true;
  return false;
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

// List n read through folder, once: opened and read to the size the server gives it when opened.
// stamp, when given, gets the stamp of what was read.
ItemListFile readListFileOnce(const platform::HeldFolder& folder, int n, platform::FileStamp* stamp) {
  ItemListFile f;
  const std::string name = itemListFileName(n);
  try {
    platform::TextFileLines file(folder, name, true);
    f.exists = true;
    if (stamp) *stamp = file.stamp();
    platform::RawValueReader in(file);
    RawValue value;
    for (int j = 1; j <= ItemListTable<std::string>::kLastEntry; ++j) {
      if (!in.next(value)) break;
      ListEntry entry{codeOf(value), {}};  // before the word: its bytes go with the next line read
      if (!in.nextEndingLine(value)) break;
      entry.word = platform::fromCp932(value.bytes);
      f.entries.push_back(std::move(entry));
      if (value.bytes.empty()) {
        f.closed = true;
        f.wordsFollow = wordsFollow(in, j);
        break;
      }
    }
    // A line cut short may end in what reads as an empty word: the closing entry is trusted only
    // where the file was read to its size.
    f.cut = file.endedShort();
    if (f.cut) f.closed = f.wordsFollow = false;
  } catch (const platform::FileError& e) {
    f.readFailed = true;
    f.readErrorNumber = e.number();
    f.readErrorPath = e.filePath();
    // An ordinary file that could not be opened (no permission) is still there: no writer may
    // take it for a missing list and write over it.
    if (!f.exists) f.exists = folder.stampOf(name).exists;
  }
  return f;
}

// A list read short of its size (a share's client that still reads to the old file's size) is read
// once more, its size asked of the server again.
ItemListFile readListFile(const platform::HeldFolder& folder, int n, platform::FileStamp* stamp) {
  ItemListFile f = readListFileOnce(folder, n, stamp);
  if (f.cut) f = readListFileOnce(folder, n, stamp);
  return f;
}

}  // namespace

ItemListFile readItemListFile(const ProgramState& s, int n) {
  const platform::HeldFolder folder(s.dataFolder);
  return readListFile(folder, n, nullptr);
}

ListEntries itemListEntries(const ProgramState& s, int n, int count) {
  ListEntries entries;
  for (int j = 1; j <= count; ++j) entries.push_back({s.listCode(n, j), s.listText(n, j)});
  return entries;
}

namespace {

// The tables take list n as a load of its file gives it; whether it loaded.
bool takeLoadedList(ProgramState& s, int n, const ItemListFile& f) {
  s.itemListCut[n] = f.cut;
  for (std::size_t i = 0; i < f.entries.size(); ++i) {
    s.listCode(n, static_cast<int>(i) + 1) = f.entries[i].code;
    s.listText(n, static_cast<int>(i) + 1) = f.entries[i].word;
  }
  if (f.closed) {
    s.sharedSettings[shared::itemListCount(n)] = std::to_string(f.entries.size());
    // Never saved over words it did not load; adding to it is refused as for an unread list.
    s.itemListLoadFailed[n] = f.wordsFollow;
    return true;
  }
  if (f.readFailed) s.lookupStatus = 1;
  s.itemListLoadFailed[n] = true;
  return false;
}

// List n as its file holds it now: what the last load read while the file's stamp is the one it
// read, settled, else read again (and kept for the next load). timeBefore gives the file system's
// time, taken once before the first of a load's reads.
std::shared_ptr<const ItemListFile> listAsItIsNow(ProgramState& s, const platform::HeldFolder& folder, int n,
                                                  const std::function<std::int64_t()>& timeBefore) {
  ProgramState::ItemListRead& held = s.itemListsRead[n];
  const std::string name = itemListFileName(n);
  // A window that shows the list asks its stamp of the server: sshfs answers one asked by name
  // from a status it keeps for up to 20 s, and another PC's new word would not show meanwhile.
  if (held.file && held.path == folder.path() + name && held.stamp.settled() &&
      platform::unchangedSince(held.stamp, s.itemListsAtNeed ? folder.stampFromServer(name) : folder.stampOf(name)))
    return held.file;
  held = {};
  const std::int64_t before = timeBefore();
  platform::FileStamp stamp;
  auto file = std::make_shared<const ItemListFile>(readListFile(folder, n, &stamp));
  stamp.takenNs = before;
  if (file->exists && !file->cut && stamp.exists) held = {folder.path() + name, stamp, file};
  return file;
}

}  // namespace

bool loadItemList(ProgramState& s) {
  const int n = s.currentListNo;
  if (!isItemList(n)) return false;
  listPath(s);  // filePath names the list, as callers read it
  return takeLoadedList(s, n, readItemListFile(s, n));
}

namespace {

// The tables take each of lists as its file holds it now (a list whose count is unset stays
// empty), and the counts that changed are stored.
void takeListsFromFiles(const Context& cx, std::span<const int> lists) {
  ProgramState& s = cx.state;
  // What each list's count asks of its file: a count out of range ("-5", "9E99") is taken from
  // the file, as every count is on a load; only an unset one (empty or 0) leaves the list empty,
  // and then only whether a file is there is asked.
  struct ListNow {
    std::string before;
    std::optional<long long> count;
    bool onlyWhetherThere = false;
    bool there = false;
    std::shared_ptr<const ItemListFile> file;
  };
  std::array<ListNow, 31> now;
  for (int n : lists) {
    ListNow& l = now[n];
    l.before = s.sharedSettings[shared::itemListCount(n)];
    l.count =
        s.sharedSettings.wholeNumber(shared::itemListCount(n), 0, ItemListTable<std::string>::kLastEntry);
    l.onlyWhetherThere = l.count ? *l.count == 0 : cutAtNulAndTrim(l.before).empty();
  }

  // The folder looked up once for all the files, not once for each file access; the files asked
  // for side by side, since on a share each request waits a round trip.
  const platform::HeldFolder folder(s.dataFolder);
  std::mutex timeTaken;
  std::optional<std::int64_t> timeBefore;
  const auto fileSystemTime = [&] {
    const std::lock_guard<std::mutex> one(timeTaken);
    if (!timeBefore) timeBefore = fileSystemTimeBefore(s);
    return *timeBefore;
  };
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureTaken;
  const auto askFiles = [&] {
    try {
      for (std::size_t k; (k = next++) < lists.size();) {
        ListNow& l = now[lists[k]];
        if (l.onlyWhetherThere) {
          l.there = folder.stampOf(itemListFileName(lists[k])).exists;
        } else {
          l.file = listAsItIsNow(s, folder, lists[k], fileSystemTime);
          l.there = l.file->exists;
        }
      }
    } catch (...) {
      const std::lock_guard<std::mutex> one(failureTaken);
      if (!failure) failure = std::current_exception();
      next = lists.size();
    }
  };
  {
    std::vector<std::jthread> askers;
    for (std::size_t t = 1; t < std::min<std::size_t>(kListAskers, lists.size()); ++t)
      askers.emplace_back(askFiles);
    askFiles();
  }
  if (failure) std::rethrow_exception(failure);
  const std::uint64_t event = cx.rt.userEventToken();
  for (int n : lists) {
    // A list read cut short is asked again at its next need, in this event too.
    if (now[n].file && now[n].file->cut) continue;
    s.itemListSeenInEvent[n] = event;
    if (const platform::FileStamp& read = s.itemListsRead[n].stamp; read.exists && !read.settled())
      probeFileSystemTimeAgain(s, read);
  }

  std::array<std::string, 31> newCount, firstStartCount, inFile;
  bool changed = false;
  for (int n : lists) {
    const ListNow& l = now[n];
    // The count as the shared file held it when last read: one corrected in memory only, another
    // PC then holding the lock, is stored at a later need.
    inFile[n] = s.sharedSettingsImage.held ? s.sharedSettingsImage.table[shared::itemListCount(n)] : l.before;
    s.currentListNo = n;
    listPath(s);
    for (int j = 0; j <= ItemListTable<std::string>::kLastEntry; ++j) {
      s.listCode(n, j) = {};
      s.listText(n, j).clear();
    }
    s.itemListLoadFailed[n] = false;
    s.itemListCut[n] = false;
    if (!l.there && dataFilesOwedHere(s)) {
      // As the first start makes it, stored only by that making: never an empty list shown as
      // the list, nor a word added to one the making would then lack.
      const ListEntries entries = firstStartListEntries(n);
      for (std::size_t i = 0; i < entries.size(); ++i) {
        s.listCode(n, static_cast<int>(i) + 1) = entries[i].code;
        s.listText(n, static_cast<int>(i) + 1) = entries[i].word;
      }
      firstStartCount[n] = std::to_string(entries.size());
      s.sharedSettings[shared::itemListCount(n)] = firstStartCount[n];
      continue;
    }
    if (l.onlyWhetherThere || (!l.count && !l.there)) {
      // Left empty, but words in a file the count does not know of (a shared file made anew
      // beside old lists) must not be written over by a save of the empty list.
      s.itemListLoadFailed[n] = l.there;
      if (!s.itemListLoadFailed[n]) s.lookupStatus = 1;
      continue;
    }
    if (!takeLoadedList(s, n, *l.file)) continue;
    newCount[n] = s.sharedSettings[shared::itemListCount(n)];
    if (newCount[n] != l.before || newCount[n] != inFile[n]) changed = true;
  }
  ProgramState::UnstoredListCounts& unstored = s.unstoredListCounts;
  if (unstored.folder != s.dataFolder) unstored = {s.dataFolder, {}, {}};
  for (int n : lists) {
    unstored.counts[n] = firstStartCount[n];
    unstored.fileHad[n] = inFile[n];
  }
  if (!changed) return;

  // The tables hold each list and its count as its file does: storing the count is bookkeeping the
  // user never asked for, so it waits for no other PC and tells nothing (an opening or a pick list
  // held up by another PC's step, then told a save failed). Left, a later need or opening stores it.
  std::optional<platform::UpdateLock> lock = lockSharedFilesIfFree(s);
  // Only the counts into the newest table, so that entries another PC saved meanwhile (an
  // administrator's stop of all clients, say) are not undone.
  const bool stored = lock && updateSharedSettings(
                                  cx,
                                  [&](SharedSettings& table) {
                                    for (int n : lists)
                                      if (!newCount[n].empty()) table[shared::itemListCount(n)] = newCount[n];
                                  },
                                  SharedSettingsUpdate::Quietly, std::move(lock));
  // Meanwhile the counts stand for the lists the tables hold over a reload of the shared settings.
  if (!stored)
    for (int n : lists)
      if (!newCount[n].empty()) unstored.counts[n] = newCount[n];
}

}  // namespace

void loadAllItemLists(const Context& cx) {
  ProgramState& s = cx.state;
  countDataFiles(s);
  s.itemListsFolderSetUp = s.datFileCount >= 20;
  if (!*s.itemListsFolderSetUp && !dataFilesOwedHere(s)) return;
  s.lookupStatus = 0;
  s.listCode.clearAll();
  s.listText.clearAll();
  s.itemListsAtNeed = false;
  takeListsFromFiles(cx, kLists);
}

void readItemListsAtNeed(const Context& cx) {
  ProgramState& s = cx.state;
  // The tables may hold an editor's edits, not what its files hold: each list is read again at
  // its next need, whatever the event.
  if (!s.itemListsAtNeed) s.itemListSeenInEvent = {};
  s.itemListsAtNeed = true;
  s.itemListsFolderSetUp.reset();
}

void needItemLists(const Context& cx, std::initializer_list<int> lists) {
  ProgramState& s = cx.state;
  if (!s.itemListsAtNeed) return;
  const std::uint64_t event = cx.rt.userEventToken();
  std::vector<int> due;
  for (int n : lists)
    if (isItemList(n) && (event == 0 || s.itemListSeenInEvent[n] != event) &&
        std::find(due.begin(), due.end(), n) == due.end())
      due.push_back(n);
  if (due.empty()) return;
  if (!s.itemListsFolderSetUp) {
    countDataFiles(s);
    s.itemListsFolderSetUp = s.datFileCount >= 20;
  }
  if (!*s.itemListsFolderSetUp && !dataFilesOwedHere(s)) return;
  // The step that needs them goes on with its own list and status, whatever the reads did.
  struct Kept {
    ProgramState& s;
    int listNo = s.currentListNo;
    std::string path = s.filePath;
    int status = s.lookupStatus;
    ~Kept() {
      s.currentListNo = listNo;
      s.filePath = std::move(path);
      s.lookupStatus = status;
    }
  } kept{s};
  takeListsFromFiles(cx, due);
}

namespace {

// List n with keyWord in place of its closing entry, or the refusal to show.
ListChange withKeyWord(const ProgramState& s, ListEntries entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string word = cutAtNulAndTrim(entries[i].word);
    if (s.keyWord == word) return {{}, std::string(msg::sameWordInList)};
    if (!word.empty()) continue;
    // The entry after it becomes the closing entry, so the last word can sit at 2599.
    if (i >= static_cast<std::size_t>(kMaxListWords)) break;
    entries[i].word = s.keyWord;
    entries.resize(std::max(entries.size(), i + 2));
    entries[i + 1].word.clear();
    return {std::move(entries), {}};
  }
  return {{}, msg::itemListFullMessage()};
}

// The list as the tables hold it, up to its first empty word.
ListEntries tableUpToClosing(const ProgramState& s, int n) {
  ListEntries entries;
  for (int j = 1; j <= ItemListTable<std::string>::kLastEntry; ++j) {
    entries.push_back({s.listCode(n, j), s.listText(n, j)});
    if (s.listText(n, j).empty()) break;
  }
  return entries;
}

}  // namespace

void addWordToItemList(const Context& cx) {
  ProgramState& s = cx.state;
  const int n = s.currentListNo;
  s.wordAddedFlag = 0;
  auto notice = [&](std::string_view text) { ask(cx, text, screen::Buttons::OK, title::confirm); };
  if (s.keyWord.empty()) return notice(msg::emptyWordNotAdded);
  if (platform::cp932Length(s.keyWord) > kListWordBytes) return notice(msg::wordTooLongMessage(s.keyWord));
  needItemLists(cx, {n});
  // A list read cut short just after another PC's change is read again under the lock below.
  if (!isItemList(n) || (s.itemListLoadFailed[n] && !s.itemListCut[n]))
    return notice(msg::itemListNotLoadedMessage());
  if (ask(cx, msg::addWordQuestion(s.keyWord), screen::Buttons::YesNo, title::confirm) != screen::vbYes)
    return;

  ListStoreOutcome outcome;
  {
    screen::BusyPointer busy(cx.rt);
    outcome = storeItemList(cx, n, [&](const ItemListFile& now) {
      // Words other PCs added since this PC loaded the list are in the file, not in memory.
      return withKeyWord(s, now.exists ? now.entries : tableUpToClosing(s, n));
    });
  }
  switch (outcome.result) {
    case ListStored::Stored:
      s.wordAddedFlag = 1;
      return;
    case ListStored::Refused:
      return notice(outcome.refusal);
    case ListStored::NotLoaded:
      return notice(msg::itemListNotLoadedMessage());
    case ListStored::NotWritten:
      if (tellListStoreFailure(cx, outcome)) return;
      // Told by number, as the caller tells a failed step: the error as met, naming its file.
      if (outcome.error) throw platform::FileError(75, outcome.error->what(), outcome.error->filePath());
      throw platform::FileError(75, "Cannot write " + s.dataFolder + itemListFileName(n));
  }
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

std::string itemListReadCut(std::string_view advice) {
  return lines({" 項目リストは他のPCで変更された直後のため、まだ全体を読み込めませんでした。",
                "　何も書き込んでいません。", advice});
}

std::string itemListNotLoadedMessage() {
  return " 項目リストのファイルが読み込めなかったため追加できません。\r"
         "　データフォルダーのMas***.datファイルを確認してください。";
}

}  // namespace msg
}  // namespace store
