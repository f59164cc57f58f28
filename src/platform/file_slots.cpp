/*
 * Keeps record files in numbered slots and reopens them lazily. Each successful open stamps its
 * slot with the current generation; the reopen requests merely raise that counter, and at()
 * reopens a slot whose stamp differs or whose descriptor was released.
 */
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
  opened(n);
  return slots_[n];
}

bool FileSlots::openWithin(int n, const std::string& path, std::size_t recordLength,
                           const std::vector<std::string>& folders) {
  check(n);
  slots_[n].close();
  const bool within = slots_[n].openWithin(path, recordLength, folders);
  if (within) opened(n);
  return within;
}

void FileSlots::opened(int n) const {
  openedIn_[n] = generation_;
  // Runs after a reopen too, so the first reads under a server generation don't come from pages
  // the client kept.
  if (serverGeneration_ == generation_) slots_[n].forgetClientPages();
}

bool FileSlots::isCurrent(int n) const {
  return isOpen(n) && openedIn_[n] == generation_;
}

void FileSlots::reopenAtNextUse() const {
  ++generation_;
}

void FileSlots::reopenFromServerAtNextUse() const {
  // From generation 4 both become 5, so a slot stamped 4 reopens and forgets its pages; a later
  // reopenAtNextUse makes 6, ending that.
  serverGeneration_ = ++generation_;
}

void FileSlots::releaseDescriptors() {
  for (auto& slot : slots_) slot.release();
}

RecordFile& FileSlots::current(int n) const {
  check(n);
  RecordFile& slot = slots_[n];
  // A closed slot is returned as it is, still closed.
  if (slot.isOpen() && (openedIn_[n] != generation_ || slot.isReleased())) {
    slot.reopen();
    opened(n);
  }
  return slot;
}

void FileSlots::close(int n) {
  check(n);
  slots_[n].close();
}

void FileSlots::closeAll() {
  for (auto& slot : slots_) slot.close();
}

bool FileSlots::isOpen(int n) const {
  // The range test must precede the indexing: a bad number gives false here, not an exception.
  return n >= 1 && n <= kSlots && slots_[n].isOpen();
}

RecordFile& FileSlots::at(int n) {
  return current(n);
}

const RecordFile& FileSlots::at(int n) const {
  return current(n);
}

}  // namespace platform
