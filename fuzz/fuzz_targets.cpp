// The properties each fuzz target checks on any input. Shared by the libFuzzer programs and by
// the regression test that replays the inputs they once failed on.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/cp932.h"
#include "platform/datetime.h"
#include "platform/digest.h"
#include "platform/environment.h"
#include "platform/value_file.h"
#include "platform/workbook.h"
#include "platform/workbook_readers.h"
#include "store/context.h"
#include "store/derived_proof.h"
#include "store/history_record.h"
#include "store/history_value_lists.h"
#include "store/item_lists.h"
#include "store/ledger_index.h"
#include "store/ledger_keys.h"
#include "store/ledger_record.h"
#include "store/overwrite_notices.h"
#include "store/paths.h"
#include "store/program_state.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace fuzz {
namespace {

// A program run on the scratch folder, as the store procedures see it. One per process: the
// state's tables are large, and each target resets what it reads.
struct Run {
  store::ProgramState state;
  QuietRuntime rt;
  platform::FixedClock clock{platform::DateTime{2024, 4, 1, 9, 0, 0}};
  platform::FixedEnvironment env{"PC01", scratchFolder()};
  store::Context cx{state, rt, clock, env};
  Run() {
    state.clientFolder = scratchFolder();
    state.dataFolder = scratchFolder();
    state.clientSettings[store::client::dataFolderPath] = scratchFolder();
  }
};

Run& sharedRun() {
  static Run& run = *new Run;
  run.state.files.closeAll();
  return run;
}

// Splits the first byte off as a small selector.
unsigned takeByte(std::string_view& data) {
  if (data.empty()) return 0;
  unsigned b = static_cast<unsigned char>(data[0]);
  data.remove_prefix(1);
  return b;
}

// A text that must read back as it was written: no byte that failed to decode, no double
// quote (the value format has no escape for it).
bool survivesRewrite(std::string_view text) {
  return !hasReplacement(text) && text.find('"') == std::string_view::npos;
}

// The captions that a read of the shared settings fills when they are empty.
bool isDefaultedCaption(int k) {
  for (int c = 1; c <= store::shared::detailSpecCaptionsPerTemplate; ++c)
    if (k == store::shared::detailSpecCaption(1, c)) return true;
  return k == store::shared::detailMajorItemCaption;
}

}  // namespace

void cp932Codec(std::string_view data) {
  // Bytes as CP932.
  const std::string utf8 = platform::fromCp932(data);
  std::string fast;
  platform::fromCp932(data, fast);
  require(fast == utf8, "table decoder agrees with fromCp932");
  store::decodeMember(data, fast);
  require(fast == store::memberText(data), "table member decoder agrees with memberText");
  // The tables give what the C library gives wherever it converts the whole text.
  if (const auto reference = iconvConvert("UTF-8", "CP932", data))
    require(*reference == utf8, "fromCp932 agrees with iconv");
  // What fits converts as iconv does; what does not is refused, never written with a character
  // replaced.
  const bool fits = platform::fitsCp932(data);
  require(platform::cp932IfFits(data).has_value() == fits, "cp932IfFits agrees with fitsCp932");
  if (const auto reference = iconvConvert("CP932", "UTF-8", data); reference && fits)
    require(*reference == platform::toCp932(data), "toCp932 agrees with iconv");
  if (!fits) {
    bool refused = false;
    try {
      platform::toCp932(data);
    } catch (const platform::NotInCodePage&) {
      refused = true;
    }
    require(refused, "a text that does not fit is refused");
  }
  require(platform::fitsCp932(utf8), "a decoded text can be stored again");
  const std::string back = platform::toCp932(utf8);
  require(platform::cp932Length(utf8) == back.size(), "cp932Length is the length of toCp932");
  if (!hasReplacement(utf8)) require(platform::fromCp932(back) == utf8, "decoded text encodes back");

  // The same bytes as (possibly broken) UTF-8 given to the writers.
  const std::size_t width = data.empty() ? 0 : static_cast<unsigned char>(data[0]) % 64;
  if (fits) require(platform::fixedField(data, width).size() == width, "fixedField is exactly its width");
  const std::string cut = platform::cutToCp932Bytes(data, width);
  require(platform::cp932Length(cut) <= width, "a cut text fits its width");
  require(data.substr(0, cut.size()) == cut, "a cut text is a leading part");
  if (fits) require(platform::cp932Length(data) == platform::toCp932(data).size(), "cp932Length of any text");
}

