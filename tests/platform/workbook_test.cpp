/*
 * Checks that the first worksheet of an .xlsx or .xls file is read into cells of text, addressed
 * by row and column from 1. Real files come from the test data folder; special cases are packages
 * assembled here from XML strings, zipped into a temporary folder and opened through the same
 * Workbook::open. Damaged input has to end in WorkbookError, and input of excessive size in
 * WorkbookTooLarge. Two tests go below the file level and feed cells or UTF-16 units in directly.
 */
#include "platform/workbook.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/workbook_readers.h"
#include "support/child_processes.h"
#include "support/inflating_workbook.h"
#include "support/temp_folder.h"

namespace {

using platform::Workbook;
using platform::WorkbookError;

const std::string kData = std::string(ORVA_TEST_DATA_DIR) + "/workbook/";

// Binary mode keeps the bytes as they are, which matters because the tests cut and overwrite them
// at exact offsets. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
  // The stream is a temporary, so the file is flushed and closed when this statement ends and can
  // be opened by the next one.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Writes a zip package of the given parts.
void writeZip(const std::string& path, const std::map<std::string, std::string>& parts) {
  // The ASSERT macros leave only this helper when they fail; the calling test goes on and then
  // fails at opening the package.
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  for (const auto& [name, content] : parts) {
    // The last argument 0 means that libzip neither copies nor frees the buffer. It reads the
    // content in zip_close, so the strings in parts must stay alive and unchanged until then,
    // which the reference into the caller's map ensures.
    zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
    ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(zip), 0);
}

// The targets come in both allowed forms: rId1 is relative to the xl folder of the workbook part,
// while rId2 starts with a slash and counts from the package root. Both have to lead into
// xl/worksheets.
const std::string kWorkbookRels =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>)"
    R"(</Relationships>)";

// A package as Excel writes it, but with the sheets listed in an order that differs from their
// part names: a chart sheet first, then the worksheet in sheet2.xml, then the one in sheet1.xml.
std::map<std::string, std::string> handMadePackage(const std::string& firstSheetData,
                                                   const std::string& sharedStrings) {
  // The first sheet data goes into sheet2.xml, because rId2 is the first entry of the sheet list
  // that is a worksheet. A reader that took sheet1.xml by its name would return "wrong sheet", and
  // one that took the first entry whatever its type would land on the chart sheet.
  return {
      {"[Content_Types].xml",
       R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
      {"_rels/.rels",
       R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
       R"(</Relationships>)"},
      {"xl/workbook.xml",
       R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
       R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
       R"(<sheet name="グラフ" sheetId="4" r:id="rId4"/>)"
       R"(<sheet name="項目" sheetId="2" r:id="rId2"/>)"
       R"(<sheet name="Sheet1" sheetId="1" r:id="rId1"/>)"
       R"(</sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels", kWorkbookRels},
      {"xl/sharedStrings.xml",
       R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
           sharedStrings + "</sst>"},
      {"xl/worksheets/sheet2.xml",
       R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
       "<sheetData>" +
           firstSheetData + "</sheetData></worksheet>"},
      {"xl/worksheets/sheet1.xml",
       R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
       R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>wrong sheet</t></is></c></row></sheetData></worksheet>)"},
      {"xl/chartsheets/sheet1.xml", R"(<?xml version="1.0"?><chartsheet/>)"},
  };
}

// Every cell of the fixtures written by LibreOffice from workbook_fixture.fods: the same content
// as .xlsx and as .xls; the second sheet "別表" must not be read.
class FixtureWorkbook : public testing::TestWithParam<const char*> {};

// Runs once for each of the two formats against one table, so the two readers must agree on every
// text. Dates appear as serial numbers: 45383.4375 is day 45383, 2024-04-01, plus 0.4375 of a day,
// which is 10:30.
TEST_P(FixtureWorkbook, ReadsEveryCellOfTheFirstSheetByTheCellTextRule) {
  Workbook book = Workbook::open(kData + GetParam());
  const std::vector<std::vector<std::string>> expected = {
      {"設備台帳"},
      {"番号", "名称", "数量", "単価", "差額", "導入日", "合計", "判定"},
      {"1", "ポンプ", "12", "1.25", "-3", "36525", "15", "TRUE"},
      {},
      {"2", "赤い文字です", "0", "0.1", "-0.5", "45383.4375", "ポンプ号", "FALSE"},
      {"3", "ｺﾝﾍﾞｱ　Ａ", "123456789012345", "0.000123", "-1234.5678", "", "#DIV/0!", "", "", "末尾"},
  };
  // Row 4 is empty but lies inside the used range, so it counts; the tenth column comes from the
  // last row alone, where two empty cells precede the final text.
  EXPECT_EQ(book.usedRows(), 6);
  EXPECT_EQ(book.usedColumns(), 10);
  // The loops go two rows and two columns past the used range, where a cell must read as empty and
  // not fail.
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 12; ++column) {
      std::string want;
      // The rows of the table have different lengths; beyond the end of a row the wanted text
      // stays empty.
      if (row <= static_cast<int>(expected.size()) && column <= static_cast<int>(expected[row - 1].size()))
        want = expected[row - 1][column - 1];
      EXPECT_EQ(book.cell(row, column), want) << "row " << row << ", column " << column;
    }
  }
  // Rows and columns start at 1, so zero and negative positions lie outside the sheet and read as
  // empty too.
  EXPECT_EQ(book.cell(0, 1), "");
  EXPECT_EQ(book.cell(1, 0), "");
  EXPECT_EQ(book.cell(-1, -1), "");
}

