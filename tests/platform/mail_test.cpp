/*
 * Checks how mail is composed and handed to a sendmail command, from comparison with golden files
 * up to a real delivery. The composition tests take messages apart with small parsers of their
 * own, so a mistake in the encoding cannot cancel itself out in the decoding. The transport tests
 * put shell scripts in the place of sendmail and look at what the scripts recorded or how their
 * failure is told. The end-to-end fixture starts a Python SMTP sink and sends through msmtp; its
 * tests are skipped where either is not installed.
 */
#include "platform/mail.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Handed to posix_spawnp, so that the SMTP sink runs with this process's environment.
extern char** environ;

namespace platform {
namespace {

namespace fs = std::filesystem;

// Binary, so that CR LF comes through unchanged. A file that cannot be opened gives an empty
// string and no error; a test that needs the file has to check for that itself.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary and closes at the end of its statement. A script is therefore complete
// and closed before it is run, which matters because Linux refuses to execute a file still open
// for writing.
void writeFile(const fs::path& p, const std::string& bytes, bool executable = false) {
  std::ofstream(p, std::ios::binary) << bytes;
  if (executable) fs::permissions(p, fs::perms::owner_all);
}

struct TempDir {
  fs::path path;
  // mkdtemp writes the name it chose over the six X's, so it needs a string of its own that can be
  // changed.
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "orva-mail-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Gathers six bits a letter and gives out a byte as soon as eight are there. Line breaks and = are
// skipped, and bits left over at the end are dropped. "TWE=" gives 19, 22 and 4, which is 18 bits:
// the bytes "M" and "a", with two bits left.
std::string decodeBase64(std::string_view in) {
  std::string out;
  int bits = 0;
  unsigned value = 0;
  for (char c : in) {
    int v = c >= 'A' && c <= 'Z'   ? c - 'A'
            : c >= 'a' && c <= 'z' ? c - 'a' + 26
            : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '+'             ? 62
            : c == '/'             ? 63
                                   : -1;
    if (v < 0) continue;
    // Used bits are not cleared: they move up and out of the unsigned value, and the mask below
    // picks out the byte wanted.
    value = (value << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

// Splits at CR LF only, so a lone CR or LF stays inside its line. Empty lines in the middle are
// kept, but a CR LF at the end adds none: "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> splitCrlf(const std::string& s) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t p; (p = s.find("\r\n", start)) != std::string::npos; start = p + 2)
    lines.push_back(s.substr(start, p - start));
  if (start < s.size()) lines.push_back(s.substr(start));
  return lines;
}

// The header block as lines, each continuation line joined to its header.
std::vector<std::string> headerFields(const std::string& message, bool keepFolds = false) {
  std::vector<std::string> fields;
  for (const std::string& line : splitCrlf(message.substr(0, message.find("\r\n\r\n")))) {
    // The blank that starts a continuation stays and only the break goes, as unfolding asks: "To:
    // a," and " b" become "To: a, b". With keepFolds the break stays too, for tests that look at
    // each folded line.
    if (!fields.empty() && (line[0] == ' ' || line[0] == '\t'))
      fields.back() += (keepFolds ? "\r\n" : "") + line;
    else
      fields.push_back(line);
  }
  return fields;
}

// The value keeps the blank after the colon, which is why the expected texts begin with one. The
// first header of that name counts, upper and lower case told apart, and "<absent>" tells a
// missing header from an empty one.
std::string headerValue(const std::string& message, const std::string& name) {
  for (const std::string& f : headerFields(message))
    if (f.rfind(name + ":", 0) == 0) return f.substr(name.size() + 1);
  return "<absent>";
}

// Takes a character's length from its first byte and asks for that many bytes, the rest of them of
// the form 10xxxxxx. A character cut in two fails on both sides: E9 87 of a three-byte character
// runs past the end, and a text starting with the left-over 8D has no valid first byte.
bool isWholeUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Date and Message-ID are fixed because the golden files are compared byte for byte; fresh ones
// would differ on each run.
const MailEnvelope kFixedEnvelope{"", "Thu, 05 Mar 2026 09:30:00 +0900", "<20260305093000.42@orva.test>"};

// For messages that must be accepted: a refusal is recorded as a failure with its reason, and the
// test goes on. Tests of refusals call composeMail themselves.
std::string compose(const MailMessage& m, const MailEnvelope& e = kFixedEnvelope) {
  std::string out;
  MailResult r = composeMail(m, e, out);
  EXPECT_TRUE(r.ok) << r.reason;
  return out;
}

// The message of a breakdown repair, laid out as the history screen builds it.
MailMessage breakdownMail() {
  MailMessage m;
  m.to = "hozen1@example.co.jp;hozen2@example.co.jp";
  m.subject = "重要保全作業";
  // The blanks are part of the test: ASCII and full-width ones are mixed, and stand at the start,
  // inside and at the end of lines. They must arrive unchanged.
  m.bodyLines = {"件名：　プレス2号機　油圧低下   ",
                 "　     設備：第一工場   プレス　成形　PR-02   定期",
                 " 　　作業項目：　故障修理 　　現象：　圧力が上がらない",
                 "       故障発生年月日：　2026/03/05　　　　時刻：　08:15",
                 "　　　　停止時間：　01:10",
                 " 　　　　　担当者：　山田",
                 "　　 作業コメント　ポンプ交換"};
  return m;
}

// ---- Composition ----------------------------------------------------------------------------

TEST(MailCompose, MatchesGoldenMessagesByteForByte) {
  TempDir dir;
  std::string workbook;
  // 7 and 256 have no common factor, so the first 256 steps go through every byte value once, and
  // the attachment tests the encoder with all of them.
  for (int i = 0; i < 300; ++i) workbook += static_cast<char>(i * 7 % 256);
  fs::path attachment = dir.path / "故障修理報告書R-0012.xlsx";
  writeFile(attachment, workbook);

  MailMessage plain = breakdownMail();
  MailMessage attached = breakdownMail();
  // The folder's name differs on each run, so a match with the golden file also shows that only
  // the file's own name gets into the message.
  attached.attachmentPath = attachment.string();
  struct Case {
    const MailMessage& message;
    const char* golden;
  } cases[] = {{plain, "important_work.eml"}, {attached, "important_work_attachment.eml"}};
  for (const Case& c : cases) {
    std::string golden = readAll(fs::path(ORVA_TEST_DATA_DIR) / "mail" / c.golden);
    // readAll gives an empty string for a missing file, so this names the golden file instead of
    // showing a whole message compared with nothing.
    ASSERT_FALSE(golden.empty()) << c.golden;
    EXPECT_EQ(compose(c.message), golden) << c.golden;
  }
}

TEST(MailCompose, EveryLineEndsCrlfAndStaysWithin76) {
  TempDir dir;
  fs::path attachment =
      dir.path / "保全作業依頼書_第二工場_プレス成形ライン_油圧ユニット_2026年03月05日.xlsx";
  writeFile(attachment, std::string(5000, '\xA5'));
  MailMessage m = breakdownMail();
  // Brings together what could make a line too long: eight recipients, a subject with a long ASCII
  // run before Japanese text, a body line of 400 characters, a long attachment name and 5000 bytes
  // to encode.
  m.to =
      "a1@example.com;a2@example.com;a3@example.com;a4@example.com;a5@example.com;"
      "a6@example.com;a7@example.com;a8@example.com";
  m.subject = std::string(30, 'x') + "重要保全作業　第二工場プレス成形ラインの油圧ユニット故障対応の件";
  m.bodyLines.push_back(std::string(400, 'y'));
  m.attachmentPath = attachment.string();
  std::string out = compose(m);
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
  // Looks at single bytes, because splitCrlf would leave a lone CR or LF hidden inside a line.
  for (std::size_t p = 0; p < out.size(); ++p) {
    if (out[p] == '\n') {
      EXPECT_TRUE(p > 0 && out[p - 1] == '\r') << "bare LF at " << p;
    }
    if (out[p] == '\r') {
      EXPECT_TRUE(p + 1 < out.size() && out[p + 1] == '\n') << "bare CR at " << p;
    }
  }
  // The limit of 76 leaves out the CR LF, which splitCrlf has taken off.
  for (const std::string& line : splitCrlf(out)) EXPECT_LE(line.size(), 76u) << line;
  // The folded To header still lists all eight, in order.
  EXPECT_EQ(headerValue(out, "To"),
            " a1@example.com, a2@example.com, a3@example.com, a4@example.com, a5@example.com, "
            "a6@example.com, a7@example.com, a8@example.com");
}

TEST(MailCompose, RecipientsBecomeOneCommaSeparatedToHeader) {
  struct Case {
    const char* to;
    const char* header;
  } cases[] = {
      {"a@x.jp", " a@x.jp"},
      {"a@x.jp;b@y.jp", " a@x.jp, b@y.jp"},
      {" a@x.jp ; ;b@y.jp;  ", " a@x.jp, b@y.jp"},  // blanks and empty places dropped
  };
  for (const Case& c : cases) {
    MailMessage m = breakdownMail();
    m.to = c.to;
    std::string out = compose(m);
    EXPECT_EQ(headerValue(out, "To"), c.header) << c.to;
    EXPECT_EQ(headerValue(out, "From"), "<absent>");  // the transport puts the user's own
    EXPECT_EQ(headerValue(out, "MIME-Version"), " 1.0");
  }
  MailEnvelope withFrom = kFixedEnvelope;
  withFrom.from = "hozen@example.co.jp";
  EXPECT_EQ(headerValue(compose(breakdownMail(), withFrom), "From"), " hozen@example.co.jp");
}

TEST(MailCompose, SubjectEncodedWordsHoldWholeCharactersAndDecodeBack) {
  const std::string cases[] = {
      "重要保全作業",
      "保全作業依頼",
      "Pump check",                 // plain ASCII stays readable
      "=?UTF-8?B?looks encoded?=",  // must not pass as an encoded word
      std::string(70, 'a'),         // too long for one line
      "第二工場プレス成形ライン油圧ユニット故障対応の件について至急確認をお願いします",
      "ab重要𠮷野家の件😀保全" + std::string(20, 'z'),  // four-byte characters
      "x\tタブ",
  };
  for (const std::string& subject : cases) {
    MailMessage m = breakdownMail();
    m.subject = subject;
    std::string out = compose(m);
    std::string folded;
    // Folds are kept because each encoded word has to hold whole characters by itself. Joined
    // first, two halves of a character would look whole again.
    for (const std::string& f : headerFields(out, true))
      if (f.rfind("Subject:", 0) == 0) folded = f;
    std::string decoded;
    bool encoded = false;
    for (const std::string& line : splitCrlf(folded)) {
      EXPECT_LE(line.size(), 76u) << subject;
      // Takes off "Subject: ", 9 characters, or the one blank that starts a folded line. By RFC
      // 2047 the blank between neighbouring encoded words is no part of the text, so the words are
      // put together without it.
      std::string rest = line.rfind("Subject: ", 0) == 0 ? line.substr(9) : line.substr(1);
      // The opening mark is 10 characters and the closing one 2, so the base64 starts at 10 and is
      // 12 shorter than the word: "=?UTF-8?B?QQ==?=" is 16 long and gives the 4 letters "QQ==".
      if (rest.rfind("=?UTF-8?B?", 0) == 0 && rest.size() > 12 && rest.substr(rest.size() - 2) == "?=") {
        std::string word = decodeBase64(rest.substr(10, rest.size() - 12));
        EXPECT_TRUE(isWholeUtf8(word)) << subject;
        decoded += word;
        encoded = true;
      } else {
        decoded += rest;
      }
    }
    // Also catches the subject that looks encoded. Sent as it stands, the loop above would decode
    // it, as a mail reader would, and not get the subject back.
    EXPECT_EQ(decoded, subject);
    EXPECT_EQ(encoded, subject != "Pump check") << subject;
  }
}

TEST(MailCompose, BodyLinesJoinedByCrlfWithTheirOwnBreaksMadeCanonical) {
  MailMessage m = breakdownMail();
  m.bodyLines = {"一行目", "二行目\n続き", "三行目\r続き\r\n終わり", ""};
  std::string out = compose(m);
  std::string encoded = out.substr(out.find("\r\n\r\n") + 4);
  for (const std::string& line : splitCrlf(encoded)) EXPECT_LE(line.size(), 76u);
  // A lone LF, a lone CR and a CR LF inside an entry each become one CR LF. Replacing CR and LF
  // one by one would turn the last of these into two breaks.
  EXPECT_EQ(decodeBase64(encoded), "一行目\r\n二行目\r\n続き\r\n三行目\r\n続き\r\n終わり\r\n");
  EXPECT_EQ(headerValue(out, "Content-Type"), " text/plain; charset=UTF-8");
  EXPECT_EQ(headerValue(out, "Content-Transfer-Encoding"), " base64");
}

TEST(MailCompose, RefusesHeaderInjectionEmptyRecipientsAndMissingAttachment) {
  TempDir dir;
  // Each case spoils one thing in a message that is otherwise accepted. A line break in a header
  // value would begin a header of its own, and a comma would add a recipient, as the To header is
  // itself separated by commas.
  struct Case {
    const char* what;
    std::string to, subject, from, attachment;
  } cases[] = {
      {"no recipient", "", "件名", "", ""},
      {"only separators", " ; ;", "件名", "", ""},
      {"CR LF in address", "a@x.jp\r\nBcc: spy@evil.example", "件名", "", ""},
      {"LF in second address", "a@x.jp;b@y.jp\nBcc: spy@evil.example", "件名", "", ""},
      {"comma adds a recipient", "a@x.jp, spy@evil.example", "件名", "", ""},
      {"blank inside an address", "a @x.jp", "件名", "", ""},
      {"full-width blank inside", "a　@x.jp", "件名", "", ""},
      {"no @", "tanaka", "件名", "", ""},
      {"display name form", "Tanaka <a@x.jp>", "件名", "", ""},
      {"two @", "a@b@x.jp", "件名", "", ""},
      {"CR in subject", "a@x.jp", "件名\rBcc: spy@evil.example", "", ""},
      {"LF in subject", "a@x.jp", "件名\n", "", ""},
      {"LF in From", "a@x.jp", "件名", "me@x.jp\nBcc: spy@evil.example", ""},
      {"missing attachment", "a@x.jp", "件名", "", (dir.path / "無い.xlsx").string()},
      {"folder as attachment", "a@x.jp", "件名", "", dir.path.string()},
  };
  for (const Case& c : cases) {
    MailMessage m = breakdownMail();
    m.to = c.to;
    m.subject = c.subject;
    m.attachmentPath = c.attachment;
    MailEnvelope e = kFixedEnvelope;
    e.from = c.from;
    // Filled beforehand to show that a refusal empties it; otherwise a caller could send the text
    // of an earlier message.
    std::string out = "stale";
    MailResult r = composeMail(m, e, out);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_FALSE(r.reason.empty()) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
  }
}

TEST(MailCompose, FreshDateAndMessageIdWhenNotFixed) {
  // Both are composed one right after the other, most likely within the same second, so a
  // Message-ID made from the time in seconds alone would not do.
  std::string a = compose(breakdownMail(), {});
  std::string b = compose(breakdownMail(), {});
  EXPECT_NE(headerValue(a, "Message-ID"), headerValue(b, "Message-ID"));
  std::string id = headerValue(a, "Message-ID");
  EXPECT_TRUE(id.size() > 4 && id.substr(0, 2) == " <" && id.back() == '>' &&
              id.find('@') != std::string::npos)
      << id;
  EXPECT_NE(headerValue(a, "Date"), "<absent>");
}

TEST(MailDate, WeekdayMonthAndOffset) {
  // The offset is in minutes east of UTC: 540 is 9 hours and gives +0900, -570 is 9 hours 30 and
  // gives -0930. 2000 was a leap year and 2100 is not, so both sides of the century rule are
  // tried; with a 29 February in 2100 the last weekday would come out as Tuesday.
  struct Case {
    DateTime local;
    int offset;
    const char* text;
  } cases[] = {
      {{2026, 3, 5, 9, 30, 0}, 540, "Thu, 05 Mar 2026 09:30:00 +0900"},
      {{2000, 2, 29, 23, 59, 59}, -300, "Tue, 29 Feb 2000 23:59:59 -0500"},
      {{1999, 12, 31, 0, 0, 0}, 0, "Fri, 31 Dec 1999 00:00:00 +0000"},
      {{2024, 1, 1, 7, 5, 3}, 330, "Mon, 01 Jan 2024 07:05:03 +0530"},
      {{2100, 3, 1, 12, 0, 0}, -570, "Mon, 01 Mar 2100 12:00:00 -0930"},
  };
  for (const Case& c : cases) EXPECT_EQ(mailDateText(c.local, c.offset), c.text);
}

// ---- Transport ------------------------------------------------------------------------------

class SendmailTransportTest : public ::testing::Test {
 protected:
  // gtest makes a new fixture for each test, so the files one test's script leaves are not seen by
  // the next.
  TempDir dir;
  // A stand-in transport: a shell script whose body the test gives.
  std::string script(const std::string& name, const std::string& body) {
    fs::path p = dir.path / name;
    writeFile(p, "#!/bin/sh\n" + body + "\n", true);
    return p.string();
  }
  // A script that writes its arguments, one a line, to "args" and then copies its standard input
  // to "stdin". As "args" is written first, the file being there shows that the command was
  // started.
  std::string recorder() {
    return script("recorder", "printf '%s\\n' \"$@\" > '" + (dir.path / "args").string() + "'\ncat > '" +
                                  (dir.path / "stdin").string() + "'\n");
  }
};

TEST_F(SendmailTransportTest, HandsTheMessageOnStandardInputWithDashTDashOi) {
  std::string message = compose(breakdownMail());
  message += std::string(3 << 20, 'Q');  // larger than any pipe or socket buffer
  SendmailTransport transport(recorder());
  MailResult r = transport.send(message);
  ASSERT_TRUE(r.ok) << r.reason;
  // -t makes sendmail take the recipients from the headers, and -oi keeps a line with a single dot
  // from ending the message.
  EXPECT_EQ(readAll(dir.path / "args"), "-t\n-oi\n");
  EXPECT_EQ(readAll(dir.path / "stdin"), message);
}

TEST_F(SendmailTransportTest, TransportThatTalksBeforeReadingDoesNotDeadlock) {
  // The script writes 400000 bytes to its standard error before it reads anything. A sender that
  // wrote all of its 1 MiB before listening would wait on a full pipe while the script waited on
  // another, so send has to read and write by turns.
  std::string chatty = script(
      "chatty", "head -c 400000 /dev/zero | tr '\\0' x >&2\ncat > '" + (dir.path / "stdin").string() + "'");
  std::string message(1 << 20, 'M');
  MailResult r = SendmailTransport(chatty, std::chrono::seconds(30)).send(message);
  EXPECT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(readAll(dir.path / "stdin").size(), message.size());
}

TEST_F(SendmailTransportTest, FailuresOfTheTransportAreReported) {
  // More than a pipe holds, so a script that quits without reading breaks the write. With exit
  // status 0 that is the only sign that the message was not taken.
  std::string big(2 << 20, 'B');
  struct Case {
    const char* what;
    std::string body;
    std::string expected;  // in the reason
  } cases[] = {
      {"exit status and its message", "cat >/dev/null\necho 'sendmail: cannot connect' >&2\nexit 75",
       "exited with status 75: sendmail: cannot connect"},
      {"quits without reading, failing", "exit 1", "exited with status 1"},
      {"quits without reading, claiming success", "exit 0", "stopped reading the message"},
      {"killed", "kill -9 $$", "signal 9"},
      {"hangs", "exec sleep 30", "did not finish in time"},
  };
  for (const Case& c : cases) {
    // The limit is there for the hanging case, far below its 30 seconds. There exec puts sleep in
    // the shell's place, so ending the process ends sleep itself and leaves no child behind.
    SendmailTransport transport(script("t", c.body), std::chrono::milliseconds(1500));
    MailResult r = transport.send(big);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_NE(r.reason.find(c.expected), std::string::npos) << c.what << ": " << r.reason;
  }
  MailResult missing = SendmailTransport((dir.path / "no-such-sendmail").string()).send("x");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.reason.find("cannot start"), std::string::npos) << missing.reason;
}

TEST_F(SendmailTransportTest, CommandComesFromTheEnvironmentElseTheSystemDefault) {
  const char* saved = std::getenv(SendmailTransport::kCommandVariable);
  // Copied before setenv, which may make the pointer from getenv invalid. After that, saved only
  // tells whether there was a value to put back.
  std::string keep = saved ? saved : "";
  setenv(SendmailTransport::kCommandVariable, "/opt/mta/bin/sendmail", 1);
  EXPECT_EQ(SendmailTransport().command(), "/opt/mta/bin/sendmail");
  EXPECT_EQ(SendmailTransport("/given").command(), "/given");
  unsetenv(SendmailTransport::kCommandVariable);
  EXPECT_EQ(SendmailTransport().command(), "/usr/sbin/sendmail");
  if (saved) setenv(SendmailTransport::kCommandVariable, keep.c_str(), 1);
}

TEST_F(SendmailTransportTest, RefusedMessageNeverReachesTheTransport) {
  SendmailTransport transport(recorder());
  MailMessage m = breakdownMail();
  m.subject = "件名\r\nBcc: spy@evil.example";
  EXPECT_FALSE(sendMail(m, kFixedEnvelope, transport).ok);
  EXPECT_FALSE(fs::exists(dir.path / "args"));
}

// ---- End to end: msmtp as the sendmail command, delivering to an SMTP sink on loopback ----

std::string findPythonWithAiosmtpd() {
  // Tries the import itself, since a Python without aiosmtpd cannot run the sink. The system's own
  // Python comes first, then whichever the PATH gives.
  for (const char* candidate : {"/usr/bin/python3", "python3"}) {
    std::string cmd = std::string(candidate) + " -c 'import aiosmtpd' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) return candidate;
  }
  return {};
}

std::string findMsmtp() {
  for (const char* candidate : {"/usr/bin/msmtp", "/usr/local/bin/msmtp"})
    if (access(candidate, X_OK) == 0) return candidate;
  return {};
}

class MailEndToEnd : public ::testing::Test {
 protected:
  TempDir dir;
  fs::path spool;
  pid_t sink = -1;
  int port = 0;
  std::string msmtp;

  void SetUp() override {
    std::string python = findPythonWithAiosmtpd();
    msmtp = findMsmtp();
    if (python.empty()) GTEST_SKIP() << "python3 with aiosmtpd is not installed";
    if (msmtp.empty()) GTEST_SKIP() << "msmtp is not installed";
    spool = dir.path / "spool";
    fs::create_directory(spool);
    std::string script = std::string(ORVA_TEST_DATA_DIR) + "/../platform/smtp_sink.py";
    std::string log = (dir.path / "sink.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output goes to the log first, then standard error is made a copy of it; the other
    // way round, errors would miss the log. The log is what is shown when the sink does not come
    // up.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string spoolText = spool.string();
    char* argv[] = {python.data(), script.data(), spoolText.data(), nullptr};
    // The form with p searches the PATH, as python may be the bare name "python3". It returns the
    // error number itself and does not use errno for it.
    int rc = posix_spawnp(&sink, python.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(rc, 0) << "cannot start the SMTP sink";
    ASSERT_TRUE(waitFor(spool / "port")) << readAll(log);
    port = std::stoi(readAll(spool / "port"));
  }

  void TearDown() override {
    // gtest calls TearDown after a SetUp that skipped, too. sink is then still -1, and kill with
    // -1 would signal every process this user may signal.
    if (sink <= 0) return;
    kill(sink, SIGTERM);
    // Gives the sink about 3 seconds, 300 times 10 ms, to end by itself. waitpid gives 0 while it
    // runs; once it has been collected here, the call below gives -1, so no SIGKILL goes to a
    // process number that may by then be another's.
    for (int i = 0; i < 300 && waitpid(sink, nullptr, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (waitpid(sink, nullptr, WNOHANG) == 0) {
      kill(sink, SIGKILL);
      waitpid(sink, nullptr, 0);
    }
  }

  static bool waitFor(const fs::path& p) {
    // Waits up to about 10 seconds; the last look decides, so a file that comes during the last
    // sleep still counts.
    for (int i = 0; i < 1000 && !fs::exists(p); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(p);
  }

  // msmtp takes its settings from a file, so the sendmail command is a small wrapper.
  std::string wrapperFor(int smtpPort) {
    fs::path config = dir.path / ("msmtprc-" + std::to_string(smtpPort));
    // msmtp's own timeout of 10 seconds is below the 30 the tests give the transport, so a silent
    // server is reported by msmtp and not by the transport ending it.
    writeFile(config,
              "defaults\nauth off\ntls off\ntimeout 10\n"
              "account default\nhost 127.0.0.1\nport " +
                  std::to_string(smtpPort) + "\nfrom test@localhost\n");
    fs::permissions(config, fs::perms::owner_read | fs::perms::owner_write);
    fs::path wrapper = dir.path / ("sendmail-" + std::to_string(smtpPort));
    // exec puts msmtp in the shell's place, so its exit status, and a signal from the transport,
    // pass directly. "$@" hands on the arguments as they came.
    writeFile(wrapper, "#!/bin/sh\nexec '" + msmtp + "' -C '" + config.string() + "' \"$@\"\n", true);
    return wrapper.string();
  }
};

TEST_F(MailEndToEnd, SinkReceivesRecipientsSubjectBodyAndAttachmentIntact) {
  std::string workbook;
  // i / 256 moves the pattern on by one with each block of 256 bytes, so neighbouring blocks
  // differ and a lost or doubled one shows.
  for (int i = 0; i < 70000; ++i) workbook += static_cast<char>((i * 31 + i / 256) % 256);
  std::string fileName = "保全作業依頼書_第二工場_プレス成形ライン_油圧ユニット_R-0012.xlsx";
  writeFile(dir.path / fileName, workbook);

  MailMessage m = breakdownMail();
  m.to = "hozen1@example.co.jp; hozen2@example.org";
  m.subject = "重要保全作業　第二工場プレス成形ラインの油圧ユニット故障対応について";
  m.attachmentPath = (dir.path / fileName).string();
  MailResult r = sendMail(m, MailEnvelope{}, SendmailTransport(wrapperFor(port), std::chrono::seconds(30)));
  ASSERT_TRUE(r.ok) << r.reason;

  ASSERT_TRUE(waitFor(spool / "msg-1.rcpt"));
  EXPECT_EQ(readAll(spool / "msg-1.rcpt"), "hozen1@example.co.jp\nhozen2@example.org\n");
  EXPECT_EQ(readAll(spool / "msg-1.subject"), m.subject);
  std::string body;
  // CR LF stands between the lines and not after the last, as the composer joins them.
  for (std::size_t k = 0; k < m.bodyLines.size(); ++k) body += (k ? "\r\n" : "") + m.bodyLines[k];
  EXPECT_EQ(readAll(spool / "msg-1.body"), body);
  EXPECT_EQ(readAll(spool / "msg-1.filename"), fileName);
  EXPECT_EQ(readAll(spool / "msg-1.attachment"), workbook);
}

TEST_F(MailEndToEnd, UnreachableServerIsAFailure) {
  // Port 1 on loopback: nothing listens, the connection is refused at once.
  MailResult r =
      sendMail(breakdownMail(), MailEnvelope{}, SendmailTransport(wrapperFor(1), std::chrono::seconds(30)));
  EXPECT_FALSE(r.ok);
  // The command starts and runs here. The refused connection shows only in msmtp's exit status, so
  // the reason must name a status and not a failed start.
  EXPECT_NE(r.reason.find("exited with status"), std::string::npos) << r.reason;
}

}  // namespace
}  // namespace platform