void valueReader(std::string_view data) {
  platform::ValueReader reader(data);
  platform::RawValueReader raw(data);
  platform::RawValueReader::Value rawValue;
  std::string value, decoded;
  platform::ValueWriter writer;
  std::string quoted;
  std::size_t count = 0;
  while (reader.next(value)) {
    ++count;
    require(raw.next(rawValue), "raw reader finds as many values");
    platform::fromCp932(rawValue.bytes, decoded);
    require(decoded == value, "raw reader value decodes to the same text");
    writer.text(value);
    platform::appendQuoted(value, quoted);
    quoted += ',';
  }
  require(!raw.next(rawValue), "raw reader ends with the reader");
  require(reader.valuesRead() == count, "values counted");

  // What the writer makes of the values reads back value for value.
  writer.endLine();
  platform::ValueReader again(writer.bytes());
  std::size_t n = 0;
  platform::ValueReader first(data);
  std::string original;
  while (first.next(original)) {
    require(again.next(value), "written values read back");
    if (survivesRewrite(original) && original.find_first_of("\r\n") == std::string::npos)
      require(value == original, "written value reads back unchanged");
    ++n;
  }
  require(n == count, "written value count");
}

void settingsReaders(std::string_view data) {
  Run& run = sharedRun();
  store::ProgramState& s = run.state;
  s.sharedSettings = {};
  s.clientSettings = {};
  s.clientSettings[store::client::dataFolderPath] = scratchFolder();
  s.ioErrorState = 0;
  const std::string sharedPath = s.dataFolder + std::string(store::fileName::sharedSettings);
  const std::string clientPath = s.clientFolder + std::string(store::fileName::clientSettings);
  writeFile(sharedPath, data);
  writeFile(clientPath, data);
  store::loadClientSettings(s);
  store::readSharedSettingsFile(s);
  if (s.ioErrorState != 0) return;

  // A table that was read is saved and read back to the same entries, a double quote inside
  // a value included (a value runs to the last quote of its line).
  store::writeSharedSettingsFile(s);
  require(s.ioErrorState == 0, "shared settings saved");
  const store::SharedSettings saved = s.sharedSettings;
  store::readSharedSettingsFile(s);
  require(s.ioErrorState == 0, "saved shared settings read back");
  for (int k = 1; k <= store::shared::kLastRead; ++k) {
    // A caption saved empty (a value of NULs, cleaned by the save) reads back as its default.
    if (saved[k].empty() && isDefaultedCaption(k)) continue;
    if (!hasReplacement(saved[k])) require(s.sharedSettings[k] == saved[k], "shared entry reads back");
  }

  store::writeClientSettingsFile(s);
  const store::ClientSettings client = s.clientSettings;
  store::loadClientSettings(s);
  for (int k = 1; k <= store::client::kLastRead; ++k)
    if (!hasReplacement(client[k])) require(s.clientSettings[k] == client[k], "per-PC entry reads back");
}

void historyRecord(std::string_view data) {
  store::HistoryRecord record;
  record.assign(data);
  store::HistoryEntry entry;
  std::string comment;
  store::unpackHistoryRecord(data, entry, comment);
  namespace f = store::historyField;
  require(comment == entry[f::workComment], "the work comment is mirrored in field 77");

  // Packed into a fresh record and unpacked again, every stored field is what it was.
  store::HistoryRecord repacked;
  store::packHistoryRecord(entry, comment, repacked);
  store::HistoryEntry again;
  std::string commentAgain;
  store::unpackHistoryRecord(repacked, again, commentAgain);
  for (int k = f::subject; k <= f::url; ++k)
    if (!hasReplacement(entry[k])) require(again[k] == entry[k], "history field survives pack and unpack");
  if (!hasReplacement(entry[f::occurrenceDate]))
    require(store::trimBlanks(again[f::occurrenceDateKey]) == entry[f::occurrenceDate],
            "key date is the occurrence date");
}

