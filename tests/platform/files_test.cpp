#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replace.h"
#include "platform/text_file.h"
#include "support/file_times.h"
#include "support/share_client.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  void TearDown() override { testing::clearFaults(); }
  testsupport::TempFolder folder;
};

int errorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FileError& e) {
    return e.number();
  }
  return 0;
}

TEST(FileErrorNumbers, FromErrno) {
  struct Case {
    int err, number;
  } cases[] = {{ENOENT, 53}, {EACCES, 70},  {EPERM, 70}, {ENOSPC, 61}, {ENAMETOOLONG, 52},
               {EIO, 57},    {ENOTDIR, 76}, {EBUSY, 75}, {EEXIST, 75}};
  for (const auto& c : cases) EXPECT_EQ(fileErrorNumber(c.err), c.number) << c.err;
}

TEST_F(FilesTest, WholeFileReplacementAndQueries) {
  std::string path = folder.file("Ma保全履歴基礎.dat");
  EXPECT_FALSE(fileExists(path));
  writeWholeFile(path, std::string("old\0bytes", 9));
  EXPECT_TRUE(fileExists(path));
  EXPECT_EQ(fileSize(path), 9);
  writeWholeFile(path, "new");
  EXPECT_EQ(readWholeFile(path), "new");
  EXPECT_EQ(listFolder(folder.path(), "*"),
            std::vector<std::string>{"Ma保全履歴基礎.dat"});  // no temporary left

  EXPECT_TRUE(folderExists(folder.path()));
  EXPECT_FALSE(folderExists(path));
  EXPECT_FALSE(fileExists(folder.path()));
}

// A stamp proves a file unchanged only when it was taken a tick after the file's last change, by
// the file server's clock: a change within that tick may leave the stamp as it was. A server whose
// clock is behind this PC's gives a file just written a time this PC's clock calls seconds old.
TEST_F(FilesTest, AStampProvesNoChangeOnlyWhenTakenATickAfterTheLastChangeByTheServersClock) {
  struct ClockBack {
    ~ClockBack() { testing::shiftFileSystemClock(0); }
  } clockBack;
  const std::string path = folder.path() + "f.dat";
  const struct {
    int ageSeconds;    // the file's time before this PC's clock
    int serverBehind;  // the server's clock before this PC's
    bool settled;
  } cases[] = {{10, 0, true}, {0, 0, false}, {5, 5, false}, {10, 5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ageSeconds) + " s old, the server " + std::to_string(c.serverBehind) +
                 " s behind");
    testing::shiftFileSystemClock(-static_cast<std::int64_t>(c.serverBehind) * 1'000'000'000);
    writeWholeFile(path, "abc");
    if (c.ageSeconds) testsupport::ageFile(path, c.ageSeconds);
    const FileStamp then = settledStamp(path);
    EXPECT_EQ(then.settled(), c.settled);
    EXPECT_FALSE(fileStamp(path).settled()) << "a plain stamp tells no time of its taking";
    EXPECT_EQ(unchangedSince(then, fileStamp(path)), c.settled);
    writeWholeFile(path, "xyz");
    EXPECT_FALSE(unchangedSince(then, fileStamp(path)));
  }
  EXPECT_FALSE(unchangedSince(FileStamp{}, FileStamp{})) << "no file";
  EXPECT_EQ(listFolder(folder.path(), "*"), std::vector<std::string>{"f.dat"}) << "the probes are removed";
  // Nowhere to write one (no folder): no time, and nothing settled.
  EXPECT_EQ(fileSystemNowNs(folder.path() + "gone/f.dat"), 0);
}

// A whole-file read of a sparse 200 GB file or of a pipe fails at once, without allocating the
// file's size or waiting for a writer.
TEST_F(FilesTest, WholeFileReadRefusesHugeFilesAndPipes) {
  const std::string huge = folder.file("huge.dat");
  writeWholeFile(huge, "");
  ASSERT_EQ(truncate(huge.c_str(), 200LL << 30), 0);
  EXPECT_EQ(errorNumberOf([&] { readWholeFile(huge); }), 75);
  const std::string pipe = folder.file("pipe.dat");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(errorNumberOf([&] { readWholeFile(pipe); }), 75);
  EXPECT_EQ(errorNumberOf([&] { readWholeFile(folder.path()); }), 75);
  // Read into the caller's storage, the same files are refused before any room is asked for.
  std::string storage;
  const auto room = [&](std::size_t n) {
    storage.resize(n);
    return storage.data();
  };
  const auto takeAll = [](std::string_view, bool) { return true; };
  for (const std::string& path : {huge, pipe, folder.path(), folder.file("none.dat")}) {
    EXPECT_NE(errorNumberOf([&] { readWholeFileAsItComes(path, room, takeAll); }), 0) << path;
  }
  EXPECT_TRUE(storage.empty()) << "no room asked for the file's size";
  // An ordinary file lands in the caller's storage, which has a byte to spare.
  const std::string path = folder.file("index.dat");
  writeWholeFile(path, "a,b\r\n");
  EXPECT_EQ(readWholeFileAsItComes(path, room, takeAll), "a,b\r\n");
  EXPECT_EQ(storage.size(), 6u);
}

