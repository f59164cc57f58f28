#pragma once
// The numbered file slots 1..6 under which the system opens its record files. Opening under a
// number first closes what that number holds, so two files sharing a number close each other.
#include <array>
#include <cstddef>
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
  bool openWithin(int n, const std::string& path, std::size_t recordLength, const std::vector<std::string>& folders);
  void close(int n);
  void closeAll();
  bool isOpen(int n) const;
  RecordFile& at(int n);  // std::out_of_range for a number outside 1..6
  const RecordFile& at(int n) const;

 private:
  std::array<RecordFile, kSlots + 1> slots_;
};

}  // namespace platform