void ledgerRecord(std::string_view data) {
  store::LedgerRecord record;
  record.assign(data);
  require(record.bytes().substr(0, std::min(data.size(), record.bytes().size())) ==
              data.substr(0, std::min(data.size(), record.bytes().size())),
          "record takes the bytes as read");
  store::LedgerRecord copy = record;
  using L = store::LedgerRecord;
  for (int k = 0; k < L::kFieldCount; ++k) {
    const std::string text = record.field(k);
    copy.setField(k, text);
    if (!hasReplacement(text)) require(copy.field(k) == text, "ledger field survives a rewrite");
  }
  for (int r = 0; r < L::kCalendarRows; ++r) {
    const std::string texts[] = {record.calendarTag(r), record.calendarContent(r), record.calendarWorkItem(r),
                                 record.calendarBudget(r), record.calendarCycleMonths(r)};
    copy.setCalendarTag(r, texts[0]);
    copy.setCalendarContent(r, texts[1]);
    copy.setCalendarWorkItem(r, texts[2]);
    copy.setCalendarBudget(r, texts[3]);
    copy.setCalendarCycleMonths(r, texts[4]);
    const std::string after[] = {copy.calendarTag(r), copy.calendarContent(r), copy.calendarWorkItem(r),
                                 copy.calendarBudget(r), copy.calendarCycleMonths(r)};
    for (int i = 0; i < 5; ++i)
      if (!hasReplacement(texts[i])) require(after[i] == texts[i], "calendar text survives a rewrite");
    for (int m = 0; m <= L::kCalendarMonths; ++m) {
      const store::CalendarMark mark = record.calendarMark(r, m);
      if (mark == store::CalendarMark::Unknown) continue;
      copy.setCalendarMark(r, m, mark);
      require(copy.calendarMark(r, m) == mark, "calendar mark survives a rewrite");
    }
  }
  require(copy.reservedText4() == record.reservedText4(), "reserved text untouched");
}

void itemListReader(std::string_view data) {
  Run& run = sharedRun();
  store::ProgramState& s = run.state;
  static constexpr int kLists[] = {2, 7, 16, 29};
  s.currentListNo = kLists[takeByte(data) % 4];
  const int n = s.currentListNo;
  for (int j = 0; j <= 2600; ++j) {
    s.listCode(n, j) = {};
    s.listText(n, j).clear();
  }
  s.itemListLoadFailed = {};
  std::string path;
  writeFile(store::itemListFilePath(s, path), data);
  // The count goes into a shared file made from the table, not into what another target left.
  std::remove((s.dataFolder + std::string(store::fileName::sharedSettings)).c_str());
  const auto storeTable = [&] {
    const store::ListEntries table = store::itemListEntries(s, n, store::itemListCount(s, n));
    const auto replace = [&](const store::ItemListFile&) { return store::ListChange{table, {}}; };
    return store::storeItemList(run.cx, n, replace).result == store::ListStored::Stored;
  };
  if (!store::loadItemList(s)) {
    require(!storeTable(), "a list that failed to load is never written over its file");
    return;
  }
  const int count = std::stoi(s.sharedSettings[store::shared::itemListCount(n)]);
  require(count >= 1 && count <= 2600, "count within the table");
  require(s.listText(n, count).empty(), "the closing entry is empty");

  if (s.itemListLoadFailed[n]) {
    require(!storeTable(), "a list with words after its closing entry is never written over");
    return;
  }
  require(storeTable(), "a loaded list is saved");
  std::vector<store::ListCode> codes;
  std::vector<std::string> texts;
  for (int j = 0; j <= count; ++j) {
    codes.push_back(s.listCode(n, j));
    texts.push_back(s.listText(n, j));
  }
  require(store::loadItemList(s), "a saved list loads");
  require(s.sharedSettings[store::shared::itemListCount(n)] == std::to_string(count),
          "count survives a save");
  for (int j = 1; j <= count; ++j) {
    // A word runs to the last quote of its line, so a quote inside it survives too.
    if (!hasReplacement(texts[j])) require(s.listText(n, j) == texts[j], "word survives a save");
    if (survivesRewrite(codes[j].text)) require(s.listCode(n, j) == codes[j], "code survives a save");
  }
}

