/*
 * Moves text between the fixed-length CP932 record and the UTF-8 history entry. Packing converts
 * each field, pads it to its member's width and writes it at a computed offset; unpacking copies
 * the bytes, cuts and trims each member, then decodes it. Field numbers and member indexes differ
 * for several groups, so packHistoryRecord, unpackHistoryRecord, historyFieldMember and
 * historyFieldWidth share one mapping and must change together. The views handed out point into
 * the bytes they were taken from and own nothing.
 */
#include "store/history_record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/cp932.h"
#include "store/text_routines.h"

namespace store {
namespace {

// Without this check a bad index could still land inside the record and reach a neighbouring
// member: text28(81) would start at 2448, where text120(0) begins.
void checkIndex(int i, int count, const char* member) {
  if (i < 0 || i >= count) throw std::out_of_range(std::string("HistoryRecord::") + member);
}

}  // namespace

void HistoryRecord::assign(std::string_view recordBytes) {
  // Filling first keeps a short input from leaving the tail of an earlier record, but it also
  // means the input must not be a view of this same record.
  bytes_.fill('\0');
  std::copy_n(recordBytes.data(), std::min(recordBytes.size(), kLength), bytes_.data());
}

std::string_view HistoryRecord::text60(int i) const {
  checkIndex(i, kText60Count, "text60");
  return bytes().substr(text60Offset(i), kText60Width);
}
std::string_view HistoryRecord::text28(int i) const {
  checkIndex(i, kText28Count, "text28");
  return bytes().substr(text28Offset(i), kText28Width);
}
std::string_view HistoryRecord::text120(int j) const {
  checkIndex(j, kText120Count, "text120");
  return bytes().substr(text120Offset(j), kText120Width);
}

void HistoryRecord::put(std::size_t offset, std::size_t width, std::string_view utf8) {
  const std::string field = platform::fixedField(utf8, width);
  // Copies exactly width bytes with no terminator, so a full member runs straight into the next
  // one.
  std::copy_n(field.data(), width, bytes_.data() + offset);
}
void HistoryRecord::setText60(int i, std::string_view utf8) {
  checkIndex(i, kText60Count, "text60");
  put(text60Offset(i), kText60Width, utf8);
}
void HistoryRecord::setText28(int i, std::string_view utf8) {
  checkIndex(i, kText28Count, "text28");
  put(text28Offset(i), kText28Width, utf8);
}
void HistoryRecord::setText120(int j, std::string_view utf8) {
  checkIndex(j, kText120Count, "text120");
  put(text120Offset(j), kText120Width, utf8);
}

std::string_view cleanedBytes(std::string_view member) {
  if (member.empty()) return member;
  // Members are mostly blank padding: skip it eight bytes at a time.
  constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
  const char* p = member.data();
  std::size_t end = member.size();
  // The end is set before any trimming, so bytes after a NUL never count. For two blanks, AB, two
  // blanks, NUL and leftovers, end becomes 6, first 2 and then end 4, which leaves AB.
  if (const void* nul = std::memchr(p, '\0', end))
    end = static_cast<std::size_t>(static_cast<const char*>(nul) - p);
  std::size_t first = 0;
  // memcpy allows a read at any alignment, and byte order does not matter because all eight bytes
  // compared are equal.
  auto eightBlanks = [&](std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, p + at, sizeof word);
    return word == kBlanks;
  };
  while (end - first >= 8 && eightBlanks(first)) first += 8;
  while (first < end && p[first] == ' ') ++first;
  while (end - first >= 8 && eightBlanks(end - 8)) end -= 8;
  while (end > first && p[end - 1] == ' ') --end;
  // For an all-blank member first has met end, so this is an empty view.
  return member.substr(first, end - first);
}

void decodeMember(std::string_view memberBytes, std::string& out) {
  // NUL and blank never occur as the second byte of a CP932 character, so cutting and trimming
  // the bytes before decoding gives the same text as doing it after.
  const std::string_view text = cleanedBytes(memberBytes);
  if (text.empty())
    out.clear();
  else
    platform::fromCp932(text, out);
}

std::string memberText(std::string_view memberBytes) {
  std::string text;
  decodeMember(memberBytes, text);
  return text;
}

