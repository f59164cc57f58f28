// Inputs on which a fuzz target once failed (tests/data/fuzz/<target>/), replayed through the
// same properties: a broken property aborts the test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "fuzz_support.h"

namespace {

// The folder's name picks the target, and each file directly inside it is one input. To keep a new
// failing input, put it in the folder of its target; a new target needs its entry in the map as
// well. A target without a folder is passed over without a word.
TEST(FuzzRegression, EveryKeptInputPassesItsTarget) {
  const std::map<std::string, void (*)(std::string_view)> targets = {
      {"cp932", fuzz::cp932Codec},
      {"value_reader", fuzz::valueReader},
      {"settings", fuzz::settingsReaders},
      {"history_record", fuzz::historyRecord},
      {"ledger_record", fuzz::ledgerRecord},
      {"item_list", fuzz::itemListReader},
      {"ledger_index", fuzz::ledgerIndexReader},
      {"derived_proof", fuzz::derivedProofLine},
      {"history_value_lists", fuzz::historyValueLists},
      {"ledger_keys", fuzz::ledgerKeys},
      {"overwrite_notices", fuzz::overwriteNotices},
      {"xlsx", fuzz::xlsxWorkbook},
      {"xls", fuzz::xlsWorkbook}};
  const std::filesystem::path root = std::filesystem::path(ORVA_TEST_DATA_DIR) / "fuzz";
  int replayed = 0;
  for (const auto& folder : std::filesystem::directory_iterator(root)) {
    auto target = targets.find(folder.path().filename().string());
    // Has to be the fatal form: it leaves the test before the end iterator could be dereferenced
    // below.
    ASSERT_NE(target, targets.end()) << "no fuzz target named " << folder.path().filename();
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
      SCOPED_TRACE(file.path().string());
      // Binary mode and stream-buffer iterators hand over the bytes unchanged, with line ends and
      // blanks kept, since an input may fail on just those.
      std::ifstream in(file.path(), std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      target->second(bytes);
      ++replayed;
    }
  }
  // Without this, an empty data folder would pass with nothing replayed.
  EXPECT_GT(replayed, 0);
}

}  // namespace