void ledgerIndexReader(std::string_view data) {
  Run& run = sharedRun();
  store::ProgramState& s = run.state;
  s.ledgerIndex = {};
  // A ledger of up to 7 machines "M1".. and an index file of the remaining bytes.
  const int machines = static_cast<int>(takeByte(data) % 8);
  std::string ledger;
  for (int j = 1; j <= machines; ++j) {
    store::LedgerRecord record;
    record.setField(store::ledgerField::machineNo, "M" + std::to_string(j));
    record.setField(store::ledgerField::factoryName, "第" + std::to_string(j) + "工場");
    ledger += record.bytes();
  }
  std::string path;
  writeFile(store::ledgerFilePath(s, path), ledger);
  const std::string indexPath = s.dataFolder + std::string(store::fileName::ledgerIndex);
  writeFile(indexPath, data);
  // A proof that names these bytes, so that the load parses them rather than building the index.
  store::StoredProof proof;
  proof.of = store::proofByReading(s, store::kLedgerIndexFile);
  proof.derivedSize = static_cast<std::int64_t>(data.size());
  proof.derivedDigest = platform::digestOf(data, 0);
  proof.derivedRows = machines;
  store::writeStoredProof(s, store::kLedgerIndexFile, proof);

  store::loadLedgerIndex(run.cx);
  require(s.ledgerCount == machines, "ledger counted");
  // The rows are the file's, whatever they say: a machine found is one its record holds (rows
  // that fail that are built again from the ledger).
  for (long long j = 1; j <= machines; ++j) {
    require(s.ledgerIndex.at(j, 8) == " " + std::to_string(j), "record number column");
    s.keyWord = s.ledgerIndex.at(j, 1);
    s.lookupStatus = 0;
    store::findLedgerByMachineNo(run.cx);
    require(s.lookupStatus == 1 || (s.foundLedgerNo >= 1 && s.foundLedgerNo <= machines &&
                                    store::indexedMachineNo("M" + std::to_string(s.foundLedgerNo)) ==
                                        store::indexedMachineNo(s.keyWord)),
            "a machine found is held by its record");
  }
  s.files.closeAll();

  // Saved and loaded again, the rows are what they were.
  const store::LedgerIndex before = s.ledgerIndex;
  store::saveLedgerIndex(run.cx);
  store::loadLedgerIndex(run.cx);
  for (long long j = 1; j <= machines; ++j)
    for (int c = 1; c <= 11; ++c)
      if (survivesRewrite(before.at(j, c)))
        require(s.ledgerIndex.at(j, c) == before.at(j, c), "index row survives a save");
}

void derivedProofLine(std::string_view data) {
  // Any line is a proof or none; a proof reads back from its own line as it was.
  const std::optional<store::StoredProof> proof = store::storedProofOf(data);
  if (!proof) return;
  require(proof->derivedRows <= proof->of.records.count, "rows within the count");
  for (long long row : proof->pending)
    require(row >= 1 && row <= proof->of.records.count, "pending row within the count");
  require(store::storedProofOf(store::storedProofText(*proof)) == proof, "a proof survives its line");
}

void historyValueLists(std::string_view data) {
  // Any bytes are lists or none; lists read back from their own file as they were, and both orders
  // list the same values.
  const auto file = store::HistoryValueLists::ofFileText(data);
  if (!file) return;
  const auto& [proof, lists] = *file;
  require(store::HistoryValueLists::ofFileText(lists.fileText(proof)) == file, "lists survive their file");
  for (int c : store::kListedCacheColumns) {
    std::vector<std::string> oldest = lists.oldestFirst(c), newest = lists.newestFirst(c);
    std::ranges::sort(oldest);
    std::ranges::sort(newest);
    require(oldest == newest, "both orders list the same values");
  }
}

void overwriteNotices(std::string_view data) {
  // Any bytes as the data folder's notices: each read is a page of a named notice, and the file a
  // writer makes of them reads back the same, but for the texts its format cannot hold as they are
  // (a double quote or a control character inside a value, bytes the code page reads as a text
  // it writes otherwise).
  const std::vector<store::OverwriteNotice> read = store::parseOverwriteNotices(data);
  for (const store::OverwriteNotice& n : read) require(!n.id.empty() && n.record >= 1, "a notice names a page");
  std::string bytes;
  try {
    bytes = store::overwriteNoticeBytes(read);
  } catch (const platform::NotInCodePage&) {
    return;
  }
  const std::vector<store::OverwriteNotice> again = store::parseOverwriteNotices(bytes);
  require(again.size() == read.size(), "every notice written reads back");
  const auto plain = [](const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '"' || (c >= 0 && c < ' '); }) &&
           platform::fromCp932(platform::toCp932(text)) == text;
  };
  for (std::size_t i = 0; i < read.size() && i < again.size(); ++i)
    if (plain(read[i].id) && plain(read[i].fileName) && plain(read[i].when))
      require(again[i] == read[i], "a notice survives its line");
}

