// Office Open XML workbooks (.xlsx, .xlsm): a zip package of XML parts.
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datetime.h"
#include "platform/workbook_readers.h"

namespace platform::workbook_readers {

namespace {

// Slices of about this size are parsed one at a time (see forEachItem).
constexpr std::size_t kSliceBytes = std::size_t{1} << 20;

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

std::string_view localName(std::string_view name) {
  auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

pugi::xml_node child(pugi::xml_node node, std::string_view name) {
  for (auto c : node.children())
    if (c.type() == pugi::node_element && localName(c.name()) == name) return c;
  return {};
}

class Package {
 public:
  explicit Package(const std::string& path) : path_(path) {
    int error = 0;
    zip_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!zip_) {
      zip_error_t ze;
      zip_error_init_with_code(&ze, error);
      std::string reason = zip_error_strerror(&ze);
      zip_error_fini(&ze);
      throw damaged(path, reason);
    }
  }
  ~Package() { zip_discard(zip_); }
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  // The part's bytes, or nothing when the package has no such part. Part names are compared
  // case-insensitively, as the package format wants. A part that inflates beyond kMaxPartBytes
  // is refused as soon as it passes them, whatever size the package claims for it.
  std::optional<std::string> part(const std::string& name) {
    zip_int64_t index = zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return std::nullopt;
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(zip_, index, 0), zip_fclose);
    if (!file) throw damaged(path_, "part " + name + " cannot be read: " + zip_strerror(zip_));
    std::string bytes;
    zip_stat_t stat;
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_SIZE)) {
      if (stat.size > kMaxPartBytes) throw tooLarge(path_, "part " + name);
      bytes.reserve(stat.size);  // the size may be forged: it only bounds the reservation
    }
    char buffer[65536];
    for (;;) {
      zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
      if (n < 0) throw damaged(path_, "part " + name + " cannot be read: " + zip_file_strerror(file.get()));
      if (n == 0) break;
      if (bytes.size() + static_cast<std::size_t>(n) > kMaxPartBytes) throw tooLarge(path_, "part " + name);
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }

  std::string requiredPart(const std::string& name) {
    auto bytes = part(name);
    if (!bytes) throw damaged(path_, "part " + name + " is missing");
    return *bytes;
  }

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  zip_t* zip_ = nullptr;
};

void parseWhole(pugi::xml_document& doc, const std::string& xml, const std::string& path,
                const std::string& name) {
  auto result = doc.load_buffer(xml.data(), xml.size(), kParseOptions);
  if (!result) throw damaged(path, "part " + name + ": " + result.description());
}