// A read that fails in a file read whole or line by line is told as a FileError of its errno,
// whether it is the file's first read or one partway through (where the reader makes one).
TEST_F(FilesTest, AFailedReadOfAFileReadWholeOrByLinesIsAFileError) {
  const std::string path = folder.file("list.txt");
  std::string lines;
  while (lines.size() < (200u << 10)) lines += "a,b\r\n";  // more than one read's worth
  writeWholeFile(path, lines);
  const auto readLines = [&] {
    TextFileLines file(path);
    for (std::string_view line; file.next(line);) {
    }
  };
  const struct {
    const char* how;
    std::function<void()> read;
  } readers[] = {{"whole", [&] { readWholeFile(path); }},
                 {"whole as it comes",
                  [&] {
                    std::string storage;
                    readWholeFileAsItComes(
                        path,
                        [&](std::size_t n) {
                          storage.resize(n);
                          return storage.data();
                        },
                        [](std::string_view, bool) { return true; });
                  }},
                 {"by lines", readLines}};
  for (std::size_t piece : {0u, 4096u})  // the latter as on a share
    for (const auto& r : readers) {
      const testsupport::ReadInPieces pieces(piece);
      const long reads = testsupport::readsBy(r.read);
      ASSERT_GE(reads, 1) << r.how;
      for (int nth : {1, 2}) {
        if (nth > reads) continue;  // read whole in one read: there is no second
        testing::failNth(testing::FaultOp::Read, nth, EIO);
        EXPECT_EQ(errorNumberOf(r.read), 57) << r.how << ", read " << nth << ", piece " << piece;
        testing::clearFaults();
      }
      EXPECT_EQ(errorNumberOf(r.read), 0) << r.how;
    }
}

// A file read whole or by lines takes the reads its size needs: one where it is read at once (the
// end told by a read that stops short of one byte more than the size, never by a read of nothing),
// and on a share one a piece. A file longer than its status told (it grew, or a share's client
// told a stale size; procfs tells 0) is read on to its end.
TEST_F(FilesTest, AFileReadWholeTakesTheReadsItsSizeNeeds) {
  std::string storage;
  const auto room = [&](std::size_t n) {
    storage.resize(n);
    return storage.data();
  };
  const auto asItComes = [&](const std::string& path) {
    const auto read = readWholeFileAsItComes(path, room, [](std::string_view, bool) { return true; });
    return read ? std::string(*read) : std::string("(stopped)");
  };
  const auto byLines = [](const std::string& path) {
    std::string bytes;
    TextFileLines file(path);
    for (std::string_view line; file.next(line);) bytes += line;
    return bytes;
  };
  std::string big(200u << 10, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = i % 50 == 49 ? '\n' : static_cast<char>('a' + i % 26);
  const std::string proofLine = "ORVA-SOURCE-3,123,456\r\n";
  const struct {
    const char* what;
    std::string bytes;
    std::function<std::string(const std::string&)> read;
    std::size_t piece;
    long reads;
  } cases[] = {
      {"a proof read whole", proofLine, [](const std::string& p) { return readWholeFile(p, 4096); }, 0, 1},
      {"a small text file read whole", "a,b\r\nc,d\r\n",
       [](const std::string& p) { return readWholeFile(p); }, 0, 1},
      {"an empty file read whole", "", [](const std::string& p) { return readWholeFile(p); }, 0, 1},
      {"a larger file read whole", big, [](const std::string& p) { return readWholeFile(p); }, 0, 1},
      {"a derived file read as it comes", "a,b\r\n", asItComes, 0, 1},
      {"a larger derived file read as it comes", big, asItComes, 0, 1},
      {"a derived file read as it comes on a share", std::string(10000, 'x'), asItComes, 4096, 3},
      {"a derived file of whole pieces on a share", std::string(8192, 'x'), asItComes, 4096, 3},
      {"a small text file by lines", "a,b\r\nc,d\r\n", byLines, 0, 1},
  };
  const std::string path = folder.file("read.dat");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeWholeFile(path, c.bytes);
    const testsupport::ReadInPieces pieces(c.piece);
    std::string read;
    EXPECT_EQ(testsupport::readsBy([&] { read = c.read(path); }), c.reads);
    EXPECT_EQ(read, c.bytes);
  }
  const std::string status = readWholeFile("/proc/self/status");
  EXPECT_EQ(fileSize("/proc/self/status"), 0);
  EXPECT_NE(status.find("Name:"), std::string::npos);
  EXPECT_EQ(status.back(), '\n') << "read to its end";
}

