// Opening a full-size import workbook: 18,000 rows of 60 columns, half words, half numbers; and a
// legacy .xls whose strings cross record boundaries.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "interleaved.h"
#include "platform/workbook.h"

namespace {

// Builds the workbook on the first call and returns the same path afterwards without writing
// again. The benchmarks call it before their timing loop, so the building is not measured.
std::string largeWorkbook() {
  static const std::string path = [] {
    std::string file = (std::filesystem::temp_directory_path() / "orva_workbook_bench.xlsx").string();
    const int rows = 18000, columns = 60;
    std::string strings, sheet = "<sheetData>";
    int stringCount = 0;
    for (int r = 1; r <= rows; ++r) {
      sheet += "<row r=\"" + std::to_string(r) + "\">";
      for (int c = 1; c <= columns; ++c) {
        // Odd columns hold text and even ones numbers, 30 of each per row; row 2, column 4 is 2 *
        // 0.25 + 4 = 4.5. A text cell stores only an index, so strings must be appended in the
        // order stringCount counts them: row 1, column 3 is string 1. No two strings are alike,
        // which gives 540,000 entries.
        if (c % 2) {
          strings += "<si><t>設備名" + std::to_string(r) + "-" + std::to_string(c) + "</t></si>";
          sheet += "<c t=\"s\"><v>" + std::to_string(stringCount++) + "</v></c>";
        } else {
          sheet += "<c><v>" + std::to_string(r * 0.25 + c) + "</v></c>";
        }
      }
      sheet += "</row>";
    }
    sheet += "</sheetData>";
    const std::string parts[][2] = {
        {"_rels/.rels",
         "<Relationships><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns:r=\"r\"><sheets><sheet name=\"台帳\" sheetId=\"1\" "
         "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
         "Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", "<sst>" + strings + "</sst>"},
        {"xl/worksheets/sheet1.xml", "<worksheet>" + sheet + "</worksheet>"},
    };
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // libzip reads these buffers when zip_close writes the archive, and the final 0 of
    // zip_source_buffer leaves their ownership here, so parts must outlive that call.
    for (const auto& part : parts)
      zip_file_add(zip, part[0].c_str(), zip_source_buffer(zip, part[1].data(), part[1].size(), 0), 0);
    zip_close(zip);
    return file;
  }();
  return path;
}

void BM_OpenLargeXlsx(benchmark::State& state) {
  std::string path = largeWorkbook();
  for (auto _ : state) {
    platform::Workbook book = platform::Workbook::open(path);
    // The last cell, written as 18000 * 0.25 + 60 = 4560. The book is destroyed inside the loop,
    // so its release is timed too.
    benchmark::DoNotOptimize(book.cell(18000, 60));
  }
}
BENCHMARK(BM_OpenLargeXlsx)->Unit(benchmark::kMillisecond);

void BM_ReadEveryCell(benchmark::State& state) {
  // Opened once outside the loop, so that only the 1,080,000 cell reads of each pass are timed.
  platform::Workbook book = platform::Workbook::open(largeWorkbook());
  for (auto _ : state) {
    std::size_t total = 0;
    for (int r = 1; r <= book.usedRows(); ++r)
      for (int c = 1; c <= book.usedColumns(); ++c) total += book.cell(r, c).size();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ReadEveryCell)->Unit(benchmark::kMillisecond);

// A legacy workbook whose shared strings run over many CONTINUE records.
void BM_OpenXlsWithContinuedStrings(benchmark::State& state) {
  // The macro must expand to a string literal, since it is joined to the next one at compile time.
  const std::string path = ORVA_TEST_DATA_DIR "/workbook/long_strings.xls";
  for (auto _ : state) {
    platform::Workbook book = platform::Workbook::open(path);
    benchmark::DoNotOptimize(book.cell(1, 1));
  }
}
BENCHMARK(BM_OpenXlsWithContinuedStrings)->Unit(benchmark::kMicrosecond);

}  // namespace

// BENCHMARK has registered the functions above during static initialisation, before main starts.
int main(int argc, char** argv) {
  return bench::runInterleaved(argc, argv);
}
