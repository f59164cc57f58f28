/*
 * Turns a failed check into an abort, gives each process its own folder for input files, and
 * offers the C library's text conversion as a reference. The folder is created on first use and
 * removed at normal exit. An abort skips that clean-up, so a failing run leaves its files behind.
 */
#include "fuzz_support.h"

#include <iconv.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fuzz {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

const std::string& scratchFolder() {
  // Never destroyed: the clean-up at exit still needs the name.
  static const std::string& folder = *new std::string([] {
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/orva_fuzz_XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern holds the real name from here on.
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratchFolder(), ec);
    });
    return pattern + "/";
  }());
  return folder;
}

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  require(static_cast<bool>(out), "scratch file written");
}

std::optional<std::string> iconvConvert(const char* to, const char* from, std::string_view bytes) {
  iconv_t cd = iconv_open(to, from);
  require(cd != reinterpret_cast<iconv_t>(-1), "iconv knows CP932");
  // Four output bytes per input byte is ample: a one-byte half-width katakana becomes three in
  // UTF-8.
  std::string out(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size(), outLeft = out.size();
  char* dst = out.data();
  const std::size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  // Input that ends inside a character also makes iconv return -1, so no partial conversion is
  // returned.
  if (r == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

// U+F780..U+F7FF is EF 9E 80 to EF 9F BF in UTF-8, so the first two bytes decide.
bool hasReplacement(std::string_view utf8) {
  if (utf8.find("\xEF\xBF\xBD") != std::string_view::npos) return true;
  // The reserved characters of unknown bytes, U+F780..U+F7FF.
  for (std::size_t i = utf8.find('\xEF'); i != std::string_view::npos; i = utf8.find('\xEF', i + 1))
    if (i + 1 < utf8.size() && utf8[i + 1] >= '\x9E' && utf8[i + 1] <= '\x9F') return true;
  return false;
}

}  // namespace fuzz