// Read as it comes, take sees growing prefixes of the file, the last one whole, and the bytes are
// the file's; on a share in pieces, on a thread of its own, elsewhere at once. take stopping ends
// the read, and what it throws reaches the caller.
TEST_F(FilesTest, AFileReadAsItComesIsHandedOnInGrowingPrefixes) {
  std::string storage;
  const auto room = [&](std::size_t n) {
    storage.resize(n);
    return storage.data();
  };
  std::string big(5 * (1 << 20) + 123, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  const std::string path = folder.file("cache.dat");
  for (std::size_t piece : {0u, 1u << 20, 4096u})
    for (const std::string& bytes : {std::string(), std::string("a,b\r\n"), big}) {
      SCOPED_TRACE(std::to_string(bytes.size()) + " bytes, piece " + std::to_string(piece));
      const testsupport::ReadInPieces pieces(piece);
      writeWholeFile(path, bytes);
      std::vector<std::size_t> sizes;
      int wholes = 0;
      const std::optional<std::string_view> read =
          readWholeFileAsItComes(path, room, [&](std::string_view b, bool whole) {
            EXPECT_EQ(b, std::string_view(bytes).substr(0, b.size()));
            EXPECT_TRUE(sizes.empty() || b.size() >= sizes.back());
            sizes.push_back(b.size());
            wholes += whole ? 1 : 0;
            return true;
          });
      ASSERT_TRUE(read);
      EXPECT_EQ(*read, bytes);
      EXPECT_EQ(wholes, 1);
      EXPECT_EQ(sizes.back(), bytes.size());
      // Stopped at the first bytes: nothing is handed on after, and nothing is returned.
      int calls = 0;
      EXPECT_FALSE(readWholeFileAsItComes(path, room, [&](std::string_view, bool) {
        ++calls;
        return false;
      }));
      EXPECT_EQ(calls, 1);
      EXPECT_THROW(readWholeFileAsItComes(
                       path, room, [](std::string_view, bool) -> bool { throw std::runtime_error("x"); }),
                   std::runtime_error);
    }
}

// A delete of what may be missing: a missing file is no failure, any other is.
TEST_F(FilesTest, DeletingAFileThatMayBeMissing) {
  const std::string path = folder.file("proof.src");
  writeWholeFile(path, "x");
  deleteFileIfThere(path);
  EXPECT_FALSE(fileExists(path));
  EXPECT_NO_THROW(deleteFileIfThere(path));
  makeFolder(path);
  EXPECT_NE(errorNumberOf([&] { deleteFileIfThere(path); }), 0) << "a folder in its place";
}

TEST_F(FilesTest, FailedReplacementLeavesTheOldFileAndNoTemporary) {
  std::string path = folder.file("settings.dat");
  writeWholeFile(path, "old contents");
  struct Case {
    testing::FaultOp op;
    int err, number;
  } cases[] = {{testing::FaultOp::Write, ENOSPC, 61},
               {testing::FaultOp::Fsync, EIO, 57},
               {testing::FaultOp::Rename, EACCES, 70}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    testing::failNth(c.op, 1, c.err);
    EXPECT_EQ(errorNumberOf([&] { writeWholeFile(path, "new contents that never land"); }), c.number);
    EXPECT_EQ(readWholeFile(path), "old contents");
    EXPECT_EQ(listFolder(folder.path(), "*"), std::vector<std::string>{"settings.dat"});
    testing::clearFaults();
  }
  // A copy failing midway (second block write) leaves the target as it was too.
  writeWholeFile(folder.file("big.dat"), std::string(3 << 20, 'x'));
  testing::failNth(testing::FaultOp::Write, 2, ENOSPC);
  EXPECT_EQ(errorNumberOf([&] { copyFile(folder.file("big.dat"), path); }), 61);
  EXPECT_EQ(readWholeFile(path), "old contents");
}

// Appends of every size about the staged file's write size (gathered, or written as they come
// when nothing is gathered) land in order and whole; a write failing midway leaves the target as
// it was and nothing beside it.
TEST_F(FilesTest, AStagedFileWritesEveryAppendInOrderWhateverItsSize) {
  constexpr std::size_t k = StagedFile::kWriteBytes;
  const std::vector<std::size_t> sizes = {1, k - 1, 1, k, k + 1, 5205, k, 3, 2 * k + 7, 0, k - 2};
  std::string expected;
  {
    StagedFile out(folder.file("ledger.new"));
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      const std::string block(sizes[i], static_cast<char>('a' + i));
      out.append(block);
      expected += block;
    }
    out.commitOver(folder.file("ledger.dat"));
  }
  EXPECT_EQ(readWholeFile(folder.file("ledger.dat")), expected);

  testing::failNth(testing::FaultOp::Write, 3, ENOSPC);
  EXPECT_EQ(errorNumberOf([&] {
              StagedFile out(folder.file("ledger.new"));
              for (std::size_t size : sizes) out.append(std::string(size, 'z'));
              out.commitOver(folder.file("ledger.dat"));
            }),
            61);
  EXPECT_EQ(readWholeFile(folder.file("ledger.dat")), expected);
  EXPECT_EQ(listFolder(folder.path(), "*"), std::vector<std::string>{"ledger.dat"});
}

