/*
 * Compares the fast CP932 routines with the slower platform and record functions they stand in
 * for, using those as the reference instead of fixed expected bytes. Valid text, damaged bytes and
 * fixed-length members are each covered.
 */
#include "store/fast_cp932.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "platform/value_file.h"
#include "store/history_record.h"

namespace store {
namespace {

// The fast conversion must give exactly what the platform gives, including for bytes and
// characters outside CP932.
TEST(FastCp932Test, SameResultsAsThePlatform) {
  const std::string texts[] = {
      "",     "ABC 123", "第一工場", "ｶﾀｶﾅ",     "①②Ⅲ㈱", "髙﨑",
      "～−¢", "a\\b~",   "引用\"符", "改\r\n行", "😀絵",   "Ω€",
  };
  for (const auto& t : texts) {
    const std::string cp = platform::toCp932(t);
    std::string decoded;
    fastCp932::decode(cp, decoded);
    EXPECT_EQ(decoded, platform::fromCp932(cp)) << t;

    // The leading "x" shows that the quoted text is appended and existing content survives.
    std::string quoted = "x";
    fastCp932::appendQuoted(t, quoted);
    platform::ValueWriter w;
    w.text(t);
    EXPECT_EQ(quoted, "x" + w.bytes()) << t;
  }
  const std::string broken[] = {"\x82", "A\x82", "\x82\x20", "\x85\x40", "\xFD\xFE\xFF", "\x80\xA0"};
  for (const auto& b : broken) {
    std::string decoded;
    fastCp932::decode(b, decoded);
    EXPECT_EQ(decoded, platform::fromCp932(b));
  }
  // Lengths are given explicitly because a plain literal would end at its first NUL; the 14 also
  // cuts off the final z.
  for (const std::string& member :
       {std::string("  工場  \0\0xyz", 14), std::string(28, ' '), std::string("A\0B", 3)}) {
    std::string decoded;
    fastCp932::decodeMember(member, decoded);
    EXPECT_EQ(decoded, memberText(member));
  }
}

}  // namespace
}  // namespace store
