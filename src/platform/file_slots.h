#pragma once
// The numbered file slots 1..6 under which the system opens its record files. Opening under a
// number first closes what that number holds, so two files sharing a number close each other.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/record_file.h"

namespace platform {

class FileSlots {
 public:
  static constexpr int kSlots = 6;
  // Closes slot n, then opens path there. FileError when it cannot be opened (slot n stays closed).
  RecordFile& open(int n, const std::string& path, std::size_t recordLength);
  // Closes slot n, then opens path there as RecordFile::openWithin does: false, slot n closed, for a
  // link leading out of folders.
  bool openWithin(int n, const std::string& path, std::size_t recordLength,
                  const std::vector<std::string>& folders);
  void close(int n);
  void closeAll();
  bool isOpen(int n) const;
  // Slot n, opened again at its path (RecordFile::reopen) when it was opened before the last of
  // the calls below: FileError when its file is gone (the slot is then closed).
  // std::out_of_range for a number outside 1..6.
  RecordFile& at(int n);
  const RecordFile& at(int n) const;
  // Whether slot n was opened since the last of the calls below, so that at(n) keeps it.
  bool isCurrent(int n) const;

  // A new user event: every slot is opened again at its next use. A share's client may answer for
  // an open file by its name, so no descriptor is trusted to be the file at its path across
  // events; an open is the check (close-to-open).
  void reopenAtNextUse() const;
  // A user event ended, or a box is to wait for the user: every slot closes its descriptor and
  // stays open as it was (isOpen, path, record length), opened again at its path at its next use.
  // A share with Windows' sharing rules refuses another PC's rename over a file, or its removal,
  // while a descriptor of it is open here; and the next event opens every slot again anyway.
  void releaseDescriptors();
  // The update lock taken: the same, and the reads that follow ask for the server's bytes, since
  // what is read under the lock decides what is written.
  void reopenFromServerAtNextUse() const;

 private:
  RecordFile& current(int n) const;
  void opened(int n) const;
  // Reopened lazily by the const reads too: a reopen changes no record, only which descriptor
  // reaches the file now at the path.
  mutable std::array<RecordFile, kSlots + 1> slots_;
  mutable std::array<std::uint64_t, kSlots + 1> openedIn_{};
  mutable std::uint64_t generation_ = 1;
  mutable std::uint64_t serverGeneration_ = 0;  // the generation from which reads go to the server
};

}  // namespace platform
