#include "platform/file_slots.h"

#include <stdexcept>
#include <string>

namespace platform {
namespace {
void check(int n) {
  if (n < 1 || n > FileSlots::kSlots) throw std::out_of_range("file number " + std::to_string(n));
}
}  // namespace

RecordFile& FileSlots::open(int n, const std::string& path, std::size_t recordLength) {
  check(n);
  slots_[n].close();
  slots_[n].open(path, recordLength);
  return slots_[n];
}

bool FileSlots::openWithin(int n, const std::string& path, std::size_t recordLength,
                           const std::vector<std::string>& folders) {
  check(n);
  slots_[n].close();
  return slots_[n].openWithin(path, recordLength, folders);
}

void FileSlots::close(int n) {
  check(n);
  slots_[n].close();
}

void FileSlots::closeAll() {
  for (auto& slot : slots_) slot.close();
}

bool FileSlots::isOpen(int n) const {
  return n >= 1 && n <= kSlots && slots_[n].isOpen();
}

RecordFile& FileSlots::at(int n) {
  check(n);
  return slots_[n];
}

const RecordFile& FileSlots::at(int n) const {
  check(n);
  return slots_[n];
}

}  // namespace platform
