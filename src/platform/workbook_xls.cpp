// Legacy binary workbooks (.xls, BIFF8). libfreexl reads the strings, numbers and dates; it
// skips formula cells and gives booleans and errors as plain numbers, so a second pass over the
// sheet's own records fills in formula results, booleans and error values.
#include <freexl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook_readers.h"

namespace platform::workbook_readers {

namespace {

using Bytes = std::vector<unsigned char>;

std::uint16_t u16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t u32(const unsigned char* p) {
  return u16(p) | static_cast<std::uint32_t>(u16(p + 2)) << 16;
}

// The "Workbook" stream of a compound file, or nothing when the file holds none. Every offset
// and chain is checked, so a damaged file only ends in nothing.
std::optional<Bytes> workbookStream(const Bytes& file) {
  constexpr std::uint32_t kEnd = 0xFFFFFFFE;
  if (file.size() < 512) return std::nullopt;
  const unsigned char* h = file.data();
  unsigned shift = u16(h + 0x1E), miniShift = u16(h + 0x20);
  if ((shift != 9 && shift != 12) || miniShift != 6) return std::nullopt;
  std::size_t sectorSize = std::size_t{1} << shift;
  std::size_t sectorCount = file.size() / sectorSize;  // the header takes the first one
  auto sector = [&](std::uint32_t n) -> const unsigned char* {
    if (n + std::size_t{1} >= sectorCount + 1 || (n + std::size_t{2}) * sectorSize > file.size())
      return nullptr;
    return file.data() + (n + std::size_t{1}) * sectorSize;
  };

  // The allocation table, from the sector list in the header and its continuation sectors.
  std::vector<std::uint32_t> fatSectors;
  for (int i = 0; i < 109; ++i) fatSectors.push_back(u32(h + 0x4C + 4 * i));
  std::uint32_t difat = u32(h + 0x44);
  for (std::size_t guard = 0; difat < kEnd && guard < sectorCount; ++guard) {
    const unsigned char* s = sector(difat);
    if (!s) return std::nullopt;
    for (std::size_t i = 0; i + 1 < sectorSize / 4; ++i) fatSectors.push_back(u32(s + 4 * i));
    difat = u32(s + sectorSize - 4);
  }
  std::vector<std::uint32_t> fat;
  std::uint32_t fatCount = u32(h + 0x2C);
  for (std::uint32_t i = 0; i < fatCount && i < fatSectors.size(); ++i) {
    const unsigned char* s = sector(fatSectors[i]);
    if (!s) return std::nullopt;
    for (std::size_t j = 0; j < sectorSize / 4; ++j) fat.push_back(u32(s + 4 * j));
  }

  auto readChain = [&](std::uint32_t start, std::size_t limit) -> std::optional<Bytes> {
    Bytes out;
    for (std::uint32_t n = start; n < kEnd && out.size() < limit;) {
      const unsigned char* s = sector(n);
      if (!s || n >= fat.size() || out.size() > file.size()) return std::nullopt;
      out.insert(out.end(), s, s + sectorSize);
      n = fat[n];
    }
    if (out.size() < limit && limit != SIZE_MAX) return std::nullopt;
    if (limit != SIZE_MAX) out.resize(limit);
    return out;
  };

  auto directory = readChain(u32(h + 0x30), SIZE_MAX);
  if (!directory) return std::nullopt;
  std::optional<std::size_t> rootEntry, bookEntry;
  for (std::size_t at = 0; at + 128 <= directory->size(); at += 128) {
    const unsigned char* e = directory->data() + at;
    unsigned nameBytes = u16(e + 0x40), type = e[0x42];
    if (type == 5) rootEntry = at;
    if (type != 2 || nameBytes > 64) continue;
    std::u16string name;
    for (unsigned i = 0; i + 2 < nameBytes; i += 2) name += static_cast<char16_t>(u16(e + i));
    if ((name == u"Workbook" || name == u"Book") && !bookEntry) bookEntry = at;
  }
  if (!bookEntry) return std::nullopt;
  const unsigned char* e = directory->data() + *bookEntry;
  std::uint32_t start = u32(e + 0x74), size = u32(e + 0x78);
  if (size > file.size()) return std::nullopt;
  if (size >= u32(h + 0x38)) return readChain(start, size);

  // Small streams live in the mini stream, in 64-byte pieces with their own table.
  if (!rootEntry) return std::nullopt;
  const unsigned char* root = directory->data() + *rootEntry;
  auto miniStream = readChain(u32(root + 0x74), u32(root + 0x78));
  auto miniFatBytes = readChain(u32(h + 0x3C), SIZE_MAX);
  if (!miniStream || !miniFatBytes) return std::nullopt;
  Bytes out;
  for (std::uint32_t n = start; n < kEnd && out.size() < size;) {
    if ((n + std::size_t{1}) * 64 > miniStream->size() || std::size_t{n} * 4 + 4 > miniFatBytes->size())
      return std::nullopt;
    out.insert(out.end(), miniStream->begin() + n * 64, miniStream->begin() + (n + 1) * 64);
    n = u32(miniFatBytes->data() + std::size_t{n} * 4);
  }
  if (out.size() < size) return std::nullopt;
  out.resize(size);
  return out;
}

void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

struct Record {
  std::uint16_t type;
  const unsigned char* data;
  std::size_t size;
};

// The records of a BIFF stream from an offset to the end of its substream.
std::vector<Record> records(const Bytes& stream, std::size_t at) {
  std::vector<Record> out;
  while (at + 4 <= stream.size()) {
    std::uint16_t type = u16(&stream[at]), size = u16(&stream[at + 2]);
    if (at + 4 + size > stream.size()) break;
    out.push_back({type, stream.data() + at + 4, size});
    at += 4 + size;
    if (type == 0x000A) break;  // EOF
  }
  return out;
}

std::string errorText(unsigned code) {
  switch (code) {
    case 0x00:
      return "#NULL!";
    case 0x07:
      return "#DIV/0!";
    case 0x0F:
      return "#VALUE!";
    case 0x17:
      return "#REF!";
    case 0x1D:
      return "#NAME?";
    case 0x24:
      return "#NUM!";
    case 0x2A:
      return "#N/A";
    default:
      return "#N/A";
  }
}

// The formula results, booleans and errors of the first worksheet, and its name.
struct SheetExtras {
  std::string name;
  std::vector<Workbook::Cell> cells;
};

std::optional<SheetExtras> sheetExtras(const Bytes& stream) {
  // The first worksheet in the sheet list of the workbook globals.
  std::optional<std::size_t> sheetAt;
  SheetExtras extras;
  for (const auto& r : records(stream, 0)) {
    if (r.type != 0x0085 || r.size < 8 || r.data[5] != 0) continue;  // BOUNDSHEET of a worksheet
    sheetAt = u32(r.data);
    unsigned length = r.data[6];
    bool wide = r.data[7] & 1;
    if (8 + length * (wide ? 2u : 1u) > r.size) return std::nullopt;
    for (unsigned i = 0; i < length; ++i)
      appendUtf8(extras.name, wide ? u16(r.data + 8 + 2 * i) : r.data[8 + i]);
    break;
  }
  if (!sheetAt) return std::nullopt;

  auto sheet = records(stream, *sheetAt);
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    const Record& r = sheet[i];
    if (r.size < 8) continue;
    int row = u16(r.data) + 1, column = u16(r.data + 2) + 1;
    if (r.type == 0x0205) {  // BOOLERR
      extras.cells.push_back({row, column, r.data[7] ? errorText(r.data[6]) : r.data[6] ? "TRUE" : "FALSE"});
    } else if (r.type == 0x0006 && r.size >= 20) {  // FORMULA with its cached result
      const unsigned char* result = r.data + 6;
      if (u16(result + 6) != 0xFFFF) {
        double value;
        std::memcpy(&value, result, sizeof value);
        extras.cells.push_back({row, column, generalNumberText(value)});
      } else if (result[0] == 1) {
        extras.cells.push_back({row, column, result[2] ? "TRUE" : "FALSE"});
      } else if (result[0] == 2) {
        extras.cells.push_back({row, column, errorText(result[2])});
      } else if (result[0] == 0 && i + 1 < sheet.size() && sheet[i + 1].type == 0x0207 &&
                 sheet[i + 1].size >= 3) {
        // The string result follows in a STRING record, its characters perhaps continued in
        // CONTINUE records that each start with their own width flag.
        const Record& s = sheet[i + 1];
        unsigned remaining = u16(s.data);
        std::string text;
        const unsigned char* p = s.data + 2;
        const unsigned char* end = s.data + s.size;
        bool wide = *p++ & 1;
        for (std::size_t next = i + 2; remaining > 0;) {
          std::size_t width = wide ? 2 : 1;
          while (remaining > 0 && p + width <= end) {
            appendUtf8(text, wide ? u16(p) : *p);
            p += width;
            --remaining;
          }
          if (remaining == 0 || next >= sheet.size() || sheet[next].type != 0x003C || sheet[next].size < 1)
            break;
          p = sheet[next].data;
          end = p + sheet[next].size;
          wide = *p++ & 1;
          ++next;
        }
        extras.cells.push_back({row, column, std::move(text)});
      }
    }
  }
  return extras;
}

// freexl gives dates and times as text; the cell-text rule wants the serial number they hold.
std::string serialText(const char* text, int cellType, unsigned dateMode) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (cellType == FREEXL_CELL_TIME) {
    if (std::sscanf(text, "%d:%d:%d", &h, &mi, &s) != 3) return text;
    return generalNumberText((h * 3600 + mi * 60 + s) / 86400.0);
  }
  int fields = std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
  if (fields != 3 && fields != 6) return text;
  auto days = [](int year, unsigned month, unsigned day) {
    year -= month <= 2;
    int era = (year >= 0 ? year : year - 399) / 400;
    unsigned yoe = static_cast<unsigned>(year - era * 400);
    unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe);
  };
  int base = dateMode == FREEXL_BIFF_DATEMODE_1904 ? days(1904, 1, 1) : days(1899, 12, 30);
  return generalNumberText(days(y, mo, d) - base + (h * 3600 + mi * 60 + s) / 86400.0);
}

