#include "platform/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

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

// The reserved character that stands for an unknown byte.
std::string unknownByte(unsigned char b) {
  const char32_t code = kUnknownByteBase + b;
  return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

// iconv on its own, as the reference for the tables: a byte it stops at decodes to its reserved
// character and the next byte is read again; a character it cannot encode becomes "?", a reserved
// one its byte (valid UTF-8 only).
std::string iconvReference(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  std::string out;
  const bool decoding = std::string_view(from) == "CP932";
  while (!in.empty()) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[4096];
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char* dst = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, dst);
    in.remove_prefix(in.size() - left);
    if (r != static_cast<std::size_t>(-1)) break;
    if (decoding) {
      out += unknownByte(static_cast<unsigned char>(in[0]));
      in.remove_prefix(1);
    } else {
      const auto b = static_cast<unsigned char>(in[0]);
      bool reserved = false;
      for (int u = 0x80; u <= 0xFF && !reserved; ++u)
        if (in.substr(0, 3) == unknownByte(static_cast<unsigned char>(u))) {
          out += static_cast<char>(u);
          reserved = true;
        }
      if (!reserved) out += '?';
      in.remove_prefix(b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4);
    }
  }
  iconv_close(cd);
  return out;
}
std::string iconvFrom(std::string_view cp932) {
  return iconvReference("UTF-8", "CP932", cp932);
}
std::string iconvTo(std::string_view utf8) {
  return iconvReference("CP932", "UTF-8", utf8);
}

// Every one- and two-byte sequence, alone and between other characters, decodes as iconv decodes
// it, and what it decodes to encodes as iconv encodes it.
TEST(Cp932, EveryCodeConvertsAsIconvDoes) {
  std::vector<std::string> wrong;
  auto check = [&](const std::string& bytes) {
    for (const std::string& text : {bytes, "A" + bytes + "\x95\xDB"}) {
      const std::string utf8 = iconvFrom(text);
      std::string reused = "longer text already in the buffer";
      fromCp932(text, reused);
      if (fromCp932(text) != utf8 || reused != utf8) wrong.push_back("from " + text);
      if (toCp932(utf8) != iconvTo(utf8)) wrong.push_back("to " + utf8);
    }
  };
  for (int b = 0; b <= 0xFF; ++b) check(std::string(1, static_cast<char>(b)));
  for (int lead = 0x81; lead <= 0xFC; ++lead)
    for (int trail = 0; trail <= 0xFF; ++trail)
      check(std::string{static_cast<char>(lead), static_cast<char>(trail)});
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " differ, first: " << wrong.front();
}

TEST(Cp932, TextsConvertAsIconvDoes) {
  std::string longText;
  for (int i = 0; i < 100; ++i) longText += "保全ｱ~";
  const std::string texts[] = {
      "",      "ABC 123",  "第一工場", "ｶﾀｶﾅ", "①②Ⅲ㈱", "髙﨑", "～−¢",
      "a\\b~", "引用\"符", "改\r\n行", "😀絵",  "Ω€",    "é漢",  longText + "😀",
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t);
    const std::string cp = iconvTo(t);
    EXPECT_EQ(cp932Length(t), cp.size());
    std::string appended = "x";
    if (cp.find('?') != std::string::npos) {  // iconv replaced a character: refused instead
      EXPECT_THROW(toCp932(t), NotInCodePage);
      EXPECT_THROW(appendCp932(t, appended), NotInCodePage);
      EXPECT_EQ(appended, "x");
      continue;
    }
    EXPECT_EQ(toCp932(t), cp);
    appendCp932(t, appended);
    EXPECT_EQ(appended, "x" + cp);
    EXPECT_EQ(fromCp932(cp), iconvFrom(cp));
  }
  const std::string broken[] = {
      "\x82", "A\x82", "\x82\x20", "\x85\x40", "\xFD\xFE\xFF", "\x80\xA0", toCp932(longText) + "\x82"};
  for (const auto& b : broken) {
    EXPECT_EQ(fromCp932(b), iconvFrom(b));
    EXPECT_EQ(toCp932(fromCp932(b)), b) << "unknown bytes come back as they were";
  }
}

// Bytes that are no CP932 (a record or settings file written by another tool) survive a read
// and a write unchanged, whatever follows them: every byte that starts no character, alone, at
// the end of a text and before every byte that does not complete it.
TEST(Cp932, UnknownBytesComeBackAsTheyWere) {
  std::vector<std::string> lost;
  auto check = [&](const std::string& bytes) {
    const std::string utf8 = fromCp932(bytes);
    if (utf8.find("\xEF\xBF\xBD") != std::string::npos || toCp932(utf8) != bytes) lost.push_back(bytes);
    std::string appended;
    appendCp932(utf8, appended);
    if (appended != bytes || cp932Length(utf8) != bytes.size()) lost.push_back("appended " + bytes);
  };
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string one(1, static_cast<char>(b));
    if (iconvFrom(one) != unknownByte(static_cast<unsigned char>(b))) continue;  // a character
    check(one);
    check("\x95\xDB" + one);
    for (int next = 0; next <= 0xFF; ++next)
      if (iconvFrom(one + static_cast<char>(next)).starts_with(unknownByte(static_cast<unsigned char>(b))))
        check("\x95\xDB" + one + static_cast<char>(next) + "\r\n");
  }
  EXPECT_TRUE(lost.empty()) << lost.size() << " changed, first: " << lost.front();
  EXPECT_EQ(fromCp932("\x80"), "\xEF\x9E\x80");    // U+F780
  EXPECT_EQ(fromCp932("a\xFF"), "a\xEF\x9F\xBF");  // U+F7FF
}

