#include "platform/record_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_lock.h"
#include "platform/file_slots.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

constexpr std::size_t kLength = 3650;  // a history record
// Whole-file walks read 512 KiB at a time.
constexpr long long kRecordsPerBlock = (512 << 10) / kLength;

std::string recordOf(char fill, std::size_t length = kLength) {
  return std::string(length, fill);
}

// Record n of a numbered file: its number, then a letter of its own to the end.
std::string numbered(long long n) {
  std::string r = std::to_string(n);
  r.resize(kLength, static_cast<char>('a' + n % 26));
  return r;
}
void writeNumbered(const std::string& path, long long total) {
  std::string big;
  for (long long n = 1; n <= total; ++n) big += numbered(n);
  writeWholeFile(path, big);
}

class RecordFileTest : public ::testing::Test {
 protected:
  void TearDown() override { testing::clearFaults(); }
  testsupport::TempFolder folder;
  std::string path = folder.file("Ma保全履歴.dat");
};

TEST_F(RecordFileTest, CountsWholeRecordsOnly) {
  struct Case {
    std::size_t bytes;
    long long count;
  } cases[] = {{0, 0},
               {kLength / 2, 0},
               {kLength / 2 + 1, 0},
               {kLength, 1},
               {kLength * 5 / 2, 2},
               {kLength * 7 / 2, 3},
               {kLength * 3 - 1, 2},
               {kLength * 2 + 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    writeWholeFile(path, std::string(c.bytes, 'r'));
    RecordFile file;
    file.open(path, kLength);
    EXPECT_EQ(file.count(), c.count);
  }
}

TEST_F(RecordFileTest, ReadWriteByNumber) {
  RecordFile file;
  file.open(path, kLength);
  EXPECT_TRUE(fileExists(path));
  EXPECT_EQ(file.count(), 0);

  file.write(3, "third");  // extends the file, records 1 and 2 stay NUL
  EXPECT_EQ(file.count(), 3);
  EXPECT_EQ(fileSize(path), static_cast<long long>(3 * kLength));
  std::string buffer = "previous contents";
  file.read(1, buffer);
  EXPECT_EQ(buffer, std::string(kLength, '\0'));
  file.read(3, buffer);
  EXPECT_EQ(buffer, "third" + std::string(kLength - 5, '\0'));
  file.write(2, recordOf('b') + "cut off");
  file.read(2, buffer);
  EXPECT_EQ(buffer, recordOf('b'));
  file.read(9, buffer);  // past the end
  EXPECT_EQ(buffer, std::string(kLength, '\0'));
  EXPECT_EQ(file.count(), 3);

  // The tail of a record cut short by a damaged file reads as NUL.
  file.close();
  writeWholeFile(path, recordOf('a') + std::string(kLength - 100, 'z'));
  file.open(path, kLength);
  EXPECT_EQ(file.count(), 1);
  file.read(2, buffer);
  EXPECT_EQ(buffer, std::string(kLength - 100, 'z') + std::string(100, '\0'));
}

// A torn page left by another program (2,066 bytes of a record) is no record: the next append
// lands on the whole-record boundary over it, and the file ends whole.
TEST_F(RecordFileTest, AppendAfterAPartialTailLandsAtTheBoundary) {
  writeWholeFile(path, recordOf('a') + recordOf('b') + std::string(2066, 't'));
  RecordFile file;
  file.open(path, kLength);
  EXPECT_EQ(file.count(), 2);
  EXPECT_EQ(file.append(recordOf('c')), 3);
  EXPECT_EQ(fileSize(path), static_cast<long long>(3 * kLength));
  std::string buffer;
  file.read(3, buffer);
  EXPECT_EQ(buffer, recordOf('c'));
}

// A write that fails, whole or midway, leaves the file at its old length with its old bytes,
// so a retry is no duplicate and a correction that failed has changed nothing.
TEST_F(RecordFileTest, FailedWritesLeaveTheFileAsItWas) {
  struct Case {
    const char* what;
    testing::FaultOp op;
    std::string before;
    long long n;  // 0: append
  } cases[] = {
      {"append, nothing written", testing::FaultOp::Write, recordOf('a'), 0},
      {"append, half written", testing::FaultOp::ShortWrite, recordOf('a'), 0},
      {"append over a partial tail", testing::FaultOp::ShortWrite, recordOf('a') + std::string(2066, 't'), 0},
      {"write past the end", testing::FaultOp::ShortWrite, recordOf('a'), 4},
      {"correction in place", testing::FaultOp::ShortWrite, recordOf('a') + recordOf('b'), 2},
      {"correction of a last record cut short", testing::FaultOp::ShortWrite, recordOf('a') + "short", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeWholeFile(path, c.before);
    RecordFile file;
    file.open(path, kLength);
    testing::failNth(c.op, 1, ENOSPC);
    try {
      if (c.n == 0)
        file.append(recordOf('n'));
      else
        file.write(c.n, recordOf('n'));
      ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.number(), 61);
    }
    testing::clearFaults();
    EXPECT_EQ(readWholeFile(path), c.before);
  }
}

TEST_F(RecordFileTest, Errors) {
  RecordFile file;
  std::string buffer;
  auto numberOf = [](auto action) {
    try {
      action();
    } catch (const FileError& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(numberOf([&] { file.count(); }), 52);
  EXPECT_EQ(numberOf([&] { file.open(folder.path() + "none/x.dat", kLength); }), 76);
  EXPECT_FALSE(file.isOpen());
  file.open(path, kLength);
  EXPECT_EQ(numberOf([&] { file.read(0, buffer); }), 63);
  EXPECT_EQ(numberOf([&] { file.write(-1, "x"); }), 63);
  testing::failNth(testing::FaultOp::Write, 1, ENOSPC);
  EXPECT_EQ(numberOf([&] { file.write(1, "x"); }), 61);
}

TEST_F(RecordFileTest, ForEachWalksInBlocksAndStopsEarly) {
  const std::size_t length = 7;
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += recordOf(static_cast<char>('A' + i % 26), length);
  bytes += "xxxx";  // 2000.57 records: the cut-short tail is no record
  writeWholeFile(path, bytes);
  RecordFile file;
  file.open(path, length);
  ASSERT_EQ(file.count(), 2000);

  long long expected = 1;
  file.forEach(-5, 99999, [&](long long n, std::string_view record) {
    EXPECT_EQ(n, expected++);
    std::string single;
    file.read(n, single);
    EXPECT_EQ(record, single) << n;
    return true;
  });
  EXPECT_EQ(expected, 2001);

  std::vector<long long> seen;
  file.forEach(10, 20, [&](long long n, std::string_view) {
    seen.push_back(n);
    return n < 12;
  });
  EXPECT_EQ(seen, (std::vector<long long>{10, 11, 12}));
  file.forEach(30, 29, [&](long long, std::string_view) {
    ADD_FAILURE();
    return true;
  });
}

TEST_F(RecordFileTest, ForEachCrossesBlockBoundaries) {
  const long long total = 2 * kRecordsPerBlock + 20, from = kRecordsPerBlock - 3;
  writeNumbered(path, total);
  RecordFile file;
  file.open(path, kLength);
  long long next = from;
  file.forEach(from, total, [&](long long n, std::string_view record) {
    EXPECT_EQ(n, next++);
    EXPECT_EQ(record, numbered(n)) << n;
    return true;
  });
  EXPECT_EQ(next, total + 1);
}

TEST_F(RecordFileTest, ForEachGivesNulsForWhatTheFileLostMidWalkNeverAnEarlierBlock) {
  // Three blocks of records; while the first is visited another PC cuts the file to a block and
  // a half and a bit. The walk keeps the count it started with: what is gone reads as NULs in
  // the second and third blocks alike, not as the bytes of the block before.
  const long long total = 3 * kRecordsPerBlock, kept = kRecordsPerBlock * 3 / 2;
  writeNumbered(path, total);
  RecordFile file;
  file.open(path, kLength);
  long long next = 1;
  file.forEach(1, total, [&](long long n, std::string_view record) {
    if (n == 1) {
      EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(kept * kLength + 100)), 0);
    }
    std::string want = numbered(n);  // the first block was read before the cut
    if (n > kept) want = n == kept + 1 ? want.substr(0, 100) : "";
    want.resize(kLength, '\0');
    EXPECT_EQ(n, next++);
    EXPECT_EQ(record, want) << n;
    return true;
  });
  EXPECT_EQ(next, total + 1);
}

TEST_F(RecordFileTest, ForEachIntoAKeptBlockGivesWhatReadGivesNeverTheBlocksOldBytes) {
  // Three records a block, into a block an earlier walk left full of other bytes; while the first
  // block is visited the file is cut to eight and a half records. Each record is what read gives
  // at that moment: what the file lost reads as NULs, not as what the block held before.
  const long long total = 10;
  writeNumbered(path, total);
  RecordFile file;
  file.open(path, kLength);
  std::vector<char> block(5 * kLength, 'Z');
  long long next = 1;
  file.forEach(1, total, 3, block, [&](long long n, std::string_view record) {
    if (n == 1) {
      EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(8 * kLength + kLength / 2)), 0);
    }
    std::string single;
    file.read(n, single);
    EXPECT_EQ(n, next++);
    EXPECT_EQ(record, n <= 3 ? numbered(n) : single) << n;
    return true;
  });
  EXPECT_EQ(next, total + 1);
}

