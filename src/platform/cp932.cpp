#include "platform/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/cp932_table.h"

namespace platform {
namespace {

// One converter per direction and thread: opening one costs far more than a short field.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert CP932");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can. Returns 0 when all input is consumed, else the errno that
  // stopped it (EILSEQ or EINVAL) with in/inLeft at the offending bytes.
  int convert(const char*& in, std::size_t& inLeft, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[1024];
    while (inLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      std::size_t r = iconv(cd_, const_cast<char**>(&in), &inLeft, &dst, &dstLeft);
      out.append(buffer, dst);
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) return errno;
    }
    return 0;
  }

 private:
  iconv_t cd_;
};

Converter& encoder() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}
Converter& decoder() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}

// Length of the UTF-8 character at the start of text: its lead byte and the continuation bytes
// that follow (at most as many as the lead byte announces), so a broken sequence never swallows
// the next character.
std::size_t utf8Length(std::string_view text) {
  unsigned char b = static_cast<unsigned char>(text[0]);
  std::size_t want = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 1;
  std::size_t len = 1;
  while (len < want && len < text.size() && (static_cast<unsigned char>(text[len]) & 0xC0) == 0x80) ++len;
  return len;
}

bool isLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The byte length of the longest whole-character prefix of CP932 bytes within maxBytes.
std::size_t wholeCharPrefix(std::string_view cp932, std::size_t maxBytes) {
  std::size_t pos = 0;
  while (pos < cp932.size()) {
    std::size_t len = isLeadByte(static_cast<unsigned char>(cp932[pos])) ? 2 : 1;
    if (pos + len > maxBytes) break;
    pos += len;
  }
  return pos < cp932.size() ? pos : cp932.size();
}

// The reserved character of an unknown byte, in UTF-8.
void appendUnknownByte(unsigned char b, std::string& out) {
  const char32_t code = kUnknownByteBase + b;
  out += static_cast<char>(0xE0 | (code >> 12));
  out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (code & 0x3F));
}

// The byte whose reserved character starts utf8, or -1.
int unknownByteAt(std::string_view utf8) {
  if (utf8.size() < 3 || utf8Length(utf8) != 3) return -1;
  const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
  const char32_t code = (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
  return code >= kUnknownByteBase && code <= kUnknownByteBase + 0xFF
             ? static_cast<int>(code - kUnknownByteBase)
             : -1;
}

// One character (as utf8Length cuts it) through iconv alone; false when iconv has no code for it,
// writes nothing for it (a tag character), or it is no UTF-8 at all. A reserved character of
// an unknown byte is that byte again.
bool iconvAppendCharacter(std::string_view character, std::string& out) {
  if (const int b = unknownByteAt(character); b >= 0 && character.size() == 3) {
    out += static_cast<char>(b);
    return true;
  }
  const std::size_t start = out.size();
  const char* in = character.data();
  std::size_t left = character.size();
  if (encoder().convert(in, left, out) == 0 && out.size() > start) return true;
  out.resize(start);
  return false;
}

std::string iconvFromCp932(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() + cp932.size() / 2);
  const char* in = cp932.data();
  std::size_t left = cp932.size();
  while (left > 0) {
    if (decoder().convert(in, left, out) == 0) break;
    // A byte that starts no CP932 character (or a lead byte left alone at the end) becomes its
    // reserved character; the byte after it is read again, so nothing that follows is lost.
    appendUnknownByte(static_cast<unsigned char>(*in), out);
    ++in;
    --left;
  }
  return out;
}

struct Utf8 {
  std::uint8_t length = 0;  // 0: not covered, convert through iconv
  char bytes[3] = {};
};

std::uint32_t codePoint(std::string_view utf8) {
  const auto b = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(utf8[i]));
  };
  if (utf8.size() == 1) return b(0);
  if (utf8.size() == 2) return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
  return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
}

