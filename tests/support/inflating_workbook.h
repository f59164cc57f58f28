#pragma once
// A word-list workbook (.xlsx) of a couple of MiB whose sheet part inflates to far more: blanks
// after the first row, as a padded or forged workbook holds them. The package is written by hand,
// its big part as one deflated run of blanks repeated, so it takes a moment to make. Tests that
// include this link zlib (tests/<layer>/deps.cmake).
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

namespace inflating_detail {

inline void put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Raw deflate of in, ended by a full flush (byte-aligned, no reference to what came before, so
// the output may be repeated) or by the end of the stream.
inline std::string deflated(z_stream& z, std::string_view in, int flush) {
  std::string out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  char buffer[1 << 16];
  do {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    if (deflate(&z, flush) == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
    out.append(buffer, sizeof buffer - z.avail_out);
  } while (z.avail_out == 0 || z.avail_in > 0);
  return out;
}

struct Part {
  std::string name;
  std::string data;  // stored as it is, or deflated
  bool deflated = false;
  std::uint32_t crc = 0;
  std::uint32_t size = 0;  // inflated
};

}  // namespace inflating_detail

// Writes the package to path: words in column C from row 5 (the first list of the word-list
// workbook), then `mebibytes` MiB of blanks inside the sheet's data (below 4 GiB).
inline void writeInflatingWorkbook(const std::string& path, std::uint32_t mebibytes) {
  using namespace inflating_detail;
  const std::string ns = "http://schemas.openxmlformats.org";
  auto stored = [](std::string name, std::string data) {
    Part p{std::move(name), std::move(data)};
    p.crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(p.data.data()), static_cast<uInt>(p.data.size())));
    p.size = static_cast<std::uint32_t>(p.data.size());
    return p;
  };
  std::vector<Part> parts;
  parts.push_back(stored("[Content_Types].xml",
                         "<?xml version=\"1.0\"?><Types xmlns=\"" + ns + "/package/2006/content-types\"/>"));
  parts.push_back(
      stored("xl/workbook.xml", "<?xml version=\"1.0\"?><workbook xmlns=\"" + ns +
                                    "/spreadsheetml/2006/main\" xmlns:r=\"" + ns +
                                    "/officeDocument/2006/relationships\"><sheets><sheet "
                                    "name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"));
  parts.push_back(stored("xl/_rels/workbook.xml.rels",
                         "<?xml version=\"1.0\"?><Relationships xmlns=\"" + ns +
                             "/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + ns +
                             "/officeDocument/2006/relationships/worksheet\" "
                             "Target=\"worksheets/sheet1.xml\"/></Relationships>"));

  const std::string head = "<?xml version=\"1.0\"?><worksheet xmlns=\"" + ns +
                           "/spreadsheetml/2006/main\"><sheetData><row r=\"5\"><c r=\"C5\" "
                           "t=\"inlineStr\"><is><t>第一工場</t></is></c></row>";
  const std::string tail = "</sheetData></worksheet>";
  const std::string blanks(std::size_t{1} << 20, ' ');
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  const std::string headBytes = deflated(z, head, Z_FULL_FLUSH);
  const std::string blankBytes = deflated(z, blanks, Z_FULL_FLUSH);
  const std::string tailBytes = deflated(z, tail, Z_FINISH);
  deflateEnd(&z);
  auto crcOf = [](std::string_view s) {
    return crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size()));
  };
  uLong crc = crcOf(head);
  const uLong blanksCrc = crcOf(blanks);
  Part sheet{"xl/worksheets/sheet1.xml", headBytes, true};
  sheet.data.reserve(headBytes.size() + blankBytes.size() * mebibytes + tailBytes.size());
  for (std::uint32_t i = 0; i < mebibytes; ++i) {
    sheet.data += blankBytes;
    crc = crc32_combine(crc, blanksCrc, static_cast<z_off_t>(blanks.size()));
  }
  sheet.data += tailBytes;
  sheet.crc = static_cast<std::uint32_t>(crc32_combine(crc, crcOf(tail), static_cast<z_off_t>(tail.size())));
  sheet.size =
      static_cast<std::uint32_t>(head.size() + std::uint64_t{mebibytes} * blanks.size() + tail.size());
  parts.push_back(std::move(sheet));

  std::string file, directory;
  for (const Part& p : parts) {
    auto header = [&](std::string& out, bool central) {
      put32(out, central ? 0x02014b50 : 0x04034b50);
      if (central) put16(out, 20);
      put16(out, 20);                  // version needed
      put16(out, 0x0800);              // names in UTF-8
      put16(out, p.deflated ? 8 : 0);  // method
      put16(out, 0);                   // time
      put16(out, 0x21);                // date: 1980-01-01
      put32(out, p.crc);
      put32(out, static_cast<std::uint32_t>(p.data.size()));
      put32(out, p.size);
      put16(out, static_cast<unsigned>(p.name.size()));
      put16(out, 0);  // extra field
      if (central) {
        put16(out, 0);  // comment
        put16(out, 0);  // disk
        put16(out, 0);  // internal attributes
        put32(out, 0);  // external attributes
        put32(out, static_cast<std::uint32_t>(file.size()));
      }
      out += p.name;
    };
    header(directory, true);
    header(file, false);
    file += p.data;
  }
  const auto directoryAt = static_cast<std::uint32_t>(file.size());
  file += directory;
  put32(file, 0x06054b50);
  put16(file, 0);
  put16(file, 0);
  put16(file, static_cast<unsigned>(parts.size()));
  put16(file, static_cast<unsigned>(parts.size()));
  put32(file, static_cast<std::uint32_t>(directory.size()));
  put32(file, directoryAt);
  put16(file, 0);
  std::ofstream(path, std::ios::binary) << file;
}

}  // namespace testsupport
