#pragma once
// The requests the program makes of the file system, one seam for each kind, so that tests can
// count them, make one fail and play what a share does (see platform::testing in files.h). In a
// program run no test hook is set, and each seam is its system call after one test of a flag.
// Each behaves as its namesake, retrying on EINTR where it reads or writes. Requests no test
// counts, fails or plays (a copy's reads, a folder's sync) are made plainly.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace platform::detail {

// openat (AT_FDCWD for a path). A share client a test plays sees the file's size and time then.
int openFile(int folderFd, const char* name, int flags, mode_t mode = 0);
// opendir, for a listing of the folder's entries: counted as a listing.
DIR* openFolder(const char* path);
// close. A share a test plays forgets what the descriptor held open.
void closeFile(int fd);
// read at the file position, or pread at offset when it is not negative.
ssize_t readNext(int fd, char* data, std::size_t size, off_t offset = -1);
// The one read of every file read whole or by lines (files.cpp): up to length bytes at to, from
// the file position or from offset when it is not negative. A read of an ordinary file stops short
// of what it asked for only at the file's end, so fewer bytes than length are the end and no read
// is made to be told so. FileError naming path when a read fails.
std::size_t readUpTo(int fd, const std::string& path, char* to, std::size_t length, off_t offset = -1);
// Up to size bytes at offset of the file open as fd under name (pread): fewer only at the end of
// the file. Returns the count, or -1 with errno set. Counted as record bytes read.
ssize_t readAt(int fd, const std::string& name, char* data, std::size_t size, off_t offset);
// How many of length bytes at offset (the file position when negative) of the file open as fd
// under path a share client a test plays lets a read have (testing::readToKeptSizes), and whether
// a test planned that read to fail (testing::failNthReadOf: -1, errno set). length otherwise.
ssize_t readableOf(int fd, const std::string& path, std::size_t length, off_t offset);
// The bytes each read of a file read as it comes asks for where a test set them
// (testing::setReadPiece), else 0.
std::size_t readPieceForTests();
// The status of the file open as fd under name (fstat). As fstat: 0, or -1 with errno set. From
// the server where fromServer: a share's client may answer from a status it keeps (sshfs and
// FUSE's own cache gave a size a second old right after the open), and a size decides where an
// append lands.
int statusOf(int fd, const std::string& name, struct stat& st, bool fromServer = false);
// The status of the file called name from folderFd (fstatat; flags AT_SYMLINK_NOFOLLOW as lstat),
// whose path is path: a share may number a file by it.
int statusByName(int folderFd, const char* name, struct stat& st, int flags, const std::string& path);
inline int statusByName(const std::string& path, struct stat& st, int flags = 0) {
  return statusByName(AT_FDCWD, path.c_str(), st, flags, path);
}
// The modification time, in nanoseconds, of the file just written through fd (fstat): the file
// server's clock. 0 when it cannot be told.
std::int64_t writtenAtNs(int fd);
// The next reads of fd ask for the server's bytes: the pages the client kept of the file go
// (posix_fadvise) where clientMayKeep, since a local file's pages are the file's own.
void forgetPages(int fd, bool clientMayKeep);

// Writes all size bytes at offset (pwrite), or at the file position when offset < 0.
// Returns false with errno set on failure.
bool writeAll(int fd, const char* data, std::size_t size, off_t offset);
bool syncFile(int fd);
// A share a test plays with Windows' sharing rules refuses these for a file another mount holds
// open for writing (testing::refuseWhileOpenElsewhere).
bool renamePath(const char* from, const char* to);
// A hard link made at a name that must be free; its faults are planned as a rename's, unless
// faultsPlanned is false (a backup's link, which a copy stands in for). A share with sharing
// rules a test plays has no hard links (EPERM), as a Windows share has none.
bool linkPath(const char* from, const char* to, bool faultsPlanned = true);
bool unlinkPath(const char* path);
// Whether a test plays a share client that keeps statuses (testing::keepClientStatus): every file
// is then on a share.
bool shareStatusPlayed();
// How long a rename or removal refused for a file in use is tried again: kInUseRetryMs, or what a
// test set.
int inUseRetryMs();
// The seams above tried again, with short sleeps for inUseRetryMs, while a share refuses them for
// a file another PC holds open (kFileInUseNumber in files.h). 0, or the errno of the last try.
int renameRetrying(const std::string& from, const std::string& to);
int linkRetrying(const std::string& from, const std::string& to);  // EEXIST is a name taken
int unlinkRetrying(const std::string& path);
// Whether err, after renameRetrying, linkRetrying (overExisting false) or unlinkRetrying, is a
// refusal for a file in use elsewhere.
bool isInUseRefusal(int err, bool overExisting);
// Tries attempt (true when done, else errno set) again, with sleeps growing from 10 to 200 ms,
// while it fails with a refusal for a file in use and inUseRetryMs lasts. 0, or the errno of the
// last try. For requests made outside the seams too (the update lock's own).
template <typename Attempt>
int retryWhileInUse(bool overExisting, Attempt attempt) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(inUseRetryMs());
  for (auto pause = std::chrono::milliseconds(10);;
       pause = std::min(pause * 2, std::chrono::milliseconds(200))) {
    if (attempt()) return 0;
    const int err = errno;
    const auto now = std::chrono::steady_clock::now();
    if (!isInUseRefusal(err, overExisting) || now >= until) return err;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, until - now));
  }
}

// A file time in nanoseconds.
std::int64_t nsOf(const timespec& t);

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