TEST(Cp932, UnknownBytesAreToldApartFromEveryCharacter) {
  // iconv as the reference: a text holds an unknown byte when iconv stopped at one of its bytes.
  auto iconvStopped = [](const std::string& bytes) {
    const std::string utf8 = iconvFrom(bytes);
    for (int b = 0x80; b <= 0xFF; ++b)
      if (utf8.find(unknownByte(static_cast<unsigned char>(b))) != std::string::npos) return true;
    return false;
  };
  std::vector<std::string> wrong;
  for (int b = 0x20; b <= 0xFF; ++b) {
    const std::string one(1, static_cast<char>(b));
    if (holdsUnknownBytes(fromCp932(one)) != iconvStopped(one)) wrong.push_back(one);
    for (int next = 0x40; next <= 0xFC; ++next) {
      const std::string two = one + static_cast<char>(next);
      if (holdsUnknownBytes(fromCp932(two)) != iconvStopped(two)) wrong.push_back(two);
    }
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong";
  EXPECT_TRUE(holdsUnknownBytes(fromCp932("\x91\xE6\xFD")));
  EXPECT_FALSE(holdsUnknownBytes("第一工場"));
}

TEST(Cp932, DecodingIntoABufferMayReadFromIt) {
  std::string buffer = "\x95\xDB\x91\x53 AB";
  fromCp932(buffer, buffer);
  EXPECT_EQ(buffer, "保全 AB");
  const std::string utf8 = buffer;
  fromCp932(std::string_view(buffer).substr(1, 5), buffer);
  EXPECT_EQ(buffer, iconvFrom(utf8.substr(1, 5)));
}

TEST(Cp932, RoundTripsAsWindowsDoes) {
  for (const auto& c : kRoundTrips) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(toCp932(c.utf8), c.cp932);
    EXPECT_EQ(fromCp932(c.cp932), c.utf8);
    EXPECT_EQ(cp932Length(c.utf8), c.cp932.size());
  }
}

// No text is ever stored with a character replaced: every conversion for a file refuses a text
// with a character CP932 has no code for, as fitsCp932 tells beforehand.
TEST(Cp932, UnmappableCharactersAreRefusedNeverReplaced) {
  const std::string refused[] = {
      "a😀b",
      "é漢",
      "한국어",
      "emoji😀語",
      "\xEF\xBF\xBD",
      "tag\xF3\xA0\x81\x81",  // U+E0041, for which iconv writes nothing at all
      "a\xE3"
      "b",  // bytes that are no UTF-8
      "a\xFF",
      "\xF4\x90\x80\x80",  // beyond Unicode
  };
  for (const std::string& t : refused) {
    SCOPED_TRACE(t);
    EXPECT_FALSE(fitsCp932(t));
    EXPECT_EQ(cp932IfFits(t), std::nullopt);
    try {
      toCp932(t);
      ADD_FAILURE() << "converted";
    } catch (const FileError& e) {
      EXPECT_EQ(e.number(), NotInCodePage::kNumber);
    }
    std::string out = "kept";
    EXPECT_THROW(appendCp932(t, out), NotInCodePage);
    EXPECT_EQ(out, "kept");
    EXPECT_THROW(fixedField(t, 28), NotInCodePage);
  }
  // Measured all the same, a character it cannot hold as one byte, never cut in the middle.
  EXPECT_EQ(cp932Length("a😀b"), 3u);
  EXPECT_EQ(cutToCp932Bytes("a😀b", 2), "a😀");
  // The wave dash and the minus sign an input method gives are the characters CP932 holds.
  const std::string kept[] = {"〜", "−", "?", "a?b", "￢"};
  for (const std::string& t : kept) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(fitsCp932(t));
    EXPECT_EQ(cp932IfFits(t), toCp932(t));
  }
  EXPECT_EQ(toCp932("〜"), "\x81\x60");
}

TEST(Cp932, DecodingIsTolerantAndKeepsTheRest) {
  struct Case {
    std::string cp932;
    std::string utf8;
  } cases[] = {
      {"AB\x82", "AB" + unknownByte(0x82)},  // lone lead byte at the end
      {"\x82"
       "AB",
       unknownByte(0x82) + "AB"},                        // lead byte with a bad trail
      {"\x95\xDB\x82", "保" + unknownByte(0x82)},        // field cut after a lead byte
      {std::string("a\0b", 3), std::string("a\0b", 3)},  // NULs kept
      {"\xFF\x95\xDB", unknownByte(0xFF) + "保"},        // undefined single byte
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
}

}  // namespace
}  // namespace platform
