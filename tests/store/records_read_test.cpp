#include "store/records_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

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

// Two changes at once that a digest of weak mixing lets cancel out: the top bits of two words
// 32 bytes apart (a multiplying lane carries a difference upwards only, out of the word), two
// words exchanged, and two neighbouring bytes exchanged (a character's bytes in the wrong order).
TEST(RecordDigest, TellsTwoChangesThatCouldCancelOut) {
  std::string record(3650, '\0');
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<char>('A' + i * 7 % 26);
  const std::uint64_t digest = recordDigest(record, 7);
  const auto tells = [&](std::string changed, const char* what, std::size_t at) {
    ASSERT_NE(changed, record) << what << " at " << at;
    EXPECT_NE(recordDigest(changed, 7), digest) << what << " at " << at;
  };
  for (std::size_t at = 0; at + 40 <= record.size(); at += 8) {
    std::string topBits = record;
    topBits[at + 7] = static_cast<char>(topBits[at + 7] ^ 0x80);
    topBits[at + 39] = static_cast<char>(topBits[at + 39] ^ 0x80);
    tells(topBits, "top bits of two words", at);
    std::string words = record;
    std::swap_ranges(words.begin() + static_cast<std::ptrdiff_t>(at),
                     words.begin() + static_cast<std::ptrdiff_t>(at + 8),
                     words.begin() + static_cast<std::ptrdiff_t>(at + 32));
    tells(words, "two words exchanged", at);
    std::string bytes = record;
    std::swap(bytes[at + 3], bytes[at + 4]);
    tells(bytes, "two bytes exchanged", at);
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
