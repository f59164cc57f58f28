#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/files.h"
#include "platform/value_file.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

std::vector<std::string> linesOf(const std::string& path) {
  TextFileLines file(path);
  std::vector<std::string> lines;
  std::string_view line;
  while (file.next(line)) lines.emplace_back(line);
  EXPECT_FALSE(file.next(line));
  return lines;
}

int errorNumberOf(const std::string& path) {
  try {
    linesOf(path);
  } catch (const FileError& e) {
    return e.number();
  }
  return 0;
}

// Lines come with their line ends, whichever they are, also where a CR LF or a long line
// straddles the blocks the file is read in.
TEST(TextFileLines, GivesEachLineWithItsEnd) {
  testsupport::TempFolder folder;
  const std::string longLine(TextFileLines::kMaxLine, 'x');
  const std::string blockEdge(64 * 1024 - 1, 'y');  // its CR ends the first block, its LF starts the next
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty", "", {}},
      {"line ends", "a\r\nb\rc\nd", {"a\r\n", "b\r", "c\n", "d"}},
      {"blank lines", "\r\n\r\n", {"\r\n", "\r\n"}},
      {"CR LF across blocks", blockEdge + "\r\nz\r\n", {blockEdge + "\r\n", "z\r\n"}},
      {"longest line", "s\r\n" + longLine + "\r\n" + longLine, {"s\r\n", longLine + "\r\n", longLine}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeWholeFile(folder.file("t.dat"), c.bytes);
    EXPECT_EQ(linesOf(folder.file("t.dat")), c.lines);
  }
}

// A file that is no ordinary file, or whose line never ends, fails with a file error instead
// of blocking or filling the memory; a sparse file of 200 GB costs one buffer.
TEST(TextFileLines, RefusesWhatItCannotReadInBoundedMemory) {
  testsupport::TempFolder folder;
  const std::string huge = folder.file("huge.dat");
  writeWholeFile(huge, "first\r\n");
  ASSERT_EQ(truncate(huge.c_str(), 200LL << 30), 0);
  {
    TextFileLines file(huge);
    std::string_view line;
    ASSERT_TRUE(file.next(line));
    EXPECT_EQ(line, "first\r\n");
    EXPECT_THROW(file.next(line), FileError);
  }
  writeWholeFile(folder.file("long.dat"), std::string(TextFileLines::kMaxLine + 1, 'x') + "\r\n");
  writeWholeFile(folder.file("long-last.dat"), "a\r\n" + std::string(TextFileLines::kMaxLine + 1, 'x'));
  const std::string pipe = folder.file("pipe.dat");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directory(folder.file("folder.dat"));
  EXPECT_EQ(errorNumberOf(folder.file("long.dat")), 75);
  EXPECT_EQ(errorNumberOf(folder.file("long-last.dat")), 75);
  EXPECT_EQ(errorNumberOf(pipe), 75);
  EXPECT_EQ(errorNumberOf(folder.file("folder.dat")), 75);
  EXPECT_EQ(errorNumberOf(folder.file("missing.dat")), 53);
  EXPECT_EQ(errorNumberOf(folder.file("missing/x.dat")), 76);
}

// Values read from a file a line at a time are those read from its bytes in memory.
TEST(TextFileLines, FeedsTheValueReaderAsTheBytesWould) {
  testsupport::TempFolder folder;
  const std::string bytes = "\"a\",1\r\n,\"b\"junk,x\r\n\r\n\"c\" \"d\",\n\"e";
  writeWholeFile(folder.file("v.dat"), bytes);
  RawValueReader inMemory(bytes);
  TextFileLines file(folder.file("v.dat"));
  RawValueReader fromFile(file);
  RawValueReader::Value a, b;
  int n = 0;
  while (inMemory.next(a)) {
    ASSERT_TRUE(fromFile.next(b)) << n;
    EXPECT_EQ(a.quoted, b.quoted) << n;
    EXPECT_EQ(a.bytes, b.bytes) << n;
    ++n;
  }
  EXPECT_FALSE(fromFile.next(b));
  EXPECT_EQ(n, 9);
}

}  // namespace
}  // namespace platform
