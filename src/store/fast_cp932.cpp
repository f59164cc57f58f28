/*
 * Converts between CP932 and UTF-8 by table lookup, and splits value-format text without
 * converting it. One Tables object, built on first use and only read afterwards, serves decode and
 * appendQuoted; as soon as either meets a character it does not cover, the whole text goes to the
 * platform routine instead. decodeMember cuts a record member with cleanedBytes before decoding,
 * so padding costs no conversion. RawValueReader does not use the tables; its values, like the
 * result of cleanedBytes, are views that live only as long as the caller's data.
 */
#include "store/fast_cp932.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/cp932.h"
#include "platform/value_file.h"
#include "store/text_routines.h"

namespace store::fastCp932 {
namespace {

// The bytes are held inline, so a table is one flat block without an allocation per character. A
// character of four UTF-8 bytes does not fit and stays at length 0.
struct Utf8 {
  std::uint8_t length = 0;  // 0: not covered, convert through the platform
  char bytes[3] = {};
};

bool isLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Expects one well-formed character of 1 to 3 bytes, which take has checked by size. E3 81 82
// gives 3 << 12 | 1 << 6 | 2 = 0x3042.
std::uint32_t codePoint(const std::string& utf8) {
  const auto b = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(utf8[i]));
  };
  if (utf8.size() == 1) return b(0);
  if (utf8.size() == 2) return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
  return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
}

class Tables {
 public:
  Tables() : doubleByte_(0x10000), encode_(0x10000, 0) {
    // Bytes below 0x80 are left out because decode and appendQuoted copy them as they are, apart
    // from the quote and line ends.
    for (int b = 0x80; b <= 0xFF; ++b)
      if (!isLeadByte(static_cast<unsigned char>(b)))
        take(std::string(1, static_cast<char>(b)), single_[b], b);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
      // Pairs with a trail byte outside this range are not filled; their length of 0 sends the
      // text to the platform.
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        const int code = lead << 8 | trail;
        take(std::string{static_cast<char>(lead), static_cast<char>(trail)}, doubleByte_[code], code);
      }
    }
  }

  const Utf8& single(unsigned char b) const { return single_[b]; }
  const Utf8& doubleByte(unsigned char lead, unsigned char trail) const {
    return doubleByte_[lead << 8 | trail];
  }
  // The CP932 code of a BMP character; 0 when not covered.
  std::uint16_t encode(std::uint32_t cp) const { return cp < encode_.size() ? encode_[cp] : 0; }

 private:
  // Covers the code when it decodes to one character of at most three bytes, and the character
  // when the platform encodes it back to these same bytes.
  void take(const std::string& cp932, Utf8& entry, int code) {
    const std::string utf8 = platform::fromCp932(cp932);
    // EF BF BD is the replacement character U+FFFD. A code that decodes to it stays uncovered, so
    // the platform judges it within the whole text.
    if (utf8.empty() || utf8.size() > 3 || utf8 == "\xEF\xBF\xBD") return;
    const std::uint32_t cp = codePoint(utf8);
    entry.length = static_cast<std::uint8_t>(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) entry.bytes[i] = utf8[i];
    // Several codes can decode to the same character. Only the one the platform itself writes
    // passes this test, so the result does not depend on the order of filling.
    if (platform::toCp932(utf8) == cp932) encode_[cp] = static_cast<std::uint16_t>(code);
  }

  std::array<Utf8, 256> single_{};
  std::vector<Utf8> doubleByte_;
  std::vector<std::uint16_t> encode_;
};

const Tables& tables() {
  // A static local is initialised once, even when threads arrive together; the first conversion
  // pays for filling the tables.
  static const Tables t;
  return t;
}

}  // namespace

void decode(std::string_view cp932, std::string& out) {
  const Tables& t = tables();
  // Each CP932 byte gives at most 3 UTF-8 bytes (a single-byte katakana); short texts, which
  // all record members are, go through a buffer on the stack.
  char small[256];
  std::string large;
  char* dst = small;
  // Up to 85 bytes fit on the stack (85 * 3 = 255); 86 would need 258. The worst case is reserved
  // beforehand, so the loop writes without a bounds check.
  if (cp932.size() * 3 > sizeof small) {
    large.resize(cp932.size() * 3);
    dst = large.data();
  }
  char* const begin = dst;
  for (std::size_t i = 0; i < cp932.size();) {
    const auto b = static_cast<unsigned char>(cp932[i]);
    if (b < 0x80) {
      *dst++ = static_cast<char>(b);
      ++i;
      continue;
    }
    const bool lead = isLeadByte(b);
    const Utf8* e = nullptr;
    // A lead byte at the very end has no partner, so e stays null and the platform decides what
    // becomes of it.
    if (!lead)
      e = &t.single(b);
    else if (i + 1 < cp932.size())
      e = &t.doubleByte(b, static_cast<unsigned char>(cp932[i + 1]));
    if (!e || e->length == 0) {
      // The conversion starts again from the beginning; out has not been written yet, so no
      // half-converted text can remain in it.
      out = platform::fromCp932(cp932);
      return;
    }
    for (std::uint8_t k = 0; k < e->length; ++k) *dst++ = e->bytes[k];
    i += lead ? 2 : 1;
  }
  out.assign(begin, static_cast<std::size_t>(dst - begin));
}

