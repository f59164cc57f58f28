#pragma once
// Whole files and folders. Paths are UTF-8; folders end in "/".
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_replace.h"

namespace platform {

// A failed file operation, carrying the error number by which the system's file-error handler
// decides what to do (53 file not found, 76 path not found, 70 permission denied, 61 disk full,
// 52 bad file name, 75 path/file access error, 57 device I/O error, 71 disk not ready; 5 a text
// that cannot be stored as it is, see NotInCodePage).
class FileError : public std::runtime_error {
 public:
  FileError(int number, const std::string& what, std::string filePath = {})
      : std::runtime_error(what), number_(number), filePath_(std::move(filePath)) {}
  int number() const { return number_; }
  // The file or folder the failed request named, so that a full disk, a read error or a missing
  // file is told naming it; empty where none is known.
  const std::string& filePath() const { return filePath_; }

 private:
  int number_;
  std::string filePath_;
};

// The error number for an errno value.
int fileErrorNumber(int errnoValue);

// A share with Windows' sharing rules (Samba keeps them) refuses to replace, move or remove a file
// while another PC holds it open: EBUSY, or EEXIST for a rename over it (ETXTBSY where a server
// says so). A hold lasts a moment (every PC closes its files when a user event ends), so every
// rename and removal here is tried again for kInUseRetryMs; a refusal that lasts fails with
// FileError kFileInUseNumber naming the file (fileInUsePath), nothing renamed or removed.
inline constexpr int kInUseRetryMs = 3000;
inline constexpr int kFileInUseNumber = 55;
// The error of a rename or removal of path refused for as long as the retry lasted.
FileError fileInUse(const std::string& path);
// The path a FileError of kFileInUseNumber names; empty for any other error.
std::string fileInUsePath(const FileError& e);

bool fileExists(const std::string& path);  // an ordinary file
// Whether err is a refusal to write (EACCES, EROFS, EPERM): on a share that gives this PC read
// rights only, every open for writing, create, rename and removal meets one.
bool refusedForWriting(int err);
// Whether the file at path (made when missing) cannot be opened for writing because it or its
// folder refuses writes.
bool refusesWriting(const std::string& path);
bool folderExists(const std::string& path);
std::int64_t fileSize(const std::string& path);  // FileError when missing
// Waits until what was written to the file at path is on its disk. FileError on failure.
void syncFileAt(const std::string& path);
// Whether path was last changed before other (to the nanosecond), or is missing or unreadable
// while other exists: a summary file older than its source must be built again.
bool isOlderThan(const std::string& path, const std::string& other);

// The whole file; FileError when it cannot be read, is no ordinary file (a pipe or a device) or
// is larger than mostBytes (kMaxWholeFileBytes, which no file read whole by the program nears,
// or less for a file that is never larger).
inline constexpr std::int64_t kMaxWholeFileBytes = std::int64_t{1} << 30;
std::string readWholeFile(const std::string& path, std::int64_t mostBytes = kMaxWholeFileBytes);
// Up to length bytes of the file at path from offset (fewer at its end): one open and one read, no
// status request. FileError when it cannot be opened or read (a folder, a missing file).
std::string readFilePart(const std::string& path, std::int64_t offset, std::size_t length);
// The same, into storage of the caller's (room(n) gives n bytes, n one more than the file's size),
// handed to take(bytes, whole) on this thread as it comes: on a share a megabyte a request, two
// asked for at once on threads of their own, each longer prefix of the file handed on as it comes
// in (whole true at the end), so the caller's work on the bytes hides behind the wire; elsewhere
// read at once and handed on once. take may change the bytes it was handed; returning false stops
// the reading. Returns the bytes read, or nullopt when take stopped it. FileError as
// readWholeFile, and when the file grew meanwhile.
// sharePiece is the bytes a request asks for on a share.
std::optional<std::string_view> readWholeFileAsItComes(
    const std::string& path, const std::function<char*(std::size_t)>& room,
    const std::function<bool(std::string_view, bool)>& take, std::size_t sharePiece = std::size_t{1} << 20);
// Whether the file open as fd, on device, lies on a network or user-space file system: its bytes
// come over a wire, and its client may keep pages another machine's write made stale. Asked once
// per device.
bool onShareFileSystem(int fd, dev_t device);
// The same of the file system folder lies on, asked once per folder.
bool folderOnShareFileSystem(const std::string& folder);
// Replaces the file whole: written to a temporary file in the same folder, flushed to disk and
// renamed over the old one, so that no reader ever sees half a file and a failure leaves the
// old file as it was. A symbolic link is followed: its target is replaced and the link stays.
// FileError on failure.
void writeWholeFile(const std::string& path, std::string_view bytes);
// writeWholeFile of a path that must stay in folders (linkStaysInside): false, nothing written, for
// a link that leads out of them.
bool writeWholeFileWithin(const std::string& path, std::string_view bytes, const std::vector<std::string>& folders);

// writeWholeFile for contents made block by block: each block goes to the new file as it comes,
// and commit flushes it and renames it in. Dropped before its commit, it leaves the file as it was
// and no temporary file behind. FileError on failure of any step.
class WholeFileWriter {
 public:
  explicit WholeFileWriter(const std::string& path);
  void append(std::string_view bytes) { staged_.append(bytes); }
  // Everything appended written out (and flushed when durable) beside the file, not yet renamed
  // in: a step that must change another file first learns here that the disk has no room.
  void finish(bool durable = true) { staged_.finish(durable); }
  // durable false, for a file its reader checks and makes again when it is damaged (a cache):
  // renamed in without waiting for the disk, so a crash may leave it torn, never another file.
  void commit(bool durable = true);