INSTANTIATE_TEST_SUITE_P(Formats, FixtureWorkbook,
                         testing::Values("workbook_fixture.xlsx", "workbook_fixture.xls"));

TEST(WorkbookOpen, ChoosesTheReaderByContentNotByExtension) {
  testsupport::TempFolder folder;
  // Each file gets the extension of the other format, or one close to it, so a choice by name
  // would pick the wrong reader.
  writeFile(folder.file("swapped.xls"), readFile(kData + "workbook_fixture.xlsx"));
  writeFile(folder.file("swapped.xlsm"), readFile(kData + "workbook_fixture.xls"));
  EXPECT_EQ(Workbook::open(folder.file("swapped.xls")).cell(1, 1), "設備台帳");
  EXPECT_EQ(Workbook::open(folder.file("swapped.xlsm")).cell(1, 1), "設備台帳");
}

TEST(WorkbookXlsx, FollowsTheWorkbookSheetOrderAndReadsEveryKindOfCell) {
  testsupport::TempFolder folder;
  // Cells with t="s" refer to these strings by position from 0: the value 0 is 設備 and the value 4
  // is the one with the surrogates.
  std::string strings =
      // Phonetic readings (<rPh>) as Japanese Excel stores them are not part of the text.
      R"(<si><t>設備</t><rPh sb="0" eb="2"><t>セツビ</t></rPh><phoneticPr fontId="1"/></si>)"
      R"(<si><r><t>赤い</t></r><r><rPr><b/></rPr><t xml:space="preserve"> </t></r><r><t>文字</t></r></si>)"
      R"(<si><t>一行目_x000D_二行目_x005F_x0041_</t></si>)"
      R"(<si><t xml:space="preserve">  前後に空白  </t></si>)"
      // Escaped surrogates: a lone one cannot be UTF-8, a pair is one character.
      R"(<si><t>_xD800_a_xD83D__xDE00__xDE00_</t></si>)";
  // The row without a reference comes after row 2 and so becomes row 3, with its cells counted
  // from column A. In row 7, AB stands for 1 * 26 + 2 = 28, which leaves a gap after column I.
  std::string data =
      R"(<row r="2"><c r="A2" t="s"><v>0</v></c><c r="B2" t="s"><v>1</v></c><c r="C2" t="s"><v>2</v></c>)"
      R"(<c r="D2" t="s"><v>3</v></c><c r="E2" t="inlineStr"><is><r><t>インライン</t></r><r><t>文字列</t></r></is></c>)"
      R"(<c r="F2" t="s"><v>4</v></c></row>)"
      // Cells and rows without references follow the previous ones.
      R"(<row><c><v>0.30000000000000004</v></c><c><v>1E+20</v></c><c><v>-0</v></c><c><v>1.5E-07</v></c>)"
      R"(<c><v>123456789012345678</v></c><c><v>3.0</v></c><c><v>0.33333333333333331</v></c></row>)"
      R"(<row r="5" spans="1:3" customFormat="1"/>)"
      R"(<row r="7"><c r="A7" t="b"><v>1</v></c><c r="B7" t="b"><v>0</v></c><c r="C7" t="e"><f>NA()</f><v>#N/A</v></c>)"
      R"(<c r="D7" t="str"><f>A1&amp;"x"</f><v>&lt;結果&gt;</v></c><c r="E7" t="str"><f>""</f><v></v></c>)"
      R"(<c r="F7" s="3"/><c r="G7" t="d"><v>2024-04-01T12:00:00</v></c>)"
      R"(<c r="H7" t="d"><v>1900-03-01</v></c><c r="I7" t="d"><v>2023-02-29</v></c><c r="AB7"><v>7</v></c></row>)";
  writeZip(folder.file("made.xlsx"), handMadePackage(data, strings));

  Workbook book = Workbook::open(folder.file("made.xlsx"));
  struct Case {
    int row, column;
    const char* text;
  };
  // Numbers are cut to 15 significant digits: 0.30000000000000004 becomes 0.3, and
  // 123456789012345678 becomes 1.23456789012346E+17. In the third string _x005F_ is an escaped
  // underscore, so the _x0041_ that it begins stays as text and does not turn into A. The date
  // 1900-03-01 gives 61, not 60, because the serial numbers count a 29 February 1900 that never
  // was.
  const Case cases[] = {
      {1, 1, ""},  // the cell of sheet1.xml, the second worksheet
      {2, 1, "設備"},
      {2, 2, "赤い 文字"},
      {2, 3, "一行目\r二行目_x0041_"},
      {2, 4, "  前後に空白  "},
      {2, 5, "インライン文字列"},
      {2, 6, "\uFFFDa\U0001F600\uFFFD"},
      {3, 1, "0.3"},
      {3, 2, "1E+20"},
      {3, 3, "0"},
      {3, 4, "1.5E-07"},
      {3, 5, "1.23456789012346E+17"},
      {3, 6, "3"},
      {3, 7, "0.333333333333333"},
      {5, 1, ""},
      {7, 1, "TRUE"},
      {7, 2, "FALSE"},
      {7, 3, "#N/A"},
      {7, 4, "<結果>"},
      {7, 5, ""},
      {7, 6, ""},
      {7, 7, "45383.5"},
      {7, 8, "61"},
      {7, 9, "2023-02-29"},  // no such day: the text as stored
      {7, 28, "7"},
  };
  for (const auto& c : cases) EXPECT_EQ(book.cell(c.row, c.column), c.text) << c.row << "," << c.column;
  EXPECT_EQ(book.usedRows(), 7);
  // The width comes from the single cell AB7, not from the number of cells in a row.
  EXPECT_EQ(book.usedColumns(), 28);
}

