#pragma once
// Random-access files of fixed-length records, numbered from 1, opened shared by several PCs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replace.h"

namespace platform {

class RecordFile {
 public:
  RecordFile() = default;
  ~RecordFile();
  RecordFile(RecordFile&&) noexcept;
  RecordFile& operator=(RecordFile&&) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens for reading and writing, creating the file when it is missing; no lock is taken. A file
  // there that refuses writing (EACCES, EROFS, EPERM: a share that gives this PC read rights
  // only) is opened for reading: its writes and appends then fail with FileError 70, nothing
  // written. FileError when it cannot be opened.
  void open(const std::string& path, std::size_t recordLength);
  // Opens as open does when path's last name is no link, or is a link that leads into one of
  // folders (linkStaysInside); false, nothing opened, for a link leading elsewhere. The open
  // itself refuses a link, so a plain file costs no request for the check.
  bool openWithin(const std::string& path, std::size_t recordLength, const std::vector<std::string>& folders);
  void close();
  // Closes the descriptor only: the file stays open to its users (isOpen, path, record length),
  // and its next use opens the file at its path again as reopen does (FileError then when it is
  // gone). A share with Windows' sharing rules refuses another PC's rename over a file, or its
  // removal, while a descriptor of it is open here. Nothing while an append's lock is held on it.
  void release();
  bool isReleased() const { return released_; }
  // Opens the file now at the path it was opened at, as it was opened (a link checked again), but
  // never creates it: another PC may have renamed a new file in since, and a share's client may
  // answer for the open file by its name. FileError when it is gone; the file is then closed.
  void reopen();
  // Asks for the server's bytes at the next reads: where a share's client keeps pages of a file, a
  // write of another PC within one tick of the times it compares would otherwise read as it was.
  // Nothing on a local file system, whose pages are the file's.
  void forgetClientPages() const;
  bool isOpen() const { return fd_ >= 0 || released_; }
  bool isReadOnly() const { return readOnly_; }
  const std::string& path() const { return path_; }
  std::size_t recordLength() const { return recordLength_; }

  // Whether the path it was opened at still names this file: its stamp through the descriptor
  // equals the stamp of the name, times and size included. Another PC may have renamed a new file
  // in since, and inode numbers alone cannot tell (they are reused, and some shares number a file
  // by its name, keeping the old file behind a descriptor that goes stale).
  bool isFileAtPath() const;
  // The stamp of the file opened, through its descriptor (not settled).
  FileStamp stamp() const;
  // The whole records of the file: a partial tail left by a torn write of another program is
  // no record, and the next append starts at the whole-record boundary over it.
  long long count() const;
  // Operations on a closed file throw FileError 52, a record number below 1 FileError 63.
  // Record n into buffer (resized to the record length and cleared to NULs first); a record past
  // the end, or its missing tail, stays NUL. FileError on a read failure.
  void read(long long n, std::string& buffer) const;
  // Records first..first+records-1 into into (records * record length bytes), as read(n) gives
  // each: what the file does not hold reads NUL. One read for the run.
  void readRun(long long first, long long records, char* into) const;
  // Writes record n (padded with NULs or cut to the record length), extending the file. A write
  // that fails leaves the file as it was: its old length, and the old bytes of the record put
  // back where they were overwritten.
  void write(long long n, std::string_view record);
  // Appends at the current count + 1 under an operating-system lock that every process of this
  // program takes for appends and that dies with the process; returns the number written.
  // The lock belongs to this open file, so two RecordFiles in one process also exclude each
  // other; it orders appends only, never reads or numbered writes.
  long long append(std::string_view record);
  // Runs work while holding the lock that appends take, so that no append lands while the whole
  // file is copied, say.
  void whileAppendsWait(const std::function<void()>& work);

  // Walks records first..last (inclusive, clipped to 1..count()) in large blocks, calling
  // visit(n, bytes) for each record, exactly as read(n) gives it (a last record cut short by the
  // end of the file comes NUL-padded); stops early when visit returns false.
  void forEach(long long first, long long last,
               const std::function<bool(long long, std::string_view)>& visit) const;
  // The same walk, recordsPerBlock records at a time, read into the caller's block (grown when
  // it is smaller). A walk that runs again and again keeps its block: on a virtual machine the
  // first touch of fresh memory costs more than the read that fills it, and a block that stays
  // in the processor's cache is read back from there.
  void forEach(long long first, long long last, long long recordsPerBlock, std::vector<char>& block,
               const std::function<bool(long long, std::string_view)>& visit) const;

 private:
  // open with more flags; false, nothing opened, when O_NOFOLLOW among them met a link.
  bool openAs(const std::string& path, std::size_t recordLength, int flags);
  bool openWithin(const std::string& path, std::size_t recordLength, const std::vector<std::string>& folders,
                  int flags);
  void visitBlocks(long long first, long long last, long long perBlock, char* block,
                   const std::function<bool(long long, std::string_view)>& visit) const;
  // The descriptor, the file at the path opened again first when it was released; FileError 52
  // when the file is not open.
  int descriptor() const;
  // Opens the file at path_ again, as reopen does, into a released RecordFile; it stays released
  // when that fails (FileError).
  void reattach() const;
  // Opened again at its next use by the const reads too: which descriptor reaches the file at the
  // path changes, no record.
  mutable int fd_ = -1;
  mutable bool released_ = false;
  int appendLocks_ = 0;  // release waits while an append's lock is held on the descriptor
  std::size_t recordLength_ = 0;
  std::string path_;
  // The folders a link at path_ had to lead into (openWithin), for reopen; empty for open.
  std::vector<std::string> within_;
  mutable bool onShare_ = false;  // its client may keep pages
  mutable bool readOnly_ = false;  // opened for reading: the file refused writing
  // FileError 70 when the file was opened for reading only.
  void refuseWhereReadOnly() const;
  // Its status asked of the server, since forgetClientPages: what is read under the update lock
  // decides what is written, an append's place among it.
  mutable bool statusFromServer_ = false;
};

}  // namespace platform
