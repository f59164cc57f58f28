#pragma once
// What the fuzz targets share: a scratch data folder per process, a runtime that answers every
// message box, and the checks that turn a broken property into a crash the fuzzer keeps.
#include <optional>
#include <string>
#include <string_view>

#include "screen/runtime.h"

namespace fuzz {

// Prints what broke and aborts, so that libFuzzer (or a regression test) sees the input fail.
void require(bool condition, const char* what);

// A folder ending in "/" that lives as long as the process, on a RAM disk when there is one.
const std::string& scratchFolder();
void writeFile(const std::string& path, std::string_view bytes);

// Answers OK to a notice and No to a question; ending the program unwinds as in the application.
class QuietRuntime : public screen::Runtime {
 public:
  int msgBox(std::string_view, screen::Buttons buttons, std::string_view) override {
    return buttons == screen::Buttons::OK ? screen::vbOK : screen::vbNo;
  }
  [[noreturn]] void endProgram(int) override { throw screen::ProgramEnded{}; }
  void show(std::string_view) override {}
  void unload(std::string_view) override {}
  bool isLoaded(std::string_view) const override { return false; }
  void setMousePointer(screen::MousePointer p) override { pointer_ = p; }
  screen::MousePointer mousePointer() const override { return pointer_; }

 private:
  screen::MousePointer pointer_ = screen::MousePointer::Default;
};

// True when a decoded text holds U+FFFD or the reserved character of a byte that was not
// CP932: such a text comes back as its bytes, which need not decode the same in another place
// (next to other bytes, or cut to a field's width).
bool hasReplacement(std::string_view utf8);

// The C library's own conversion, as a reference for the table-driven codec: nothing when
// any byte of the input does not convert.
std::optional<std::string> iconvConvert(const char* to, const char* from, std::string_view bytes);

// One entry point per target; each takes any bytes.
void cp932Codec(std::string_view data);
void valueReader(std::string_view data);
void settingsReaders(std::string_view data);
void historyRecord(std::string_view data);
void ledgerRecord(std::string_view data);
void itemListReader(std::string_view data);
void ledgerIndexReader(std::string_view data);
void derivedProofLine(std::string_view data);
void historyValueLists(std::string_view data);
void ledgerKeys(std::string_view data);
void overwriteNotices(std::string_view data);
void xlsxWorkbook(std::string_view data);
void xlsWorkbook(std::string_view data);

}  // namespace fuzz