TEST(WorkbookXlsx, ReadsASheetLargerThanOneParsingSliceWithoutLosingCellsAtTheSeams) {
  testsupport::TempFolder folder;
  // Each text names its own row and column, so a cell lost, doubled or moved where two slices meet
  // shows up as a wrong text at a known place.
  const int rows = 6000, columns = 12;  // about 2.5 MB of sheet XML
  std::string data;
  for (int r = 1; r <= rows; ++r) {
    data += "<row r=\"" + std::to_string(r) + "\">";
    for (int c = 1; c <= columns; ++c) {
      // One letter is enough for the column only up to 26; the 12 columns used here end at L.
      std::string ref = std::string(1, static_cast<char>('A' + c - 1)) + std::to_string(r);
      data += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>行" + std::to_string(r) + "列" +
              std::to_string(c) + "</t></is></c>";
    }
    data += "</row>";
  }
  writeZip(folder.file("large.xlsx"), handMadePackage(data, ""));

  Workbook book = Workbook::open(folder.file("large.xlsx"));
  ASSERT_EQ(book.usedRows(), rows);
  ASSERT_EQ(book.usedColumns(), columns);
  // ASSERT stops at the first wrong cell; otherwise one shift could print up to 72000 failures.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c)
      ASSERT_EQ(book.cell(r, c), "行" + std::to_string(r) + "列" + std::to_string(c));
}