struct FreexlHandle {
  const void* handle = nullptr;
  ~FreexlHandle() {
    if (handle) freexl_close(handle);
  }
};

}  // namespace

std::vector<Workbook::Cell> readXls(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) throw WorkbookError("workbook " + path + " cannot be read");
  auto stream = workbookStream(file);
  if (!stream) throw damaged(path, "no readable workbook stream (damaged, or protected by a password)");
  auto extras = sheetExtras(*stream);
  if (!extras) throw damaged(path, "it has no worksheet");

  FreexlHandle xl;
  int rc = freexl_open(path.c_str(), &xl.handle);
  if (rc != FREEXL_OK) throw damaged(path, "the workbook cannot be read (error " + std::to_string(rc) + ")");
  unsigned info = 0;
  if (freexl_get_info(xl.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
    throw WorkbookError("workbook " + path + " is protected by a password");
  if (freexl_get_info(xl.handle, FREEXL_BIFF_VERSION, &info) != FREEXL_OK || info != FREEXL_BIFF_VER_8)
    throw WorkbookError("workbook " + path +
                        " is in an old Excel format (before Excel 97); save it as .xls or .xlsx");
  unsigned dateMode = FREEXL_BIFF_DATEMODE_1900;
  freexl_get_info(xl.handle, FREEXL_BIFF_DATEMODE, &dateMode);

  unsigned sheetCount = 0;
  freexl_get_info(xl.handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount);
  std::optional<unsigned short> sheetIndex;
  for (unsigned i = 0; i < sheetCount && !sheetIndex; ++i) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(xl.handle, static_cast<unsigned short>(i), &name) == FREEXL_OK && name &&
        extras->name == name)
      sheetIndex = static_cast<unsigned short>(i);
  }
  if (!sheetIndex || freexl_select_active_worksheet(xl.handle, *sheetIndex) != FREEXL_OK)
    throw damaged(path, "the first worksheet cannot be read");
  unsigned rows = 0;
  unsigned short columns = 0;
  if (freexl_worksheet_dimensions(xl.handle, &rows, &columns) != FREEXL_OK)
    throw damaged(path, "the first worksheet cannot be read");

  std::vector<Workbook::Cell> cells;
  for (unsigned r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue value;
      if (freexl_get_cell_value(xl.handle, r, c, &value) != FREEXL_OK) continue;
      std::string text;
      switch (value.type) {
        case FREEXL_CELL_INT:
          text = std::to_string(value.value.int_value);
          break;
        case FREEXL_CELL_DOUBLE:
          text = generalNumberText(value.value.double_value);
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
          if (value.value.text_value) text = value.value.text_value;
          break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          if (value.value.text_value) text = serialText(value.value.text_value, value.type, dateMode);
          break;
        default:
          break;
      }
      if (!text.empty()) cells.push_back({static_cast<int>(r) + 1, static_cast<int>(c) + 1, std::move(text)});
    }
  }
  // Later cells win: formula results, booleans and errors replace what freexl made of them.
  for (auto& cell : extras->cells) cells.push_back(std::move(cell));
  return cells;
}

}  // namespace platform::workbook_readers