// Every CP932 code and the BMP character it stands for, filled once from iconv.
class Tables {
 public:
  Tables() : doubleByte_(0x10000), encode_(0x10000, 0) {
    for (int b = 0; b < 0x80; ++b) {
      const std::string one(1, static_cast<char>(b));
      std::string back;
      iconvAppendCharacter(one, back);
      if (iconvFromCp932(one) != one || back != one) asciiIsItself_ = false;
    }
    for (int b = 0x80; b <= 0xFF; ++b)
      if (!isLeadByte(static_cast<unsigned char>(b)))
        take(std::string(1, static_cast<char>(b)), single_[b], b);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        const int code = lead << 8 | trail;
        take(std::string{static_cast<char>(lead), static_cast<char>(trail)}, doubleByte_[code], code);
      }
    }
    // A lone lead byte is never a table entry of its own, but its reserved character is.
    for (int b = 0x80; b <= 0xFF; ++b) encode_[kUnknownByteBase + b] = static_cast<std::uint16_t>(b);
  }

  // Whether bytes below 0x80 and the characters U+0000..U+007F are each other (else every
  // conversion goes through iconv).
  bool asciiIsItself() const { return asciiIsItself_; }
  // Indexed by the byte, and by lead << 8 | trail.
  const Utf8* single() const { return single_.data(); }
  const Utf8* doubleByte() const { return doubleByte_.data(); }

  // Indexed by the code point; 0 where not covered.
  const std::uint16_t* encode() const { return encode_.data(); }

 private:
  // Covers the code when iconv decodes it to exactly one character of at most three bytes, and
  // the character when iconv encodes it back to these same bytes.
  void take(const std::string& cp932, Utf8& entry, int code) {
    const std::string utf8 = iconvFromCp932(cp932);
    if (utf8.empty() || utf8.size() > 3 || utf8Length(utf8) != utf8.size()) return;
    entry.length = static_cast<std::uint8_t>(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) entry.bytes[i] = utf8[i];
    std::string back;
    iconvAppendCharacter(utf8, back);
    if (back == cp932) encode_[codePoint(utf8)] = static_cast<std::uint16_t>(code);
  }

  bool asciiIsItself_ = true;
  std::array<Utf8, 256> single_{};
  std::vector<Utf8> doubleByte_;
  std::vector<std::uint16_t> encode_;
};

const Tables& tables() {
  static const Tables t;
  return t;
}

enum class Unmapped { Refuse, Question };

// Appends the CP932 form of utf8. At a character CP932 has no code for (or bytes that are no
// UTF-8) it either refuses, returning false with out as it was, or writes "?" for it and goes on.
bool encode(std::string_view utf8, std::string& out, Unmapped unmapped) {
  const std::size_t start = out.size();
  const std::uint16_t* table = cp932Table::encodeTable();
  if (table) {
    out.resize(start + utf8.size());
    if (char* end =
            cp932Table::encode(table, utf8, out.data() + start, [](unsigned char) { return false; })) {
      out.resize(static_cast<std::size_t>(end - out.data()));
      return true;
    }
    out.resize(start);
  }
  // A character the table does not cover: character by character, iconv for those.
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::string_view character = utf8.substr(pos, utf8Length(utf8.substr(pos)));
    pos += character.size();
    if (table) {
      if (static_cast<unsigned char>(character[0]) < 0x80) {
        out += character[0];
        continue;
      }
      std::size_t length = 0;
      if (const std::uint16_t code = cp932Table::encodeAt(table, character, 0, length);
          code != 0 && length == character.size()) {
        if (code > 0xFF) out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
        continue;
      }
    }
    if (iconvAppendCharacter(character, out)) continue;
    if (unmapped == Unmapped::Refuse) {
      out.resize(start);
      return false;
    }
    out += '?';
  }
  return true;
}

// The CP932 length of one character as utf8Length cuts it; one for a character CP932 has no
// code for.
std::size_t cp932Width(std::string_view character) {
  std::string bytes;
  encode(character, bytes, Unmapped::Question);
  return bytes.size();
}

}  // namespace

NotInCodePage::NotInCodePage(std::string_view utf8)
    : FileError(kNumber, "a character of the text has no code in CP932: " + std::string(utf8)) {}

const std::uint16_t* cp932Table::encodeTable() {
  const Tables& t = tables();
  return t.asciiIsItself() ? t.encode() : nullptr;
}

