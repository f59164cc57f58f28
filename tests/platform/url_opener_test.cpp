/*
 * Checks the class that hands a web or file address to an external opener program, with small
 * shell scripts standing in for the real opener. The fixture builds a temporary folder holding one
 * existing file and a recorder script that notes how it was called. The table test opens each
 * address in turn and compares the whole record at the end, so a refused address that still
 * reached the opener would show up as extra lines. The remaining tests cover how the opener
 * process itself decides the result.
 */
#include "platform/url_opener.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class UrlOpenerTest : public ::testing::Test {
 protected:
  fs::path dir;
  fs::path record;
  std::string recorder;

  void SetUp() override {
    // mkdtemp replaces the six X in place, so the template has to be a writable string.
    std::string tmpl = (fs::temp_directory_path() / "orva-url-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    fs::create_directory(dir / "報告書 フォルダ");
    std::ofstream(dir / "報告書 フォルダ" / "R-0012.xlsx") << "x";
    record = dir / "record";
    // The script writes the number of its arguments, then each argument on its own line. It
    // appends, so the calls pile up in order; an address split in two would start with 2 instead
    // of 1.
    recorder = script("recorder", "printf '%s\\n' \"$#\" \"$@\" >> '" + record.string() + "'");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string script(const std::string& name, const std::string& body) {
    fs::path p = dir / name;
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it becomes executable and is run.
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(p, fs::perms::owner_all);
    return p.string();
  }
  std::string recorded() {
    std::ifstream in(record);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(UrlOpenerTest, OpensOnlyWellFormedWebAddressesAndExistingFiles) {
  // The percent-encoded form of the folder made in SetUp: %E5%A0%B1 is 報, and %20 is the blank.
  std::string existing = "file://" + dir.string() +
                         "/%E5%A0%B1%E5%91%8A%E6%9B%B8%20%E3%83%95%E3%82%A9%E3%83%AB%E3%83%80/R-0012.xlsx";
  struct Case {
    std::string url;
    bool accepted;
  } cases[] = {
      {"http://example.com", true},
      {"https://intra.example.co.jp/docs/manual.pdf", true},
      {"HTTPS://Example.COM:8443/a?b=1&c=2#top", true},
      {"http://192.168.10.5/maint", true},
      {"http://[fe80::1]:8080/", true},
      {"https://例え.jp/資料/手順書", true},
      // Harmless without a shell: the whole text is one argument of the opener.
      {"https://example.com/search?q=a;b&c=$(reboot)|`id`", true},
      {"http://x;rm", false},  // not a host name
      {existing, true},
      {"file://localhost" + dir.string() +
           "/%E5%A0%B1%E5%91%8A%E6%9B%B8%20%E3%83%95%E3%82%A9%E3%83%AB%E3%83%80",
       true},
      {"file://" + dir.string() + "/no-such.xlsx", false},
      {"file://" + dir.string() + "/報告書 フォルダ/R-0012.xlsx", false},  // a blank, not %20
      {"file://relative/path", false},
      {"file://" + dir.string() + "/bad%2", false},
      {"file:///etc/passwd%00.xlsx", false},
      {"", false},
      {" https://example.com", false},
      {"https://example.com ", false},
      {"https://example.com/a b", false},
      {"https://example.com/a\tb", false},
      {"https://example.com/\x1b[2J", false},
      {"https://example.com/全角\xE3\x80\x80空白", false},
      {"https://example.com/\xFF\xFE", false},  // not UTF-8
      {"http://x; rm -rf ~", false},
      {"http://", false},
      {"http:///path", false},
      {"http://:80/", false},
      {"http://host:99999/", false},
      {"http://-rf/", false},
      {"javascript:alert(1)", false},
      {"JavaScript://example.com/%0Aalert(1)", false},
      {"calc.exe", false},
      {"cmd /c del C:\\*", false},
      {"/usr/bin/xterm", false},
      {"C:\\Windows\\System32\\calc.exe", false},
      {"ftp://example.com/file", false},
      {"mailto:a@example.com", false},
      {"www.example.com", false},
      {"--help", false},
  };
  UrlOpener opener(recorder);
  std::string expected;
  for (const Case& c : cases) {
    UrlOpenResult r = opener.open(c.url);
    EXPECT_EQ(r.ok, c.accepted) << c.url << ": " << r.reason;
    // The check on its own must give the same verdict as open, which also starts the opener.
    EXPECT_EQ(checkOpenableUrl(c.url).ok, c.accepted) << c.url;
    if (c.accepted) {
      expected += "1\n" + c.url + "\n";  // exactly one argument, unchanged
    } else {
      EXPECT_FALSE(r.reason.empty()) << c.url;
    }
  }
  EXPECT_EQ(recorded(), expected);
}

TEST_F(UrlOpenerTest, OpenerFailureIsReported) {
  struct Case {
    std::string command;
    std::string expected;
  } cases[] = {
      {script("fails", "exit 4"), "exited with status 4"},
      {(dir / "no-such-opener").string(), "cannot start"},
  };
  for (const Case& c : cases) {
    UrlOpenResult r = UrlOpener(c.command).open("https://example.com/");
    EXPECT_FALSE(r.ok) << c.command;
    EXPECT_NE(r.reason.find(c.expected), std::string::npos) << r.reason;
  }
}

TEST_F(UrlOpenerTest, OpenerThatStaysRunningCountsAsOpened) {
  // exec puts sleep in the place of the shell, so a single process lingers. Its two seconds are
  // far longer than the 100 ms passed below, so it is still running when that time is up.
  std::string lingering = script("lingering", "exec sleep 2 >/dev/null 2>&1");
  EXPECT_TRUE(UrlOpener(lingering, std::chrono::milliseconds(100)).open("https://example.com/").ok);
}

}  // namespace
}  // namespace platform