TEST_F(RecordFileTest, ARunOfRecordsReadsAsEachRecordAndNulWhatAnotherProgramCut) {
  // A run reads as its records one by one; where another PC cut the file since it was counted,
  // the part of a record and the records it no longer holds read as NULs, over whatever the
  // caller's memory held; a planned read failure is told, not read as NULs.
  const long long total = 40, kept = 12;
  writeNumbered(path, total);
  RecordFile file;
  file.open(path, kLength);
  std::string run(3 * kLength, 'x');
  file.readRun(16, 3, run.data());
  EXPECT_EQ(run, numbered(16) + numbered(17) + numbered(18));

  if (::truncate(path.c_str(), static_cast<off_t>(kept * kLength + 100)) != 0) std::abort();
  std::string walked(total * kLength, 'x');
  file.readRun(1, total, walked.data());
  for (long long n = 1; n <= total; ++n) {
    std::string want = n <= kept ? numbered(n) : n == kept + 1 ? numbered(n).substr(0, 100) : "";
    want.resize(kLength, '\0');
    EXPECT_EQ(walked.substr(static_cast<std::size_t>(n - 1) * kLength, kLength), want) << n;
  }

  testing::failNth(testing::FaultOp::Read, 1, EIO);
  EXPECT_THROW(file.readRun(1, 2, walked.data()), FileError);
  EXPECT_THROW(file.readRun(0, 1, walked.data()), FileError);
}