 private:
  std::string target_;
  StagedFile staged_;
};

void copyFile(const std::string& from, const std::string& to);  // overwrites as writeWholeFile

// writeWholeFile in two steps, for a file that must change together with another one: the
// constructor writes and flushes the new contents beside the file (a link followed), commit
// renames them over it. Dropped before its commit, it leaves the file as it was and no temporary
// file behind. FileError on failure of either step.
class HeldBackReplacement {
 public:
  HeldBackReplacement(const std::string& path, std::string_view bytes);
  ~HeldBackReplacement();
  HeldBackReplacement(const HeldBackReplacement&) = delete;
  HeldBackReplacement& operator=(const HeldBackReplacement&) = delete;
  void commit();

 private:
  std::string target_, temp_;
  bool done_ = false;
};

// False when path is a symbolic link (or a chain of them) whose final target lies outside every
// one of folders (each resolved itself): a folder that every PC may write must not lead a write
// to another user's files. A path that is no link, or does not exist, is true.
bool linkStaysInside(const std::string& path, const std::vector<std::string>& folders);
// An existing target is replaced; across file systems it copies and deletes.
void renameFile(const std::string& from, const std::string& to);
// Onto a name that does not exist only: FileError with errno EEXIST's number (75) and
// clash() true when another file (another PC's workbook) took the name first; nothing is replaced.
void renameWithoutReplacing(const std::string& from, const std::string& to);
void copyWithoutReplacing(const std::string& from, const std::string& to);
bool isNameTaken(const FileError& e);
// The time the file system holding path gives a file written now, in nanoseconds: a file of its
// own beside path written and removed again. 0 when none can be written there.
std::int64_t fileSystemNowNs(const std::string& path);
void deleteFile(const std::string& path);
// deleteFile where a file missing is no failure: one request, no status request before it.
void deleteFileIfThere(const std::string& path);
// The name of a temporary file beside path, unique to this process and call, which
// removeStaleTemporaryFiles takes away once it is stale.
std::string temporaryNameFor(const std::string& path);
void makeFolder(const std::string& path);  // parents too; an existing folder is fine

// A folder opened once, so that the files in it are reached by their names from it: a path walks
// every folder on its way again, a request each to a share. Opened afresh for each use that reads
// many files (an opening's item lists), so a folder renamed or replaced meanwhile is not held.
// A folder that cannot be opened is not held, and every name is then reached by its path.
class HeldFolder {
 public:
  explicit HeldFolder(const std::string& folder);  // folder ends in "/"
  ~HeldFolder();
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  // The descriptor names are opened from, or AT_FDCWD with path() prefixed when not held.
  int fd() const;
  // What a name in it is reached by: the name itself, or its path when the folder is not held.
  std::string at(const std::string& name) const { return fd_ >= 0 ? name : path_ + name; }
  const std::string& path() const { return path_; }
  // The stamp of the file called name in it (a link followed), not settled.
  FileStamp stampOf(const std::string& name) const;
  // The same as the server holds it now, where the folder is on a share: asked through a
  // descriptor of the file opened afresh (detail::statusOf's fromServer), since sshfs answers a
  // status asked by name, even with AT_STATX_FORCE_SYNC, or of a file just opened, from the one it
  // keeps for up to 20 s. One open more than stampOf there; elsewhere stampOf.
  FileStamp stampFromServer(const std::string& name) const;