TEST_F(FilesTest, ReplacingALinkedFileChangesTheTargetAndKeepsTheLink) {
  // An administrator may link a settings file to another folder; a save must reach that file.
  makeFolder(folder.file("elsewhere/"));
  struct Case {
    const char* name;
    std::string target;            // as written into the link
    std::string real;              // the file it finally names
    std::vector<std::string> via;  // links between the link and the file, made first
  } cases[] = {
      {"absolute", folder.file("elsewhere/a.dat"), folder.file("elsewhere/a.dat"), {}},
      {"relative to the link's folder", "elsewhere/b.dat", folder.file("elsewhere/b.dat"), {}},
      {"link to a link", "hop.lnk", folder.file("elsewhere/c.dat"), {"hop.lnk", "elsewhere/c.dat"}},
      {"dangling: the file is made where it points",
       "elsewhere/new.dat",
       folder.file("elsewhere/new.dat"),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string link = folder.file("linked.dat");
    ::unlink(link.c_str());
    if (!c.via.empty()) {
      ASSERT_EQ(::symlink(c.via[1].c_str(), folder.file(c.via[0]).c_str()), 0);
    }
    if (std::string(c.name).rfind("dangling", 0) != 0) writeWholeFile(c.real, "old");
    ASSERT_EQ(::symlink(c.target.c_str(), link.c_str()), 0);

    writeWholeFile(link, "new");
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a regular file";
    EXPECT_EQ(readWholeFile(c.real), "new");
    copyFile(c.real, link);  // a copy onto a link reaches the target as well
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // No temporary is left beside the link or the target.
    EXPECT_EQ(listFolder(folder.file("elsewhere/"), ".*").size(), 0u);
    EXPECT_EQ(listFolder(folder.path(), ".*").size(), 0u);
    if (!c.via.empty()) ::unlink(folder.file(c.via[0]).c_str());
  }
  // A loop of links is a failed write, not a file put in place of a link.
  ::unlink(folder.file("linked.dat").c_str());
  ASSERT_EQ(::symlink("loop2.lnk", folder.file("loop1.lnk").c_str()), 0);
  ASSERT_EQ(::symlink("loop1.lnk", folder.file("loop2.lnk").c_str()), 0);
  EXPECT_NE(errorNumberOf([&] { writeWholeFile(folder.file("loop1.lnk"), "x"); }), 0);
  struct stat st {};
  ASSERT_EQ(::lstat(folder.file("loop1.lnk").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(FilesTest, MissingFilesAndFolders) {
  std::string missingFolder = folder.path() + "nowhere/";
  EXPECT_EQ(errorNumberOf([&] { readWholeFile(folder.file("none.dat")); }), 53);
  EXPECT_EQ(errorNumberOf([&] { readWholeFile(missingFolder + "none.dat"); }), 76);
  EXPECT_EQ(errorNumberOf([&] { writeWholeFile(missingFolder + "a.dat", "x"); }), 76);
  EXPECT_EQ(errorNumberOf([&] { fileSize(folder.file("none.dat")); }), 53);
  EXPECT_EQ(errorNumberOf([&] { deleteFile(folder.file("none.dat")); }), 53);
  EXPECT_EQ(errorNumberOf([&] { copyFile(folder.file("none.dat"), folder.file("b.dat")); }), 53);
  EXPECT_EQ(errorNumberOf([&] { renameFile(folder.file("none.dat"), folder.file("b.dat")); }), 53);
  EXPECT_EQ(errorNumberOf([&] { readWholeFile(folder.path()); }), 75);
  EXPECT_EQ(errorNumberOf([&] { writeWholeFile(folder.file(std::string(300, 'a')), "x"); }), 52);
  EXPECT_TRUE(listFolder(missingFolder, "*").empty());
}

TEST_F(FilesTest, CopyRenameDeleteAndMakeFolder) {
  std::string a = folder.file("a.dat"), b = folder.file("b.dat"), c = folder.file("c.dat");
  writeWholeFile(a, "alpha");
  writeWholeFile(b, "beta, longer than alpha");
  copyFile(a, b);
  EXPECT_EQ(readWholeFile(b), "alpha");
  EXPECT_EQ(readWholeFile(a), "alpha");
  renameFile(b, c);
  EXPECT_FALSE(fileExists(b));
  EXPECT_EQ(readWholeFile(c), "alpha");
  writeWholeFile(b, "beta");
  renameFile(b, c);  // replaces
  EXPECT_EQ(readWholeFile(c), "beta");
  deleteFile(c);
  EXPECT_FALSE(fileExists(c));

  std::string deep = folder.path() + "M報告書/sub/";
  makeFolder(deep);
  makeFolder(deep);
  EXPECT_TRUE(folderExists(deep));
  EXPECT_NE(errorNumberOf([&] { makeFolder(a + "/x"); }), 0);
}

TEST_F(FilesTest, ListFolderMatchesPatternsWithoutCase) {
  for (const char* name : {"Mas002.dat", "MAS010.DAT", "Mas003.dat.bak", "ma保全.Dat", "x.txt", "Mas1.dat"})
    writeWholeFile(folder.file(name), "");
  makeFolder(folder.path() + "sub.dat");
  symlink("/nonexistent", folder.file("dangling.dat").c_str());

  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.dat", {"MAS010.DAT", "Mas002.dat", "Mas1.dat", "ma保全.Dat"}},
      {"mas???.dat", {"MAS010.DAT", "Mas002.dat"}},
      {"*", {"MAS010.DAT", "Mas002.dat", "Mas003.dat.bak", "Mas1.dat", "ma保全.Dat", "x.txt"}},
      {"ma??.dat", {"Mas1.dat", "ma保全.Dat"}},  // "?" is one character, not one byte
      {"*.xls", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(listFolder(folder.path(), c.pattern), c.names);
  }
  EXPECT_EQ(listSubFolders(folder.path()), std::vector<std::string>{"sub.dat"});
}

// A listing tells files from folders by the folder's own entries: a status request for each name
// is a round trip on a share. Only links are asked about, and followed as before.
TEST_F(FilesTest, AListingAsksAboutLinksOnly) {
  for (const char* name : {"Mas002.dat", "Mas003.dat", "Ma保全履歴.dat"})
    writeWholeFile(folder.file(name), "");
  makeFolder(folder.path() + "sub");
  ASSERT_EQ(symlink("Mas002.dat", folder.file("linked.dat").c_str()), 0);
  ASSERT_EQ(symlink("sub", folder.file("linkedsub").c_str()), 0);
  ASSERT_EQ(symlink("/nonexistent", folder.file("dangling.dat").c_str()), 0);
  const long before = testing::fileRequests().statuses;
  EXPECT_EQ(listFolder(folder.path(), "*.dat"),
            (std::vector<std::string>{"Mas002.dat", "Mas003.dat", "Ma保全履歴.dat", "linked.dat"}));
  EXPECT_EQ(testing::fileRequests().statuses - before, 3) << "the three links";
  EXPECT_EQ(listSubFolders(folder.path()), (std::vector<std::string>{"linkedsub", "sub"}));
}

// What a killed writer leaves is removed once it is older than the age given; a younger one may
// be another PC's write in progress, and files of other names are never touched.
TEST_F(FilesTest, StaleTemporaryFilesOfThisProgramAreRemoved) {
  struct Case {
    const char* name;
    bool old, removed;
  } cases[] = {{".Ma保全履歴基礎.dat.~4242-7", true, true},
               {".Ma機器番号.dat.~1-0", false, false},
               {"Ma保全履歴.dat.new", true, true},
               {"Ma設備台帳仮.dat.new", true, true},
               {"notes.new", true, false},
               {"Ma保全履歴.dat", true, false},
               {".hidden.~x-1", true, false},
               {"Ma設備台帳.dat.bak", true, false}};
  for (const Case& c : cases) {
    const std::string path = folder.file(c.name);
    writeWholeFile(path, "x");
    if (c.old)
      std::filesystem::last_write_time(
          path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(30));
  }
  // The update lock's folders of a process's own, left by a killed one; the owner folder itself
  // and a folder of another name are not among them.
  const struct {
    const char* name;
    bool old, removed;
  } folders[] = {{".Ma更新中.lock.owner.~4242-1", true, true},
                 {".Ma更新中.lock.owner.~4243-1", false, false},
                 {"Ma更新中.lock.owner", true, false},
                 {"写真", true, false}};
  for (const auto& f : folders) {
    const std::string path = folder.file(f.name);
    std::filesystem::create_directory(path);
    writeWholeFile(path + "/holder", "x");
    if (f.old)
      std::filesystem::last_write_time(
          path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(30));
  }
  const long statusesBefore = testing::fileRequests().statuses;
  EXPECT_EQ(removeStaleTemporaryFiles(folder.path(), 24 * 3600), 4);
  EXPECT_EQ(testing::fileRequests().statuses - statusesBefore, 6) << "only the temporary names' ages asked";
  for (const Case& c : cases) EXPECT_EQ(fileExists(folder.file(c.name)), !c.removed) << c.name;
  for (const auto& f : folders) EXPECT_EQ(folderExists(folder.file(f.name)), !f.removed) << f.name;
  EXPECT_EQ(listSubFolders(folder.path()), std::vector<std::string>{"写真"})
      << "no folder of the lock's offered";
}

// Two PCs that chose one workbook name in the same second: the second rename or copy finds the
// name taken and replaces nothing.
TEST_F(FilesTest, RenameAndCopyWithoutReplacingNeverReplaceATakenName) {
  for (bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "copy" : "rename");
    const std::string from = folder.file("mine.xls"), to = folder.file("taken.xls"),
                      free = folder.file("free.xls");
    writeWholeFile(from, "mine");
    writeWholeFile(to, "theirs");
    try {
      copy ? copyWithoutReplacing(from, to) : renameWithoutReplacing(from, to);
      ADD_FAILURE() << "replaced";
    } catch (const FileError& e) {
      EXPECT_TRUE(isNameTaken(e));
    }
    EXPECT_EQ(readWholeFile(to), "theirs");
    EXPECT_EQ(readWholeFile(from), "mine");
    copy ? copyWithoutReplacing(from, free) : renameWithoutReplacing(from, free);
    EXPECT_EQ(readWholeFile(free), "mine");
    EXPECT_EQ(fileExists(from), copy);
    for (const std::string& p : {from, to, free})
      if (fileExists(p)) deleteFile(p);
  }
}

// How many descriptors of this process stand for a file once named path.
int descriptorsOf(const std::string& path) {
  int n = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
    if (!ec && target.rfind(path, 0) == 0) ++n;
  }
  return n;
}

// A file removed with its storage freed aside loses its name at once and holds no descriptor
// once the remover has ended. What is no regular file, or what cannot be removed, is left for
// the caller's removal.
TEST_F(FilesTest, AFileFreedAsideIsRemovedAndLeavesNoDescriptor) {
  const std::string path = folder.file("Ma設備台帳.dat.bak");
  writeWholeFile(path, std::string(1 << 16, 'x'));
  {
    FreedAside previous(path);
    EXPECT_FALSE(fileExists(path));
  }
  EXPECT_EQ(descriptorsOf(path), 0);

  const std::string dir = folder.file("dir"), link = folder.file("link");
  std::filesystem::create_directory(dir);
  writeWholeFile(path, "x");
  std::filesystem::create_symlink(path, link);
  for (const std::string& p : {dir, link}) {
    { FreedAside previous(p); }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(p))) << p;
    EXPECT_EQ(descriptorsOf(p) + descriptorsOf(path), 0) << p;
  }
  { FreedAside missing(folder.file("missing")); }
  EXPECT_TRUE(fileExists(path));
}

}  // namespace
}  // namespace platform
