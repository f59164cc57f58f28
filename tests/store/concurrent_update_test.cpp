// Four PCs changing the shared settings and adding words to one word list at the same moment,
// each through the store's own update: every change must be in the files at the end, none
// undone by another PC's reload-and-save.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/value_file.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_files.h"
#include "store_fixture.h"
#include "support/child_processes.h"

namespace store {
namespace {

using testing::StoreTest;

constexpr int kUpdaters = 4, kUpdatesEach = 250, kList = 25;

// Each PC counts its updates in an entry of its own; a reload-and-save of another PC that ran
// on a table read before this PC's save would set the count back.
int counterEntry(int pc) {
  return 181 + pc;
}

std::string wordOf(int pc, int i) {
  return "語" + std::to_string(pc) + "-" + std::to_string(i);
}

void workOnSharedFiles(const std::string& dataFolder, int pc, const Context& parent) {
  ProgramState s;
  s.clientFolder = dataFolder;
  s.clientSettings[client::dataFolderPath] = dataFolder;
  s.dataFolder = dataFolder;
  testing::ScriptedRuntime rt;
  Context cx{s, rt, parent.clock, parent.env};
  s.currentListNo = kList;
  if (!loadItemList(s)) throw std::runtime_error("list not loaded");
  for (int i = 0; i < kUpdatesEach; ++i) {
    const int entry = counterEntry(pc);
    if (!updateSharedSettings(
            cx, [&](SharedSettings& t) { t[entry] = std::to_string(static_cast<int>(t.number(entry)) + 1); }))
      throw std::runtime_error("update refused");
    s.keyWord = wordOf(pc, i);
    rt.expect("登録確認", msg::addWordQuestion(s.keyWord), screen::vbYes);
    addWordToItemList(cx);
    if (s.wordAddedFlag != 1 || rt.shown.size() != static_cast<std::size_t>(i + 1))
      throw std::runtime_error("word not added");
  }
}

class ConcurrentUpdateTest : public StoreTest {};

TEST_F(ConcurrentUpdateTest, FourProcessesTimesTwoHundredFiftyUpdatesAllLand) {
  const std::string listPath = dataFolder + itemListFileName(kList);
  writeFile(listPath, ",\"\"\r\n");
  state.sharedSettings[shared::itemListCount(kList)] = "1";
  writeSharedSettingsFile(state);
  ASSERT_EQ(state.ioErrorState, 0);

  // Their turns at the lock prove that no change is lost, not how long one waits.
  const testsupport::UpdateLockWait patient(testsupport::kPatientUpdateLockWaitMs);
  testsupport::runInChildProcesses(kUpdaters, [&](int pc) { workOnSharedFiles(dataFolder, pc, cx); });

  ProgramState after;
  after.dataFolder = dataFolder;
  readSharedSettingsFile(after);
  ASSERT_EQ(after.ioErrorState, 0);
  for (int pc = 0; pc < kUpdaters; ++pc)
    EXPECT_EQ(after.sharedSettings[counterEntry(pc)], std::to_string(kUpdatesEach))
        << "PC " << pc << " lost updates";
  EXPECT_EQ(after.sharedSettings[shared::itemListCount(kList)], std::to_string(kUpdaters * kUpdatesEach + 1));

  // Every word once, each PC's in the order it added them, and the closing entry last.
  const std::string bytes = readFile(listPath);
  platform::RawValueReader in(bytes);
  platform::RawValueReader::Value code, word;
  std::set<std::string> words;
  std::vector<int> next(kUpdaters, 0);
  bool closed = false;
  while (!closed && in.next(code) && in.next(word)) {
    const std::string w = platform::fromCp932(word.bytes);
    if (w.empty()) {
      closed = true;
      break;
    }
    EXPECT_TRUE(words.insert(w).second) << w << " twice";
    int pc = -1, i = -1;
    ASSERT_EQ(std::sscanf(w.c_str(), "語%d-%d", &pc, &i), 2) << w;
    ASSERT_TRUE(pc >= 0 && pc < kUpdaters) << w;
    EXPECT_EQ(i, next[pc]) << w << " out of order or a word before it lost";
    next[pc] = i + 1;
  }
  EXPECT_TRUE(closed);
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(words.size(), static_cast<std::size_t>(kUpdaters * kUpdatesEach));
}

}  // namespace
}  // namespace store
