#include "store/data_files.h"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "screen/runtime.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace store {
namespace {

// Anything at the path, a dangling link included: a new file must not replace it.
bool pathTaken(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  return ec ? status.type() != std::filesystem::file_type::not_found : std::filesystem::exists(status);
}

std::vector<std::string> missingFiles(const ProgramState& s) {
  static constexpr std::string_view kEmptyFiles[] = {fileName::history, fileName::ledger, fileName::ledgerIndex,
                                                     fileName::simpleHistoryCache};
  std::vector<std::string> paths;
  for (std::string_view name : kEmptyFiles)
    if (!pathTaken(s.dataFolder + std::string(name))) paths.push_back(s.dataFolder + std::string(name));
  return paths;
}

std::vector<int> missingLists(const ProgramState& s) {
  std::vector<int> lists;
  for (int n = 0; n <= ItemListTable<std::string>::kLastList; ++n)
    if (isItemList(n) && !pathTaken(s.dataFolder + itemListFileName(n))) lists.push_back(n);
  return lists;
}

bool anyMissing(const ProgramState& s) {
  return !s.dataFolder.empty() && (!missingFiles(s).empty() || !missingLists(s).empty());
}

// Under the update lock the caller took.
std::optional<StepRefusal> makeMissingUnderTheLock(const Context& cx) {
  ProgramState& s = cx.state;
  // Looked for again under the lock: one another PC made meanwhile is kept.
  for (const std::string& path : missingFiles(s)) {
    try {
      platform::writeWholeFile(path, {});
    } catch (const platform::FileError& e) {
      if (std::optional<StepRefusal> refused = refusalOf(s, e)) return refused;
    }
  }
  // Each list with its count, as every list is stored.
  for (int n : missingLists(s)) {
    const ListStoreOutcome outcome = storeItemList(cx, n, [n](const ItemListFile& now) {
      if (now.exists) return ListChange{{}, "made meanwhile"};
      return ListChange{firstStartListEntries(n), {}};
    });
    if (outcome.failure) return outcome.failure;
  }
  return std::nullopt;
}

}  // namespace

ListEntries firstStartListEntries(int n) {
  ListEntries entries;
  if (n == 16)
    for (std::string_view word : kFirstWorkItems) entries.push_back({ListCode::absent(), std::string(word)});
  entries.emplace_back();
  return entries;
}

std::optional<StepRefusal> createMissingDataFiles(const Context& cx) {
  ProgramState& s = cx.state;
  if (!anyMissing(s)) return std::nullopt;
  try {
    // One take for them all: another PC's long step is waited out once, not once for each list.
    readFromServerUnderTheLock(s);
    const screen::LockWaitWord waitingFor(notice::dataFilesWaitForAnotherPc);
    const platform::UpdateLock lock(updateLockPath(s));
    s.updateLockBusyInEvent = 0;
    return makeMissingUnderTheLock(cx);
  } catch (const platform::FileError& e) {
    if (dynamic_cast<const platform::UpdateLockBusy*>(&e)) s.updateLockBusyInEvent = s.userEventsBegun;
    if (e.number() == 70) s.readOnlyDataFolder = s.dataFolder;
    return refusalOf(s, e);
  }
}

bool dataFilesOwedHere(const ProgramState& s) {
  return !s.dataFilesOwed.empty() && s.dataFilesOwed == s.dataFolder;
}

bool makeOwedDataFiles(const Context& cx) {
  ProgramState& s = cx.state;
  if (!dataFilesOwedHere(s) || platform::updateLocksHeld() != 0) return false;
  if (anyMissing(s)) {
    std::optional<StepRefusal> refused;
    try {
      const std::optional<platform::UpdateLock> lock = lockSharedFilesIfFree(s);
      if (!lock && !dataFolderIsReadOnly(s)) return false;  // still held: the next event tries again
      refused = lock ? makeMissingUnderTheLock(cx) : StepRefusal{StepFailure::ReadOnlyFolder, s.dataFolder};
    } catch (const platform::FileError& e) {
      refused = refusalOf(s, e);
      if (!refused) return false;  // the loads tell what their files met
    }
    if (refused) {
      // Still owed, so the lists go on showing as the making would leave them, and the next event
      // tries again; told once a run, not once an event while the disk stays full.
      if (s.dataFilesOwedFailureTold != s.dataFolder) {
        s.dataFilesOwedFailureTold = s.dataFolder;
        tellRefusal(cx, msg::dataFilesStep, *refused);
      }
      return false;
    }
  }
  s.dataFilesOwed.clear();
  s.itemListsFolderSetUp.reset();  // the folder is counted again at the lists' next need
  return true;
}

}  // namespace store