// The folder of a part name, with its trailing "/" ("xl/" for "xl/workbook.xml").
std::string folderOf(const std::string& part) {
  auto slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship target resolved against the folder of its source part: "worksheets/a.xml"
// from "xl/" is "xl/worksheets/a.xml"; "/xl/a.xml" is absolute; ".." steps up.
std::string resolveTarget(const std::string& folder, std::string_view target) {
  std::string joined =
      !target.empty() && target.front() == '/' ? std::string(target.substr(1)) : folder + std::string(target);
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= joined.size()) {
    auto end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    std::string segment = joined.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string resolved;
  for (const auto& s : segments) resolved += (resolved.empty() ? "" : "/") + s;
  return resolved;
}

struct Relationship {
  std::string id;
  std::string type;
  std::string target;  // resolved part name
};

// The internal relationships of a part; none when it has no relationship part.
std::vector<Relationship> relationshipsOf(Package& package, const std::string& part) {
  std::string folder = folderOf(part);
  std::string relsName = folder + "_rels/" + part.substr(folder.size()) + ".rels";
  auto xml = package.part(relsName);
  if (!xml) return {};
  pugi::xml_document doc;
  parseWhole(doc, *xml, package.path(), relsName);
  std::vector<Relationship> result;
  for (auto rel : doc.document_element().children()) {
    if (localName(rel.name()) != "Relationship") continue;
    if (std::string_view(rel.attribute("TargetMode").value()) == "External") continue;
    result.push_back({rel.attribute("Id").value(), rel.attribute("Type").value(),
                      resolveTarget(folder, rel.attribute("Target").value())});
  }
  return result;
}

// Calls onItem for each <item> element inside the first <container> element of a large part,
// parsing about kSliceBytes at a time so that a big sheet never becomes one tree in memory.
// The slices end right after an item's end tag; items never nest, so every slice is a
// well-formed run of items.
void forEachItem(const std::string& xml, std::string_view container, std::string_view item,
                 const std::string& path, const std::string& name,
                 const std::function<void(pugi::xml_node)>& onItem) {
  // Elements carry the prefix of the root element, if any ("x:row" under "x:worksheet").
  std::size_t rootStart = 0;
  for (;;) {
    rootStart = xml.find('<', rootStart);
    if (rootStart == std::string::npos) throw damaged(path, "part " + name + " has no content");
    if (rootStart + 1 < xml.size() && xml[rootStart + 1] != '?' && xml[rootStart + 1] != '!') break;
    ++rootStart;
  }
  auto rootNameEnd = xml.find_first_of(" \t\r\n/>", rootStart);
  if (rootNameEnd == std::string::npos) throw damaged(path, "part " + name + " is cut short");
  std::string rootName = xml.substr(rootStart + 1, rootNameEnd - rootStart - 1);
  auto colon = rootName.find(':');
  std::string prefix = colon == std::string::npos ? "" : rootName.substr(0, colon + 1);

  std::string open = "<" + prefix + std::string(container);
  std::size_t at = xml.find(open);
  while (at != std::string::npos && at + open.size() < xml.size() &&
         std::string_view(" \t\r\n/>").find(xml[at + open.size()]) == std::string_view::npos)
    at = xml.find(open, at + 1);
  if (at == std::string::npos) return;  // no such element: nothing in it
  auto openEnd = xml.find('>', at);
  if (openEnd == std::string::npos) throw damaged(path, "part " + name + " is cut short");
  if (xml[openEnd - 1] == '/') return;  // <sheetData/>
  std::size_t begin = openEnd + 1;
  std::size_t end = xml.find("</" + prefix + std::string(container), begin);
  if (end == std::string::npos) throw damaged(path, "part " + name + " is cut short");

  std::string close = "</" + prefix + std::string(item) + ">";
  while (begin < end) {
    std::size_t sliceEnd = end;
    if (end - begin > kSliceBytes) {
      auto closeAt = xml.find(close, begin + kSliceBytes);
      if (closeAt != std::string::npos && closeAt < end) sliceEnd = closeAt + close.size();
    }
    pugi::xml_document doc;
    auto result = doc.load_buffer(xml.data() + begin, sliceEnd - begin, kParseOptions | pugi::parse_fragment);
    if (!result) throw damaged(path, "part " + name + ": " + result.description());
    for (auto node : doc.children())
      if (node.type() == pugi::node_element && localName(node.name()) == item) onItem(node);
    begin = sliceEnd;
  }
}

// Excel writes characters that XML cannot hold as _xHHHH_ ("_x000D_" for a carriage return,
// "_x005F_" for a literal underscore before such a pattern).
std::string decodeEscapes(std::string_view text) {
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  Utf16Appender units(out);  // a character beyond the first plane comes as two escapes
  for (std::size_t i = 0; i < text.size();) {
    unsigned code = 0;
    if (i + 7 <= text.size() && text[i] == '_' && text[i + 1] == 'x' && text[i + 6] == '_') {
      auto r = std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16);
      if (r.ec == std::errc() && r.ptr == text.data() + i + 6) {
        units.add(code);
        i += 7;
        continue;
      }
    }
    units.flush();
    out += text[i++];
  }
  units.flush();
  return out;
}

// The text of a string item (<si> or <is>): its own <t>, or the <t> of each rich-text run
// joined; phonetic readings (<rPh>) are not part of the text.
std::string stringItemText(pugi::xml_node item) {
  std::string text;
  for (auto part : item.children()) {
    auto name = localName(part.name());
    if (name == "t") {
      text += part.text().get();
    } else if (name == "r") {
      if (auto t = child(part, "t")) text += t.text().get();
    }
  }
  return decodeEscapes(text);
}

// "AB12" -> column 28, row 12; false when it is not a cell reference inside the sheet.
bool parseReference(std::string_view ref, int& row, int& column) {
  std::size_t i = 0;
  long col = 0;
  for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) {
    col = col * 26 + (ref[i] - 'A' + 1);
    if (col > kMaxColumns) return false;
  }
  if (i == 0 || i == ref.size()) return false;
  long r = 0;
  auto result = std::from_chars(ref.data() + i, ref.data() + ref.size(), r);
  if (result.ec != std::errc() || result.ptr != ref.data() + ref.size() || r < 1 || r > kMaxRows)
    return false;
  row = static_cast<int>(r);
  column = static_cast<int>(col);
  return true;
}

