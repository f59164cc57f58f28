// Legacy binary workbooks (.xls, BIFF8): a compound file whose "Workbook" stream holds the
// records of the workbook globals (sheet list, shared strings) and of each sheet. Read here
// rather than with libfreexl, which skips formula results, gives booleans as numbers and
// crashes on damaged files. Every length and offset is checked against the data.

#include <algorithm>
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

// The data of a record and of the CONTINUE records after it, read as one: a string whose
// characters run past a record boundary goes on after a new width flag.
class Continued {
 public:
  Continued(const std::vector<Record>& records, std::size_t first) {
    for (std::size_t i = first; i < records.size() && (i == first || records[i].type == 0x003C); ++i) {
      if (i != first) boundaries_.push_back(data_.size());
      data_.insert(data_.end(), records[i].data, records[i].data + records[i].size);
    }
  }

  bool u8(unsigned& value) {
    if (pos_ + 1 > data_.size()) return false;
    value = data_[pos_++];
    return true;
  }
  bool u16(unsigned& value) {
    if (pos_ + 2 > data_.size()) return false;
    value = workbook_readers::u16(&data_[pos_]);
    pos_ += 2;
    return true;
  }
  bool u32(std::uint32_t& value) {
    if (pos_ + 4 > data_.size()) return false;
    value = workbook_readers::u32(&data_[pos_]);
    pos_ += 4;
    return true;
  }
  bool skip(std::size_t bytes) {
    if (bytes > data_.size() - pos_) return false;
    pos_ += bytes;
    return true;
  }
  // A string of count characters after its flags byte (bit 0: two bytes a character; bit 2:
  // phonetic data follows; bit 3: rich-text runs follow); the runs and phonetic data are
  // skipped.
  bool unicodeString(unsigned count, std::string& text, bool withExtras) {
    unsigned flags = 0;
    if (!u8(flags)) return false;
    unsigned runs = 0;
    std::uint32_t phonetic = 0;
    if (withExtras && (flags & 0x08) && !u16(runs)) return false;
    if (withExtras && (flags & 0x04) && !u32(phonetic)) return false;
    bool wide = flags & 1;
    Utf16Appender units(text);
    while (count > 0) {
      if (atBoundary()) {
        unsigned again = 0;
        if (!u8(again)) return false;
        wide = again & 1;
      }
      unsigned code = 0;
      if (wide ? !u16(code) : !u8(code)) return false;
      --count;
      units.add(code);
    }
    units.flush();
    return skip(std::size_t{runs} * 4) && skip(phonetic);
  }

 private:
  // Whether the next byte starts a CONTINUE record. The position only grows, so the boundaries
  // already passed are never looked at again.
  bool atBoundary() {
    while (nextBoundary_ < boundaries_.size() && boundaries_[nextBoundary_] < pos_) ++nextBoundary_;
    return nextBoundary_ < boundaries_.size() && boundaries_[nextBoundary_] == pos_;
  }

  Bytes data_;
  std::vector<std::size_t> boundaries_;  // ascending
  std::size_t nextBoundary_ = 0;
  std::size_t pos_ = 0;
};

