// The one store of an item list: its file and its count change together, under the update lock,
// onto the list as its file holds it then; and the editor's edits put onto a list another PC
// added words to.
#include <algorithm>
#include <optional>
#include <string>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/value_file.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace store {
namespace {

constexpr std::size_t kLastEntry = ItemListTable<std::string>::kLastEntry;

// One line per entry: the code as it was read (quoted, bare number or nothing), a comma, the word
// quoted (a double quote in it kept, as the word runs to the last quote of its line), CR LF.
std::string listFileBytes(const ListEntries& entries) {
  platform::ValueWriter out;
  for (const ListEntry& e : entries) {
    switch (e.code.kind) {
      case ListCode::Kind::Absent:
        out.absent();
        break;
      case ListCode::Kind::Text:
        out.text(e.code.text);
        break;
      case ListCode::Kind::Number:
        out.bare(e.code.text);
        break;
    }
    out.textEndingLine(e.word);
    out.endLine();
  }
  return out.bytes();
}

// Whether a load reads entries back whole: 1..2600 of them, and no word after the first empty one.
bool makesAList(const ListEntries& entries) {
  if (entries.empty() || entries.size() > kLastEntry) return false;
  bool closed = false;
  for (const ListEntry& e : entries) {
    if (e.word.empty())
      closed = true;
    else if (closed)
      return false;
  }
  return closed;
}

// The words of a list: its entries before the first empty word.
std::size_t wordCount(const ListEntries& entries) {
  return static_cast<std::size_t>(
      std::find_if(entries.begin(), entries.end(), [](const ListEntry& e) { return e.word.empty(); }) -
      entries.begin());
}

bool holdsWord(const ListEntries& entries, std::size_t words, const std::string& word) {
  const std::string wanted = cutAtNulAndTrim(word);
  return std::any_of(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(words),
                     [&](const ListEntry& e) { return cutAtNulAndTrim(e.word) == wanted; });
}

// The shared settings as they are before a list's count goes in: file, table and image, so that
// a failed step puts every one of them back.
struct SharedBefore {
  std::optional<std::string> bytes;  // nothing: there was no file
  SharedSettings table;
  ProgramState::SettingsImage<SharedSettings> image;
  int ioErrorState;
};

// Why the count's read or write of the shared settings failed, as the failure table tells it: what
// the file met (a full disk, a read error, a hold lost at its rename), a hold lost meanwhile, else a
// file that gave too few entries or could not be written in our folders, told as a failed read
// or write of the shared settings file.
StepRefusal countFailure(const ProgramState& s) {
  if (std::optional<StepRefusal> met = takeSharedSettingsRefusal()) return *met;
  if (std::optional<StepRefusal> lost = holdLostMeanwhile(s)) return *lost;
  return {StepFailure::ReadError, std::string(fileName::sharedSettings)};
}

// Stores count n and alsoStore's entries into the shared settings as they are now (the table in
// memory when the data folder has no shared file yet, as a new data folder has not). The caller
// holds the update lock. The failure, with the table in memory as before, when it was not stored.
std::optional<StepRefusal> storeCount(ProgramState& s, int n, std::size_t count,
                                      const std::function<void(SharedSettings&)>& alsoStore,
                                      const SharedBefore& before) {
  takeSharedSettingsRefusal();  // a failure of an earlier step is not this one's
  if (before.bytes) {
    readSharedSettingsFile(s);
    if (s.ioErrorState != before.ioErrorState) return countFailure(s);
  }
  s.sharedSettings[shared::itemListCount(n)] = std::to_string(count);
  if (alsoStore) alsoStore(s.sharedSettings);
  writeSharedSettingsFile(s);
  if (s.ioErrorState != before.ioErrorState) return countFailure(s);
  return std::nullopt;
}

// A failed request of the step, as the failure table tells it where it can; else the error itself,
// told by number.
ListStoreOutcome notWritten(const ProgramState& s, const platform::FileError& e) {
  if (std::optional<StepRefusal> failure = refusalOf(s, e)) return {ListStored::NotWritten, {}, std::move(failure)};
  return {ListStored::NotWritten, {}, std::nullopt, e};
}

void restoreShared(ProgramState& s, const SharedBefore& before) {
  s.sharedSettings = before.table;
  s.sharedSettingsImage = before.image;
  s.sharedSettingsStamp = {};
  s.sharedSettingsSeenInEvent = 0;
  s.ioErrorState = before.ioErrorState;
}

}  // namespace