void appendCp932(std::string_view utf8, std::string& out) {
  if (!encode(utf8, out, Unmapped::Refuse)) throw NotInCodePage(utf8);
}

std::optional<std::string> cp932IfFits(std::string_view utf8) {
  std::string out;
  if (!encode(utf8, out, Unmapped::Refuse)) return std::nullopt;
  return out;
}

std::string toCp932(std::string_view utf8) {
  std::string out;
  appendCp932(utf8, out);
  return out;
}

std::size_t fromCp932Into(std::string_view cp932, char* const out) {
  const Tables& t = tables();
  const auto throughIconv = [&] {
    const std::string text = iconvFromCp932(cp932);
    const std::size_t n = std::min(text.size(), cp932.size() * 3);
    std::memcpy(out, text.data(), n);
    return n;
  };
  if (!t.asciiIsItself()) return throughIconv();
  char* dst = out;
  // In locals, so that the stores through dst do not make them be read again.
  const Utf8* const single = t.single();
  const Utf8* const doubleByte = t.doubleByte();
  for (std::size_t i = 0; i < cp932.size();) {
    const auto b = static_cast<unsigned char>(cp932[i]);
    if (b < 0x80) {
      *dst++ = static_cast<char>(b);
      ++i;
      continue;
    }
    const bool lead = isLeadByte(b);
    const Utf8* e = nullptr;
    if (!lead)
      e = &single[b];
    else if (i + 1 < cp932.size())
      e = &doubleByte[b << 8 | static_cast<unsigned char>(cp932[i + 1])];
    // A byte or code not covered: the whole text through iconv, with its replacements.
    if (!e || e->length == 0) return throughIconv();
    // Three bytes always fit: the room holds three per byte read.
    std::memcpy(dst, e->bytes, sizeof e->bytes);
    dst += e->length;
    i += lead ? 2 : 1;
  }
  return static_cast<std::size_t>(dst - out);
}

void fromCp932(std::string_view cp932, std::string& out) {
  // Short texts, which all record fields are, go through a buffer on the stack. cp932 may point
  // into out.
  char small[256];
  if (cp932.size() * 3 <= sizeof small) {
    out.assign(small, fromCp932Into(cp932, small));
    return;
  }
  std::string large(cp932.size() * 3, '\0');
  large.resize(fromCp932Into(cp932, large.data()));
  out = std::move(large);
}

bool cp932AsciiIsItself() {
  return tables().asciiIsItself();
}

std::string fromCp932(std::string_view cp932) {
  std::string out;
  fromCp932(cp932, out);
  return out;
}

bool fitsCp932(std::string_view utf8) {
  return cp932IfFits(utf8).has_value();
}

bool holdsUnknownBytes(std::string_view utf8) {
  // U+F780..U+F7FF are EF 9E 80..EF 9F BF in UTF-8.
  for (std::size_t at = utf8.find('\xEF'); at != std::string_view::npos; at = utf8.find('\xEF', at + 1))
    if (at + 1 < utf8.size() && (utf8[at + 1] == '\x9E' || utf8[at + 1] == '\x9F')) return true;
  return false;
}

std::size_t cp932Length(std::string_view utf8) {
  std::string bytes;
  encode(utf8, bytes, Unmapped::Question);
  return bytes.size();
}

std::string cutToCp932Bytes(std::string_view utf8, std::size_t maxBytes) {
  if (cp932Length(utf8) <= maxBytes) return std::string(utf8);
  // Walk the characters: each one's CP932 length decides whether it still fits.
  std::size_t bytes = 0, pos = 0;
  while (pos < utf8.size()) {
    std::size_t len = utf8Length(utf8.substr(pos));
    std::size_t width = cp932Width(utf8.substr(pos, len));
    if (bytes + width > maxBytes) break;
    bytes += width;
    pos += len;
  }
  return std::string(utf8.substr(0, pos));
}

std::string fixedField(std::string_view utf8, std::size_t width) {
  std::string bytes = toCp932(utf8);
  if (bytes.size() > width) bytes.resize(wholeCharPrefix(bytes, width));
  bytes.resize(width, ' ');
  return bytes;
}

}  // namespace platform
