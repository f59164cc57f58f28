#pragma once
// Mail through the system's mail transport: a MIME composer and a sendmail-interface transport.
// Every mail transport on Linux provides "sendmail -t -oi", which plays the part of the user's
// configured mail client that fills in the sender and delivers.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datetime.h"

namespace platform {

struct MailResult {
  bool ok = false;
  std::string reason;  // why it failed, for logs and tests; empty on success
};

struct MailMessage {
  std::string to;                      // addresses separated by ";" (blanks around them ignored)
  std::string subject;                 // UTF-8
  std::vector<std::string> bodyLines;  // UTF-8, joined by CR LF, no line end after the last
  std::string attachmentPath;          // empty: no attachment
};

// What a site or a test may fix; empty fields are filled in at composition.
struct MailEnvelope {
  std::string from;       // empty: no From header, the transport supplies the user's own
  std::string date;       // RFC 5322 date text; empty: now, local time
  std::string messageId;  // "<...@...>"; empty: a fresh unique one
};

// The RFC 5322 date text ("Thu, 05 Mar 2026 09:30:00 +0900") of a local time at a UTC offset.
std::string mailDateText(const DateTime& local, int utcOffsetMinutes);

// Whether a text is one plain address: something, "@", something, with no blank (half or full
// width), control character, ",", ";", quote or angle bracket, which could add a header or a
// recipient.
bool isPlainMailAddress(std::string_view address);

// Builds the message bytes (CRLF line ends). Refuses, with ok false, an empty recipient list, an
// address that is not plain (isPlainMailAddress), CR or LF in the subject or From, and an
// attachment that cannot be read.
MailResult composeMail(const MailMessage& message, const MailEnvelope& envelope, std::string& out);

class SendmailTransport {
 public:
  static constexpr const char* kDefaultCommand = "/usr/sbin/sendmail";
  static constexpr const char* kCommandVariable = "ORVA_SENDMAIL";

  // The command is a program path (no arguments, no shell); empty: $ORVA_SENDMAIL, else the
  // default. It is run as "<command> -t -oi" with the message on its standard input.
  explicit SendmailTransport(std::string command = {},
                             std::chrono::milliseconds timeout = std::chrono::seconds(120));

  const std::string& command() const { return command_; }
  MailResult send(std::string_view messageBytes) const;

 private:
  std::string command_;
  std::chrono::milliseconds timeout_;
};

// Composes and sends; the first failure ends it.
MailResult sendMail(const MailMessage& message, const MailEnvelope& envelope,
                    const SendmailTransport& transport);

}  // namespace platform
