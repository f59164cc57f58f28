#include "store/records_read.h"

#include <algorithm>

#include "platform/digest.h"
#include "platform/record_file.h"
#include "platform/record_parts.h"

namespace store {

std::uint64_t recordDigest(std::string_view bytes, long long n) {
  return platform::digestOf(bytes, static_cast<std::uint64_t>(n));
}

RecordsRead recordsReadFrom(const std::string& path, std::size_t recordLength) {
  platform::RecordFile file;
  file.open(path, recordLength);
  // What a writer compares with: the server's count and bytes, not those a share's client kept.
  file.forgetClientPages();
  const long long count = file.count();
  const int parts = platform::partsFor(count);
  RecordsDigest digest;
  platform::walkInParts(1, count, parts, [&](int, long long from, long long to) {
    RecordsDigest::Part part(digest);
    file.forEach(from, to, [&](long long n, std::string_view record) {
      part.add(record, n);
      return true;
    });
  });
  return {count, digest.value()};
}

}  // namespace store
