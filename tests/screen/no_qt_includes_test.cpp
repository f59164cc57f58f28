// Only the front end may include Qt: everything else builds and runs without a display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(LayeringTest, NothingOutsideTheFrontEndIncludesQt) {
  const fs::path root = fs::path(ORVA_TEST_DATA_DIR).parent_path().parent_path();
  // Matches an include only at the start of a line, after blanks at most: a Qt module folder such
  // as <QtCore/...>, or a class header such as <QString>. The capital Q is required, so a header
  // named in small letters passes.
  const std::regex qtInclude(R"(^\s*#\s*include\s*[<"](Qt[A-Za-z]*/|Q[A-Z]\w*(\.h)?[>"]))");
  int scanned = 0;
  for (const char* top : {"src", "tests", "bench"}) {
    if (!fs::exists(root / top)) continue;
    for (auto it = fs::recursive_directory_iterator(root / top); it != fs::recursive_directory_iterator();
         ++it) {
      const fs::path rel = fs::relative(it->path(), root);
      // The layer check's cases break the rules on purpose (tests/layer_check/layer_check_test.cmake).
      if (it->is_directory() &&
          (rel == "src/gui" || rel == "tests/gui" || rel == "bench/gui" || rel == "tests/layer_check/cases")) {
        // Keeps the iterator from entering this folder; continue alone would skip only the
        // folder's own entry.
        it.disable_recursion_pending();
        continue;
      }
      const std::string ext = it->path().extension().string();
      if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp")) continue;
      ++scanned;
      std::ifstream in(it->path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n)
        EXPECT_FALSE(std::regex_search(line, qtInclude)) << rel.string() << ":" << n << ": " << line;
    }
  }
  // With a wrong root no file would be read and no check could fail, so an empty scan must fail by
  // itself.
  EXPECT_GT(scanned, 0);
}

}  // namespace
