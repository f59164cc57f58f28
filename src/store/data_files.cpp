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

}  // namespace

std::optional<StepRefusal> createMissingDataFiles(const Context& cx) {
  ProgramState& s = cx.state;
  static constexpr std::string_view kEmptyFiles[] = {fileName::history, fileName::ledger,
                                                     fileName::ledgerIndex, fileName::simpleHistoryCache};
  const auto missingFiles = [&] {
    std::vector<std::string> paths;
    for (std::string_view name : kEmptyFiles)
      if (!pathTaken(s.dataFolder + std::string(name))) paths.push_back(s.dataFolder + std::string(name));
    return paths;
  };
  const auto missingLists = [&] {
    std::vector<int> lists;
    for (int n = 0; n <= ItemListTable<std::string>::kLastList; ++n)
      if (isItemList(n) && !pathTaken(s.dataFolder + itemListFileName(n))) lists.push_back(n);
    return lists;
  };
  if (s.dataFolder.empty() || (missingFiles().empty() && missingLists().empty())) return std::nullopt;

  try {
    // One take for them all: another PC's long step is waited out once, not once for each list.
    readFromServerUnderTheLock(s);
    const screen::LockWaitWord waitingFor(notice::dataFilesWaitForAnotherPc);
    const platform::UpdateLock lock(updateLockPath(s));
    s.updateLockBusyInEvent = 0;
    // Looked for again under the lock: one another PC made meanwhile is kept.
    for (const std::string& path : missingFiles()) {
      try {
        platform::writeWholeFile(path, {});
      } catch (const platform::FileError& e) {
        if (std::optional<StepRefusal> refused = refusalOf(s, e)) return refused;
      }
    }
    // Each list with its count, as every list is stored.
    for (int n : missingLists()) {
      const ListStoreOutcome outcome = storeItemList(cx, n, [n](const ItemListFile& now) {
        if (now.exists) return ListChange{{}, "made meanwhile"};
        ListEntries entries;
        if (n == 16)
          for (std::string_view word : kFirstWorkItems)
            entries.push_back({ListCode::absent(), std::string(word)});
        entries.emplace_back();
        return ListChange{std::move(entries), {}};
      });
      if (outcome.failure) return outcome.failure;
    }
  } catch (const platform::FileError& e) {
    if (dynamic_cast<const platform::UpdateLockBusy*>(&e)) s.updateLockBusyInEvent = s.userEventsBegun;
    if (e.number() == 70) s.readOnlyDataFolder = s.dataFolder;
    return refusalOf(s, e);
  }
  return std::nullopt;
}

}  // namespace store
