#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"
#include "store/history_record.h"
#include "store/text_routines.h"

namespace store {
namespace {

// The walks cut and trim members eight bytes at a time: every layout of blanks, NUL and text
// around those eight-byte steps gives what the plain byte-by-byte cut gives.
TEST(RecordMember, CleanedBytesAsTheByteByByteCut) {
  const std::string texts[] = {"", "A", "\x95\xDB\x91\x53", "a b", std::string("x\0y", 3)};
  for (std::size_t width : {0u, 1u, 7u, 8u, 9u, 16u, 17u, 28u, 60u})
    for (std::size_t lead = 0; lead <= 17; ++lead)
      for (const auto& text : texts)
        for (std::size_t nulAt : {std::string::npos, std::size_t{0}, std::size_t{5}, std::size_t{20}}) {
          std::string member = std::string(lead, ' ') + text;
          member.resize(width, ' ');
          if (nulAt < member.size()) member[nulAt] = '\0';
          SCOPED_TRACE(::testing::Message() << width << "/" << lead << "/" << nulAt);
          EXPECT_EQ(cleanedBytes(member), cutAtNulAndTrim(member));
        }
}

TEST(RecordMember, DecodesIntoTheCallersBuffer) {
  struct Case {
    std::string member;
    std::string text;
  } cases[] = {
      {"  \x8D\x48\x8F\xEA  " + std::string("\0\0xyz", 5), "工場"},
      {std::string(28, ' '), ""},
      {std::string("A\0B", 3), "A"},
      {"\x95\xDB\x82   ", "保\xEF\x9E\x82"},  // cut after a lead byte: the byte kept as U+F782
  };
  std::string out = "left from the member before";
  for (const auto& c : cases) {
    decodeMember(c.member, out);
    EXPECT_EQ(out, c.text);
    EXPECT_EQ(memberText(c.member), c.text);
  }
}

}  // namespace
}  // namespace store
