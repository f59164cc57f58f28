#pragma once
// The system calls through which files are written, so that tests can make one of them fail
// (see platform::testing in files.h). Each behaves as its namesake, retrying on EINTR.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::detail {

// Writes all size bytes at offset (pwrite), or at the file position when offset < 0.
// Returns false with errno set on failure.
bool writeAll(int fd, const char* data, std::size_t size, off_t offset);
bool syncFile(int fd);
bool renamePath(const char* from, const char* to);
// A hard link made at a name that must be free; its faults are planned as a rename's.
bool linkPath(const char* from, const char* to);
bool unlinkPath(const char* path);
// True (errno set) when a test planned the next record read to fail.
bool recordReadFails();
// The inode number a file system reports for a file of this name: the file's own, or, where a
// test plays a share that numbers files by their names, one made of the name.
std::uint64_t inodeAsNamed(std::uint64_t inode, const std::string& name);
// The change time a file system reports: 0 where a test plays one that keeps none.
std::int64_t changeTimeAsKept(std::int64_t ns);
// The modification time a file system reports: to its tick where a test plays one that keeps
// times coarsely (testing::keepTimesToTicks).
std::int64_t modifiedTimeAsKept(std::int64_t ns);
// The device number of a stamp as the mount a test plays numbers it (testing::playMount).
std::uint64_t deviceAsMounted(std::uint64_t device);
// Counts what record files gave (testing::recordBytesRead).
void noteRecordBytesRead(std::size_t n);
// True (errno ESTALE) when such a share would refuse the descriptor fd opened by name: another
// file has been renamed in under the name since.
bool staleOnShare(int fd, const std::string& name);

// The status of the file open as fd (fstat), or of the file now named name where a test plays a
// client that answers by name (testing::answerStatusByName). As fstat: 0, or -1 with errno set.
int statusOf(int fd, const std::string& name, struct stat& st);

// The share client's page cache a test plays (testing::keepClientPages), for record files.
bool clientKeepsPages();
// Reads as pread would, through the pages this mount's client kept of the file open as fd.
ssize_t readThroughClient(int fd, char* data, std::size_t size, off_t offset);
// An open of fd by name: the pages go when the file's size or modification time changed since.
void clientOpened(int fd);
// The pages of the file open as fd go: this mount wrote it, or the server's bytes were asked for.
void clientForgets(int fd);

// Counts a request to the file system for testing::fileRequests.
enum class FileRequest { Open, Read, Status };
void countRequest(FileRequest kind);

// The failures a test planned on this thread, taken off it, so that a walk in parts can plan
// them on the thread that runs a part or its consumer and hand back what is left when it ends.
struct PlannedFaults {
  static constexpr int kOps = 6;  // as testing::FaultOp
  int countdown[kOps] = {};
  int errnoValue[kOps] = {};
};
PlannedFaults takePlannedFaults();
void planFaults(const PlannedFaults& planned);

}  // namespace platform::detail
