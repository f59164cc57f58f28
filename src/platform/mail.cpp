// Composition of a MIME message: UTF-8 text in base64, RFC 2047 subject, RFC 2231 file name.
#include "platform/mail.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <random>
#include <sstream>

#include "platform/files.h"

namespace platform {
namespace {

// The count leaves out the CR LF. As 76 is a multiple of 4, a full base64 line holds 19 whole
// groups, or 57 bytes.
constexpr std::size_t kLineLimit = 76;
constexpr const char* kCrlf = "\r\n";

// composeMail refuses values with either character because it copies them raw into headers, where
// a line break would begin a new header.
bool hasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

// Only spaces and tabs go; a CR or LF stays. Text of blanks alone gives an empty string, which
// composeMail skips as an empty list entry.
std::string trimBlanks(std::string_view s) {
  auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

// Length of the UTF-8 character starting at s[i]; a stray byte counts as one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  // Where char is signed, a lead byte would be negative and its shifted value would match none of
  // the patterns below.
  auto c = static_cast<unsigned char>(s[i]);
  // The leading bits give the length: 110 means 2, 1110 means 3, 11110 means 4. For 0xE3, c >> 4
  // is 0xE, so 3. A continuation byte met first falls through to 1.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  // A character cut off by the end counts byte by byte. The result is at least 1 and stays within
  // s, so callers' loops advance and end.
  if (i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

std::string base64(std::string_view in) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups: 4 input bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((in.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= in.size(); i += 3) {
    std::uint32_t v = static_cast<unsigned char>(in[i]) << 16 | static_cast<unsigned char>(in[i + 1]) << 8 |
                      static_cast<unsigned char>(in[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte left gives two characters and "==", two give three and "=". For "A" (0x41) v is
  // 0x410000, both indexes are 16, and the result is "QQ==".
  if (i < in.size()) {
    std::uint32_t v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < in.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Base64 in lines of 76, each ended by CR LF.
void appendBase64Lines(std::string& out, std::string_view data) {
  std::string b = base64(data);
  // The text is encoded whole and then cut, so padding can occur only at the very end. Empty data
  // writes no line at all.
  for (std::size_t i = 0; i < b.size(); i += kLineLimit) {
    out.append(b, i, kLineLimit);
    out += kCrlf;
  }
}

// "Subject: " followed by encoded words, each holding whole characters, folded so that no
// line passes 76 characters.
std::string subjectHeader(std::string_view subject) {
  const std::string name = "Subject: ";
  // A subject of up to 67 characters fits beside the 9 of the name. "=?" forces encoding, since a
  // reader could take it for the start of an encoded word.
  bool plain = subject.size() + name.size() <= kLineLimit && subject.find("=?") == std::string_view::npos;
  for (char c : subject) plain = plain && c >= 0x20 && c < 0x7F;
  // Tested before plain, which is also true for an empty subject and would leave a blank at the
  // line's end.
  if (subject.empty()) return "Subject:\r\n";
  if (plain) return name + std::string(subject) + kCrlf;

  std::string out = name;
  // The first line has 67 characters left, so (67 - 12) / 4 * 3 = 39 bytes, or 13 three-byte
  // characters. Later lines have 75, which gives 45 bytes.
  std::size_t room = kLineLimit - name.size();
  std::size_t i = 0;
  while (i < subject.size()) {
    // An encoded word is 12 characters of frame plus 4 per 3 bytes.
    std::size_t maxBytes = (room - 12) / 4 * 3;
    std::size_t n = 0;
    // maxBytes is at least 39 and a character at most 4 bytes, so each pass takes something and
    // the outer loop ends.
    while (i + n < subject.size()) {
      std::size_t len = utf8Length(subject, i + n);
      if (n + len > maxBytes) break;
      n += len;
    }
    // Longer than the name means a word is already written. Readers drop the fold between
    // neighbouring encoded words, so no blank enters the subject.
    if (out.size() > name.size()) out += "\r\n ";
    out += "=?UTF-8?B?" + base64(subject.substr(i, n)) + "?=";
    i += n;
    room = kLineLimit - 1;
  }
  return out + kCrlf;
}

// "To: a, b" folded before an address that would pass the line limit.
std::string toHeader(const std::vector<std::string>& addresses) {
  std::string out = "To: ";
  // Index in out where the current line begins, so that the length test leaves out earlier lines.
  std::size_t lineStart = 0;
  for (std::size_t k = 0; k < addresses.size(); ++k) {
    std::string piece = addresses[k] + (k + 1 < addresses.size() ? "," : "");
    if (k > 0) {
      // The 1 is the blank before the address, and piece already includes its comma. An address
      // too long for any line is not split: it gets a line of its own.
      if (out.size() - lineStart + 1 + piece.size() > kLineLimit) {
        out += "\r\n";
        lineStart = out.size();
      }
      out += ' ';
    }
    out += piece;
  }
  return out + kCrlf;
}

// "*", "'" and "%" are left out because they have a meaning of their own in an RFC 2231 value.
bool isAttrChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Works byte by byte, so a three-byte character such as E3 81 82 becomes the nine characters
// "%E3%81%82".
std::string percentEncoded(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (isAttrChar(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Content-Disposition with the file name as RFC 2231 UTF-8, continued over several lines
// (split between whole characters) when it would not fit on one.
std::string dispositionHeader(std::string_view fileName) {
  std::string value = "UTF-8''" + percentEncoded(fileName);
  std::string single = " filename*=" + value;
  if (single.size() <= kLineLimit) return "Content-Disposition: attachment;\r\n" + single + kCrlf;

  std::string out = "Content-Disposition: attachment;";
  // The character set prefix belongs to segment 0 alone; flush clears it with the rest of the
  // segment.
  std::string segment = "UTF-8''";
  int index = 0;
  auto flush = [&](bool last) {
    out += "\r\n filename*" + std::to_string(index++) + "*=" + segment + (last ? "" : ";");
    segment.clear();
  };
  for (std::size_t i = 0; i < fileName.size();) {
    std::size_t len = utf8Length(fileName, i);
    std::string piece = percentEncoded(fileName.substr(i, len));
    // The 3 stands for "*=" and the closing ";". With a one-digit index the frame is 14, leaving
    // 62: six three-byte characters (54) fit, even beside the 7 of the prefix.
    std::size_t frame = std::string(" filename*").size() + std::to_string(index).size() + 3;
    if (!segment.empty() && frame + segment.size() + piece.size() > kLineLimit) flush(false);
    segment += piece;
    i += len;
  }
  flush(true);
  return out + kCrlf;
}

std::string contentTypeOf(std::string_view fileName) {
  // The extension keeps its dot and is lowered in ASCII only, so "Report.XLSX" matches ".xlsx". A
  // name without a dot gets the general type.
  auto dot = fileName.rfind('.');
  std::string ext;
  if (dot != std::string_view::npos)
    for (char c : fileName.substr(dot)) ext += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (ext == ".xlsx") return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
  if (ext == ".xls") return "application/vnd.ms-excel";
  return "application/octet-stream";
}

std::string hex64(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// The unsigned product wraps modulo 2^64. Equal input gives an equal boundary, so an envelope with
// fixed date and id yields repeatable bytes.
std::uint64_t fnv1a(std::string_view s) {
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
  return h;
}

std::string hostName() {
  char buf[256] = {};
  std::string out;
  // The zeroed buffer and the length one short keep the text terminated even if the name is cut.
  if (gethostname(buf, sizeof buf - 1) == 0)
    for (const char* p = buf; *p; ++p)
      if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '-' ||
          *p == '.')
        out += *p;
  return out.empty() ? "localhost" : out;
}

std::string freshMessageId() {
  std::random_device rd;
  // The random 64 bits separate messages composed by one process within the same second.
  std::uint64_t r = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  return "<" + std::to_string(std::time(nullptr)) + "." + std::to_string(getpid()) + "." + hex64(r) + "@" +
         hostName() + ">";
}

std::string nowDateText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0; DateTime takes the calendar numbers.
  DateTime local{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  return mailDateText(local, static_cast<int>(tm.tm_gmtoff / 60));
}

bool readFile(const std::string& path, std::string& out) {
  // An ordinary file only, in the reads its size needs: an attachment may lie on the share.
  try {
    out = readWholeFile(path);
  } catch (const FileError&) {
    return false;
  }
  return true;
}

}  // namespace

std::string mailDateText(const DateTime& local, int utcOffsetMinutes) {
  static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Days since 1970-01-01 (a Thursday) of the proleptic Gregorian calendar.
  int y = local.year - (local.month <= 2 ? 1 : 0);
  // An era is 400 years, or 146097 days. Taking off 399 makes the division round down for negative
  // years.
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  // Months count from March (0) to February (11), which puts the leap day last in the year.
  long long mp = (local.month + 9) % 12;
  long long doy = (153 * mp + 2) / 5 + local.day - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  long long days = era * 146097 + doe - 719468;
  // Day 0 was a Thursday, index 4. For 5 March 2026 days is 20517, and 20521 % 7 = 4, "Thu". The
  // second modulo keeps days before 1970 within the table.
  int weekday = static_cast<int>(((days + 4) % 7 + 7) % 7);
  int monthIndex = ((local.month - 1) % 12 + 12) % 12;
  // The sign is printed apart, so -210 becomes "-0330" rather than a minus on both hours and
  // minutes.
  int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d", kDays[weekday], local.day,
                kMonths[monthIndex], local.year, local.hour, local.minute, local.second,
                utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return buf;
}

bool isPlainMailAddress(std::string_view address) {
  if (address.empty()) return false;
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7F || c == ',' || c == ';' || c == '"' || c == '<' || c == '>') return false;
  if (address.find("\xE3\x80\x80") != std::string_view::npos) return false;  // the full-width blank
  // Exactly one "@", neither first nor last: "a@b" passes; "@b", "a@" and "a@b@c" do not.
  const auto at = address.find('@');
  return at != std::string_view::npos && at > 0 && at + 1 < address.size() &&
         address.find('@', at + 1) == std::string_view::npos;
}

// All checks and the attachment read come before the first write to out, so a refusal leaves it
// empty.
MailResult composeMail(const MailMessage& message, const MailEnvelope& envelope, std::string& out) {
  out.clear();
  std::vector<std::string> addresses;
  std::stringstream list(message.to);
  for (std::string part; std::getline(list, part, ';');) {
    if (hasLineBreak(part)) return {false, "line break in a recipient address"};
    std::string address = trimBlanks(part);
    if (address.empty()) continue;
    if (!isPlainMailAddress(address)) return {false, "not a plain mail address: " + address};
    addresses.push_back(address);
  }
  if (addresses.empty()) return {false, "no recipient address"};
  if (hasLineBreak(message.subject)) return {false, "line break in the subject"};
  if (hasLineBreak(envelope.from)) return {false, "line break in the sender address"};
  if (hasLineBreak(envelope.date) || hasLineBreak(envelope.messageId))
    return {false, "line break in the date or message id"};

  std::string attachment;
  std::string fileName;
  if (!message.attachmentPath.empty()) {
    if (!readFile(message.attachmentPath, attachment))
      return {false, "attachment cannot be read: " + message.attachmentPath};
    auto slash = message.attachmentPath.rfind('/');
    fileName = slash == std::string::npos ? message.attachmentPath : message.attachmentPath.substr(slash + 1);
  }

  // The body's own line breaks are made CR LF, so the text part is canonical whatever it holds.
  std::string body;
  for (std::size_t k = 0; k < message.bodyLines.size(); ++k) {
    if (k > 0) body += kCrlf;
    const std::string& line = message.bodyLines[k];
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\r' || line[i] == '\n') {
        body += kCrlf;
        // A CR LF pair counts as one break, so "a\r\nb\nc" gets two.
        if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') ++i;
      } else {
        body += line[i];
      }
    }
  }

  // Fixed once here, because both values go into the headers and into the boundary's hash.
  std::string date = envelope.date.empty() ? nowDateText() : envelope.date;
  std::string messageId = envelope.messageId.empty() ? freshMessageId() : envelope.messageId;

  if (!envelope.from.empty()) out += "From: " + envelope.from + kCrlf;
  out += toHeader(addresses);
  out += subjectHeader(message.subject);
  out += "Date: " + date + kCrlf;
  out += "Message-ID: " + messageId + kCrlf;
  out += "MIME-Version: 1.0\r\n";

  const std::string textHeaders =
      "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n";
  if (fileName.empty()) {
    out += textHeaders + kCrlf;
    appendBase64Lines(out, body);
    return {true, {}};
  }
  // Every part is base64, whose alphabet has no "_": the boundary cannot occur inside a part.
  std::string boundary = "=_orva_" + hex64(fnv1a(messageId + date));
  // The quotes are required, as the boundary contains "=".
  out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  out += "--" + boundary + kCrlf + textHeaders + kCrlf;
  appendBase64Lines(out, body);
  // The body ends in CR LF or is empty after the blank line, so the delimiter starts a line as it
  // must.
  out += "--" + boundary + kCrlf;
  std::string type = contentTypeOf(fileName);
  // The spreadsheet type alone nearly fills a line: it goes on a continuation line of its own.
  out += (type.size() + 14 > kLineLimit ? "Content-Type:\r\n " : "Content-Type: ") + type + kCrlf;
  out += dispositionHeader(fileName);
  out += "Content-Transfer-Encoding: base64\r\n\r\n";
  appendBase64Lines(out, attachment);
  // The trailing "--" marks the end of the last part.
  out += "--" + boundary + "--" + kCrlf;
  return {true, {}};
}

// A message that cannot be composed never reaches the transport. bytes outlives the call to send,
// which receives only a view of it.
MailResult sendMail(const MailMessage& message, const MailEnvelope& envelope,
                    const SendmailTransport& transport) {
  std::string bytes;
  MailResult composed = composeMail(message, envelope, bytes);
  if (!composed.ok) return composed;
  return transport.send(bytes);
}

}  // namespace platform