ListStoreOutcome storeItemList(const Context& cx, int n, const ListChanger& change,
                               const std::function<void(SharedSettings&)>& alsoStore) {
  ProgramState& s = cx.state;
  const std::string path = s.dataFolder + itemListFileName(n);
  const std::string sharedPath = s.dataFolder + std::string(fileName::sharedSettings);
  if (!isItemList(n) || s.dataFolder.empty() || !staysInOurFolders(s, path)) return {};
  ListEntries stored;
  try {
    platform::UpdateLock lock(updateLockPath(s));
    const ItemListFile now = readItemListFile(s, n);
    if (now.exists && !now.whole()) {
      // A read the share failed is told as what it was, one the share cut short as another PC's
      // change; a file holding no whole list stays refused.
      if (now.readFailed)
        if (auto failure = refusalOf(s, platform::FileError(now.readErrorNumber, {}, now.readErrorPath)))
          return {ListStored::NotWritten, {}, std::move(failure)};
      if (now.cut) return {ListStored::Refused, msg::itemListReadCut(msg::tryAgainShortly)};
      return {ListStored::NotLoaded, {}};
    }
    ListChange made = change(now);
    if (!made.refusal.empty()) return {ListStored::Refused, std::move(made.refusal)};
    if (!makesAList(made.entries)) return {};

    const std::string bytes = listFileBytes(made.entries);
    platform::HeldBackReplacement list(path, bytes);
    SharedBefore before{std::nullopt, s.sharedSettings, s.sharedSettingsImage, s.ioErrorState};
    if (platform::fileExists(sharedPath)) before.bytes = platform::readWholeFile(sharedPath);
    if (std::optional<StepRefusal> failure = storeCount(s, n, made.entries.size(), alsoStore, before)) {
      restoreShared(s, before);
      return {ListStored::NotWritten, {}, std::move(failure)};
    }
    try {
      list.commit();
    } catch (const platform::FileError& e) {
      // The count goes back to the list the file still holds.
      try {
        if (before.bytes)
          platform::writeWholeFile(sharedPath, *before.bytes);
        else
          platform::deleteFile(sharedPath);
      } catch (const platform::FileError&) {
        // Ahead of its list: the next load of the list corrects it.
      }
      restoreShared(s, before);
      return notWritten(s, e);
    }
    // The tables take the list as a load of the file gives it.
    stored = readItemListFile(s, n).entries;
  } catch (const platform::FileError& e) {
    return notWritten(s, e);
  }
  for (std::size_t i = 0; i < stored.size(); ++i) {
    s.listCode(n, static_cast<int>(i) + 1) = stored[i].code;
    s.listText(n, static_cast<int>(i) + 1) = stored[i].word;
  }
  s.itemListLoadFailed[n] = false;
  s.itemListCut[n] = false;
  s.itemListsRead[n] = {};  // the next load reads the file this one wrote
  s.unstoredListCounts.counts[n].clear();
  return {ListStored::Stored, {}};
}

ForeignListChange foreignListChange(const ListEntries& before, const ListEntries& now) {
  using Kind = ForeignListChange::Kind;
  const std::size_t beforeWords = wordCount(before), nowWords = wordCount(now);
  std::optional<std::size_t> added, removed;
  for (std::size_t i = 0; i < nowWords && !added; ++i)
    if (!holdsWord(before, beforeWords, now[i].word)) added = i;
  for (std::size_t i = 0; i < beforeWords && !removed; ++i)
    if (!holdsWord(now, nowWords, before[i].word)) removed = i;
  if (added && removed && *added == *removed)
    return {Kind::Changed, cutAtNulAndTrim(before[*removed].word), cutAtNulAndTrim(now[*added].word)};
  if (added) return {Kind::Added, cutAtNulAndTrim(now[*added].word), {}};
  if (removed) return {Kind::Removed, cutAtNulAndTrim(before[*removed].word), {}};
  return {};
}

std::optional<ListEntries> editsOntoList(const ListEntries& base, const ListEntries& mine,
                                         const ListEntries& now, ForeignListChange& foreign) {
  foreign = {};
  const std::size_t baseWords = wordCount(base), nowWords = wordCount(now);
  const bool baseKept =
      nowWords >= baseWords &&
      std::equal(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(baseWords), now.begin());
  if (!baseKept) {
    foreign = foreignListChange(base, now);
    return std::nullopt;
  }
  const std::size_t mineWords = wordCount(mine);
  ListEntries added;
  for (std::size_t i = baseWords; i < nowWords; ++i)
    if (!holdsWord(mine, mineWords, now[i].word) && !holdsWord(added, added.size(), now[i].word))
      added.push_back(now[i]);
  if (added.empty()) return mine;
  if (mineWords + added.size() + 1 > kLastEntry) {
    foreign = {ForeignListChange::Kind::Added, cutAtNulAndTrim(added.front().word), {}};
    return std::nullopt;
  }
  ListEntries result(mine.begin(), mine.begin() + static_cast<std::ptrdiff_t>(mineWords));
  result.insert(result.end(), added.begin(), added.end());
  // The added words take mine's empty slots first; a closing entry ends the list in any case.
  for (std::size_t i = result.size(); i < mine.size(); ++i) result.push_back(mine[i]);
  if (result.size() == mineWords + added.size()) result.emplace_back();
  return result;
}

namespace msg {

std::string itemListChangedMeanwhile(const ForeignListChange& foreign, std::string_view advice) {
  using Kind = ForeignListChange::Kind;
  std::string what;
  switch (foreign.kind) {
    case Kind::Added:
      what = " 項目リストに他のPCで " + foreign.word + " が追加されました。";
      break;
    case Kind::Changed:
      what = " 項目リストの " + foreign.word + " は他のPCで " + foreign.newWord + " に変更されました。";
      break;
    case Kind::Removed:
      what = " 項目リストの " + foreign.word + " は他のPCで削除されました。";
      break;
    case Kind::Other:
      what = " 項目リストは読み込んだ後に他のPCで変更されました。";
      break;
  }
  return lines({what, "　登録していません。画面の内容はそのまま残っています。", advice});
}

}  // namespace msg
bool tellListStoreFailure(const Context& cx, const ListStoreOutcome& outcome) {
  if (!outcome.failure) return false;
  tellRefusal(cx, msg::itemListStoreStep, *outcome.failure);
  return true;
}

}  // namespace store