void ledgerKeys(std::string_view data) {
  // Any lines as the index's machine numbers: the key file made from them tells each number's
  // lowest row, and whether another row holds it, and no row of a number none holds; every page
  // is of that index file alone.
  std::vector<std::string> numbers;
  for (std::size_t at = 0; at <= data.size() && numbers.size() < 3000;) {
    const std::size_t end = std::min(data.find('\n', at), data.size());
    numbers.emplace_back(data.substr(at, end - at));
    at = end + 1;
  }
  store::LedgerIndex index;
  for (std::size_t j = 0; j < numbers.size(); ++j) index.row(static_cast<long long>(j + 1))[1] = numbers[j];
  const store::IndexFileId id{static_cast<std::int64_t>(data.size()), platform::digestOf(data, 0),
                              static_cast<long long>(numbers.size())};
  const std::string bytes = store::ledgerKeyFileBytes(index, id);
  require(bytes.size() % store::kLedgerKeyPage == 0 && !bytes.empty(), "whole pages");
  const auto says = [&](const std::string& m, const store::IndexFileId& of) {
    const auto page = static_cast<std::size_t>(store::ledgerKeyPageOf(m, id.rows));
    return store::ledgerKeyPageSays(
        std::string_view(bytes).substr(page * store::kLedgerKeyPage, store::kLedgerKeyPage), of, m);
  };
  for (std::size_t j = 0; j < numbers.size(); ++j) {
    const store::LedgerKeySays told = says(numbers[j], id);
    if (told.answer == store::LedgerKeySays::kCannotTell) continue;
    const auto first =
        static_cast<std::size_t>(std::find(numbers.begin(), numbers.end(), numbers[j]) - numbers.begin());
    require(told.answer == store::LedgerKeySays::kRow && told.row == static_cast<long long>(first + 1),
            "a number's lowest row");
    require(told.several == (std::count(numbers.begin(), numbers.end(), numbers[j]) > 1),
            "several rows told");
    require(
        says(numbers[j], {id.size, id.digest ^ 1, id.rows}).answer == store::LedgerKeySays::kNotOfTheIndex,
        "a page of this index file alone");
  }
  const std::string absent = std::string(data.substr(0, 8)) + "\n";  // no number holds a line end
  const store::LedgerKeySays none = says(absent, id);
  require(none.answer == store::LedgerKeySays::kNone || none.answer == store::LedgerKeySays::kCannotTell,
          "no row for a number none holds");
}

namespace {

bool isUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t length = b < 0x80                ? 1
                               : b >= 0xC2 && b < 0xE0 ? 2
                               : b >= 0xE0 && b < 0xF0 ? 3
                               : b >= 0xF0 && b < 0xF5 ? 4
                                                       : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// Any bytes as a workbook file: either an error or cells inside the sheet's bounds, each of which
// the word-list import can check against the code page. Memory beyond the readers' bounds is a
// finding of the fuzzer's own limits.
void workbook(std::string_view data, const char* name, bool utf8Always) {
  const std::string path = scratchFolder() + name;
  writeFile(path, data);
  try {
    const platform::Workbook book = platform::Workbook::open(path);
    require(book.usedRows() >= 0 && book.usedRows() <= platform::workbook_readers::kMaxRows,
            "rows in bounds");
    require(book.usedColumns() >= 0 && book.usedColumns() <= platform::workbook_readers::kMaxColumns,
            "columns in bounds");
    require((book.usedRows() == 0) == (book.usedColumns() == 0), "an empty sheet has neither");
    for (int r = 0; r <= std::min(book.usedRows() + 1, 40); ++r)
      for (int c = 0; c <= std::min(book.usedColumns() + 1, 40); ++c) {
        const std::string text = book.cell(r, c);
        require(!utf8Always || isUtf8(text), "cell text is UTF-8");
        require(platform::cp932IfFits(text).has_value() == platform::fitsCp932(text), "cell checked");
      }
    require(book.cell(book.usedRows() + 1, 1).empty() && book.cell(1, book.usedColumns() + 1).empty(),
            "nothing beyond the used cells");
  } catch (const platform::WorkbookError&) {
  }
}

}  // namespace

void xlsxWorkbook(std::string_view data) {
  workbook(data, "book.xlsx", false);  // XML text passes through as the part holds it
}

void xlsWorkbook(std::string_view data) {
  workbook(data, "book.xls", true);
}

}  // namespace fuzz
