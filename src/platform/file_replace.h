#pragma once
// Replacing a large shared file in one step: the new contents are written beside it, made
// durable, and renamed over it, with the old contents kept under a backup name. Other PCs that
// open the file afterwards see either the old or the new file, never a mixture.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

struct stat;

namespace platform {

// What tells a file changed since it was last looked at: its size, its modification time and
// the time its status last changed (which a copy that keeps times cannot set), and which file the
// name stands for. Equal stamps prove little on their own: inode numbers are reused, and many file
// systems keep times to a clock tick only, so a change within the tick of the last one leaves the
// stamp as it was.
struct FileStamp {
  bool exists = false;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::uint64_t device = 0, inode = 0;
  std::int64_t changedNs = 0;
  // The file system's own time just before the stamp was taken (settledStamp), 0 where not known;
  // not compared. Never this PC's clock: a file server's clock may be behind it.
  std::int64_t takenNs = 0;
  bool operator==(const FileStamp& o) const {
    return exists == o.exists && size == o.size && modifiedNs == o.modifiedNs && device == o.device &&
           inode == o.inode && changedNs == o.changedNs;
  }
  // Whether the stamp was taken at least kTickMarginNs after the file's last change, both times
  // by the file system's clock: a later change then shows in its time. Only a settledStamp can be.
  bool settled() const;
};
// The stamp of the file at path, not settled (no time of its taking).
FileStamp fileStamp(const std::string& path);
// The stamp of the file an open descriptor stands for, not settled; openedAs is the name it was
// opened by (a share may number a file by its name).
FileStamp fileStampOf(int fd, const std::string& openedAs, bool fromServer = false);
// The stamp of the file named name in the folder open as folderFd (a link followed), not settled;
// path is its whole path, which a share may number it by. One request to a share, not one for
// every folder on the way.
FileStamp fileStampAt(int folderFd, const std::string& name, const std::string& path);
// The stamp of a status already taken (detail::statusOf, as the file system reports it), not
// settled.
FileStamp fileStampOfStatus(const struct stat& st);
// The stamp of the file at path as the server holds it now, not settled: asked through a
// descriptor of the file opened afresh (statusOf's fromServer), since a share's client may answer
// a status asked by name, or of a file it opened, from what it keeps (sshfs for up to 20 s, its
// size before another PC's append). Not there: no stamp.
FileStamp fileStampFromServer(const std::string& path);
// fileStampFromServer with the file system's time taken just before it (fileSystemNowNs), so that
// settled() can tell whether it came a tick after the file's last change, by the file server's
// clock. A file written and removed beside path: only for stamps a decision rests on.
FileStamp settledStamp(const std::string& path);

// More than the tick of any file system that keeps times coarsely (shares keep them to one or two
// seconds).
inline constexpr std::int64_t kTickMarginNs = 2'000'000'000;

// Whether the file is as it was when `then` was taken: the same stamp, taken settled. A stamp
// taken within a tick of the file's last change proves nothing, and the file counts as changed.
bool unchangedSince(const FileStamp& then, const FileStamp& now);

// Makes backupPath hold the file's present contents (an older backup is replaced): a hard link
// where the file system has them, else a copy. FileError on failure.
void keepBackup(const std::string& path, const std::string& backupPath);

// The last close of a large file that has no name left frees its storage (its blocks, its pages
// in the system's cache): tens of milliseconds for a record file. This holds a descriptor and
// closes it on a thread of its own, beside the work that follows; the destructor waits for that
// close, so the caller's time still counts it. Without a thread it closes in the destructor.
class ClosedAside {
 public:
  ClosedAside() = default;
  explicit ClosedAside(int fd);
  ~ClosedAside();
  ClosedAside(const ClosedAside&) = delete;
  ClosedAside& operator=(const ClosedAside&) = delete;

 private:
  int fd_ = -1;
  std::thread closer_;
};

// Removes the regular file at path while holding it open, its storage freed by a ClosedAside.
// Where the file cannot be held open, or the file system refuses to remove a file held open
// (some shares), nothing is removed: a later removal then frees it as before.
class FreedAside {
 public:
  explicit FreedAside(const std::string& path);
  // Whether the file was removed.
  bool freed() const { return closing_.has_value(); }

 private:
  std::optional<ClosedAside> closing_;
};

// Whether both names exist and stand for one file (device and inode).
bool sameFile(const std::string& a, const std::string& b);

// A backup that is a second name of the file itself (a replacement stopped between keeping the
// backup and renaming the new file into place leaves it so) follows every later write of the
// file. Such a backup is replaced by a copy of the file as it is now; returns whether it was.
// FileError when the copy fails (the backup name then stays as it was).
bool separateBackup(const std::string& path, const std::string& backupPath);

// Makes the file at path, cut to length bytes and flushed to disk, the file at target (renamed
// over it). FileError on failure; target is then untouched.
void promoteFile(const std::string& path, std::int64_t length, const std::string& target);

// A new file written from its start, buffered, under its own name. finish writes what is
// buffered, flushes it to disk (unless it need not outlive a crash) and closes it; commitOver
// finishes it when that is not done and renames it over target. A staged file never committed
// is deleted when it goes out of scope. FileError on any failure (the target is then untouched).
class StagedFile {
 public:
  explicit StagedFile(std::string path);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Appends are gathered into writes of this size, and a block from this size on is written as it
  // comes. A buffer of 4 MiB, fresh at each file and larger than the processor's cache, made a
  // ledger rebuild a fifth slower (docs/walks-in-parts.md).
  static constexpr std::size_t kWriteBytes = std::size_t{256} << 10;

  void append(std::string_view bytes);
  void finish(bool durable = true);
  void commitOver(const std::string& target);
  const std::string& path() const { return path_; }

 private:
  void flush();
  void write(std::string_view bytes);
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
  std::string buffer_;
};

}  // namespace platform