TEST(WorkbookXlsx, ReadsElementsWithANamespacePrefix) {
  testsupport::TempFolder folder;
  auto parts = handMadePackage("", R"(<si><t>x</t></si>)");
  // Replaces the sheet part of the package, whose elements have no prefix. The value 0 refers to
  // the only shared string, x, and B1 is row 1, column 2.
  parts["xl/worksheets/sheet2.xml"] =
      R"(<?xml version="1.0"?><x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<x:sheetData><x:row r="1"><x:c r="B1" t="s"><x:v>0</x:v></x:c></x:row></x:sheetData></x:worksheet>)";
  writeZip(folder.file("prefixed.xlsx"), parts);
  EXPECT_EQ(Workbook::open(folder.file("prefixed.xlsx")).cell(1, 2), "x");
}

// Files that are missing, of another kind or damaged give WorkbookError naming the file.
TEST(WorkbookOpen, RefusesMissingForeignAndDamagedFilesWithAnError) {
  testsupport::TempFolder folder;
  const std::string xlsx = readFile(kData + "workbook_fixture.xlsx");
  const std::string xls = readFile(kData + "workbook_fixture.xls");
  // The bytes come from a formula and not from a random source, so a failure can be repeated. They
  // start with 13 and stay within 0 to 250.
  std::string noise;
  for (int i = 0; i < 5000; ++i) noise += static_cast<char>((i * 7919 + 13) % 251);
  std::string corruptSectors = xls;  // signature intact, allocation table overwritten
  // Bytes 0x4C to 0x1FF are the rest of the 512-byte header of a compound file, 436 bytes or 109
  // entries of four bytes that say where the allocation table lies. Each entry now points to
  // sector 0xEEEEEEEE, far beyond the end of the file.
  for (std::size_t i = 0x4C; i < 0x200; ++i) corruptSectors[i] = '\xEE';

  // Swaps one part of a package that is otherwise in order, so a refusal can be put down to that
  // part.
  auto withPart = [&](const std::string& name, const std::string& content) {
    auto parts = handMadePackage(R"(<row r="1"><c r="A1"><v>1</v></c></row>)", "");
    parts[name] = content;
    return parts;
  };
  // The lambda is called on the spot, because erasing a part needs a map that can be changed
  // before it is passed on.
  writeZip(folder.file("no_workbook.xlsx"), [&] {
    auto parts = handMadePackage("", "");
    parts.erase("xl/workbook.xml");
    return parts;
  }());
  // The shared string table is empty, so the index 3 points past its end.
  writeZip(folder.file("bad_string_index.xlsx"), handMadePackage(R"(<row><c t="s"><v>3</v></c></row>)", ""));
  // XFE is 24 * 676 + 6 * 26 + 5 = 16385, one more than XFD, the last column of an .xlsx sheet.
  writeZip(folder.file("bad_reference.xlsx"), handMadePackage(R"(<row><c r="XFE1"><v>1</v></c></row>)", ""));
  writeZip(folder.file("bad_row.xlsx"), handMadePackage(R"(<row r="-4"><c><v>1</v></c></row>)", ""));
  writeZip(folder.file("cut_xml.xlsx"),
           withPart("xl/worksheets/sheet2.xml", "<worksheet><sheetData><row><c><v>1"));
  // Here the text is complete but the v element is never closed, unlike the case above, where the
  // XML just stops.
  writeZip(folder.file("bad_xml.xlsx"),
           withPart("xl/worksheets/sheet2.xml",
                    "<worksheet><sheetData><row><c><v>1</c></row></sheetData></worksheet>"));
  // The sheet list still names rId1, rId2 and rId4, but with no relationships left none of them
  // leads to a part.
  writeZip(folder.file("no_sheet.xlsx"), withPart("xl/_rels/workbook.xml.rels", "<Relationships/>"));

  writeFile(folder.file("empty.xlsx"), "");
  writeFile(folder.file("noise.xlsx"), noise);
  writeFile(folder.file("text.xls"), "番号,名称\n1,ポンプ\n");
  writeFile(folder.file("half.xlsx"), xlsx.substr(0, xlsx.size() / 2));
  writeFile(folder.file("head.xlsx"), xlsx.substr(0, 30));
  writeFile(folder.file("half.xls"), xls.substr(0, xls.size() / 2));
  // Eight bytes are just the signature of a compound file, enough to be taken for an .xls but with
  // nothing behind it. The next file has noise after the same signature.
  writeFile(folder.file("head.xls"), xls.substr(0, 8));
  writeFile(folder.file("compound_noise.xls"), xls.substr(0, 8) + noise);
  writeFile(folder.file("bad_sectors.xls"), corruptSectors);

  for (const char* name :
       {"missing.xlsx", "", "empty.xlsx", "noise.xlsx", "text.xls", "half.xlsx", "head.xlsx", "half.xls",
        "head.xls", "compound_noise.xls", "bad_sectors.xls", "no_workbook.xlsx", "bad_string_index.xlsx",
        "bad_reference.xlsx", "bad_row.xlsx", "cut_xml.xlsx", "bad_xml.xlsx", "no_sheet.xlsx"}) {
    std::string path = folder.file(name);
    // A try block instead of EXPECT_THROW, since the message is looked at as well. An exception of
    // another type is not caught here and fails the test.
    try {
      Workbook::open(path);
      ADD_FAILURE() << name << " was opened";
    } catch (const WorkbookError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

// Cuts and overwritten bytes in a real .xls and .xlsx are refused or read, never a crash (run
// under the sanitizers).
TEST(WorkbookOpen, SurvivesTruncatedAndOverwrittenFixtures) {
  testsupport::TempFolder folder;
  for (const char* name : {"workbook_fixture.xlsx", "workbook_fixture.xls"}) {
    const std::string bytes = readFile(kData + name);
    // The first cut has length 0, an empty file. The steps 97 and 17 are odd, so the positions do
    // not keep falling on the same offset within a 512-byte sector.
    for (std::size_t length = 0; length < bytes.size(); length += 97) {
      std::string path = folder.file(std::string("cut_") + name);
      writeFile(path, bytes.substr(0, length));
      // Both outcomes are fine here, a workbook or a WorkbookError; any exception of another type
      // escapes and fails the test.
      try {
        Workbook::open(path);
      } catch (const WorkbookError&) {
      }
    }
    for (std::size_t at = 0; at < bytes.size(); at += 17) {
      std::string path = folder.file(std::string("overwritten_") + name);
      std::string changed = bytes;
      // Only one byte differs from the fixture in each round, as changed is copied afresh from
      // bytes.
      changed[at] = '\xFF';
      writeFile(path, changed);
      try {
        Workbook::open(path);
      } catch (const WorkbookError&) {
      }
    }
  }
}

TEST(WorkbookCells, LaterCellAtTheSamePlaceWinsAndEmptyTextsDoNotCount) {
  // The empty text at row 9, column 9 must not stretch the used range, which ends at row 3 and
  // column 2 because of the cell given twice.
  Workbook book({{3, 2, "old"}, {1, 1, "a"}, {3, 2, "new"}, {9, 9, ""}});
  EXPECT_EQ(book.cell(3, 2), "new");
  EXPECT_EQ(book.cell(1, 1), "a");
  EXPECT_EQ(book.usedRows(), 3);
  EXPECT_EQ(book.usedColumns(), 2);
}

// Both readers turn UTF-16 units into UTF-8 the same way; the text is valid UTF-8 whatever the
// units are.
TEST(WorkbookText, Utf16UnitsBecomeValidUtf8) {
  // A pair is joined as 0x10000 + (high - 0xD800) * 0x400 + (low - 0xDC00), so 0xD83D and 0xDE00
  // give 0x10000 + 0xF400 + 0x200 = 0x1F600. In the last case the first high surrogate is
  // replaced, while the second still finds its partner.
  struct Case {
    std::vector<std::uint32_t> units;
    const char* utf8;
  } cases[] = {
      {{0x41, 0x3042, 0xFF76}, "Aあｶ"},
      {{0xD83D, 0xDE00}, "\U0001F600"},
      {{0xD800}, "\uFFFD"},         // high surrogate at the end
      {{0xD800, 0x41}, "\uFFFDA"},  // high surrogate before a plain unit
      {{0xDC00, 0x41}, "\uFFFDA"},  // low surrogate on its own
      {{0xD800, 0xD83D, 0xDE00}, "\uFFFD\U0001F600"},
  };
  for (const auto& c : cases) {
    std::string out;
    platform::workbook_readers::Utf16Appender units(out);
    for (auto u : c.units) units.add(u);
    // Whether a high surrogate is alone is known only from the next unit or from the end of the
    // text, so the end has to be announced; the case with 0xD800 alone depends on it.
    units.flush();
    EXPECT_EQ(out, c.utf8) << c.units.size();
  }
}

}  // namespace

namespace {

// The shared strings of this .xls run over many CONTINUE records, some breaking a string.
TEST(WorkbookXls, ReadsSharedStringsContinuedOverSeveralRecords) {
  Workbook book = Workbook::open(kData + "long_strings.xls");
  ASSERT_EQ(book.usedRows(), 1001);
  std::string longWord;
  // 5000 characters take 10000 bytes in UTF-16, more than the 8224 bytes one .xls record can hold,
  // so this string has to be broken across records.
  for (int i = 0; i < 5000; ++i) longWord += "長";
  EXPECT_EQ(book.cell(1, 1), longWord);
  // The numbering lags one behind the row, since row 1 holds the long word: row 2 is 項目1番 and row
  // 1001 is 項目1000番.
  for (int row = 2; row <= 1001; ++row) ASSERT_EQ(book.cell(row, 1), "項目" + std::to_string(row - 1) + "番");
}

}  // namespace

namespace {

// A workbook far beyond any word list is refused while it is read, before it takes the memory
// it asks for: a package of 2 MiB whose sheet inflates to 1.8 GB of blanks (also in a process
// that has 1 GB of address space), one whose cells repeat a long shared string, an .xls padded
// beyond the bound. A full word list of long words is read.
TEST(WorkbookBounds, WhatNoWordListNeedsIsRefusedAsTooLarge) {
  testsupport::TempFolder folder;
  const std::string inflating = folder.file("inflating.xlsx");
  testsupport::writeInflatingWorkbook(inflating, 1800);
  // Makes sure that the file is small on disk, under 3 MiB, so that its size gives no hint of the
  // 1.8 GB inside.
  ASSERT_LT(platform::fileSize(inflating), 3 << 20);

  // The long string is stored once with 30000 characters, but 3000 cells refer to it, which would
  // make 90 million characters if each cell had its own text.
  std::string repeated;
  for (int row = 1; row <= 3000; ++row) repeated += "<row><c t=\"s\"><v>0</v></c></row>";
  writeZip(folder.file("repeated.xlsx"),
           handMadePackage(repeated, "<si><t>" + std::string(30000, 'x') + "</t></si>"));

  std::string padded = readFile(std::string(ORVA_TEST_DATA_DIR) + "/word_list/words.xls");
  // Zero bytes at the end bring the file to 17 MiB.
  padded.resize(std::size_t{17} << 20, '\0');
  writeFile(folder.file("padded.xls"), padded);

  for (const char* name : {"inflating.xlsx", "repeated.xlsx", "padded.xls"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(Workbook::open(folder.file(name)), platform::WorkbookTooLarge);
  }
  // The limit on address space holds for a whole process, so it is set in a child and leaves the
  // other tests alone. Returning from the handler is the wanted outcome; running out of memory
  // would raise another exception, and a successful open reaches the throw below.
  testsupport::runInChildProcesses(1, [&](int) {
    testsupport::limitAddressSpace(rlim_t{1} << 30);
    try {
      Workbook::open(inflating);
    } catch (const platform::WorkbookTooLarge&) {
      return;
    }
    throw std::runtime_error("the inflating workbook was read");
  });

  // The counterpart that must pass: 1004 rows of 30 cells with 28 letters each, about 843000
  // characters in all.
  std::string full;
  for (int row = 1; row <= 1004; ++row) {
    full += "<row r=\"" + std::to_string(row) + "\">";
    for (int column = 0; column < 30; ++column)
      full += R"(<c t="inlineStr"><is><t>)" + std::string(28, static_cast<char>('a' + column % 26)) +
              "</t></is></c>";
    full += "</row>";
  }
  writeZip(folder.file("full.xlsx"), handMadePackage(full, ""));
  const Workbook book = Workbook::open(folder.file("full.xlsx"));
  EXPECT_EQ(book.usedRows(), 1004);
  // Column 30 is written with the index 29, and 29 % 26 = 3 gives the letter d.
  EXPECT_EQ(book.cell(1004, 30), std::string(28, 'd'));
}

}  // namespace
