#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

struct RoundTrip {
  const char* utf8;
  std::string cp932;
};

// What Windows code page 932 holds for these characters, byte for byte.
const RoundTrip kRoundTrips[] = {
    {"abc 123", "abc 123"},
    {"\\", "\x5C"},                                    // backslash, not the yen sign
    {"~", "\x7E"},                                     // tilde, not the overline
    {"保全履歴", "\x95\xDB\x91\x53\x97\x9A\x97\xF0"},  // trail byte 0x53 and 0x5C-free
    {"表", "\x95\x5C"},                                // trail byte 0x5C
    {"ｱｲｳｴｵﾞﾟ", "\xB1\xB2\xB3\xB4\xB5\xDE\xDF"},       // half-width katakana, one byte each
    {"～", "\x81\x60"},                                // U+FF5E, as Windows writes it
    {"－", "\x81\x7C"},                                // U+FF0D
    {"①⑳", "\x87\x40\x87\x53"},                        // NEC row 13
    {"㈱№", "\x87\x8A\x87\x82"},                       // NEC row 13
    {"ⅰ", "\xFA\x40"},                                 // IBM extension
    {"髙", "\xFB\xFC"},                                // IBM extension, trail 0xFC
    {"　", "\x81\x40"},                                // full-width blank
    {"＂％", "\xFA\x57\x81\x93"},                      // U+FF02 is an IBM extension
    {"", ""},
};

TEST(Cp932, RoundTripsAsWindowsDoes) {
  for (const auto& c : kRoundTrips) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(toCp932(c.utf8), c.cp932);
    EXPECT_EQ(fromCp932(c.cp932), c.utf8);
    EXPECT_EQ(cp932Length(c.utf8), c.cp932.size());
  }
}

TEST(Cp932, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(toCp932("a😀b"), "a?b");
  EXPECT_EQ(toCp932("é漢"), "?\x8A\xBF");
  EXPECT_EQ(cp932Length("a😀b"), 3u);
  // Bytes that are not UTF-8 at all, without swallowing the character after them.
  EXPECT_EQ(toCp932("a\xE3"
                    "b"),
            "a?b");
  EXPECT_EQ(toCp932("a\xFF"), "a?");
}

TEST(Cp932, DecodingIsTolerantAndKeepsTheRest) {
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    std::string cp932;
    std::string utf8;
  } cases[] = {
      {"AB\x82", "AB" + replacement},  // lone lead byte at the end
      {"\x82"
       "AB",
       replacement + "AB"},                              // lead byte with a bad trail
      {"\x95\xDB\x82", "保" + replacement},              // field cut after a lead byte
      {std::string("a\0b", 3), std::string("a\0b", 3)},  // NULs kept
      {"\xFF\x95\xDB", replacement + "保"},              // undefined single byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(fromCp932(c.cp932), c.utf8);
  }
}

TEST(Cp932, CutKeepsWholeCharactersOnly) {
  // 29 bytes: one ASCII letter then 14 double-byte characters.
  const std::string text = "A保全履歴保全履歴保全履歴保全";
  ASSERT_EQ(cp932Length(text), 29u);
  EXPECT_EQ(cutToCp932Bytes(text, 28), "A保全履歴保全履歴保全履歴保");
  EXPECT_EQ(cp932Length(cutToCp932Bytes(text, 28)), 27u);

  std::string field = fixedField(text, 28);
  ASSERT_EQ(field.size(), 28u);
  EXPECT_EQ(field.substr(0, 27), toCp932("A保全履歴保全履歴保全履歴保"));
  EXPECT_EQ(field[27], ' ');

  EXPECT_EQ(cutToCp932Bytes("ｱｲｳ保", 4), "ｱｲｳ");
  EXPECT_EQ(cutToCp932Bytes("ｱｲｳ保", 5), "ｱｲｳ保");
  EXPECT_EQ(cutToCp932Bytes("abc", 10), "abc");
  EXPECT_EQ(cutToCp932Bytes("保", 1), "");
}

TEST(Cp932, FixedFieldPadsWithBlanks) {
  EXPECT_EQ(fixedField("ab", 5), "ab   ");
  EXPECT_EQ(fixedField("", 3), "   ");
  EXPECT_EQ(fixedField("保全", 4), "\x95\xDB\x91\x53");
  EXPECT_EQ(fixedField("abcdef", 4), "abcd");
  EXPECT_EQ(fixedField("a😀", 3), "a? ");
}

}  // namespace
}  // namespace platform