std::string_view historyFieldMember(std::string_view record, int k) {
  namespace f = historyField;
  using Record = HistoryRecord;
  // substr throws std::out_of_range when the record ends before offset and returns a shortened
  // view when it ends inside the member, so callers pass a full-length record.
  auto at = [&](std::size_t offset, std::size_t width) { return record.substr(offset, width); };
  // Subject must be tested before the range from occurrenceDateKey to completionState, which
  // includes its number and would pick text28(2) instead.
  if (k == f::subject) return at(Record::text60Offset(1), Record::kText60Width);
  if (k == f::workComment) return at(Record::text60Offset(2), Record::kText60Width);
  if (k == f::extraItem1) return at(Record::text28Offset(78), Record::kText28Width);
  if (k == f::extraItem2) return at(Record::text28Offset(79), Record::kText28Width);
  if (k == f::url) return at(Record::text120Offset(0), Record::kText120Width);
  if (k >= f::occurrenceDateKey && k <= f::completionState)
    return at(Record::text28Offset(k), Record::kText28Width);
  if (k >= f::subjectDetail1 && k <= f::actionDetail3)
    return at(Record::text120Offset(k - f::subjectDetail1 + 1), Record::kText120Width);
  if (k >= f::sameWorkMachineNo1 && k <= f::sameWorkMachineNo10)
    return at(Record::text28Offset(k - 10), Record::kText28Width);
  return {};
}

std::size_t historyFieldWidth(int k) {
  namespace f = historyField;
  if (k == f::subject || k == f::workComment) return HistoryRecord::kText60Width;
  if ((k >= f::subjectDetail1 && k <= f::actionDetail3) || k == f::url) return HistoryRecord::kText120Width;
  // Relies on the wider fields having returned above, since detail texts and the work comment also
  // lie between subject and url.
  if (k > f::subject && k < f::url) return HistoryRecord::kText28Width;
  return 0;
}

std::string storedHistoryText(int k, std::string_view text) {
  const std::string trimmed = trimBlanks(text);
  const std::size_t width = historyFieldWidth(k);
  // The cut can expose a new trailing blank: with width 28, 27 letters, a blank and another word
  // are cut just after the blank, and the second trim leaves the 27 letters. Width 0 means no
  // limit.
  return width == 0 ? trimmed : trimBlanks(platform::cutToCp932Bytes(trimmed, width));
}

// Overwrites only the members named here; the others, such as text28(0), text28(2) and text28(67),
// keep what the record already held.
void packHistoryRecord(const HistoryEntry& entry, std::string_view workCommentText, HistoryRecord& record) {
  namespace f = historyField;
  record.setText60(1, entry[f::subject]);
  record.setText60(2, trimBlanks(workCommentText));
  record.setText28(1, trimBlanks(entry[f::occurrenceDate]));
  for (int i = 3; i <= 66; ++i) record.setText28(i, trimBlanks(entry[i]));
  // Fields 78..87 go to members 68..77, which leaves members 78 and 79 for the two extra items.
  for (int i = f::sameWorkMachineNo1; i <= f::sameWorkMachineNo10; ++i)
    record.setText28(i - 10, trimBlanks(entry[i]));
  record.setText28(78, trimBlanks(entry[f::extraItem1]));
  record.setText28(79, trimBlanks(entry[f::extraItem2]));
  // Fields 68..76 go to members 1..9; member 0 is the URL's.
  for (int i = f::subjectDetail1; i <= f::actionDetail3; ++i) record.setText120(i - 67, trimBlanks(entry[i]));
  record.setText120(0, trimBlanks(entry[f::url]));
}

void unpackHistoryRecord(std::string_view recordBytes, HistoryEntry& entry, std::string& workCommentText) {
  namespace f = historyField;
  HistoryRecord record;
  // The padded copy gives every member its full width, so a short input yields empty texts instead
  // of an exception.
  record.assign(recordBytes);
  // Decoded without cleaning, so this key keeps its padding and can differ from field 27 even when
  // both hold the same date.
  entry[f::occurrenceDateKey] = platform::fromCp932(record.text28(1));
  entry[f::subject] = memberText(record.text60(1));
  workCommentText = memberText(record.text60(2));
  entry[f::workComment] = workCommentText;
  for (int i = 3; i <= 66; ++i) entry[i] = memberText(record.text28(i));
  entry[f::extraItem1] = memberText(record.text28(78));
  entry[f::extraItem2] = memberText(record.text28(79));
  for (int i = f::sameWorkMachineNo1; i <= f::sameWorkMachineNo10; ++i)
    entry[i] = memberText(record.text28(i - 10));
  for (int i = f::subjectDetail1; i <= f::actionDetail3; ++i) entry[i] = memberText(record.text120(i - 67));
  entry[f::url] = memberText(record.text120(0));
}

}  // namespace store
