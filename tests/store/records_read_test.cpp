#include "store/records_read.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace store {
namespace {

// Any one byte changed anywhere in a record, in the words the lanes take and in the tail past
// them, or the same bytes as another record number, gives another digest.
TEST(RecordDigest, TellsEveryChangedByteAndTheRecordNumber) {
  for (const std::size_t length : {std::size_t{1}, std::size_t{31}, std::size_t{37}, std::size_t{3660}}) {
    std::string record(length, '\0');
    for (std::size_t i = 0; i < length; ++i) record[i] = static_cast<char>('A' + i % 26);
    const std::uint64_t digest = recordDigest(record, 7);
    EXPECT_NE(recordDigest(record, 8), digest) << length;
    for (std::size_t i = 0; i < length; ++i)
      for (const unsigned char flip : {0x01, 0x80}) {
        std::string changed = record;
        changed[i] = static_cast<char>(changed[i] ^ flip);
        ASSERT_NE(recordDigest(changed, 7), digest) << "length " << length << ", byte " << i;
      }
  }
}

// A file's records as read: the count of whole records (a torn tail is none) and the sum of their
// digests; the same records in another order are another file.
TEST(RecordsRead, AFileIsItsCountAndTheSumOfItsRecordsDigests) {
  testsupport::TempFolder folder;
  const std::string path = folder.path() + "records.dat";
  const std::string a(100, 'a'), b(100, 'b');
  platform::writeWholeFile(path, a + b + std::string(40, 'c'));
  const RecordsRead read = recordsReadFrom(path, 100);
  EXPECT_EQ(read.count, 2);
  EXPECT_EQ(read.digest, recordDigest(a, 1) + recordDigest(b, 2));
  platform::writeWholeFile(path, b + a);
  EXPECT_NE(recordsReadFrom(path, 100), read);
}

}  // namespace
}  // namespace store
