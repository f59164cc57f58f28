#pragma once
// Opens a stored web address with the desktop's opener. Only http://, https:// and file://
// addresses of existing files are opened, and the opener is started with an argument list,
// never through a shell: text stored in a shared record can never run as a command.
#include <chrono>
#include <string>
#include <string_view>

namespace platform {

struct UrlOpenResult {
  bool ok = false;
  std::string reason;  // why it was refused or failed; empty on success
};

// Whether the address may be opened: "http://" or "https://" (any case) with a host name,
// IPv4 or [IPv6] host and an optional port, then anything but blanks and control characters
// (ASCII or Unicode, the full-width blank included); or "file://" (or "file://localhost")
// with an absolute path, percent-encoded where needed, of a file or folder that exists.
// Shell metacharacters in an accepted address are left alone: no shell ever sees it.
UrlOpenResult checkOpenableUrl(std::string_view url);

class UrlOpener {
 public:
  // The opener program (path or name looked up in PATH), run as "<command> <url>".
  explicit UrlOpener(std::string command = "xdg-open",
                     std::chrono::milliseconds wait = std::chrono::seconds(10));

  // Checks the address and runs the opener. A non-zero exit status is a failure; an opener
  // still running after the wait counts as started and is reaped in the background.
  UrlOpenResult open(std::string_view url) const;

 private:
  std::string command_;
  std::chrono::milliseconds wait_;
};

}  // namespace platform