 private:
  std::string path_;
  int fd_ = -1;
};

// Names (not paths) of the ordinary files in a folder matching a pattern of "*" and "?",
// compared case-insensitively ("*.dat" finds "A.DAT"), sorted by name. Empty when the folder
// cannot be read.
std::vector<std::string> listFolder(const std::string& folder, std::string_view pattern);
// Deletes the temporary files that a whole-file write or a staged file of this program left in
// folder when its process was killed ("." name ".~" pid "-" n, and "Ma" name ".dat.new"), once they are
// older than maxAgeSeconds: a younger one may still be another PC's write in progress. Returns
// how many were deleted; failures are passed over.
int removeStaleTemporaryFiles(const std::string& folder, long long maxAgeSeconds);

// Names of the sub-folders, sorted.
std::vector<std::string> listSubFolders(const std::string& folder);

// A folder's entries by one listing: what a folder box and a file box of one folder both show,
// asked of a share once. read is false when the folder cannot be read.
struct FolderEntries {
  bool read = false;
  std::vector<std::string> files;    // the ordinary files, sorted
  std::vector<std::string> folders;  // the sub-folders as listSubFolders names them, sorted
};
FolderEntries listEntries(const std::string& folder);
// The names among files (a listing's) that match a pattern of "*" and "?", as listFolder matches.
std::vector<std::string> matchingNames(const std::vector<std::string>& files, std::string_view pattern);

namespace testing {
// Passes, from now on, the process's requests to the file system through the tests' hooks: the
// counts, the planned failures and the played shares below take effect only then. A test program
// turns it on before main; a program run never does. Tests only.
void hookFileRequests(bool on);
// Makes the nth next write, fsync, rename or delete of a file, or read (of records, of a file
// read whole or by lines, each read call one), in this thread (1 = the very next one) fail with
// errnoValue, to show what a failure midway leaves behind. ShortWrite is a write that puts down
// half its bytes before it fails, as on a disk that fills up during it. Tests only.
enum class FaultOp { Write, Fsync, Rename, Read, Delete, ShortWrite };
void failNth(FaultOp op, int nth, int errnoValue);
// Makes every file read as it comes read as on a share, this many bytes a read (0: as the file
// system it lies on asks), so a test cuts a file's lines anywhere. Tests only.
void setReadPiece(std::size_t bytes);
void clearFaults();
// Makes fileSystemNowNs tell the time of a file server whose clock is ns ahead of this PC's
// (behind when negative). Tests only.
void shiftFileSystemClock(std::int64_t ns);
// Plays, for the whole process, a share whose inode numbers follow the file's name and whose
// descriptors of a file replaced under its name go stale (ESTALE). Tests only.
void numberFilesByName(bool on);
// What the process asked of the file system through the record files' opens, the whole-file and
// text-file reads, the listings and the status look-ups (fileExists, folderExists, fileSize, fileStamp and
// HeldFolder::stampOf, fileSystemNowNs counted as one open): files opened, read calls, and
// status requests by name. Each is a round trip to a share. Tests only.
// Folders listed (listFolder, listSubFolders, listEntries, ...) are counted apart, in listings;
// bytes counts what those reads and the record files' reads brought, what a share carries.
struct FileRequests {
  long opens = 0, reads = 0, statuses = 0, listings = 0;
  long long bytes = 0;
};
FileRequests fileRequests();
// Plays, for the whole process, a file system that keeps no change times (a stamp's changedNs is
// then 0), where a copy that puts the modification time back leaves the stamp as it was. Tests only.
void hideChangeTimes(bool on);
// Plays, for this thread, another PC's mount of the same share: device and inode numbers as that
// mount numbers them (n added; 0 for this PC's own). Tests only.
void playMount(std::uint64_t n);
// The bytes read from record files by every thread of the process since it started. Tests only.
std::uint64_t recordBytesRead();
// Plays, for the whole process, a share client that answers a status request of an open file by
// the file's name, as if it had just been opened, while reads and writes through the descriptor
// still reach the file it opened (replaced since, or without a name). Tests only.
void answerStatusByName(bool on);
// Plays, for each mount (playMount), a share client that keeps the pages of the record files it
// read: a read is served from them until an open finds the file's size or modification time
// changed, this mount writes the file, or the program asks for the server's bytes
// (RecordFile::forgetClientPages). Tests only.
void keepClientPages(bool on);
// Plays, for each mount (playMount), a share client that keeps the status it was told of each
// regular file by its path (sshfs keeps one up to 20 s): a status asked by name, or of a file open
// under that path, is answered from it, and an open compares the pages it kept with it, until
// this mount writes, renames or removes the file or asks the server (a status asked with
// detail::statusOf's fromServer, which it keeps anew). Every file is then on a share
// (onShareFileSystem). Tests only.
void keepClientStatus(bool on);
// How a share client that keeps statuses (keepClientStatus) reads a file's bytes, for each mount:
// as the server holds them (None); no further than the size of the status it keeps of the file's
// path, as sshfs read a new file another mount renamed in only to the old one's size for about
// half a second (UntilAsked: until it asks the server, whose status it then keeps); or no further
// than the size of the first status it kept, even after asking (PastTheAsk: a moment that outlasts
// the program's tries). Tests only.
enum class OldSizeReads { None, UntilAsked, PastTheAsk };
void readToKeptSizes(OldSizeReads how);
// Fails the nth read, from now on and in any thread, of the file at path (as the read seam of the
// files read whole or by lines names it) with errnoValue; nth 0 plans none. Returns the reads the
// plan it replaces still had to go (0: none, or it failed its read). clearFaults ends it. Tests only.
int failNthReadOf(const std::string& path, int nth, int errnoValue);
// Plays, for the whole process, a file system that keeps modification times to ticks of this
// length (0: as they are), so a write within a tick leaves them as they were. Tests only.
void keepTimesToTicks(std::int64_t tickNs);
// Plays, for the whole process, a share with Windows' sharing rules: while one mount (playMount)
// holds a file open for writing through the record files' opens, another mount's rename over it
// fails with EEXIST, and its rename of it elsewhere and its removal with EBUSY; and, as on such a
// share, no hard link can be made (EPERM). Tests only.
void refuseWhileOpenElsewhere(bool on);
// The renames, links and removals that share refused since the process started. Tests only.
long refusedWhileOpenElsewhere();
// How long a rename or removal refused for a file in use is tried again, in ms (negative:
// kInUseRetryMs). Tests only.
void setInUseRetryMs(int ms);
}  // namespace testing

}  // namespace platform