TEST_F(RecordFileTest, ConcurrentAppendsFromManyProcessesLandOnceAndIntact) {
  const int processes = 6, each = 100;
  RecordFile seed;
  seed.open(path, kLength);
  seed.write(1, recordOf('#'));
  seed.close();

  // The children wait on a pipe until all of them exist, so that their appends overlap.
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> children;
  testing::stopIdleLockThread();  // PCs forked from a process of one thread
  for (int p = 0; p < processes; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      char go;
      ::close(start[1]);
      if (::read(start[0], &go, 1) != 0) _exit(2);
      try {
        RecordFile file;
        file.open(path, kLength);
        for (int i = 0; i < each; ++i) {
          std::string record = std::to_string(p) + ":" + std::to_string(i) + ":";
          record.resize(kLength, static_cast<char>('a' + p));
          file.append(record);
        }
      } catch (...) {
        status = 1;
      }
      _exit(status);
    }
    children.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  RecordFile file;
  file.open(path, kLength);
  ASSERT_EQ(file.count(), 1 + processes * each);
  EXPECT_EQ(fileSize(path), static_cast<long long>((1 + processes * each) * kLength));
  std::map<std::string, int> seen;
  file.forEach(2, file.count(), [&](long long n, std::string_view record) {
    std::string key(record.substr(0, record.find(':', record.find(':') + 1) + 1));
    int p = std::stoi(key);
    std::string expected = key;
    expected.resize(kLength, static_cast<char>('a' + p));
    EXPECT_EQ(record, expected) << "record " << n;
    ++seen[key];
    return true;
  });
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(processes * each));
  for (const auto& [key, times] : seen) EXPECT_EQ(times, 1) << key;
  std::string first;
  file.read(1, first);
  EXPECT_EQ(first, recordOf('#'));
}

TEST_F(RecordFileTest, AppendsWaitWhileTheFileIsHeldForACopy) {
  RecordFile file;
  file.open(path, kLength);
  file.write(1, recordOf('a'));
  const std::string copy = folder.file("copy.dat");
  pid_t child = -1;
  testing::stopIdleLockThread();  // a PC forked from a process of one thread
  file.whileAppendsWait([&] {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int status = 0;
      try {
        RecordFile other;
        other.open(path, kLength);
        other.append(recordOf('b'));  // waits for the copy
      } catch (...) {
        status = 1;
      }
      _exit(status);
    }
    usleep(300 * 1000);  // time enough for an append that did not wait to land
    copyFile(path, copy);
  });
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(fileSize(copy), static_cast<long long>(kLength));
  EXPECT_EQ(file.count(), 2);
}

TEST_F(RecordFileTest, SlotsCloseWhatTheirNumberHolds) {
  FileSlots slots;
  std::string ledger = folder.file("Ma設備台帳.dat"), provisional = folder.file("Ma保全履歴仮.dat");
  RecordFile& three = slots.open(3, ledger, 100);
  three.write(1, "ledger");
  EXPECT_TRUE(slots.isOpen(3));
  slots.open(3, provisional, 50);  // the ledger file is closed by it
  EXPECT_EQ(slots.at(3).path(), provisional);
  EXPECT_EQ(slots.at(3).recordLength(), 50u);
  slots.open(2, path, kLength);

  EXPECT_THROW(slots.open(3, folder.path() + "none/x.dat", 10), FileError);
  EXPECT_FALSE(slots.isOpen(3));
  EXPECT_TRUE(slots.isOpen(2));
  slots.close(2);
  EXPECT_FALSE(slots.isOpen(2));
  slots.open(1, path, kLength);
  slots.open(6, ledger, 100);
  slots.closeAll();
  for (int n = 1; n <= FileSlots::kSlots; ++n) EXPECT_FALSE(slots.isOpen(n)) << n;
  EXPECT_FALSE(slots.isOpen(0));
  EXPECT_FALSE(slots.isOpen(7));
  EXPECT_THROW(slots.at(0), std::out_of_range);
  EXPECT_THROW(slots.at(7), std::out_of_range);
  EXPECT_THROW(slots.open(7, path, 10), std::out_of_range);
}

}  // namespace
}  // namespace platform
