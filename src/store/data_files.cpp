#include "store/data_files.h"

#include <array>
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

  // Written by the list's own save, so the file is what a later load and save of it expect.
  std::array<std::string, ItemListTable<std::string>::kLastList + 1> created;  // by list number
  bool any = false;
  for (int n = 0; n <= ItemListTable<std::string>::kLastList; ++n) {
    if (!isItemList(n) || pathTaken(s.dataFolder + itemListFileName(n))) continue;
    int entry = 1;
    if (n == 16)
      for (std::string_view word : kFirstWorkItems) {
        s.listCode(n, entry) = ListCode::absent();
        s.listText(n, entry++) = std::string(word);
      }
    s.listCode(n, entry) = ListCode::absent();
    s.listText(n, entry).clear();
    s.sharedSettings[shared::itemListCount(n)] = std::to_string(entry);
    s.itemListLoadFailed[n] = false;
    s.currentListNo = n;
    if (!saveItemList(s)) continue;
    created[n] = std::to_string(entry);
    any = true;
  }
  if (!any) return;
  updateSharedSettings(cx, [&](SharedSettings& table) {
    for (int n = 0; n <= ItemListTable<std::string>::kLastList; ++n)
      if (!created[n].empty()) table[shared::itemListCount(n)] = created[n];
  });
}

}  // namespace store