std::string numberCellText(std::string_view raw) {
  double value = 0;
  auto result = std::from_chars(raw.data(), raw.data() + raw.size(), value);
  if (result.ec != std::errc() || result.ptr != raw.data() + raw.size()) return std::string(raw);
  return generalNumberText(value);
}

// A date stored as ISO 8601 text (t="d", which Excel itself does not write) as its serial
// number, days since 1899-12-30 plus the fraction of the day; a date that does not exist stays text.
std::string isoDateCellText(std::string_view raw) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double s = 0;
  if (std::sscanf(std::string(raw).c_str(), "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &s) < 3)
    return std::string(raw);
  if (!isValidDate(y, mo, d)) return std::string(raw);
  double serial = static_cast<double>(daySerial(y, mo, d)) + (h * 3600 + mi * 60 + s) / 86400.0;
  return generalNumberText(serial);
}

}  // namespace

std::vector<Workbook::Cell> readXlsx(const std::string& path) {
  Package package(path);

  std::string workbookPart = "xl/workbook.xml";
  for (const auto& rel : relationshipsOf(package, ""))
    if (endsWith(rel.type, "/officeDocument")) workbookPart = rel.target;

  pugi::xml_document workbook;
  parseWhole(workbook, package.requiredPart(workbookPart), path, workbookPart);
  auto workbookRels = relationshipsOf(package, workbookPart);

  // The first <sheet> of the workbook whose relationship is a worksheet.
  std::string sheetPart;
  for (auto sheet : child(workbook.document_element(), "sheets").children()) {
    if (localName(sheet.name()) != "sheet") continue;
    std::string id;
    for (auto attribute : sheet.attributes())
      if (endsWith(attribute.name(), ":id")) id = attribute.value();
    for (const auto& rel : workbookRels)
      if (rel.id == id && endsWith(rel.type, "/worksheet")) sheetPart = rel.target;
    if (!sheetPart.empty()) break;
  }
  if (sheetPart.empty()) throw damaged(path, "it has no worksheet");

  HeldBytes held(path);
  std::vector<std::string> sharedStrings;
  for (const auto& rel : workbookRels) {
    if (!endsWith(rel.type, "/sharedStrings")) continue;
    auto xml = package.part(rel.target);
    if (!xml) continue;
    forEachItem(*xml, "sst", "si", path, rel.target, [&](pugi::xml_node si) {
      sharedStrings.push_back(stringItemText(si));
      held.add(sharedStrings.back().size());
    });
  }

  std::string sheetXml = package.requiredPart(sheetPart);
  std::vector<Workbook::Cell> cells;
  int row = 0;
  forEachItem(sheetXml, "sheetData", "row", path, sheetPart, [&](pugi::xml_node rowNode) {
    // Row and cell references may be left out; they then follow the previous ones.
    if (auto r = rowNode.attribute("r")) {
      long value = r.as_llong();
      if (value < 1 || value > kMaxRows) throw damaged(path, "row number " + std::string(r.value()));
      row = static_cast<int>(value);
    } else {
      ++row;
    }
    int column = 0;
    for (auto c : rowNode.children()) {
      if (localName(c.name()) != "c") continue;
      if (auto r = c.attribute("r")) {
        int cellRow = 0;
        if (!parseReference(r.value(), cellRow, column))
          throw damaged(path, "cell reference " + std::string(r.value()));
        row = cellRow;
      } else if (++column > kMaxColumns) {
        throw damaged(path, "too many cells in row " + std::to_string(row));
      }
      std::string_view type = c.attribute("t").value();
      std::string_view value = child(c, "v").text().get();
      std::string text;
      if (type == "s") {
        long index = -1;
        auto result = std::from_chars(value.data(), value.data() + value.size(), index);
        if (result.ec != std::errc() || index < 0 || static_cast<std::size_t>(index) >= sharedStrings.size())
          throw damaged(path, "shared string " + std::string(value) + " does not exist");
        text = sharedStrings[static_cast<std::size_t>(index)];
      } else if (type == "inlineStr") {
        text = stringItemText(child(c, "is"));
      } else if (type == "str") {
        text = decodeEscapes(value);
      } else if (type == "b") {
        text = value.empty() ? "" : value == "0" ? "FALSE" : "TRUE";
      } else if (type == "e") {
        text = value;
      } else if (type == "d") {
        text = isoDateCellText(value);
      } else if (!value.empty()) {
        text = numberCellText(value);
      }
      if (!text.empty()) {
        held.add(text.size());
        cells.push_back({row, column, std::move(text)});
      }
    }
  });
  return cells;
}

}  // namespace platform::workbook_readers
