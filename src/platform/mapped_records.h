#pragma once
// Files read through a read-only mapping: a record file for walks that read it whole in an order
// of their own (the sorts), and a whole file for readers that parse a large file once.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/file_replace.h"
#include "platform/record_file.h"

namespace platform {

namespace detail {
// Runs body(context) and returns true; false when body read a page of a file mapping that the file
// no longer backs (another program cut the file meanwhile), body being left where it was. An
// exception of body passes through. Each thread may run one at a time.
bool runMappedRead(void (*body)(void*), void* context);
}  // namespace detail

// Records 1..count of an open record file seen through a read-only mapping of the file: the bytes
// stay in the system's file cache, so the file can be read whole in any order without memory of
// the program's own or a copy into it. Where the file cannot be mapped, or where another program
// cut it while it was mapped, records are read through the file instead, as read() gives them
// (NUL where the file no longer holds them). The file must stay open while this lives.
class MappedRecords {
 public:
  // FileError when the file is not open or a test planned the read to fail.
  MappedRecords(const RecordFile& file, long long count);
  ~MappedRecords();
  MappedRecords(const MappedRecords&) = delete;
  MappedRecords& operator=(const MappedRecords&) = delete;

  // Calls use(i, record) for i = 0..n-1, in order, with record number numbers[i] (1..count), or
  // first + i when numbers is null. use must neither throw nor own memory while it runs: it may be
  // left midway when the file is cut, and is then called again with the same i and the record as
  // read through the file. FileError on a read failure.
  template <class Use>
  void visit(long long first, const long long* numbers, std::size_t n, Use&& use) const {
    volatile std::size_t next = 0;
    if (base_) {
      struct Walk {
        const MappedRecords* self;
        long long first;
        const long long* numbers;
        std::size_t n;
        volatile std::size_t* next;
        Use* use;
      } walk{this, first, numbers, n, &next, &use};
      if (detail::runMappedRead(
              [](void* context) {
                Walk& w = *static_cast<Walk*>(context);
                const std::size_t length = w.self->length_;
                for (std::size_t i = *w.next; i < w.n; ++i) {
                  const long long r = w.numbers ? w.numbers[i] : w.first + static_cast<long long>(i);
                  (*w.use)(
                      i, std::string_view(w.self->base_ + static_cast<std::size_t>(r - 1) * length, length));
                  *w.next = i + 1;
                }
              },
              &walk))
        return;
    }
    std::string record;
    for (std::size_t i = next; i < n; ++i) {
      file_->read(numbers ? numbers[i] : first + static_cast<long long>(i), record);
      use(i, std::string_view(record));
    }
  }

 private:
  const RecordFile* file_;
  const char* base_ = nullptr;
  std::size_t length_ = 0, mapped_ = 0;
};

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
