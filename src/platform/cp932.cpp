#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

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

}  // namespace

std::string toCp932(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const char* in = utf8.data();
  std::size_t left = utf8.size();
  while (left > 0) {
    if (encoder().convert(in, left, out) == 0) break;
    // Not in CP932, or not UTF-8 at all: one "?" for the character, and go on after it.
    std::size_t skip = utf8Length(std::string_view(in, left));
    out += '?';
    in += skip;
    left -= skip;
  }
  return out;
}

std::string fromCp932(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() + cp932.size() / 2);
  const char* in = cp932.data();
  std::size_t left = cp932.size();
  while (left > 0) {
    if (decoder().convert(in, left, out) == 0) break;
    // A byte that starts no CP932 character (or a lead byte left alone at the end) stands for
    // itself as U+FFFD; the byte after it is read again, so nothing that follows is lost.
    out += "\xEF\xBF\xBD";
    ++in;
    --left;
  }
  return out;
}

std::size_t cp932Length(std::string_view utf8) {
  return toCp932(utf8).size();
}

std::string cutToCp932Bytes(std::string_view utf8, std::size_t maxBytes) {
  std::string whole = toCp932(utf8);
  if (whole.size() <= maxBytes) return std::string(utf8);
  // Walk the characters: each one's CP932 length decides whether it still fits.
  std::size_t bytes = 0, pos = 0;
  while (pos < utf8.size()) {
    std::size_t len = utf8Length(utf8.substr(pos));
    std::size_t width = toCp932(utf8.substr(pos, len)).size();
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
