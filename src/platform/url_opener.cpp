/*
 * Vets an address, then runs the opener program on it and turns the way that process ends into a
 * result. The whole text is first decoded as UTF-8 and searched for blanks; the scheme then
 * selects either the host and port rules or a percent-decoded path that must exist on disk. A
 * refusal returns before any process is started, its reason carried in the result. Calls share no
 * state: each waits for its own child, within a time limit.
 */
#include "platform/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {
namespace {

// Only s is lowered, so prefix must be given in small letters.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

bool isBlankCodePoint(char32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202F) || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// False when the text is not UTF-8 or holds a blank or control character.
bool allVisible(std::string_view s) {
  // Steps one whole sequence at a time, its length taken from the lead byte: E3 80 80 gives n = 3,
  // c starts as 3, grows to 0xC0 and then 0x3000, the full-width blank, which is refused.
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t k = 1; k < n; ++k) {
      auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    if (isBlankCodePoint(c)) return false;
    i += n;
  }
  return true;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Five digits at most keep v within 99999, so it cannot overflow before the range test. An empty
// port, as in "host:", is refused.
bool validPort(std::string_view p) {
  if (p.empty() || p.size() > 5) return false;
  long v = 0;
  for (char c : p) {
    if (!isDigit(c)) return false;
    v = v * 10 + (c - '0');
  }
  return v <= 65535;
}

// [userinfo@]host[:port], the host a name (internationalised names allowed), IPv4 or [IPv6].
bool validAuthority(std::string_view a) {
  // The host starts after the last @; what stands before it is not examined here.
  auto at = a.rfind('@');
  if (at != std::string_view::npos) a = a.substr(at + 1);
  std::string_view host = a, port;
  if (!a.empty() && a.front() == '[') {
    auto close = a.find(']');
    if (close == std::string_view::npos || close < 2) return false;
    for (char c : a.substr(1, close - 1))
      if (!(isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.'))
        return false;
    std::string_view rest = a.substr(close + 1);
    if (rest.empty()) return true;
    return rest.front() == ':' && validPort(rest.substr(1));
  }
  // Split at the first colon: an IPv6 address without brackets leaves its other colons in the
  // port, which then fails.
  auto colon = a.find(':');
  if (colon != std::string_view::npos) {
    host = a.substr(0, colon);
    port = a.substr(colon + 1);
    if (!validPort(port)) return false;
  }
  if (host.empty() || host.front() == '-' || host.front() == '.') return false;
  for (char c : host) {
    auto u = static_cast<unsigned char>(c);
    bool ok = u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '-' ||
              c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool percentDecode(std::string_view s, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return false;
    int hi = hexValue(s[i + 1]);
    int lo = hexValue(s[i + 2]);
    // %00 is refused because a zero byte would end the path early once stat takes it as a C
    // string.
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

}  // namespace

UrlOpenResult checkOpenableUrl(std::string_view url) {
  if (url.empty()) return {false, "empty address"};
  if (!allVisible(url)) return {false, "blank or control character in the address"};
  bool http = startsWithNoCase(url, "http://");
  bool https = startsWithNoCase(url, "https://");
  if (http || https) {
    std::string_view rest = url.substr(http ? 7 : 8);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (!validAuthority(authority)) return {false, "no valid host in the address"};
    return {true, {}};
  }
  if (startsWithNoCase(url, "file://")) {
    std::string_view path = url.substr(7);
    // Removes nine of the ten characters matched, so the slash stays to begin the absolute path.
    // Any other host name leaves no leading slash and is refused below.
    if (startsWithNoCase(path, "localhost/")) path.remove_prefix(9);
    // Cut before decoding, so that a %3F or %23 stays part of the file name.
    path = path.substr(0, path.find_first_of("?#"));
    std::string decoded;
    if (path.empty() || path.front() != '/' || !percentDecode(path, decoded))
      return {false, "not an absolute file path"};
    struct stat st {};
    if (stat(decoded.c_str(), &st) != 0) return {false, "file not found: " + decoded};
    return {true, {}};
  }
  return {false, "only http, https and file addresses are opened"};
}

UrlOpener::UrlOpener(std::string command, std::chrono::milliseconds wait)
    : command_(std::move(command)), wait_(wait) {}

UrlOpenResult UrlOpener::open(std::string_view url) const {
  UrlOpenResult checked = checkOpenableUrl(url);
  if (!checked.ok) return checked;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // argv takes writable characters, hence the copies. A checked address begins with its scheme, so
  // the opener cannot take it for an option.
  std::string arg0 = command_, arg1(url);
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, command_.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself; errno is not to be read here.
  if (rc != 0) return {false, "cannot start " + command_ + ": " + std::strerror(rc)};

  auto deadline = std::chrono::steady_clock::now() + wait_;
  int status = 0;
  for (;;) {
    // Gives 0 while the child still runs. Polling before the deadline test means a child that has
    // already ended is reported by its status, even with a wait of zero.
    pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) return {false, std::string("lost the opener: ") + std::strerror(errno)};
    if (std::chrono::steady_clock::now() >= deadline) {
      // Some openers stay with the program they started; that is a success.
      std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
      return {true, {}};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Tested first, since an exit status has meaning only for a child that exited by itself.
  if (WIFSIGNALED(status))
    return {false, command_ + " was ended by signal " + std::to_string(WTERMSIG(status))};
  if (WEXITSTATUS(status) != 0)
    return {false, command_ + " exited with status " + std::to_string(WEXITSTATUS(status))};
  return {true, {}};
}

}  // namespace platform
