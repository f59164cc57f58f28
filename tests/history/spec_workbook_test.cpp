// The specification workbook of a machine: found by its exact name only, and a machine number
// from record text that could leave the folder or name another file names none.
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "store/program_state.h"
#include "store/workbook_paths.h"
#include "support/temp_folder.h"

namespace {

// Checks how a machine number is turned into the path of its specification workbook, and when that
// is refused. Each test writes real files into a temporary folder, calls findSpecWorkbook, and
// reads the paths it leaves in the program state. The last test checks isSafeNamePart on its own.
class SpecWorkbook : public ::testing::Test {
 protected:
  SpecWorkbook() {
    s.dataFolder = root.path();
    s.excelExt = ".xlsx";
    platform::makeFolder(root.path() + "M設備台帳");
  }
  void workbook(const std::string& machineNo) {
    platform::writeWholeFile(root.path() + "M設備台帳/設備仕様" + machineNo + ".xlsx", "x");
  }
  testsupport::TempFolder root;
  store::ProgramState s;
};

TEST_F(SpecWorkbook, TheExactNameIsBuiltFromTheTrimmedMachineNumber) {
  workbook("P-100");
  // The length of 15 keeps the NUL inside the string. The text is cut at the NUL and then trimmed,
  // which leaves "P-100".
  EXPECT_TRUE(store::findSpecWorkbook(s, std::string(" P-100 \0garbage", 15)));
  EXPECT_EQ(s.workCountText, "P-100");
  // The path is left in two parts, the data folder and the rest, and joined in filePath.
  EXPECT_EQ(s.workPath2, root.path());
  EXPECT_EQ(s.workPath1, "M設備台帳/設備仕様P-100.xlsx");
  EXPECT_EQ(s.filePath, root.path() + "M設備台帳/設備仕様P-100.xlsx");
  EXPECT_FALSE(store::findSpecWorkbook(s, "P-10"));
  EXPECT_FALSE(store::findSpecWorkbook(s, "P-1000"));
}

TEST_F(SpecWorkbook, AnEmptyMachineNumberFindsOnlyTheWorkbookOfThatExactName) {
  EXPECT_FALSE(store::findSpecWorkbook(s, ""));
  workbook("");
  EXPECT_TRUE(store::findSpecWorkbook(s, "  "));
  EXPECT_EQ(s.workPath1, "M設備台帳/設備仕様.xlsx");
}

TEST_F(SpecWorkbook, PatternCharactersMatchNoOtherMachinesWorkbook) {
  workbook("AB-1");
  // Read as a pattern, each of these would match AB-1.
  for (const char* machineNo : {"*", "A*", "AB-?", "?B-1", "[A]B-1"})
    EXPECT_FALSE(store::findSpecWorkbook(s, machineNo)) << machineNo;
}

TEST_F(SpecWorkbook, AMachineNumberThatCouldLeaveTheFolderNamesNoFile) {
  // A workbook that a "../" or a separator would reach.
  platform::writeWholeFile(root.path() + "設備仕様x.xlsx", "x");
  // With this folder in place, "a/b" leads to a file that exists, so the refusal must come from
  // the name itself.
  platform::makeFolder(root.path() + "M設備台帳/設備仕様a");
  platform::writeWholeFile(root.path() + "M設備台帳/設備仕様a/b.xlsx", "x");
  for (const char* machineNo : {"../../設備仕様x", "/../x", "a/b", "a\\b", "..", "x..y"}) {
    SCOPED_TRACE(machineNo);
    EXPECT_FALSE(store::findSpecWorkbook(s, machineNo));
    EXPECT_EQ(s.filePath, "");
    EXPECT_EQ(s.workPath1, "");
    EXPECT_EQ(s.workPath2, root.path());
  }
  s.excelExt = "/../x";
  // The helper always writes ".xlsx", so the changed extension affects only the lookup.
  workbook("ok");
  EXPECT_FALSE(store::findSpecWorkbook(s, "ok")) << "the extension is checked too";
}

TEST(SafeNamePart, RefusesSeparatorsNulAndParentSteps) {
  // Pattern characters pass because the lookup uses exact names; a single dot passes, two in a row
  // do not.
  const std::pair<std::string, bool> cases[] = {
      {"P-100", true}, {"", true},      {"設備 1", true},
      {"a.b", true},   {"a/b", false},  {"a\\b", false},
      {"..", false},   {"a..b", false}, {std::string("a\0b", 3), false},
      {"*?", true},
  };
  for (const auto& [text, safe] : cases) EXPECT_EQ(store::isSafeNamePart(text), safe) << text;
}

}  // namespace
