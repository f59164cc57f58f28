#include "store/data_files.h"

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "store/item_lists.h"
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

void createMissingDataFiles(const Context& cx) {
  ProgramState& s = cx.state;
  for (std::string_view name :
       {fileName::history, fileName::ledger, fileName::ledgerIndex, fileName::simpleHistoryCache}) {
    const std::string path = s.dataFolder + std::string(name);
    if (pathTaken(path)) continue;
    try {
      platform::writeWholeFile(path, {});
    } catch (const platform::FileError&) {
    }
  }

  // Each list with its count, as every list is stored; one another PC made meanwhile is kept.
  for (int n = 0; n <= ItemListTable<std::string>::kLastList; ++n) {
    if (!isItemList(n) || pathTaken(s.dataFolder + itemListFileName(n))) continue;
    storeItemList(cx, n, [n](const ItemListFile& now) {
      if (now.exists) return ListChange{{}, "made meanwhile"};
      ListEntries entries;
      if (n == 16)
        for (std::string_view word : kFirstWorkItems)
          entries.push_back({ListCode::absent(), std::string(word)});
      entries.emplace_back();
      return ListChange{std::move(entries), {}};
    });
  }
}

}  // namespace store
