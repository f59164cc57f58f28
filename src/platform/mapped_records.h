#pragma once
// A whole file read through a read-only mapping, for readers that parse a large file once.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/file_replace.h"
#include "platform/files.h"

namespace platform {

namespace detail {
// Runs body(context) and returns true; false when body read a page of a file mapping that the file
// no longer backs (another program cut the file meanwhile), body being left where it was. An
// exception of body passes through. Each thread may run one at a time.
bool runMappedRead(void (*body)(void*), void* context);
}  // namespace detail

// A whole file seen through a read-only mapping, filled at once from the system's file cache: a
// large file is parsed without a copy of it in the program's memory, which would cost more than
// the parse. A file that cannot be mapped is read into memory instead.
class MappedFile {
 public:
  // FileError when the file cannot be opened or read, is no ordinary file, or is larger than
  // kMaxWholeFileBytes.
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // The file as opened, whatever its name stands for meanwhile.
  const FileStamp& stamp() const { return stamp_; }
  std::size_t size() const { return size_; }

  // Calls read(bytes) with the file's bytes and returns true; false when read met a page that the
  // file no longer backs (another program cut it meanwhile), read being left where it was. Threads
  // may read side by side. read must not own memory while it runs (no destructor runs when it is
  // left midway); the bytes must not be kept past it.
  template <class Read>
  bool read(Read&& read) const {
    if (!base_) {
      read(std::string_view(copy_));
      return true;
    }
    struct Call {
      const MappedFile* self;
      std::remove_reference_t<Read>* read;
    } call{this, &read};
    return detail::runMappedRead(
        [](void* context) {
          Call& c = *static_cast<Call*>(context);
          (*c.read)(std::string_view(c.self->base_, c.self->size_));
        },
        &call);
  }

 private:
  const char* base_ = nullptr;
  std::size_t size_ = 0;
  std::string copy_;  // where the file could not be mapped
  FileStamp stamp_;
};

}  // namespace platform