std::string_view cleanedBytes(std::string_view member) {
  // Members are mostly blank padding: skip it eight bytes at a time.
  constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
  const char* p = member.data();
  std::size_t end = member.size();
  // The cut at the NUL comes before the trimming, so blanks standing just before the NUL are
  // removed as well.
  if (const void* nul = std::memchr(p, '\0', end))
    end = static_cast<std::size_t>(static_cast<const char*>(nul) - p);
  std::size_t first = 0;
  auto eightBlanks = [&](std::size_t at) {
    std::uint64_t word;
    // memcpy reads the eight bytes at any alignment; the loops below make sure that many are left
    // before they call this.
    std::memcpy(&word, p + at, sizeof word);
    return word == kBlanks;
  };
  while (end - first >= 8 && eightBlanks(first)) first += 8;
  while (first < end && p[first] == ' ') ++first;
  while (end - first >= 8 && eightBlanks(end - 8)) end -= 8;
  while (end > first && p[end - 1] == ' ') --end;
  return member.substr(first, end - first);
}

void decodeMember(std::string_view memberBytes, std::string& out) {
  const std::string_view text = cleanedBytes(memberBytes);
  if (text.empty())
    out.clear();
  else
    decode(text, out);
}

void appendQuoted(std::string_view utf8, std::string& out) {
  const Tables& t = tables();
  const std::size_t start = out.size();
  // The CP932 form is never longer than the UTF-8 text.
  out.resize(start + utf8.size() + 2);
  char* dst = out.data() + start;
  *dst++ = '"';
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(utf8[i]));
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const std::uint32_t b = byte(i);
    // A quote, CR or LF falls through with code 0 and so reaches the platform writer, which
    // replaces it.
    if (b < 0x80 && b != '"' && b != '\r' && b != '\n') {
      *dst++ = static_cast<char>(b);
      ++i;
      continue;
    }
    std::uint16_t code = 0;
    std::size_t length = 0;
    // Two-byte characters start at C2, since C0 and C1 could only repeat ASCII. A broken sequence
    // or one of four bytes matches neither branch and leaves code at 0.
    if (b >= 0xC2 && b < 0xE0 && i + 1 < utf8.size() && (byte(i + 1) & 0xC0) == 0x80) {
      length = 2;
      code = t.encode((b & 0x1F) << 6 | (byte(i + 1) & 0x3F));
    } else if (b >= 0xE0 && b < 0xF0 && i + 2 < utf8.size() && (byte(i + 1) & 0xC0) == 0x80 &&
               (byte(i + 2) & 0xC0) == 0x80) {
      length = 3;
      code = t.encode((b & 0x0F) << 12 | (byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F));
    }
    if (code == 0) {
      // Quotes, line ends and anything the tables do not cover: as the platform writes it.
      out.resize(start);
      platform::ValueWriter w;
      w.text(utf8);
      out += w.bytes();
      return;
    }
    // A code up to 0xFF is written as one byte: the half-width katakana U+FF71 takes three bytes
    // in UTF-8 and the single byte B1 here.
    if (code > 0xFF) *dst++ = static_cast<char>(code >> 8);
    *dst++ = static_cast<char>(code & 0xFF);
    i += length;
  }
  *dst++ = '"';
  out.resize(static_cast<std::size_t>(dst - out.data()));
}

bool RawValueReader::next(Value& value) {
  // A separator at the very end yields no further empty value: "1,2," gives two values, while
  // "1,,2" gives three with an empty one in the middle.
  if (pos_ >= data_.size()) return false;
  auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
  while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t')) ++pos_;
  if (pos_ < data_.size() && data_[pos_] == '"') {
    const std::size_t start = ++pos_;
    while (pos_ < data_.size() && data_[pos_] != '"' && !isLineEnd(data_[pos_])) ++pos_;
    value = {true, data_.substr(start, pos_ - start)};
    // Anything between the closing quote and the next separator is skipped. A quoted text without
    // a closing quote ends at the line end.
    if (pos_ < data_.size() && data_[pos_] == '"') ++pos_;
    while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) ++pos_;
  } else {
    const std::size_t start = pos_;
    while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) ++pos_;
    std::string_view raw = data_.substr(start, pos_ - start);
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) raw.remove_suffix(1);
    value = {false, raw};
  }
  if (pos_ < data_.size()) {
    if (data_[pos_] == ',') {
      ++pos_;
    } else if (data_[pos_] == '\r') {
      ++pos_;
      // CR and LF together count as one separator; taken singly they would produce an extra empty
      // value.
      if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    } else if (data_[pos_] == '\n') {
      ++pos_;
    }
  }
  return true;
}

}  // namespace store::fastCp932