// An RK number: 30 bits of a double or of a whole number, perhaps scaled by 100.
double rkValue(std::uint32_t rk) {
  double value;
  if (rk & 2) {
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return rk & 1 ? value / 100 : value;
}

double doubleAt(const unsigned char* p) {
  double value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

}  // namespace

std::vector<Workbook::Cell> readXls(const std::string& path) {
  // The file is read whole, and the stream, its records and their strings are copies of it.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw damaged(path, "it cannot be read");
  const std::streamoff size = in.tellg();
  if (size < 0) throw damaged(path, "it cannot be read");
  if (static_cast<std::uintmax_t>(size) > kMaxPartBytes) throw tooLarge(path, "the file");
  in.seekg(0);
  Bytes file(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(file.data()), size)) throw damaged(path, "it cannot be read");
  HeldBytes held(path);
  auto stream = workbookStream(file);
  if (!stream) throw damaged(path, "it holds no readable workbook stream");

  auto globals = records(*stream, 0);
  if (globals.empty() || globals[0].type != 0x0809 || globals[0].size < 2)
    throw damaged(path, "the workbook stream does not start with a BOF record");
  if (u16(globals[0].data) != 0x0600)
    throw WorkbookError("workbook " + path +
                        " is in an Excel format older than Excel 97; save it as .xls or .xlsx");

  std::vector<std::string> sharedStrings;
  std::optional<std::size_t> sheetAt;
  for (std::size_t i = 0; i < globals.size(); ++i) {
    const Record& r = globals[i];
    if (r.type == 0x002F) throw WorkbookError("workbook " + path + " is protected by a password");
    if (r.type == 0x0085 && r.size >= 8 && r.data[5] == 0 && !sheetAt) {
      sheetAt = u32(r.data);        // BOUNDSHEET of the first worksheet
    } else if (r.type == 0x00FC) {  // SST
      Continued sst(globals, i);
      std::uint32_t total = 0, unique = 0;
      if (!sst.u32(total) || !sst.u32(unique)) throw damaged(path, "shared strings");
      for (std::uint32_t k = 0; k < unique; ++k) {
        unsigned count = 0;
        std::string text;
        if (!sst.u16(count) || !sst.unicodeString(count, text, true)) throw damaged(path, "shared strings");
        held.add(text.size());
        sharedStrings.push_back(std::move(text));
      }
    }
  }
  if (!sheetAt) throw damaged(path, "it has no worksheet");
  auto sheet = records(*stream, *sheetAt);
  if (sheet.empty() || sheet[0].type != 0x0809) throw damaged(path, "the first worksheet cannot be found");

  std::vector<Workbook::Cell> cells;
  auto add = [&](unsigned row, unsigned column, std::string text) {
    // A place beyond the largest sheet is a damaged record, as in a package.
    if (row >= static_cast<unsigned>(kMaxRows) || column >= static_cast<unsigned>(kMaxColumns))
      throw damaged(path, "cell place " + std::to_string(row) + "," + std::to_string(column));
    held.add(text.size());
    cells.push_back({static_cast<int>(row) + 1, static_cast<int>(column) + 1, std::move(text)});
  };
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    const Record& r = sheet[i];
    if (r.size < 6) continue;
    unsigned row = u16(r.data), column = u16(r.data + 2);
    switch (r.type) {
      case 0x00FD:  // LABELSST
        if (r.size >= 10) {
          std::uint32_t index = u32(r.data + 6);
          if (index >= sharedStrings.size()) throw damaged(path, "shared string " + std::to_string(index));
          add(row, column, sharedStrings[index]);
        }
        break;
      case 0x0204: {  // LABEL
        Continued label(sheet, i);
        unsigned count = 0;
        std::string text;
        if (!label.skip(6) || !label.u16(count) || !label.unicodeString(count, text, false))
          throw damaged(path, "a text cell");
        add(row, column, std::move(text));
        break;
      }
      case 0x0203:  // NUMBER
        if (r.size >= 14) add(row, column, generalNumberText(doubleAt(r.data + 6)));
        break;
      case 0x027E:  // RK
        if (r.size >= 10) add(row, column, generalNumberText(rkValue(u32(r.data + 6))));
        break;
      case 0x00BD:  // MULRK: several RK cells of one row, 6 bytes each
        for (std::size_t at = 4; at + 6 + 2 <= r.size; at += 6, ++column)
          add(row, column, generalNumberText(rkValue(u32(r.data + at + 2))));
        break;
      case 0x0205:  // BOOLERR
        if (r.size >= 8) add(row, column, r.data[7] ? errorText(r.data[6]) : r.data[6] ? "TRUE" : "FALSE");
        break;
      case 0x0006: {  // FORMULA with its cached result
        if (r.size < 20) break;
        const unsigned char* result = r.data + 6;
        if (u16(result + 6) != 0xFFFF) {
          add(row, column, generalNumberText(doubleAt(result)));
        } else if (result[0] == 1) {
          add(row, column, result[2] ? "TRUE" : "FALSE");
        } else if (result[0] == 2) {
          add(row, column, errorText(result[2]));
        } else if (result[0] == 0) {
          // The text follows in a STRING record, after any shared or array formula record.
          std::size_t s = i + 1;
          while (s < sheet.size() &&
                 (sheet[s].type == 0x04BC || sheet[s].type == 0x0221 || sheet[s].type == 0x0236))
            ++s;
          if (s < sheet.size() && sheet[s].type == 0x0207) {
            Continued string(sheet, s);
            unsigned count = 0;
            std::string text;
            if (!string.u16(count) || !string.unicodeString(count, text, false))
              throw damaged(path, "a formula result");
            add(row, column, std::move(text));
          }
        }
        break;
      }
      default:
        break;
    }
  }
  return cells;
}

}  // namespace platform::workbook_readers
