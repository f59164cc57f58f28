#pragma once
// Records of a record file as another PC, or the test itself, reads and writes them: straight
// through a file of its own, outside the program under test.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/record_file.h"

namespace testsupport {

// Record n of the record file at path, as its bytes are now.
inline std::string recordAt(const std::string& path, std::size_t length, long long n) {
  platform::RecordFile f;
  f.open(path, length);
  std::string bytes;
  f.read(n, bytes);
  return bytes;
}

// Record n of the record file at path written again as change makes it from its bytes now.
inline void rewriteRecord(const std::string& path, std::size_t length, long long n,
                          const std::function<void(std::string&)>& change) {
  platform::RecordFile f;
  f.open(path, length);
  std::string bytes;
  f.read(n, bytes);
  change(bytes);
  f.write(n, bytes);
}

}  // namespace testsupport
