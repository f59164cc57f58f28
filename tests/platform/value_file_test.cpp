#include "platform/value_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

std::vector<std::string> readValues(std::string_view bytes) {
  ValueReader reader(bytes);
  std::vector<std::string> values;
  std::string value;
  while (reader.next(value)) values.push_back(value);
  EXPECT_FALSE(reader.next(value));
  EXPECT_EQ(value, "");
  EXPECT_EQ(reader.valuesRead(), values.size());
  return values;
}

TEST(ValueFile, WritesTheOriginalsBytes) {
  ValueWriter w;
  w.text("保全");
  w.number(90);
  w.absent();
  w.number(-1.5);
  w.text("");
  w.endLine();
  w.number(0.5);
  w.endLine();
  w.text("a\"b\r\nc");
  w.bare("#2026-01-02#");
  w.endLine();
  EXPECT_EQ(w.bytes(),
            "\"\x95\xDB\x91\x53\",90,,-1.5,\"\"\r\n.5\r\n\"a\xFA\x57"
            "b  c\",#2026-01-02#\r\n");
}

TEST(ValueFile, ReadsBackValueForValueThroughAFile) {
  testsupport::TempFolder folder;
  ValueWriter w;
  w.text("Mas002");
  w.text("表示,カンマ");
  w.number(2600);
  w.endLine();
  w.absent();
  w.text("  前後の空白  ");
  w.absent();
  w.endLine();
  w.text("ｶﾀｶﾅ①\\");
  w.endLine();
  writeWholeFile(folder.file("Ma.dat"), w.bytes());
  std::string bytes = readWholeFile(folder.file("Ma.dat"));
  EXPECT_EQ(bytes, w.bytes());

  std::vector<std::string> expected = {"Mas002", "表示,カンマ", "2600", "", "  前後の空白  ", "", "ｶﾀｶﾅ①\\"};
  EXPECT_EQ(readValues(bytes), expected);

  // Written again from what was read, the file is the same byte for byte.
  ValueWriter again;
  again.text(expected[0]);
  again.text(expected[1]);
  again.bare(expected[2]);
  again.endLine();
  again.absent();
  again.text(expected[4]);
  again.absent();
  again.endLine();
  again.text(expected[6]);
  again.endLine();
  EXPECT_EQ(again.bytes(), bytes);
}

TEST(ValueFile, ReaderIsTolerant) {
  struct Case {
    std::string bytes;
    std::vector<std::string> values;
  } cases[] = {
      {"", {}},
      {"  12  , abc ,\"x\"\r\n", {"12", "abc", "x"}},
      {"\"unclosed\r\n\"next\"\r\n", {"unclosed", "next"}},
      {"\"a\"junk,\"b\"", {"a", "b"}},
      {"1\n2\r3", {"1", "2", "3"}},
      {"\"\x95\xDB\x82\",\"ok\"", {"保\xEF\x9E\x82", "ok"}},  // lone lead byte at the end of a text: U+F782
      {"\"\x95\x5C\",1", {"表", "1"}},                        // trail byte 0x5C
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(readValues(c.bytes), c.values);
  }
}

// The values as stored: a quoted number stays a text, a bare one a number code; CP932 is not
// converted.
TEST(ValueFile, RawReaderTellsQuotedFromBare) {
  RawValueReader in(std::string_view("  12 ,\"12\",\"\x95\xDB\",,\"x\"junk\r\n bare text \n"));
  const std::pair<bool, std::string_view> expected[] = {{false, "12"}, {true, "12"}, {true, "\x95\xDB"},
                                                        {false, ""},   {true, "x"},  {false, "bare text"}};
  RawValueReader::Value value;
  for (const auto& [quoted, bytes] : expected) {
    ASSERT_TRUE(in.next(value));
    EXPECT_EQ(value.quoted, quoted);
    EXPECT_EQ(value.bytes, bytes);
  }
  EXPECT_FALSE(in.next(value));
  EXPECT_TRUE(in.atEnd());
}

// A value that ends its line (a settings entry, the word of a list entry) runs to the line's
// last quote, so a quote inside it survives; a bare one runs to the line end. The value before
// it on the line still ends at its first quote.
TEST(ValueFile, AValueEndingItsLineRunsToItsLastQuote) {
  struct Case {
    std::string line;
    std::string first;   // read with next, when not empty
    std::string ending;  // then read with nextEndingLine
  } cases[] = {
      {"\"kanri\"tantou@example.jp\"\r\n", "", "kanri\"tantou@example.jp"},
      {"\"a\",\"b\"\r\n", "", "a\",\"b"},
      {"\"a\",\"b\" junk, more\r\n", "", "a\",\"b"},
      {"\"unclosed, to the end\r\n", "", "unclosed, to the end"},
      {"\"\"\r\n", "", ""},
      {"\r\n", "", ""},
      {" bare, with a comma \r\n", "", "bare, with a comma"},
      {"\"A1\",\"in \"quotes\"\"\r\n", "A1", "in \"quotes\""},
      {"12,\"x\",\"y\"\n", "12", "x\",\"y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string bytes = c.line + "\"next\"\r\n";
    RawValueReader in(bytes);
    RawValueReader::Value value;
    if (!c.first.empty()) {
      ASSERT_TRUE(in.next(value));
      EXPECT_EQ(value.bytes, c.first);
    }
    ASSERT_TRUE(in.nextEndingLine(value));
    EXPECT_EQ(value.bytes, c.ending);
    ASSERT_TRUE(in.next(value));
    EXPECT_EQ(value.bytes, "next") << "the rest of the line is passed over";
    EXPECT_FALSE(in.next(value));
  }
  // Written as the value that ends its line, any text without a line end reads back as it was.
  for (const std::string text : {"kanri\"tantou@example.jp", "\"", "a\",\"b", "保\"全", ""}) {
    ValueWriter w;
    w.absent();
    w.textEndingLine(text);
    w.endLine();
    RawValueReader in(w.bytes());
    RawValueReader::Value code, word;
    ASSERT_TRUE(in.next(code) && in.nextEndingLine(word));
    EXPECT_EQ(fromCp932(word.bytes), text);
  }
}

// A quoted value is the text with its quote and line ends replaced, then converted; from UTF-8
// or from CP932 bytes alike. A text with bytes that are no UTF-8 or characters CP932 lacks is
// refused, and nothing of it is written.
TEST(ValueFile, QuotedValueReplacesWhatWouldEndIt) {
  const std::string texts[] = {
      "",       "保全", "a\"b",         "\"\"",     "行1\r\n行2", "\xE3\x81\"x",
      "\xC3\r", "😀\"😀", "\xE3\"\xFF\n", "ｶﾅ\"\x80", "no quote",
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t);
    std::string replaced;
    for (char c : t)
      replaced += c == '"'                 ? std::string("＂")
                  : c == '\r' || c == '\n' ? std::string(" ")
                                           : std::string(1, c);
    std::string out = "x";
    if (!fitsCp932(replaced)) {
      EXPECT_THROW(appendQuoted(t, out), NotInCodePage);
      EXPECT_EQ(out, "x");
      continue;
    }
    const std::string expected = "\"" + toCp932(replaced) + "\"";
    appendQuoted(t, out);
    EXPECT_EQ(out, "x" + expected);
    out = "x";
    appendQuotedCp932(toCp932(t), out);
    EXPECT_EQ(out, "x" + expected);
  }
}

}  // namespace
}  // namespace platform
